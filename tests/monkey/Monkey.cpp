// Monkey run of the real demo: the main form as the program builds it, driven with
// random clicks, double clicks, drags, held presses, wheel turns and keys on every
// notebook page found at run time, each input sent through Qt's window input path to
// the window under the pointer. Error boxes are real modal message boxes, answered as
// a user would (a click into the box, Enter, Escape or Space); the file dialog is
// cancelled or given one of a few prepared files.
//
// The run is split in two processes. The child runs the demo and the driver; after
// every burst it checks that at most two top-level windows are open (pop-up lists
// and tool tips aside), that its memory stays within the bound and that no sanitizer
// report was written, and reports to the parent. The parent watches: no sign of life
// from the child's event loop for --timeout seconds is a hang (the child prints its
// stack, then is killed). At the end the parent prints the events survived.
//
//   qw_monkey [--seed N] [--events N] [--burst N] [--timeout S] [--rss-growth-mb N] [--trace]
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <execinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QW_MONKEY_SANITIZED 1
// The font configuration library keeps 288 bytes of its caches to the end once the
// message box or the file dialog has looked up a font; that is the library's, not the
// program's. Every other leak is reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The list of suppressions used is no report.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

#include "app/DemoMain.h"
#include "vcl/Forms.h"
#include "vcl/Services.h"
#include "vcl/TabNotebook.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    unsigned seed = 1;
    int events = 3000;
    int burst = 50;
    int timeout = 30;          // seconds without a sign of life
    long rssGrowthMb = 600;    // allowed growth over the memory after start-up
    bool trace = false;        // print every event
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](long& v) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            v = std::strtol(argv[++i], &end, 10);
            return end && *end == '\0' && v > 0;
        };
        long v = 0;
        if (a == "--seed" && next(v)) o.seed = static_cast<unsigned>(v);
        else if (a == "--events" && next(v)) o.events = static_cast<int>(v);
        else if (a == "--burst" && next(v)) o.burst = static_cast<int>(v);
        else if (a == "--timeout" && next(v)) o.timeout = static_cast<int>(v);
        else if (a == "--rss-growth-mb" && next(v)) o.rssGrowthMb = v;
        else if (a == "--trace") o.trace = true;
        else {
            std::fprintf(stderr, "usage: qw_monkey [--seed N] [--events N] [--burst N] [--timeout S] [--rss-growth-mb N] [--trace]\n");
            return false;
        }
    }
    return true;
}

long rssMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10) / 1024;
    return 0;
}

// ---- The child: the demo and its driver -------------------------------------------

int g_report = -1;  // pipe to the parent

void tell(const std::string& line) {
    std::string l = line + "\n";
    if (g_report >= 0) {
        ssize_t ignored = ::write(g_report, l.data(), l.size());
        (void)ignored;
    }
}

// The stack of the event loop's thread, asked for by the parent on a hang.
void printStack(int) {
    static const char head[] = "monkey: stack of the event loop's thread:\n";
    ssize_t ignored = ::write(2, head, sizeof head - 1);
    (void)ignored;
    void* frames[128];
    int n = backtrace(frames, 128);
    backtrace_symbols_fd(frames, n, 2);
}

// The real services, except that links are not handed to the desktop, and the error
// box is the real modal message box even on a screen-less platform.
class MonkeyServices : public vcl::TRealServices {
public:
    int boxes = 0;
    int opens = 0;
    bool ShellOpen(const std::string&) override {
        ++opens;
        return true;
    }
    void ShowErrorBox(const std::string& title, const std::string& message) override {
        ++boxes;
        QMessageBox::critical(nullptr, QString::fromStdString(title), QString::fromStdString(message));
    }
};

class Driver {
public:
    Driver(const Options& o, TMainForm& form, MonkeyServices& services, const std::string& reportDir,
           std::vector<std::string> files)
        : opt_(o), rng_(o.seed), form_(form), services_(services), reportDir_(reportDir), files_(std::move(files)) {
        top_ = form_.Widget()->window();
        baseRss_ = rssMb();
        QObject::connect(&tick_, &QTimer::timeout, [this] { Step(); });
        QObject::connect(&answer_, &QTimer::timeout, [this] { Answer(); });
        tick_.start(1);
        answer_.start(15);
    }

