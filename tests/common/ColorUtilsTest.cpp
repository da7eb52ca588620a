/*
 * Checks the shading of colours by a percentage and the highlight and shadow pair built on it.
 * Expected values are fixed numbers, so rounding and the spill between channels are pinned
 * exactly. System colours live in a global table, so the test that changes one resets the table
 * before and after.
 */
#include <gtest/gtest.h>

#include "common/ColorUtils.h"

using namespace ColorUtils;
using gfx::RGB;

namespace {

struct ShadeCase {
    int r, g, b, percent;
    int er, eg, eb;
};

// Worked by hand from the carry rules: red spills into green and blue, green into
// red and blue (replacing red's carry), blue into red only while green is not saturated.
const ShadeCase kCases[] = {
    {128, 128, 128, +50, 192, 192, 192},
    {128, 128, 128, -40, 77, 77, 77},  // 128 - 51 (51.2 truncated)
    {192, 192, 192, +50, 255, 255, 255},
    {192, 192, 192, -40, 116, 116, 116},
    {201, 0, 0, -40, 121, 0, 0},
    {255, 0, 0, +50, 255, 127, 127},
    {0, 255, 0, +50, 127, 255, 127},
    {0, 0, 255, +50, 127, 0, 255},
    {0, 0, 255, +65, 165, 0, 255},
    {255, 255, 0, +50, 255, 255, 254},
    {200, 100, 0, +50, 255, 195, 45},
    {0, 128, 255, +60, 153, 204, 255},
    {0, 0, 128, +50, 0, 0, 192},
    {0, 0, 0, +90, 0, 0, 0},
    {255, 255, 255, +50, 255, 255, 255},
    {100, 200, 250, -110, 0, 0, 0},
};

// For example (200, 100, 0) at +50: red becomes 300 and spills 45, green becomes 150 + 45 = 195,
// and blue gets 0 + 45 = 45.
TEST(ChangeBrightness, TableOfCases) {
    for (const auto& c : kCases) {
        const gfx::TColor out = ChangeBrightness(RGB(c.r, c.g, c.b), c.percent);
        EXPECT_EQ(out, RGB(c.er, c.eg, c.eb))
            << "(" << c.r << "," << c.g << "," << c.b << ") at " << c.percent << "%";
        EXPECT_EQ(out & 0xFF000000, 0);
    }
}

TEST(ChangeBrightness, SystemColourIsShadedFromItsValueAtCallTime) {
    gfx::ResetSysColors();
    EXPECT_EQ(ChangeBrightness(gfx::clBtnFace, 50), RGB(255, 255, 255));
    EXPECT_EQ(ChangeBrightness(gfx::clBtnShadow, -40), RGB(77, 77, 77));
    const gfx::TColor before = ChangeBrightness(gfx::clBtnFace, -40);
    // Index 15 is the button face. The shade taken earlier stays at 192 - 76 = 116, while a new
    // call starts from 128 and gives 77.
    gfx::SetSysColor(15, RGB(128, 128, 128));
    EXPECT_EQ(before, RGB(116, 116, 116));
    EXPECT_EQ(ChangeBrightness(gfx::clBtnFace, -40), RGB(77, 77, 77));
    gfx::ResetSysColors();
}

// Contrasts count in steps of ten percent: 5 gives 128 + 64 = 192, and 4 gives 128 - 51 = 77.
TEST(GetHighlightShadow, FiveAndFourGiveFaceShades) {
    gfx::TColor hi = 0, lo = 0;
    GetHighlightShadow(RGB(128, 128, 128), hi, lo, 5, 4);
    EXPECT_EQ(hi, RGB(192, 192, 192));
    EXPECT_EQ(lo, RGB(77, 77, 77));
}

TEST(GetHighlightShadow, ZeroContrastGivesTheBaseColourTwice) {
    // Starting at 1 shows that both results are really written.
    gfx::TColor hi = 1, lo = 1;
    GetHighlightShadow(gfx::clBtnFace, hi, lo, 0, 0);
    EXPECT_EQ(hi, RGB(192, 192, 192));
    EXPECT_EQ(lo, RGB(192, 192, 192));
}

}  // namespace
