// snapshot [-p|--pages LIST] [FOLDER]
// Creates the demo's main form offscreen and saves each notebook page as
// FOLDER/page-<index>-<name>.png (FOLDER defaults to ./snapshots). LIST is a
// comma separated list of page indexes (0..12); without it every page is saved.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DemoMain.h"
#include "vcl/Forms.h"
#include "vcl/TabNotebook.h"

namespace {

const char* const kShortNames[TMainForm::PageCount] = {
    "enhancededit", "screwpanel", "buttonpanel", "ledmeter", "ovalbutton", "gradient", "calendar",
    "waveplayer", "colorbutton", "label", "inilist", "valueedit", "info",
};

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: snapshot [-p|--pages LIST] [FOLDER]\n"
                 "  Saves the demo's notebook pages as FOLDER/page-<index>-<name>.png\n"
                 "  (FOLDER defaults to ./snapshots). LIST: page indexes 0..%d, comma separated.\n",
                 TMainForm::PageCount - 1);
}

// Parses "9,12" into indexes; false for anything that is not a valid page index.
bool ParsePages(const std::string& list, std::vector<int>& pages) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find(',', start);
        const std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos) return false;
        const int index = std::stoi(item);
        if (index >= TMainForm::PageCount) return false;
        pages.push_back(index);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return !pages.empty();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string folder = "snapshots";
    std::vector<int> pages;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            Usage(stdout);
            return 0;
        }
        if (arg == "-p" || arg == "--pages") {
            if (i + 1 >= argc || !ParsePages(argv[++i], pages)) {
                std::fprintf(stderr, "snapshot: invalid page list\n");
                Usage(stderr);
                return 2;
            }
        } else if (arg.rfind("--pages=", 0) == 0) {
            if (!ParsePages(arg.substr(8), pages)) {
                std::fprintf(stderr, "snapshot: invalid page list\n");
                Usage(stderr);
                return 2;
            }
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
    {
        auto* form = new TMainForm(app);
        app->SetMainForm(form);
        form->Show();
        app->ProcessMessages();
        for (int index : pages) {
            form->TN->SetPageIndex(index);
            app->ProcessMessages();
            const QPixmap shot = form->Widget()->grab();
            const QString name = QString("page-%1-%2.png").arg(index).arg(kShortNames[index]);
            const QString path = dir.absoluteFilePath(name);
            if (shot.isNull() || !shot.save(path, "PNG")) {
                std::fprintf(stderr, "snapshot: cannot write %s\n", path.toLocal8Bit().constData());
                ++failures;
            }
        }
    }
    app->DestroyComponents();
    std::printf("snapshot: %zu page(s) written to %s\n", pages.size() - failures,
                dir.absolutePath().toLocal8Bit().constData());
    return failures == 0 ? 0 : 1;
}