    int Failed() const { return failed_; }
    int Events() const { return events_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Gesture { None, Drag, Hold };

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    QWindow* window() const { return top_->windowHandle(); }

    // Half of the points fall on a control of the page (a small button is hard to hit
    // by chance), the others anywhere on the page or the window.
    QPoint randomPoint() {
        if (chance(50)) {
            std::vector<QWidget*> controls;
            for (QWidget* w : top_->findChildren<QWidget*>())
                if (w->isVisible() && w->width() > 0 && w->height() > 0 && w->childAt(w->width() / 2, w->height() / 2) == nullptr)
                    controls.push_back(w);
            if (!controls.empty()) {
                QWidget* w = controls[static_cast<std::size_t>(pick(static_cast<int>(controls.size())))];
                const QPoint p = w->mapTo(top_, QPoint(pick(w->width()), pick(w->height())));
                if (top_->rect().contains(p)) return p;
            }
        }
        if (chance(75)) {
            vcl::TTabbedNotebook* tn = form_.TN;
            const rtl::TRect r = tn->PageRect();
            const QPoint origin = tn->Widget()->mapTo(top_, QPoint(0, 0));
            return origin + QPoint(r.Left + pick(std::max(1, r.Right - r.Left)), r.Top + pick(std::max(1, r.Bottom - r.Top)));
        }
        return QPoint(pick(top_->width()), pick(top_->height()));
    }

    Qt::MouseButton randomButton() {
        const int b = pick(10);
        return b < 8 ? Qt::LeftButton : (b == 8 ? Qt::RightButton : Qt::MiddleButton);
    }

    Qt::KeyboardModifiers randomModifiers() {
        Qt::KeyboardModifiers m;
        if (chance(10)) m |= Qt::ShiftModifier;
        if (chance(5)) m |= Qt::ControlModifier;
        if (chance(3)) m |= Qt::AltModifier;
        return m;
    }

    void fail(const std::string& what) {
        std::fprintf(stderr, "monkey: FAILED after %d events: %s\n", events_, what.c_str());
        failed_ = 1;
        finish();
    }

    void finish() {
        Summary();
        tick_.stop();
        answer_.stop();
        done_ = true;
        // Close the window as a user would; the loop then ends.
        form_.Close();
        QTimer::singleShot(0, [] { QApplication::quit(); });
    }

    int visibleWindows() const {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            const Qt::WindowType type = w->windowType();
            if (type == Qt::Popup || type == Qt::ToolTip) continue;
            ++n;
        }
        return n;
    }

