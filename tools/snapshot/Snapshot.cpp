// snapshot [-p|--pages LIST] [--date YYYY-MM-DD] [--mark DAY]... [--calendar-styles] [FOLDER]
// Creates the demo's main form offscreen and saves each notebook page as
// FOLDER/page-<index>-<name>.png (FOLDER defaults to ./snapshots). LIST is a
// comma separated list of page indexes (0..12); without it every page is saved.
// --date selects that day in the calendar (instead of today) and --mark marks a
// day of its month, so pictures can be made again alike; --calendar-styles also
// saves the calendar page in each draw style as calendar-<style>.png.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZelCal/ZelCalendar.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

namespace {

// Checks the whole command line before the application starts, then leads one form through the
// chosen pages and grabs each as a picture. The Parse helpers turn option text into numbers, and a
// refusal ends main with status 2; Save reports its own failures, which main counts for the exit
// status. The calendar is set up before the first grab, and events are processed after each change
// so that the picture shows it. These names are looked up by page index: their order must follow
// the pages, and a page without a name would leave a null pointer.
const char* const kShortNames[TMainForm::PageCount] = {
    "enhancededit", "screwpanel", "buttonpanel", "ledmeter", "ovalbutton", "gradient", "calendar",
    "waveplayer", "colorbutton", "label", "inilist", "valueedit", "info",
};

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: snapshot [-p|--pages LIST] [--date YYYY-MM-DD] [--mark DAY]... [--calendar-styles] [FOLDER]\n"
                 "  Saves the demo's notebook pages as FOLDER/page-<index>-<name>.png\n"
                 "  (FOLDER defaults to ./snapshots). LIST: page indexes 0..%d, comma separated.\n"
                 "  --date selects that day in the calendar, --mark marks a day of its month,\n"
                 "  --calendar-styles also saves the calendar page in each draw style.\n",
                 TMainForm::PageCount - 1);
}

// Parses "9,12" into indexes; false for anything that is not a valid page index.
bool ParsePages(const std::string& list, std::vector<int>& pages) {
    // For "9,12" the first pass takes "9" and moves start to 2, the second finds no comma and
    // takes "12". The <= lets an empty list or a trailing comma produce an empty item, which is
    // refused.
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find(',', start);
        const std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Two digits at most keep stoi from overflowing, and digits only rules out signs and
        // spaces.
        if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos) return false;
        const int index = std::stoi(item);
        if (index >= TMainForm::PageCount) return false;
        // Order and duplicates are kept, and a repeated option adds to the list.
        pages.push_back(index);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return !pages.empty();
}

// Parses "2001-12-24"; false for anything that is not a real date.
bool ParseDate(const std::string& text, rtl::TDateTime& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // tail catches anything after the day: "2001-12-24x" converts four items instead of three and
    // fails.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    return rtl::TryEncodeDate(y, m, d, date);
}

// Knows nothing of the month, so 31 passes whatever date is chosen.
bool ParseDay(const std::string& text, int& day) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    day = std::stoi(text);
    return day >= 1 && day <= 31;
}

