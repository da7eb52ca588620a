// Desktop services: the real implementation and the recording one.
#include "vcl/Services.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "vcl/SoundOutput.h"

namespace vcl {

// Both implementations share this clamp, since the rectangle comes from the virtual CursorClip.
// Right and bottom are exclusive: with Left 10 and Right 20, an X of 25 becomes 19. With no
// confinement the point comes back unchanged.
TPoint TPlatformServices::Confine(TPoint p) const {
    TRect r;
    if (!CursorClip(r)) return p;
    // std::clamp needs a lower bound that is not above the upper one, so an axis on which the
    // rectangle is empty leaves the coordinate as it is.
    if (r.Right > r.Left) p.X = std::clamp(p.X, r.Left, r.Right - 1);
    if (r.Bottom > r.Top) p.Y = std::clamp(p.Y, r.Top, r.Bottom - 1);
    return p;
}

namespace {
TPlatformServices* g_current = nullptr;
TRealServices& real() {
    static TRealServices s;
    return s;
}
}  // namespace

// A null g_current stands for the real implementation, so the real object is built only once
// somebody needs it.
TPlatformServices& PlatformServices() { return g_current ? *g_current : real(); }

TPlatformServices* SetPlatformServices(TPlatformServices* services) {
    TPlatformServices* old = g_current ? g_current : &real();
    g_current = services;
    // The real implementation is reported as null, so a caller can hand the result straight back
    // to SetPlatformServices to restore the earlier state.
    return old == &real() ? nullptr : old;
}

// ---- Real ----------------------------------------------------------------------------
bool TRealServices::ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    QString t = QString::fromStdString(target);
    QUrl url(t);
    // An address without a scheme ("www.example.org") is read as the user would mean it.
    if (!url.isValid() || url.scheme().isEmpty()) url = QUrl::fromUserInput(t);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

// The beep is the built-in tone of the sound output, so it sounds also where the
// display has no bell.
void TRealServices::MessageBeep(unsigned) { sound::Beep(); }

bool TRealServices::PlaySound(const std::string& fileName, unsigned flags) { return sound::Play(fileName, flags); }

// Reports success even when nothing was playing, because sound::Stop gives no result.
bool TRealServices::StopSound() {
    sound::Stop();
    return true;
}

TPoint TRealServices::GetCursorPos() {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void TRealServices::SetCursorPos(int x, int y) {
    // Clamped before the move, so the pointer does not first land outside and wait for the event
    // filter to bring it back.
    TPoint p = Confine({x, y});
    QCursor::setPos(p.X, p.Y);
}

namespace {
// Keeps the real pointer inside the confinement: every pointer move that the
// application sees (it holds the mouse while a confined press lasts) puts a
// pointer that left the rectangle back on its nearest edge.
class PointerConfiner : public QObject {
public:
    // Only a reference is kept, so the services object must outlive the filter.
    explicit PointerConfiner(const TPlatformServices& s) : services_(s) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            // The global position is read instead of the event's own, because the confinement is
            // in screen coordinates.
            const QPoint now = QCursor::pos();
            const TPoint c = services_.Confine({now.x(), now.y()});
            // Moving only when the clamp changed something ends the cycle: the move event caused
            // by setPos finds the pointer inside and does nothing.
            if (c.X != now.x() || c.Y != now.y()) QCursor::setPos(c.X, c.Y);
        }
        // The event is only observed; returning false lets it go on to its receiver.
        return false;
    }

private:
    const TPlatformServices& services_;
};
// One filter serves the process. ClipCursor creates it with the first rectangle and deletes it
// when the confinement is lifted.
PointerConfiner* g_confiner = nullptr;
}  // namespace

void TRealServices::ClipCursor(const TRect* r) {
    if (!r) {
        clipping_ = false;
        if (g_confiner) {
            if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(g_confiner);
            delete g_confiner;
            g_confiner = nullptr;
        }
        return;
    }
    // The rectangle must be stored before the filter and Confine below run, since both read it
    // through CursorClip.
    clipping_ = true;
    clip_ = *r;
    // A later call with another rectangle reuses the filter, which asks for the current one on
    // each event. Without an application object the rectangle is stored but no filter watches the
    // pointer.
    if (!g_confiner && QCoreApplication::instance()) {
        g_confiner = new PointerConfiner(*this);
        QCoreApplication::instance()->installEventFilter(g_confiner);
    }
    // Pulls a pointer that is already outside in at once, without waiting for its next move.
    TPoint now = GetCursorPos();
    TPoint c = Confine(now);
    if (!(c == now)) QCursor::setPos(c.X, c.Y);
}