    bool reportWritten(std::string& name) const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(reportDir_, ec)) {
            name = e.path().string();
            return true;
        }
        return false;
    }

    // After every burst, and while boxes are answered.
    bool checks() {
        const int windows = visibleWindows();
        if (windows > 2) {
            fail(std::to_string(windows) + " top-level windows are open");
            return false;
        }
        if (!form_.Widget()->isVisible()) {
            fail("the main window was closed");
            return false;
        }
        const long rss = rssMb();
        peakRss_ = std::max(peakRss_, rss);
        if (rss > baseRss_ + opt_.rssGrowthMb) {
            fail("memory grew from " + std::to_string(baseRss_) + " MB to " + std::to_string(rss) + " MB");
            return false;
        }
        std::string report;
        if (reportWritten(report)) {
            fail("a sanitizer report was written: " + report);
            return false;
        }
        return true;
    }

    void alive() {
        const auto now = Clock::now();
        if (now - lastAlive_ < std::chrono::milliseconds(200)) return;
        lastAlive_ = now;
        tell("alive " + std::to_string(events_));
    }

    void act(const std::string& what) {
        ++events_;
        tell("act " + std::to_string(events_) + " page " + std::to_string(form_.TN->PageIndex()) + " " + what);
    }

    static std::string at(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

    // One burst goes to one page, in turn, reached by a click on its tab.
    void startBurst() {
        vcl::TTabbedNotebook* tn = form_.TN;
        const int pages = tn->PageCount();
        const int page = burst_ % pages;
        const rtl::TRect r = tn->TabRect(page);
        const QPoint p = tn->Widget()->mapTo(top_, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        act("tab " + std::to_string(page) + " at " + at(p));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, p);
        if (tn->PageIndex() != page) tn->SetPageIndex(page);  // a tab row hidden behind others
        ++perPage_[static_cast<std::size_t>(page % 64)];
        inBurst_ = 0;
        ++burst_;
    }

    // While an event is being sent: a pop-up menu that runs its own loop (a spin
    // box's context menu) is the answerer's to close.
    struct Sending {
        bool& flag;
        explicit Sending(bool& f) : flag(f) { flag = true; }
        ~Sending() { flag = false; }
    };

    void Step() {
        if (done_ || QApplication::activeModalWidget() || sending_) return;
        alive();
        Sending sending(sending_);
        if (gesture_ != Gesture::None) {
            continueGesture();
            return;
        }
        if (events_ >= opt_.events) {
            if (checks()) {
                tell("burst " + std::to_string(burst_) + " events " + std::to_string(events_));
                finish();
            }
            return;
        }
        if (inBurst_ >= opt_.burst || burst_ == 0) {
            if (burst_ > 0) {
                if (!checks()) return;
                tell("burst " + std::to_string(burst_) + " events " + std::to_string(events_) + " rss " +
                     std::to_string(rssMb()) + " boxes " + std::to_string(services_.boxes));
            }
            startBurst();
            return;
        }
        ++inBurst_;
        const int kind = pick(100);
        const QPoint p = randomPoint();
        if (kind < 35) {
            const Qt::MouseButton b = randomButton();
            const Qt::KeyboardModifiers m = chance(90) ? Qt::KeyboardModifiers() : randomModifiers();
            act("click " + std::to_string(b) + " at " + at(p));
            QTest::mouseClick(window(), b, m, p);
        } else if (kind < 45) {
            act("double click at " + at(p));
            QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, p);
        } else if (kind < 53) {
            gesture_ = Gesture::Drag;
            gestureAt_ = p;
            dragTo_ = randomPoint();
            dragSteps_ = 2 + pick(6);
            act("drag from " + at(p) + " to " + at(dragTo_));
            QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, p);
        } else if (kind < 57) {
            // Long enough for a button's auto-repeat to start.
            gesture_ = Gesture::Hold;
            gestureAt_ = p;
            holdUntil_ = Clock::now() + std::chrono::milliseconds(100 + pick(800));
            act("hold at " + at(p));
            QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, p);
        } else if (kind < 67) {
            wheel(p);
        } else {
            key();
        }
    }

    void continueGesture() {
        if (gesture_ == Gesture::Drag) {
            if (dragSteps_-- > 0) {
                gestureAt_ += (dragTo_ - gestureAt_) / (dragSteps_ + 1);
                QTest::mouseMove(window(), gestureAt_);
                return;
            }
            gesture_ = Gesture::None;
            QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, dragTo_);
        } else if (Clock::now() >= holdUntil_) {
            gesture_ = Gesture::None;
            QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, gestureAt_);
        }
    }

    // A wheel turn goes to the widget under the pointer, as the window system does.
    void wheel(QPoint p) {
        QWidget* target = top_->childAt(p);
        if (target == nullptr) target = top_;
        const QPoint local = target->mapFrom(top_, p);
        const int delta = chance(50) ? 120 : -120;
        act("wheel " + std::to_string(delta) + " at " + at(p));
        QWheelEvent e(QPointF(local), QPointF(top_->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }

    void key() {
        static const Qt::Key special[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab,
                                          Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                                          Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                                          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Plus,
                                          Qt::Key_Minus};
        static const char printable[] = "abcxyzAZ019 =:;[]\\/.,-+#*";
        if (chance(45)) {
            const Qt::Key k = special[pick(static_cast<int>(sizeof special / sizeof special[0]))];
            act("key " + std::to_string(k));
            QTest::keyClick(window(), k, randomModifiers());
        } else {
            const char c = printable[pick(static_cast<int>(sizeof printable - 1))];
            act(std::string("key '") + c + "'");
            QTest::keyClick(window(), c, chance(95) ? Qt::KeyboardModifiers() : randomModifiers());
        }
    }

    // Modal boxes get their answer from here: the driver's own timer waits in the
    // box's loop.
    void Answer() {
        if (done_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            modal_ = nullptr;
            if (sending_) answerMenu();
            return;
        }
        alive();
        if (!checks()) return;
        if (modal != modal_) {
            modal_ = modal;
            modalTicks_ = 0;
            ++answered_;
        }
        ++modalTicks_;
        QWindow* w = modal->windowHandle();
        if (w == nullptr) return;
        if (auto* dlg = qobject_cast<QFileDialog*>(modal)) {
            // Cancelled, or given one of the prepared files by name.
            if (chance(50) || files_.empty()) {
                act("file dialog: Escape");
                QTest::keyClick(w, Qt::Key_Escape);
            } else {
                const std::string& f = files_[static_cast<std::size_t>(pick(static_cast<int>(files_.size())))];
                act("file dialog: " + f);
                QLineEdit* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
                if (edit != nullptr) {
                    edit->setFocus();
                    QTest::keyClicks(edit, QString::fromStdString(f));
                    QTest::keyClick(edit, Qt::Key_Return);
                } else {
                    QTest::keyClick(w, Qt::Key_Escape);
                }
            }
            return;
        }
        // A box: a click somewhere into it first, then the keys a user tries.
        const int k = modalTicks_ > 3 ? pick(3) + 1 : pick(4);
        if (k == 0) {
            const QPoint p(pick(std::max(1, modal->width())), pick(std::max(1, modal->height())));
            act("box: click at " + at(p));
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        } else {
            static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space};
            act("box: key " + std::to_string(keys[k - 1]));
            QTest::keyClick(w, keys[k - 1]);
        }
    }

    // A menu whose loop holds the event being sent: Escape, or a click into it.
    void answerMenu() {
        alive();
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr || popup->windowHandle() == nullptr) return;
        if (chance(60)) {
            act("menu: Escape");
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        } else {
            const QPoint p(pick(std::max(1, popup->width())), pick(std::max(1, popup->height())));
            act("menu: click at " + at(p));
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        }
    }

