// Glyph and caption placement of the drawn buttons, and glyph strip slicing.
// Every expected figure below is worked out by hand from the placement rules.
#include <gtest/gtest.h>

#include "vcl/GlyphLayout.h"

using rtl::Bounds;
using rtl::Rect;
using rtl::TRect;
using namespace vcl;

namespace {

struct LayoutCase {
    const char* name;
    TRect box;
    bool glyph, text;
    TGlyphSide side;
    TGlyphPlacement placement;
    int margin;
    bool pressed;
    TPressShift shift;
    TRect expectGlyph, expectText;
};

// Glyph 16 x 16, caption 30 x 13, spacing 4 throughout.
const LayoutCase kCases[] = {
    // Centred block (oval button: box = the control, the caption follows the moved glyph).
    // left: glyph left (100 - 50) / 2 = 25, top (50 - 16) / 2 = 17; text at 25 + 16 + 4, top 37 / 2.
    {"oval left up", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 0, false,
     TPressShift::psTextOnGlyph, Bounds(25, 17, 16, 16), Bounds(45, 18, 30, 13)},
    // pressed: glyph +1; the caption is placed from the moved glyph and moved again: 2 along the row.
    {"oval left down", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 0, true,
     TPressShift::psTextOnGlyph, Bounds(26, 18, 16, 16), Bounds(47, 19, 30, 13)},
    // right: (16 + 4 + 30 + 100) / 2 - 16 = 59; text 59 - 30 - 4.
    {"oval right up", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsRight, TGlyphPlacement::gpCentred, 0, false,
     TPressShift::psTextOnGlyph, Bounds(59, 17, 16, 16), Bounds(25, 18, 30, 13)},
    {"oval right down", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsRight, TGlyphPlacement::gpCentred, 0, true,
     TPressShift::psTextOnGlyph, Bounds(60, 18, 16, 16), Bounds(27, 19, 30, 13)},
    // top: (50 - 33) / 2 = 8; glyph left (100 - 16) / 2 = 42; text top 8 + 20, left 35.
    {"oval top up", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsTop, TGlyphPlacement::gpCentred, 0, false,
     TPressShift::psTextOnGlyph, Bounds(42, 8, 16, 16), Bounds(35, 28, 30, 13)},
    {"oval top down", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsTop, TGlyphPlacement::gpCentred, 0, true,
     TPressShift::psTextOnGlyph, Bounds(43, 9, 16, 16), Bounds(36, 30, 30, 13)},
    // bottom: (16 + 4 + 13 + 50) / 2 - 16 = 25; text 25 - 13 - 4.
    {"oval bottom up", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsBottom, TGlyphPlacement::gpCentred, 0, false,
     TPressShift::psTextOnGlyph, Bounds(42, 25, 16, 16), Bounds(35, 8, 30, 13)},
    {"oval bottom down", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsBottom, TGlyphPlacement::gpCentred, 0, true,
     TPressShift::psTextOnGlyph, Bounds(43, 26, 16, 16), Bounds(36, 10, 30, 13)},
    // Margin moves the block towards the glyph's side.
    {"margin left", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 3, false,
     TPressShift::psTextOnGlyph, Bounds(22, 17, 16, 16), Bounds(42, 18, 30, 13)},
    {"margin right", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsRight, TGlyphPlacement::gpCentred, 3, false,
     TPressShift::psTextOnGlyph, Bounds(62, 17, 16, 16), Bounds(28, 18, 30, 13)},
    {"margin top", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsTop, TGlyphPlacement::gpCentred, 3, false,
     TPressShift::psTextOnGlyph, Bounds(42, 5, 16, 16), Bounds(35, 25, 30, 13)},
    {"margin bottom", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsBottom, TGlyphPlacement::gpCentred, 3, false,
     TPressShift::psTextOnGlyph, Bounds(42, 28, 16, 16), Bounds(35, 11, 30, 13)},
    // Without a caption the glyph is centred whatever the side and margin.
    {"glyph only", Rect(0, 0, 100, 50), true, false, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 3, false,
     TPressShift::psTextOnGlyph, Bounds(42, 17, 16, 16), TRect{}},
    // Without a glyph the caption is centred.
    {"caption only", Rect(0, 0, 100, 50), false, true, TGlyphSide::gsTop, TGlyphPlacement::gpCentred, 3, false,
     TPressShift::psTextOnGlyph, TRect{}, Bounds(35, 18, 30, 13)},
    {"caption only down", Rect(0, 0, 100, 50), false, true, TGlyphSide::gsTop, TGlyphPlacement::gpCentred, 3, true,
     TPressShift::psTextOnGlyph, TRect{}, Bounds(36, 19, 30, 13)},
    // Too little room: the halved negative differences truncate towards zero.
    {"too small", Rect(0, 0, 20, 10), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 0, false,
     TPressShift::psTextOnGlyph, Bounds(-15, -3, 16, 16), Bounds(5, -1, 30, 13)},

    // Colour button: the box is (0, face top, face right, face bottom); pressed moves both by 1.
    // left: (73 - 50) / 2 = 11, top (2 + 23 - 16) / 2 = 4; text 31, (2 + 23 - 13) / 2 = 6.
    {"colour left up", Rect(0, 2, 73, 23), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 0, false,
     TPressShift::psBoth, Bounds(11, 4, 16, 16), Bounds(31, 6, 30, 13)},
    {"colour left down", Rect(0, 2, 73, 23), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 0, true,
     TPressShift::psBoth, Bounds(12, 5, 16, 16), Bounds(32, 7, 30, 13)},
    // bottom: (2 + 23 + 33) / 2 - 16 = 13; text 13 - 13 - 4.
    {"colour bottom down", Rect(0, 2, 73, 23), true, true, TGlyphSide::gsBottom, TGlyphPlacement::gpCentred, 0, true,
     TPressShift::psBoth, Bounds(29, 14, 16, 16), Bounds(22, -3, 30, 13)},

    // Framework speed button: margin -1 centres the block, otherwise it is the edge distance.
    // left: start (89 - 50) / 2 = 19; glyph top (37 - 16) / 2 = 10, text top (37 - 13) / 2 = 12.
    {"speed left centred", Rect(0, 0, 89, 37), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpFromEdge, -1, false,
     TPressShift::psBoth, Bounds(19, 10, 16, 16), Bounds(39, 12, 30, 13)},
    {"speed right centred", Rect(0, 0, 89, 37), true, true, TGlyphSide::gsRight, TGlyphPlacement::gpFromEdge, -1,
     false, TPressShift::psBoth, Bounds(53, 10, 16, 16), Bounds(19, 12, 30, 13)},
    {"speed left margin", Rect(0, 0, 89, 37), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpFromEdge, 5, false,
     TPressShift::psBoth, Bounds(5, 10, 16, 16), Bounds(25, 12, 30, 13)},
    // right with margin 5: 89 - 5 - 16 = 68; text 68 - 4 - 30.
    {"speed right margin", Rect(0, 0, 89, 37), true, true, TGlyphSide::gsRight, TGlyphPlacement::gpFromEdge, 5, false,
     TPressShift::psBoth, Bounds(68, 10, 16, 16), Bounds(34, 12, 30, 13)},
    // top: start (37 - 33) / 2 = 2; glyph left (89 - 16) / 2 = 36, text left (89 - 30) / 2 = 29.
    {"speed top centred", Rect(0, 0, 89, 37), true, true, TGlyphSide::gsTop, TGlyphPlacement::gpFromEdge, -1, false,
     TPressShift::psBoth, Bounds(36, 2, 16, 16), Bounds(29, 22, 30, 13)},
    {"speed bottom centred down", Rect(0, 0, 89, 37), true, true, TGlyphSide::gsBottom, TGlyphPlacement::gpFromEdge,
     -1, true, TPressShift::psBoth, Bounds(37, 20, 16, 16), Bounds(30, 3, 30, 13)},
    // No glyph: the caption stands where the glyph would, without spacing.
    {"speed caption only margin", Rect(0, 0, 89, 37), false, true, TGlyphSide::gsLeft, TGlyphPlacement::gpFromEdge, 5,
     false, TPressShift::psBoth, TRect{}, Bounds(5, 12, 30, 13)},
    {"speed caption only right", Rect(0, 0, 89, 37), false, true, TGlyphSide::gsRight, TGlyphPlacement::gpFromEdge, 5,
     false, TPressShift::psBoth, TRect{}, Bounds(54, 12, 30, 13)},
    // psNone: a pressed look that moves nothing.
    {"no shift", Rect(0, 0, 100, 50), true, true, TGlyphSide::gsLeft, TGlyphPlacement::gpCentred, 0, true,
     TPressShift::psNone, Bounds(25, 17, 16, 16), Bounds(45, 18, 30, 13)},
};

}  // namespace

