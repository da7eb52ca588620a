// The file-name minimiser.
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "vcl/FileCtrl.h"

using namespace vcl;

namespace {

struct MinimizeTest : ::testing::Test {
    TBitmap bmp{10, 10};
    TCanvas& cv = *bmp.Canvas();
    int w(const std::string& s) { return cv.TextWidth(s); }
};

TEST_F(MinimizeTest, ReplacesLeadingFoldersThenDropsTheDrive) {
    const std::string p = "C:\\Programme\\Quellwerk\\Demo\\Datei.txt";
    struct Case { std::string fitsExactly; };
    for (const std::string& expect : {p, std::string("C:\\...\\Quellwerk\\Demo\\Datei.txt"),
                                      std::string("C:\\...\\Demo\\Datei.txt"), std::string("C:\\...\\Datei.txt"),
                                      std::string("...\\Datei.txt"), std::string("Datei.txt")})
        EXPECT_EQ(MinimizeName(p, cv, w(expect)), expect);
    // Nothing fits: the shortest form reached.
    EXPECT_EQ(MinimizeName(p, cv, 1), "Datei.txt");
}

TEST_F(MinimizeTest, ForwardSlashesAndNoDrive) {
    const std::string p = "/home/nutzer/texte/brief.txt";
    EXPECT_EQ(MinimizeName(p, cv, 10000), p);
    EXPECT_EQ(MinimizeName(p, cv, w("/.../texte/brief.txt")), "/.../texte/brief.txt");
    EXPECT_EQ(MinimizeName(p, cv, w("/.../brief.txt")), "/.../brief.txt");
    EXPECT_EQ(MinimizeName(p, cv, 1), "brief.txt");
    EXPECT_EQ(MinimizeName("brief.txt", cv, 1), "brief.txt");
    EXPECT_EQ(MinimizeName("", cv, 1), "");
}

// A file in a root folder: the bare root has no folder to cut, so the drive goes
// first, then the root. Each of these once looped for ever.
TEST_F(MinimizeTest, FilesInARootFolderEnd) {
    struct Case { const char* path; const char* fits; const char* shortest; };
    const Case cases[] = {
        {"C:\\Demo.exe", "\\Demo.exe", "Demo.exe"},
        {"\\Demo.exe", "\\Demo.exe", "Demo.exe"},
        {"/passwd", "/passwd", "passwd"},
        {"C:\\", "\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MinimizeName(c.path, cv, w(c.path)), c.path);
        EXPECT_EQ(MinimizeName(c.path, cv, w(c.fits)), c.fits);
        EXPECT_EQ(MinimizeName(c.path, cv, 1), c.shortest);
    }
    EXPECT_EQ(MinimizeName("C:\\Demo.exe", cv, 20), "Demo.exe");
}

TEST_F(MinimizeTest, WorksOnTheFirst79Characters) {
    std::string p = "C:\\" + std::string(100, 'a');
    std::string r = MinimizeName(p, cv, 1000000);
    EXPECT_EQ(r.size(), 79u);
    // Characters, not bytes: a name of umlauts is cut at 79 characters.
    std::string u;
    for (int i = 0; i < 90; ++i) u += "\xC3\xA4";
    EXPECT_EQ(MinimizeName(u, cv, 1000000).size(), 158u);
}

}  // namespace