// r is written only when the result is true, so callers must test the result before using r.
bool TRealServices::CursorClip(TRect& r) const {
    if (clipping_) r = clip_;
    return clipping_;
}

void TRealServices::ShowErrorBox(const std::string& title, const std::string& message) {
    const QString platform = QGuiApplication::platformName();
    if (!QApplication::instance() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        // No screen to show a box on: report on the error stream instead of waiting for a click.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return;
    }
    QMessageBox::critical(nullptr, QString::fromStdString(title), QString::fromStdString(message));
}

std::string TRealServices::ClipboardText() {
    // The clipboard belongs to the GUI application object. Without one, reading gives an empty
    // string and SetClipboardText drops the text.
    if (!QGuiApplication::instance()) return {};
    return QGuiApplication::clipboard()->text().toStdString();
}

void TRealServices::SetClipboardText(const std::string& text) {
    if (!QGuiApplication::instance()) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string TRealServices::SelectionText() {
    if (!QGuiApplication::instance() || !QGuiApplication::clipboard()->supportsSelection()) return {};
    return QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString();
}

// ---- Recording -----------------------------------------------------------------------
bool TRecordingServices::ShellOpen(const std::string& target) {
    Call c;
    c.Name = "ShellOpen";
    c.Text = target;
    calls_.push_back(c);
    // The result is whatever the test put into ShellOpenResult, so a refusal can be simulated
    // while the call is still recorded.
    return ShellOpenResult;
}

void TRecordingServices::MessageBeep(unsigned type) {
    Call c;
    c.Name = "MessageBeep";
    c.A = static_cast<int>(type);
    calls_.push_back(c);
}

bool TRecordingServices::PlaySound(const std::string& fileName, unsigned flags) {
    Call c;
    c.Name = "PlaySound";
    c.Text = fileName;
    c.A = static_cast<int>(flags);
    calls_.push_back(c);
    return PlaySoundResult;
}

bool TRecordingServices::StopSound() {
    Call c;
    c.Name = "StopSound";
    calls_.push_back(c);
    return true;
}

// Reading the position adds no entry to calls_.
TPoint TRecordingServices::GetCursorPos() { return cursor_; }

// The record keeps the requested point while the simulated cursor keeps the confined one. With a
// clip of 0 to 100 on both axes, SetCursorPos(150, 20) records A = 150, but GetCursorPos then
// gives 99, 20.
void TRecordingServices::SetCursorPos(int x, int y) {
    Call c;
    c.Name = "SetCursorPos";
    c.A = x;
    c.B = y;
    calls_.push_back(c);
    cursor_ = Confine({x, y});
}

void TRecordingServices::ClipCursor(const TRect* r) {
    Call c;
    c.Name = "ClipCursor";
    if (r) {
        c.A = r->Left;
        c.B = r->Top;
        c.C = r->Right;
        c.D = r->Bottom;
        clipping_ = true;
        clip_ = *r;
        // Works only after clipping_ and clip_ are set, because Confine reads them through
        // CursorClip.
        cursor_ = Confine(cursor_);
    } else {
        // Tells a lifted confinement from a rectangle whose four numbers are all 0.
        c.Null = true;
        clipping_ = false;
    }
    calls_.push_back(c);
}

bool TRecordingServices::CursorClip(TRect& r) const {
    if (clipping_) r = clip_;
    return clipping_;
}

void TRecordingServices::ShowErrorBox(const std::string& title, const std::string& message) {
    Call c;
    c.Name = "ShowErrorBox";
    c.Text = title;
    c.Text2 = message;
    calls_.push_back(c);
}

std::string TRecordingServices::ClipboardText() { return clipboard_; }

void TRecordingServices::SetClipboardText(const std::string& text) {
    Call c;
    c.Name = "SetClipboardText";
    c.Text = text;
    calls_.push_back(c);
    clipboard_ = text;
}

// Returns copies, so the result stays usable after Clear or further recorded calls.
std::vector<TRecordingServices::Call> TRecordingServices::CallsOf(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.Name == name) out.push_back(c);
    return out;
}

}  // namespace vcl