TEST(GlyphLayout, EveryLayoutAndState) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TGlyphLayoutIn in;
        in.Box = c.box;
        in.GlyphWidth = 16;
        in.GlyphHeight = 16;
        in.HasGlyph = c.glyph;
        in.TextWidth = 30;
        in.TextHeight = 13;
        in.HasText = c.text;
        in.Side = c.side;
        in.Placement = c.placement;
        in.Margin = c.margin;
        in.Spacing = 4;
        in.Pressed = c.pressed;
        in.Shift = c.shift;
        const TGlyphLayoutOut out = LayoutGlyph(in);
        EXPECT_EQ(out.Glyph, c.expectGlyph);
        EXPECT_EQ(out.Text, c.expectText);
    }
}

TEST(GlyphLayout, ImageIndexForEveryState) {
    struct Case { int n; bool disabled, down; int downWins, disabledWins; };
    const Case cases[] = {
        {1, false, false, 0, 0}, {1, true, false, 0, 0}, {1, true, true, 0, 0}, {1, false, true, 0, 0},
        {2, true, false, 1, 1},  {2, false, true, 0, 0}, {2, true, true, 1, 1},
        {3, true, false, 1, 1},  {3, false, true, 2, 2}, {3, true, true, 2, 1},
        {4, false, false, 0, 0}, {4, true, true, 2, 1},  {0, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " disabled=" << c.disabled << " down=" << c.down);
        EXPECT_EQ(GlyphImageIndex(c.n, c.disabled, c.down, TGlyphPriority::gpDownWins), c.downWins);
        EXPECT_EQ(GlyphImageIndex(c.n, c.disabled, c.down, TGlyphPriority::gpDisabledWins), c.disabledWins);
    }
    // The speed button's state images: up 0, disabled 1, pressed 2, down 3, when present.
    EXPECT_EQ(GlyphImageIndexOfState(4, 3), 3);
    EXPECT_EQ(GlyphImageIndexOfState(3, 3), 0);
    EXPECT_EQ(GlyphImageIndexOfState(3, 2), 2);
    EXPECT_EQ(GlyphImageIndexOfState(1, 1), 0);
}

TEST(GlyphLayout, StripSlicesAndTransparentPixel) {
    EXPECT_EQ(GlyphSourceRect(64, 16, 4, 2), Rect(32, 0, 48, 16));
    EXPECT_EQ(GlyphSourceRect(64, 16, 0, 0), Rect(0, 0, 64, 16));  // no count: one image
    EXPECT_EQ(GlyphSourceRect(10, 16, 3, 2), Rect(6, 0, 9, 16));   // 10 div 3 = 3 wide
    EXPECT_EQ(GlyphSourceRect(0, 16, 2, 1), TRect{});

    gfx::Image strip(3, 2, 0xFF112233u);
    strip.SetPixel(0, 1, 0xFF00FF00u);  // bottom left
    strip.SetPixel(0, 0, 0xFFFF0000u);  // top left is not it
    EXPECT_EQ(StripTransparentPixel(strip), 0xFF00FF00u);
    EXPECT_EQ(StripTransparentPixel(gfx::Image()), 0u);
}