public:
    void Summary() const {
        std::string pages;
        for (int i = 0; i < form_.TN->PageCount(); ++i)
            pages += (i ? " " : "") + std::to_string(perPage_[static_cast<std::size_t>(i % 64)]);
        tell("summary events " + std::to_string(events_) + " bursts " + std::to_string(burst_) + " pages " +
             std::to_string(form_.TN->PageCount()) + " (bursts per page: " + pages + ") boxes " +
             std::to_string(services_.boxes) + " answered " + std::to_string(answered_) + " links " +
             std::to_string(services_.opens) + " rss " + std::to_string(baseRss_) + "->" +
             std::to_string(peakRss_) + " MB");
    }

private:
    const Options opt_;
    std::mt19937 rng_;
    TMainForm& form_;
    MonkeyServices& services_;
    const std::string reportDir_;
    const std::vector<std::string> files_;
    QWidget* top_ = nullptr;
    QTimer tick_, answer_;
    bool done_ = false;
    bool sending_ = false;
    int failed_ = 0;
    int events_ = 0;
    int burst_ = 0;
    int inBurst_ = 0;
    int answered_ = 0;
    std::array<int, 64> perPage_{};
    long baseRss_ = 0, peakRss_ = 0;
    Clock::time_point lastAlive_{};
    Gesture gesture_ = Gesture::None;
    QPoint gestureAt_, dragTo_;
    int dragSteps_ = 0;
    Clock::time_point holdUntil_{};
    QPointer<QWidget> modal_;
    int modalTicks_ = 0;
};

// A few files for the INI page's open dialog.
std::vector<std::string> prepareFiles(const std::string& dir) {
    const std::pair<const char*, std::string> files[] = {
        {"plain.ini", "; Kommentar\r\n[Allgemein]\r\nName=Wert\r\nFarbe=Rot\r\n\r\n[Pfade]\r\nPath=C:\\A=B\r\n"},
        {"mixed.ini", "[S]\n; \xFF\nname=M\xC3\xBCller\nalt=M\xFCller\n"},
        {"nul.ini", std::string("[S]\nk=\0v\n", 9)},
        {"long.txt", "[L]\n" + std::string(5000, 'x') + "=1\n"},
    };
    std::vector<std::string> names;
    for (const auto& [name, text] : files) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        names.push_back(path);
    }
    names.push_back(dir + "/missing.ini");
    return names;
}

// The screen-less platform's notes on what it cannot do (raise, grab) say nothing
// about the program; everything else is passed on.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int runChild(int argc, char** argv, const Options& o, const std::string& work) {
    signal(SIGUSR1, printStack);
    qInstallMessageHandler(filterMessages);
    const std::string reportDir = work + "/reports";
    fs::create_directories(reportDir);
#ifdef QW_MONKEY_SANITIZED
    __sanitizer_set_report_path((reportDir + "/sanitizer").c_str());
