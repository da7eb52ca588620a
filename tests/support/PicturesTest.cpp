// The picture helpers themselves: what counts as a match and what a mismatch says.
#include <gtest/gtest.h>

#include "Pictures.h"
#include "TempDir.h"

namespace ts = qw_test_support;

namespace {

// 4 x 3: a red top row, a blue pixel at (1, 1), the rest transparent.
gfx::Image Sample() {
    gfx::Image img(4, 3, 0);
    for (int x = 0; x < 4; ++x) img.SetPixel(x, 0, gfx::ToPixel(gfx::clRed));
    img.SetPixel(1, 1, gfx::ToPixel(gfx::clBlue));
    return img;
}

const ts::Legend kLegend{{'R', gfx::clRed}, {'B', gfx::clBlue}};

}  // namespace

TEST(Pictures, MatchAndMismatch) {
    const gfx::Image img = Sample();
    EXPECT_TRUE(ts::MatchesPicture(img, {"RRRR", " B  ", "    "}, kLegend));
    EXPECT_EQ(ts::Picture(img, kLegend), (std::vector<std::string>{"RRRR", " B  ", "    "}));
    // A wrong pixel names its place and both pictures.
    const auto wrong = ts::MatchesPicture(img, {"RRRR", "B   ", "    "}, kLegend);
    EXPECT_FALSE(wrong);
    EXPECT_NE(std::string(wrong.message()).find("at 0,1: want 'B', got ' '"), std::string::npos) << wrong.message();
    EXPECT_NE(std::string(wrong.message()).find("at 1,1: want ' ', got 'B'"), std::string::npos) << wrong.message();
    // A size mismatch fails, and a colour outside the legend shows as '?'.
    EXPECT_FALSE(ts::MatchesPicture(img, {"RRRR", " B  "}, kLegend));
    EXPECT_EQ(ts::Picture(img, ts::Legend{{'R', gfx::clRed}})[1], " ?  ");
    // A part of the image.
    EXPECT_TRUE(ts::MatchesPictureAt(img, 1, 0, {"RR", "B "}, kLegend));
    EXPECT_FALSE(ts::MatchesPictureAt(img, 3, 0, {"RR"}, kLegend));  // does not fit
}

TEST(Pictures, CountsAndBoundsInARectangle) {
    const gfx::Image img = Sample();
    EXPECT_EQ(ts::CountIn(img, rtl::Rect(1, 0, 3, 3), gfx::clRed), 2);
    EXPECT_EQ(ts::CountIn(img, rtl::Rect(-5, -5, 50, 50), gfx::clRed), 4);  // clipped to the image
    EXPECT_EQ(ts::CountPixels(img, gfx::clBlue), 1);
    EXPECT_EQ(ts::ColoursIn(img, rtl::Rect(0, 0, 2, 2)), (std::set<gfx::TColor>{gfx::clRed, gfx::clBlue}));
    EXPECT_TRUE(ts::ColoursIn(img, rtl::Rect(0, 2, 4, 3)).empty());  // transparent only
    EXPECT_EQ(ts::InkBounds(img, gfx::clBlue), rtl::Rect(1, 1, 2, 2));
    EXPECT_EQ(ts::InkBounds(img, gfx::clLime), rtl::TRect{});
}

TEST(TempDirTest, CreatesAndRemovesEverything) {
    std::string path;
    {
        ts::TempDir dir("qw-selftest");
        path = dir.Path();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        const std::string f = dir.Write("a.txt", "abc");
        EXPECT_EQ(f, path + "/a.txt");
        std::filesystem::create_directories(path + "/sub");
        dir.Write("sub/b.txt", "x");
        std::filesystem::permissions(path + "/sub", std::filesystem::perms::none);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}
