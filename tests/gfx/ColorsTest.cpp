/*
 * Checks how colour values resolve to plain RGB, through the system colour table or by masking,
 * and how they convert to pixels and back. The table is global and read at resolve time, so tests
 * reset it before relying on the standard scheme.
 */
#include <gtest/gtest.h>

#include "gfx/Colors.h"

using namespace gfx;

TEST(Colors, StandardSchemeResolvesSystemColours) {
    ResetSysColors();
    struct Case { TColor sys; TColor rgb; } cases[] = {
        {clBtnFace, RGB(0xC0, 0xC0, 0xC0)},     {clBtnShadow, RGB(0x80, 0x80, 0x80)},
        {clBtnHighlight, RGB(0xFF, 0xFF, 0xFF)}, {clBtnText, RGB(0, 0, 0)},
        {clWindow, RGB(0xFF, 0xFF, 0xFF)},      {clWindowText, RGB(0, 0, 0)},
        {clWindowFrame, RGB(0, 0, 0)},          {clHighlight, RGB(0, 0, 0x80)},
        {clHighlightText, RGB(0xFF, 0xFF, 0xFF)}, {clGrayText, RGB(0x80, 0x80, 0x80)},
        {clInactiveCaption, RGB(0x80, 0x80, 0x80)},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.sys), c.rgb) << std::hex << c.sys;
    // Navy is blue in the high byte of the 0x00BBGGRR layout.
    EXPECT_EQ(ColorToRGB(clHighlight), 0x800000);
}

TEST(Colors, PlainValuesKeepTheirLow24Bits) {
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    // The top byte 0x12 is dropped, and the remaining 24 bits pass through unchanged.
    EXPECT_EQ(ColorToRGB(0x12345678), 0x345678);
    EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(sysColor(200)), clBlack);   // unknown index
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFFFFFFFF)), clBlack);
}

TEST(Colors, SchemeChangesApplyAtResolveTimeAndReset) {
    ResetSysColors();
    SetSysColor(15, RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
    // RGB(1, 2, 3) is stored as 0x030201; the pixel swaps red and blue and sets full alpha.
    EXPECT_EQ(ToPixel(clBtnFace), 0xFF010203u);
    SetSysColor(99, clRed);  // ignored
    SetSysColor(-1, clRed);  // ignored
    // Also leaves the standard scheme in place for tests that run later.
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(FromPixel(ToPixel(clBtnShadow)), RGB(0x80, 0x80, 0x80));
}