#endif
    const std::vector<std::string> files = prepareFiles(work);

    vcl::TApplication* app = vcl::Application();
    app->Initialize(argc, argv);
    app->SetTitle("Quellwerk Komponenten - Demo");
    MonkeyServices services;
    vcl::TPlatformServices* previous = vcl::SetPlatformServices(&services);
    int failed = 0;
    {
        auto* form = new TMainForm(app);
        app->SetMainForm(form);
        form->Show();
        Driver driver(o, *form, services, reportDir, files);
        app->Run();
        failed = driver.Failed();
        if (!failed && driver.Events() < o.events) {
            std::fprintf(stderr, "monkey: FAILED: the program ended after %d of %d events\n", driver.Events(), o.events);
            failed = 1;
        }
    }
    app->DestroyComponents();
    vcl::SetPlatformServices(previous);
    return failed;
}

// ---- The parent: the watch --------------------------------------------------------

void printReports(const std::string& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::fprintf(stderr, "monkey: sanitizer report %s:\n", e.path().c_str());
        std::ifstream f(e.path());
        std::string line;
        while (std::getline(f, line)) std::fprintf(stderr, "%s\n", line.c_str());
    }
}

int watch(pid_t child, int fd, const Options& o, const std::string& work) {
    using Clock = std::chrono::steady_clock;
    std::string buffer, lastAct = "(none)", summary;
    int events = 0;
    bool hung = false, stuck = false;
    auto lastEvent = Clock::now();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, o.timeout * 1000);
        if (r == 0) {
            hung = true;
            break;
        }
        // Alive, but no event could be sent for as long: stuck in some loop of its own.
        if (Clock::now() - lastEvent > std::chrono::seconds(o.timeout)) {
            hung = stuck = true;
            break;
        }
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (line.rfind("act ", 0) == 0) {
                lastAct = line.substr(4);
                events = std::atoi(lastAct.c_str());
                lastEvent = Clock::now();
                if (o.trace) std::printf("monkey: %s\n", lastAct.c_str());
            } else if (line.rfind("burst ", 0) == 0) {
                std::printf("monkey: %s\n", line.c_str());
                std::fflush(stdout);
            } else if (line.rfind("summary ", 0) == 0) {
                summary = line.substr(8);
            }
        }
    }
    int status = 0;
    if (stuck) {
        std::fprintf(stderr, "monkey: HANG: the event loop runs, but no event could be sent for %d s after %d events; last: %s\n",
                     o.timeout, events, lastAct.c_str());
    } else if (hung) {
        std::fprintf(stderr, "monkey: HANG: the event loop gave no sign of life for %d s after %d events; last: %s\n",
                     o.timeout, events, lastAct.c_str());
    }
    if (hung) {
        syscall(SYS_tgkill, child, child, SIGUSR1);
        sleep(3);
        kill(child, SIGKILL);
    }
    waitpid(child, &status, 0);
    const std::string reports = work + "/reports";
    std::error_code ec;
    const bool anyReport = fs::exists(reports, ec) && !fs::is_empty(reports, ec);
    if (anyReport) printReports(reports);
    const bool ok = !hung && !anyReport && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!summary.empty()) std::printf("monkey: %s\n", summary.c_str());
    if (ok) {
        std::printf("monkey: passed, seed %u: %d events survived\n", o.seed, events);
        return 0;
    }
    if (!hung && WIFSIGNALED(status))
        std::fprintf(stderr, "monkey: the program died of signal %d after %d events; last: %s\n", WTERMSIG(status),
                     events, lastAct.c_str());
    else if (!hung)
        std::fprintf(stderr, "monkey: the program failed (exit %d) after %d events; last: %s\n",
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1, events, lastAct.c_str());
    std::printf("monkey: FAILED, seed %u, %d events survived\n", o.seed, events);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) return 2;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::string tmpl = (fs::temp_directory_path() / "qw-monkey-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) {
        std::perror("monkey: mkdtemp");
        return 2;
    }
    const std::string work = tmpl;
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("monkey: pipe");
        return 2;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("monkey: fork");
        return 2;
    }
    if (child == 0) {
        close(fds[0]);
        g_report = fds[1];
        const int rc = runChild(argc, argv, o, work);
        close(fds[1]);
        return rc;
    }
    close(fds[1]);
    std::printf("monkey: seed %u, %d events in bursts of %d, hang after %d s without a sign of life\n", o.seed,
                o.events, o.burst, o.timeout);
    std::fflush(stdout);
    const int rc = watch(child, fds[0], o, work);
    close(fds[0]);
    std::error_code ec;
    fs::remove_all(work, ec);
    return rc;
}