// Returns false for an empty grab as well as for a failed write, so the caller can go on with the
// next picture.
bool Save(QWidget* widget, const QDir& dir, const QString& name) {
    const QPixmap shot = widget->grab();
    const QString path = dir.absoluteFilePath(name);
    if (!shot.isNull() && shot.save(path, "PNG")) return true;
    std::fprintf(stderr, "snapshot: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this when the application object is created, so it has to be set first; the 1
    // replaces a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string folder = "snapshots";
    std::vector<int> pages;
    std::vector<int> marks;
    rtl::TDateTime date = 0;
    bool haveDate = false;
    bool calendarStyles = false;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            Usage(stdout);
            return 0;
        }
        if (arg == "-p" || arg == "--pages") {
            // The bounds test comes first, so a trailing -p never reads past argv; ++i then
            // consumes the value.
            if (i + 1 >= argc || !ParsePages(argv[++i], pages)) {
                std::fprintf(stderr, "snapshot: invalid page list\n");
                Usage(stderr);
                return 2;
            }
        } else if (arg.rfind("--pages=", 0) == 0) {
            // 8 is the length of "--pages=".
            if (!ParsePages(arg.substr(8), pages)) {
                std::fprintf(stderr, "snapshot: invalid page list\n");
                Usage(stderr);
                return 2;
            }
        } else if (arg == "--date") {
            if (i + 1 >= argc || !ParseDate(argv[++i], date)) {
                std::fprintf(stderr, "snapshot: invalid date (use YYYY-MM-DD)\n");
                return 2;
            }
            haveDate = true;
        } else if (arg == "--mark") {
            int day = 0;
            if (i + 1 >= argc || !ParseDay(argv[++i], day)) {
                std::fprintf(stderr, "snapshot: invalid day to mark (1..31)\n");
                return 2;
            }
            // Only collected here, so --mark may stand before or after --date.
            marks.push_back(day);
        } else if (arg == "--calendar-styles") {
            calendarStyles = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "snapshot: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        } else if (!haveFolder) {
            folder = arg;
            haveFolder = true;
        } else {
            std::fprintf(stderr, "snapshot: more than one folder given\n");
            Usage(stderr);
            return 2;
        }
    }
    // ParsePages refuses an empty list, so no pages here means that the option was not given.
    if (pages.empty())
        for (int i = 0; i < TMainForm::PageCount; ++i) pages.push_back(i);

    vcl::TApplication* app = vcl::Application();
    app->Initialize(argc, argv);

    QDir dir(QString::fromStdString(folder));
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "snapshot: cannot create the folder %s\n", folder.c_str());
        return 1;
    }

    int failures = 0;
    int written = 0;
    {
        // The application is the owner, so there is no delete here; DestroyComponents below ends
        // the form's life, and it must not be used after that.
        auto* form = new TMainForm(app);
        app->SetMainForm(form);
        // The calendar is used below before its page has been selected, so the page is ensured
        // first.
        form->EnsurePage(TMainForm::pgCalendar);
        // The date goes before the marks, since a mark is a bare day number and belongs to the
        // month chosen here.
        if (haveDate) form->Kalender->SetDate(date);
        for (int day : marks) form->Kalender->SetMarked(day, true);
        form->Show();
        app->ProcessMessages();
        for (int index : pages) {
            form->TN->SetPageIndex(index);
            // Lets pending layout and paint events run before the grab.
            app->ProcessMessages();
            // Index 6 gives page-6-calendar.png. A failure is counted and the remaining pages are
            // still tried.
            if (Save(form->Widget(), dir, QString("page-%1-%2.png").arg(index).arg(kShortNames[index]))) ++written;
            else ++failures;
        }
        // Comes after the page loop, so the ordinary calendar picture is taken before the style is
        // changed here.
        if (calendarStyles) {
            // Must stay in the order of the combo box entries, since the same number picks the
            // entry and the file name.
            static const char* const kStyles[] = {"colorgrid", "monogrid", "buttons"};
            // 6 is the place of "calendar" in kShortNames.
            form->TN->SetPageIndex(6);
            for (int style = 0; style < 3; ++style) {
                // As the user would choose it: the combo box and its handler.
                form->ComboDrawStyle->SetItemIndex(style);
                form->ComboDrawStyleChange(form->ComboDrawStyle);
                app->ProcessMessages();
                if (Save(form->Widget(), dir, QString("calendar-%1.png").arg(kStyles[style]))) ++written;
                else ++failures;
            }
        }
    }
    app->DestroyComponents();
    std::printf("snapshot: %d picture(s) written to %s\n", written,
                dir.absolutePath().toLocal8Bit().constData());
    return failures == 0 ? 0 : 1;
}
