// TZelLabel: placement of text, highlight and shadow, automatic size, bevel
// pixels, the disabled look, accelerators, hover and links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ZelLabel/ZelLabel.h"
#include "common/ColorUtils.h"
#include "common/TextUtils.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Services.h"

using namespace ZelLabel;
using vcl::TAlignment;
using vcl::TPanelBevel;

namespace ui = qw_test_support;

namespace {

// Four distinct pure colours, one per layer: background, text, highlight and shadow. The tests
// find a layer by exact pixel match, so two layers sharing a colour would merge into one ink box.
constexpr vcl::TColor kBack = vcl::clWhite;
constexpr vcl::TColor kText = vcl::clLime;
constexpr vcl::TColor kHigh = vcl::clRed;
constexpr vcl::TColor kShadow = vcl::clBlue;

// Starts inverted (Left above Right), so the first matching pixel sets all four sides through min
// and max. Right and Bottom are inclusive: ink in columns 3 to 7 gives Left 3 and Right 7, five
// columns wide. Since the sides are set together, testing Left is enough to tell an empty box.
struct Box {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;  // inclusive ink extremes
    bool Empty() const { return Left == INT_MAX; }
};

// The extremes of the pixels of one colour.
Box InkBox(const gfx::Image& img, vcl::TColor color) {
    // The comparison is exact, so a pixel blended from two colours would count for neither of
    // them.
    const uint32_t px = gfx::ToPixel(color);
    Box b;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Pixel(x, y) == px) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                b.Right = std::max(b.Right, x);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}


// Holds the form that is owner and parent of the labels under test. The helpers measure text
// independently of the label's own layout code, so expected positions can be built from the
// measured extent instead of fixed pixel numbers.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 200);
    }
    // Font name and height are fixed here so that every label of a test measures alike. The
    // position (10, 10) matters as well: with the default width of 60 the right edge is at 70,
    // which the right-alignment test relies on. The highlight and shadow colours stay invisible
    // until a test switches those layers on.
    TZelLabel* NewLabel(const std::string& caption, int w = 60, int h = 30) {
        auto* l = new TZelLabel(form.get());
        l->SetParent(form.get());
        l->SetBounds(10, 10, w, h);
        l->SetCaption(caption);
        l->SetColor(kBack);
        l->Font()->SetName("MS Sans Serif");
        l->Font()->SetHeight(-11);
        l->Font()->SetColor(kText);
        l->SetHighlightColor(kHigh);
        l->SetShadowColor(kShadow);
        return l;
    }
    // The text extent as the label measures it (its font, the calculate flag).
    vcl::TSize Extent(TZelLabel* l, const std::string& text) {
        // The bitmap only lends its canvas; with DT_CALCRECT the text is measured into `r` and not
        // drawn, so one pixel is enough.
        vcl::TBitmap bmp(1, 1);
        bmp.Canvas()->Font()->Assign(l->Font());
        rtl::TRect r = rtl::Rect(0, 0, l->Width(), l->Height());
        // DT_NOPREFIX is left out on purpose for the callers: "&&" is measured as a single
        // ampersand, and a lone marker adds no width.
        bmp.Canvas()->DrawText(text, r, vcl::DT_CALCRECT | vcl::DT_EXPANDTABS);
        return {r.Width(), r.Height()};
    }
    // Where the ink of `text` lies inside its own text rectangle at (0, 0).
    Box ReferenceInk(const std::string& text) {
        // A label without highlight, shadow, border or bevel has its text rectangle at (0, 0), so
        // the box found is the glyphs' own inset within that rectangle. A test adds the expected
        // corner to it: ink starting at column 1 and a corner at x = 6 must show up at column 7.
        TZelLabel* ref = NewLabel(text);
        gfx::Image img = ref->Snapshot();
        // The image is already taken, and removing the label keeps it from lying under the one the
        // test creates next at the same place.
        delete ref;
        return InkBox(img, kText);
    }
    std::unique_ptr<vcl::TForm> form;
};

TEST_F(LabelTest, Defaults) {
    // No owner is given, so the label lives on the stack and ends with the test.
    TZelLabel l(nullptr);
    EXPECT_EQ(l.Width(), 65);
    EXPECT_EQ(l.Height(), 17);
    EXPECT_EQ(l.Alignment(), TAlignment::taLeftJustify);
    EXPECT_FALSE(l.AutoSize());
    EXPECT_EQ(l.BevelStyle(), TPanelBevel::bvNone);
    EXPECT_EQ(l.BevelWidth(), 1);
    EXPECT_EQ(l.BorderWidth(), 0);
    EXPECT_FALSE(l.Framed());
    EXPECT_EQ(l.HighlightColor(), vcl::clBtnHighlight);
    EXPECT_EQ(l.HighlightOffset(), 1);
    EXPECT_TRUE(l.HighlightOnEnter());
    EXPECT_EQ(l.HighlightPos(), THighLightPos::hpTopLeft);
    EXPECT_EQ(l.Layout(), TTextLayout::tlTop);
    EXPECT_FALSE(l.LinkActive());
    EXPECT_EQ(l.LinkedAdress(), "https://qwk.example");
    EXPECT_EQ(l.LinkType(), TLinkType::ltWWW);
    EXPECT_EQ(l.ShadowColor(), vcl::clBtnShadow);
    EXPECT_EQ(l.ShadowOffset(), 1);
    EXPECT_FALSE(l.ShortenFilenames());
    EXPECT_TRUE(l.ShowAccelChar());
    EXPECT_FALSE(l.ShowHighlight());
    EXPECT_FALSE(l.ShowShadow());
    EXPECT_FALSE(l.Transparent());
    EXPECT_TRUE(l.ControlStyle().Contains(vcl::TControlStyleItem::csOpaque));
    EXPECT_TRUE(l.UnderlineOnEnter());
    EXPECT_FALSE(l.WordWrap());
    EXPECT_FALSE(l.MouseInside());
}

TEST_F(LabelTest, TransparentSwitchesTheOpaqueStyle) {
    TZelLabel* l = NewLabel("H");
    l->SetTransparent(true);
    EXPECT_FALSE(l->ControlStyle().Contains(vcl::TControlStyleItem::csOpaque));
    gfx::Image img = l->Snapshot();
    // White can come only from the background fill here, since the text is lime and no highlight,
    // shadow or bevel is on.
    EXPECT_EQ(qw_test_support::CountPixels(img, kBack), 0);  // no background fill
    EXPECT_GT(qw_test_support::CountPixels(img, kText), 0);
    l->SetTransparent(false);
    EXPECT_TRUE(l->ControlStyle().Contains(vcl::TControlStyleItem::csOpaque));
    // Pixel (0, 0) shows the fill again once the label is opaque.
    EXPECT_EQ(l->Snapshot().Pixel(0, 0), gfx::ToPixel(kBack));
}

// One placement case: the offsets of the text rectangle's top-left corner for
// the highlight, the text and the shadow, computed from the label's layout rules.
struct Placement {
    // Also used as the suffix of the generated test name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    TAlignment align;
    TTextLayout layout;
    THighLightPos pos;
    bool showH, showS;
    // Offsets apply only to layers that are shown: the cases with both layers off still carry 1,
    // 1, and the expected corner leaves them out.
    int hOff, sOff;
    int border;
    bool framed;
    TPanelBevel bevel;
    int bevelWidth;
    // Expected text corner; W, H = label size, TW, TH = text extent.
    std::function<rtl::TPoint(int W, int H, int TW, int TH)> text;
};

// Combines the label fixture with one Placement per run.
class PlacementTest : public LabelTest, public ::testing::WithParamInterface<Placement> {};

// Takes the ink of a plain label as reference, applies the case to a second label, and checks that
// each layer's ink is the reference moved by the expected corner of that layer. The corner of the
// text comes from the case; those of highlight and shadow are derived from it.
TEST_P(PlacementTest, HighlightTextAndShadowLandWhereTheRulesSay) {
    const Placement& p = GetParam();
    const std::string caption = "H";
    const Box ref = ReferenceInk(caption);
    // An empty box holds INT_MAX and INT_MIN, and adding a corner to those would overflow, so the
    // case stops here.
    ASSERT_FALSE(ref.Empty());

    TZelLabel* l = NewLabel(caption, 60, 30);
    l->SetAlignment(p.align);
    l->SetLayout(p.layout);
    l->SetHighlightPos(p.pos);
    l->SetShowHighlight(p.showH);
    l->SetShowShadow(p.showS);
    l->SetHighlightOffset(static_cast<uint16_t>(p.hOff));
    l->SetShadowOffset(static_cast<uint16_t>(p.sOff));
    l->SetBorderWidth(static_cast<uint16_t>(p.border));
    l->SetFramed(p.framed);
    l->SetBevelStyle(p.bevel);
    l->SetBevelWidth(static_cast<uint16_t>(p.bevelWidth));
    const vcl::TSize ext = Extent(l, caption);
    // The case's function gets the measured extent, which keeps the expectation independent of the
    // font that is really used.
    const rtl::TPoint t = p.text(60, 30, ext.cx, ext.cy);
    gfx::Image img = l->Snapshot();

    // All four sides are compared for the text, so neither the highlight nor the shadow may cover
    // its outermost pixels.
    const Box text = InkBox(img, kText);
    EXPECT_EQ(text.Left, ref.Left + t.X);
    EXPECT_EQ(text.Top, ref.Top + t.Y);
    EXPECT_EQ(text.Right, ref.Right + t.X);
    EXPECT_EQ(text.Bottom, ref.Bottom + t.Y);

    const bool topLeft = p.pos == THighLightPos::hpTopLeft;
    const Box high = InkBox(img, kHigh);
    if (!p.showH) {
        EXPECT_TRUE(high.Empty());
    } else {
        // The highlight always lies above the text by its offset; the position only decides
        // between left and right. With the text at (1, 1) and offset 1 it sits at (0, 0) for
        // hpTopLeft and at (2, 0) for hpTopRight.
        const int hx = t.X + (topLeft ? -p.hOff : p.hOff);
        const int hy = t.Y - p.hOff;
        // Only the sides that stick out beyond the text are compared. The opposite ones run
        // through the text's area, where the text can cover them.
        EXPECT_EQ(high.Top, ref.Top + hy);
        if (topLeft) EXPECT_EQ(high.Left, ref.Left + hx);
        else EXPECT_EQ(high.Right, ref.Right + hx);
    }
    const Box shadow = InkBox(img, kShadow);
    if (!p.showS) {
        EXPECT_TRUE(shadow.Empty());
    } else {
        // The shadow mirrors the highlight: below the text, and on the other side horizontally.
        // Again only the two projecting sides are compared.
        const int sx = t.X + (topLeft ? p.sOff : -p.sOff);
        const int sy = t.Y + p.sOff;
        EXPECT_EQ(shadow.Bottom, ref.Bottom + sy);
        if (topLeft) EXPECT_EQ(shadow.Right, ref.Right + sx);
        else EXPECT_EQ(shadow.Left, ref.Left + sx);
    }
}

using TA = TAlignment;
using TL = TTextLayout;
using HP = THighLightPos;
const TPanelBevel bvNone = TPanelBevel::bvNone;

// RightTopTopLeft with a text 8 wide: the corner is (60 - 8 - 3, 2) = (49, 2), the highlight goes
// to (47, 0) and the shadow to (52, 5), so the shadow's rectangle ends exactly at the label's
// right edge, 60. LeftBottom with a text 13 high: y = 30 - 13 - 2 = 15, the shadow is at 17 and
// ends at the bottom edge, 30. Centring uses integer division: (30 - 13) / 2 = 8. The last
// argument turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlacementTest,
    ::testing::Values(
        // highlight (0,0), text (1,1), shadow (2,2)
        Placement{"LeftTopTopLeft", TA::taLeftJustify, TL::tlTop, HP::hpTopLeft, true, true, 1, 1, 0, false, bvNone, 1,
                  [](int, int, int, int) { return rtl::Point(1, 1); }},
        // highlight up-right (2,0), shadow down-left (0,2)
        Placement{"LeftTopTopRight", TA::taLeftJustify, TL::tlTop, HP::hpTopRight, true, true, 1, 1, 0, false, bvNone, 1,
                  [](int, int, int, int) { return rtl::Point(1, 1); }},
        // x = W - TW - 2 + 2 - 3, y = 2
        Placement{"RightTopTopLeft", TA::taRightJustify, TL::tlTop, HP::hpTopLeft, true, true, 2, 3, 0, false, bvNone, 1,
                  [](int W, int, int TW, int) { return rtl::Point(W - TW - 3, 2); }},
        // x = (W - TW) / 2 + 1, y = (H - TH) / 2
        Placement{"CentreCentre", TA::taCenter, TL::tlCenter, HP::hpTopLeft, true, true, 1, 1, 0, false, bvNone, 1,
                  [](int W, int H, int TW, int TH) { return rtl::Point((W - TW) / 2 + 1, (H - TH) / 2); }},
        // x = 1, y = H - TH - 2
        Placement{"LeftBottom", TA::taLeftJustify, TL::tlBottom, HP::hpTopLeft, true, true, 1, 2, 0, false, bvNone, 1,
                  [](int, int H, int, int TH) { return rtl::Point(1, H - TH - 2); }},
        // x = W - TW - 2 - 2 + 1, y = H - TH - 1
        Placement{"RightBottomTopRight", TA::taRightJustify, TL::tlBottom, HP::hpTopRight, true, true, 2, 1, 0, false,
                  bvNone, 1, [](int W, int H, int TW, int TH) { return rtl::Point(W - TW - 3, H - TH - 1); }},
        // bevel 2 + frame 1 + border 3 on both axes
        Placement{"FramedBevelBorder", TA::taLeftJustify, TL::tlTop, HP::hpTopLeft, false, false, 1, 1, 3, true,
                  TPanelBevel::bvLowered, 2, [](int, int, int, int) { return rtl::Point(6, 6); }},
        // with tlCenter the bevel and the frame move only to the right
        Placement{"FramedBevelCentred", TA::taCenter, TL::tlCenter, HP::hpTopLeft, false, false, 1, 1, 0, true,
                  TPanelBevel::bvRaised, 2,
                  [](int W, int H, int TW, int TH) { return rtl::Point(3 + (W - TW) / 2, (H - TH) / 2); }},
        // the border counts twice for right alignment: W - TW - 2 - 3
        Placement{"RightBorder", TA::taRightJustify, TL::tlTop, HP::hpTopLeft, false, false, 1, 1, 3, false, bvNone, 1,
                  [](int W, int, int TW, int) { return rtl::Point(W - TW - 5, 3); }},
        // bottom with a border: y = H - TH - 4
        Placement{"LeftBottomBorder", TA::taLeftJustify, TL::tlBottom, HP::hpTopLeft, false, false, 1, 1, 4, false,
                  bvNone, 1, [](int, int H, int, int TH) { return rtl::Point(4, H - TH - 4); }}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

// Highlight and shadow are switched on first, to show that the disabled look replaces both while
// the text keeps the corner they gave it.
TEST_F(LabelTest, DisabledLabelIsEngravedWithoutHighlightOrShadow) {
    const Box ref = ReferenceInk("H");
    TZelLabel* l = NewLabel("H");
    // The light copy is white, so on the usual white background its ink box would span the entire
    // label.
    l->SetColor(vcl::clYellow);
    l->SetShowHighlight(true);
    l->SetShowShadow(true);
    l->SetEnabled(false);
    gfx::Image img = l->Snapshot();
    EXPECT_EQ(qw_test_support::CountPixels(img, kHigh), 0);
    EXPECT_EQ(qw_test_support::CountPixels(img, kShadow), 0);
    EXPECT_EQ(qw_test_support::CountPixels(img, kText), 0);
    // The text rectangle still sits at (1, 1): gray there, white light copy at (2, 2) below it.
    const Box dark = InkBox(img, vcl::clBtnShadow);
    EXPECT_EQ(dark.Left, ref.Left + 1);
    EXPECT_EQ(dark.Top, ref.Top + 1);
    EXPECT_EQ(dark.Right, ref.Right + 1);
    EXPECT_EQ(dark.Bottom, ref.Bottom + 1);
    // Right and Bottom are the sides where the light copy projects beyond the gray one, which is
    // shifted one pixel less.
    const Box light = InkBox(img, vcl::clBtnHighlight);
    EXPECT_EQ(light.Right, ref.Right + 2);
    EXPECT_EQ(light.Bottom, ref.Bottom + 2);
}

// Offsets count only while their layer is shown. Both the automatic size and the drawn pixels must
// therefore survive a change of the two offsets.
TEST_F(LabelTest, HighlightOffsetWhileHighlightIsOffChangesNothing) {
    TZelLabel* l = NewLabel("Hallo");
    l->SetAutoSize(true);
    const int w = l->Width(), h = l->Height();
    gfx::Image before = l->Snapshot();
    l->SetHighlightOffset(5);
    l->SetShadowOffset(4);
    EXPECT_EQ(l->Width(), w);
    EXPECT_EQ(l->Height(), h);
    gfx::Image after = l->Snapshot();
    // The loop below reads both images at the same coordinates, so a different width has to stop
    // the test first.
    ASSERT_EQ(after.Width(), before.Width());
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y));
}

// ---- automatic size ---------------------------------------------------------------

TEST_F(LabelTest, AutoSizeAddsOffsetsFrameBevelAndBorder) {
    TZelLabel* l = NewLabel("Hallo Welt");
    const vcl::TSize ext = Extent(l, "Hallo Welt");
    l->SetShowHighlight(true);
    l->SetShowShadow(true);
    l->SetAutoSize(true);
    // Highlight offset 1 plus shadow offset 1, both at their defaults; the corner stays at (10,
    // 10) because a left-aligned label grows to the right and downwards.
    EXPECT_EQ(l->Width(), ext.cx + 2);
    EXPECT_EQ(l->Height(), ext.cy + 2);
    EXPECT_EQ(l->Left(), 10);
    EXPECT_EQ(l->Top(), 10);

    l->SetShowHighlight(false);
    l->SetShowShadow(false);
    l->SetFramed(true);                            // + 1
    l->SetBevelStyle(TPanelBevel::bvRaised);       // size follows at the next adjustment
    // Only the frame is included so far. The bevel set just before is not in the width until the
    // next setter that adjusts the size, here the border width.
    EXPECT_EQ(l->Width(), ext.cx + 1);
    l->SetBorderWidth(2);                          // + 2 x 1 bevel + 2 x 2 border
    EXPECT_EQ(l->Width(), ext.cx + 1 + 2 + 4);
    EXPECT_EQ(l->Height(), ext.cy + 1 + 2 + 4);
    l->SetShadowOffset(3);                         // shadow is off: nothing
    EXPECT_EQ(l->Width(), ext.cx + 7);
    l->SetShowShadow(true);
    // 7 from frame, bevel and border plus the shadow offset of 3, which was stored while the
    // shadow was off. The highlight is still off and adds nothing.
    EXPECT_EQ(l->Width(), ext.cx + 10);
    EXPECT_EQ(l->Height(), ext.cy + 10);
}

// The size grows or shrinks from the right edge for taRightJustify. Alignment is set before the
// automatic size: a left-aligned label would shrink towards its left edge and lose the edge at 70.
TEST_F(LabelTest, AutoSizedRightAlignedLabelKeepsItsRightEdge) {
    TZelLabel* l = NewLabel("kurz", 60, 30);
    l->SetAlignment(TAlignment::taRightJustify);
    l->SetFramed(true);
    l->SetBorderWidth(1);
    l->SetAutoSize(true);
    const vcl::TSize e1 = Extent(l, "kurz");
    // Frame 1 plus border 2 x 1. With a text 20 wide the width is 23 and Left moves to 70 - 23 =
    // 47.
    EXPECT_EQ(l->Width(), e1.cx + 3);
    EXPECT_EQ(l->Left() + l->Width(), 70);  // the old right edge
    l->SetCaption("ein viel laengerer Text");
    const vcl::TSize e2 = Extent(l, "ein viel laengerer Text");
    EXPECT_EQ(l->Width(), e2.cx + 3);
    EXPECT_EQ(l->Left() + l->Width(), 70);
    EXPECT_EQ(l->Top(), 10);

    // The counterpart with the default alignment: the same longer caption leaves Left where it
    // was.
    TZelLabel* left = NewLabel("kurz", 60, 30);
    left->SetAutoSize(true);
    left->SetCaption("ein viel laengerer Text");
    EXPECT_EQ(left->Left(), 10);
}

// An empty caption is measured as a single blank; without that an automatically sized label would
// collapse and could no longer show a line.
TEST_F(LabelTest, EmptyCaptionKeepsOneLineOfHeight) {
    TZelLabel* l = NewLabel("");
    l->SetAutoSize(true);
    const vcl::TSize blank = Extent(l, " ");
    EXPECT_EQ(l->Width(), blank.cx);
    EXPECT_EQ(l->Height(), blank.cy);
    EXPECT_GT(l->Height(), 0);
    l->SetCaption("&");  // a lone accelerator marker counts as empty
    EXPECT_EQ(l->Height(), blank.cy);
    // The blank is appended after the marker, so the text has something to measure although the
    // caption itself shows no character.
    EXPECT_EQ(l->GetLabelText(), "& ");
}

// Between BeginLoading and EndLoading the setters keep their values without resizing. The
// adjustment at the end then works with the complete set: text width plus the shadow offset of 1.
TEST_F(LabelTest, NothingIsAdjustedWhileLoading) {
    TZelLabel* l = NewLabel("Hallo");
    l->BeginLoading();
    l->SetAutoSize(true);
    l->SetShowShadow(true);
    EXPECT_EQ(l->Width(), 60);
    l->EndLoading();  // Loaded(): adjust
    EXPECT_EQ(l->Width(), Extent(l, "Hallo").cx + 1);
}

TEST_F(LabelTest, WordWrapBreaksAtTheCurrentWidth) {
    TZelLabel* l = NewLabel("eins zwei drei vier", 40, 17);
    const vcl::TSize line = Extent(l, "eins");
    // Wrapping is switched on before the automatic size. In the other order the label would first
    // widen to the entire line and there would be no 40 pixel limit left to break at.
    l->SetWordWrap(true);
    l->SetAutoSize(true);
    EXPECT_LE(l->Width(), 40);
    // The exact breaks depend on the font, so the test asks only for three lines or more from the
    // four words.
    EXPECT_GE(l->Height(), 3 * line.cy);
}

// ---- bevel and frame pixels -------------------------------------------------------

using qw_test_support::MatchesPicture;

// The empty caption leaves only bevel and background to compare. Each ring is dark on top and
// left, light at the bottom and right. The shared corners matter: the top right one belongs to the
// top side, (7, 0) is dark, and the bottom left one to the bottom side, (0, 5) is light; the inner
// ring repeats this at (6, 1) and (1, 4).
TEST_F(LabelTest, LoweredBevelOfWidthTwo) {
    TZelLabel* l = NewLabel("", 8, 6);
    l->SetColor(vcl::clGray);
    l->SetBevelStyle(TPanelBevel::bvLowered);
    l->SetBevelWidth(2);
    // Gray 128 lightened by 50 % is 192, darkened by 40 % is 77.
    const std::map<char, vcl::TColor> c{{'D', gfx::RGB(77, 77, 77)}, {'L', gfx::RGB(192, 192, 192)},
                                        {'.', vcl::clGray}};
    EXPECT_TRUE(MatchesPicture(l->Snapshot(),
              {"DDDDDDDD",
               "DDDDDDDL",
               "DD....LL",
               "DD....LL",
               "DLLLLLLL",
               "LLLLLLLL"},
              c));
}

// The frame takes the outermost pixel on all four sides and pushes the bevel inwards by one.
// Raised swaps the two shades but not the corner rule: (8, 1) is light with the top side, (1, 6)
// dark with the bottom side. The bevel width is the default of 1.
TEST_F(LabelTest, RaisedBevelInsideTheFrame) {
    TZelLabel* l = NewLabel("", 10, 8);
    l->SetColor(vcl::clGray);
    l->SetFramed(true);
    l->SetBevelStyle(TPanelBevel::bvRaised);
    const std::map<char, vcl::TColor> c{{'D', gfx::RGB(77, 77, 77)}, {'L', gfx::RGB(192, 192, 192)},
                                        {'.', vcl::clGray}, {'F', vcl::clWindowFrame}};
    EXPECT_TRUE(MatchesPicture(l->Snapshot(),
              {"FFFFFFFFFF",
               "FLLLLLLLLF",
               "FL......DF",
               "FL......DF",
               "FL......DF",
               "FL......DF",
               "FDDDDDDDDF",
               "FFFFFFFFFF"},
              c));
}

// ---- accelerator characters -------------------------------------------------------

bool SameInk(const gfx::Image& a, const gfx::Image& b, vcl::TColor color) {
    // Compares only where one colour appears; pixels that have other colours in both images count
    // as equal. The loop runs over the size of `a`, so `b` must be at least as large.
    const uint32_t px = gfx::ToPixel(color);
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.Pixel(x, y) == px) != (b.Pixel(x, y) == px)) return false;
    return true;
}

// `text` drawn without prefix handling into `r` on a white bitmap of w x h.
gfx::Image ReferenceText(TZelLabel* l, const std::string& text, rtl::TRect r, int w, int h) {
    vcl::TBitmap bmp(w, h);
    bmp.Canvas()->Brush()->SetColor(kBack);
    // The solid brush is needed for this fill. It is cleared afterwards so that drawing the text
    // does not paint a background of its own.
    bmp.Canvas()->FillRect(rtl::Rect(0, 0, w, h));
    bmp.Canvas()->Font()->Assign(l->Font());
    bmp.Canvas()->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // DT_NOPREFIX makes every ampersand literal, so the caller writes the text exactly as it
    // should appear. The rectangle also clips, which lets a test ask for a text cut off at a given
    // width.
    bmp.Canvas()->DrawText(text, r, vcl::DT_NOPREFIX | vcl::DT_EXPANDTABS);
    return bmp.Image();
}

TEST_F(LabelTest, DoubleAmpersandShowsOneUnlessAccelCharsAreOff) {
    TZelLabel* l = NewLabel("A&&B", 80, 20);
    // This extent is narrower than the four characters drawn later with accelerators off, so the
    // end of "A&&B" is clipped at ext.cx, and the reference below is clipped in the same way.
    const vcl::TSize ext = Extent(l, "A&&B");  // measured with prefix handling: "A&B"
    EXPECT_TRUE(SameInk(l->Snapshot(), ReferenceText(l, "A&B", rtl::Rect(0, 0, 80, 20), 80, 20), kText));

    // Accelerator characters off: both are drawn, inside the text extent measured
    // with prefix handling (the measurement never leaves the prefix out).
    l->SetShowAccelChar(false);
    const gfx::Image off = l->Snapshot();
    EXPECT_TRUE(SameInk(off, ReferenceText(l, "A&&B", rtl::Rect(0, 0, ext.cx, ext.cy), 80, 20), kText));
    // Guards against a comparison that would pass for both settings: the picture must differ from
    // the one with a single ampersand.
    EXPECT_FALSE(SameInk(off, ReferenceText(l, "A&B", rtl::Rect(0, 0, 80, 20), 80, 20), kText));
}

TEST_F(LabelTest, AcceleratorFocusesTheFocusControl) {
    // The focus can move only within a visible window.
    form->Show();
    auto* edit = new vcl::TWinControl(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(100, 100, 80, 20);
    auto* other = new vcl::TWinControl(form.get());
    other->SetParent(form.get());
    other->SetBounds(100, 130, 80, 20);
    // The focus starts on a third control, so finding it on `edit` later proves that the
    // accelerator moved it.
    other->SetFocus();
    TZelLabel* l = NewLabel("&Name");
    l->SetFocusControl(edit);
    ui::ProcessEvents();

    // CMDialogChar cannot be called from outside. Naming it through a derived class gives access,
    // and the resulting member pointer still applies to a plain TZelLabel, so no cast is needed.
    struct Access : TZelLabel {
        static bool Dialog(TZelLabel* l, char c) { return (l->*(&Access::CMDialogChar))(c, {}); }
    };
    EXPECT_FALSE(Access::Dialog(l, 'x'));
    // The lower-case key matches the marked capital N; the return value says whether the label
    // took the character.
    EXPECT_TRUE(Access::Dialog(l, 'n'));
    ui::ProcessEvents();
    EXPECT_TRUE(edit->Focused());

    other->SetFocus();
    l->SetShowAccelChar(false);
    EXPECT_FALSE(Access::Dialog(l, 'n'));
    // Switched back on first, so that the last refusal is due to the disabled state alone.
    l->SetShowAccelChar(true);
    l->SetEnabled(false);
    EXPECT_FALSE(Access::Dialog(l, 'n'));
}

// The label refers to a control it does not own. The reference has to go when the control is
// destroyed, or the accelerator would focus a deleted object.
TEST_F(LabelTest, FocusControlIsClearedWhenItIsDestroyed) {
    auto* edit = new vcl::TWinControl(form.get());
    edit->SetParent(form.get());
    TZelLabel* l = NewLabel("&Name");
    l->SetFocusControl(edit);
    EXPECT_EQ(l->FocusControl(), edit);
    delete edit;
    EXPECT_EQ(l->FocusControl(), nullptr);
}

// ---- path shortening ----------------------------------------------------------------

TEST_F(LabelTest, ShortenFilenamesFitsThePathAndKeepsTheCaption) {
    const std::string path = "C:\\Programme\\Beispiele\\Projekte\\Werkbank\\ZelLabel";
    TZelLabel* l = NewLabel(path, 150, 19);
    // Shortening changes the displayed text only. The caption keeps the full path, which is why
    // switching the option off can bring it back unchanged.
    l->SetShortenFilenames(true);
    const std::string shown = l->GetLabelText();
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_NE(shown.find("ZelLabel"), std::string::npos);
    EXPECT_LE(Extent(l, shown).cx, 150 - 10);
    EXPECT_EQ(l->Caption(), path);

    l->SetShortenFilenames(false);
    EXPECT_EQ(l->GetLabelText(), path);
}

TEST_F(LabelTest, ShortenFilenamesUsesTheClientWidthLessTenPixels) {
    const std::string path = "C:\\Programme\\Beispiele\\Projekte\\Werkbank\\ZelLabel";
    // The probe supplies the path's real width, so the boundary can be tested to the pixel: full +
    // 10 leaves exactly `full` pixels and fits, full + 9 leaves one too few.
    TZelLabel* probe = NewLabel(path, 400, 19);
    const int full = Extent(probe, path).cx;
    // Exactly ten pixels more than the path: it fits and is shown whole.
    TZelLabel* fits = NewLabel(path, full + 10, 19);
    fits->SetShortenFilenames(true);
    EXPECT_EQ(fits->GetLabelText(), path);
    // One pixel less: the leading folders give way.
    TZelLabel* narrow = NewLabel(path, full + 9, 19);
    narrow->SetShortenFilenames(true);
    // Seven characters are compared: the drive with its backslash, three dots and another
    // backslash.
    EXPECT_EQ(narrow->GetLabelText().compare(0, 7, "C:\\...\\"), 0) << narrow->GetLabelText();
    EXPECT_EQ(narrow->Caption(), path);
}

TEST_F(LabelTest, ShortenFilenamesOfAFileInARootFolderPaints) {
    // 40 pixels less the margin of ten leave 30.
    TZelLabel* l = NewLabel("C:\\Demo.exe", 40, 19);
    l->SetShortenFilenames(true);
    // Neither "C:\Demo.exe" nor "\Demo.exe" fits in 30 pixels: the name alone.
    ASSERT_GT(Extent(l, "\\Demo.exe").cx, 30);
    EXPECT_EQ(l->GetLabelText(), "Demo.exe");
    // The shortest form must also pass through the paint code, not just through GetLabelText.
    ui::RenderControl(*l);
}

// The limit counts characters, not bytes. 79 umlauts take 158 bytes; a cut after 79 bytes would
// end in the middle of the fortieth. The generous width keeps the path shortening itself out of
// the result.
TEST_F(LabelTest, ShortenFilenamesCutsTheCaptionTo79Characters) {
    std::string caption;
    for (int i = 0; i < 100; ++i) caption += "\xC3\xA4";  // 100 x a-umlaut, two bytes each
    TZelLabel* l = NewLabel(caption, 2000, 19);
    l->SetShortenFilenames(true);
    std::string cut;
    for (int i = 0; i < 79; ++i) cut += "\xC3\xA4";
    EXPECT_EQ(l->GetLabelText(), cut);
    EXPECT_EQ(l->Caption(), caption);
    l->SetShortenFilenames(false);
    EXPECT_EQ(l->GetLabelText(), caption);
}

TEST_F(LabelTest, FontChangeAdjustsTheSize) {
    TZelLabel* l = NewLabel("Hallo");
    l->SetAutoSize(true);
    const int small = l->Height();
    // The height is set on the font object and not on the label, so the label has to learn of it
    // through the font's change notification.
    l->Font()->SetHeight(-24);
    EXPECT_EQ(l->Width(), Extent(l, "Hallo").cx);
    EXPECT_EQ(l->Height(), Extent(l, "Hallo").cy);
    EXPECT_GT(l->Height(), small);
}

// The shared text routine draws at most 255 characters.
TEST_F(LabelTest, DrawTextInRectMeasuresAtMost255Characters) {
    vcl::TBitmap bmp(10, 10);
    bmp.Canvas()->Font()->SetName("MS Sans Serif");
    bmp.Canvas()->Font()->SetHeight(-11);
    std::string longText, cut;
    // One-byte and two-byte characters alternate to tell a character limit from a byte limit: 255
    // characters are 128 x 1 + 127 x 2 = 382 bytes, while 255 bytes would hold only 170
    // characters.
    for (int i = 0; i < 300; ++i) longText += (i % 2 ? "\xC3\xA4" : "W");
    for (int i = 0; i < 255; ++i) cut += (i % 2 ? "\xC3\xA4" : "W");
    rtl::TRect r = rtl::Rect(0, 0, 10, 10);
    // Measures into `r`; the starting width of 10 does not limit a single line.
    ColorUtils::DrawTextInRect(*bmp.Canvas(), longText, r, vcl::DT_CALCRECT | vcl::DT_SINGLELINE);
    EXPECT_EQ(r.Width(), bmp.Canvas()->TextWidth(cut));
    EXPECT_LT(r.Width(), bmp.Canvas()->TextWidth(longText));
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Top, 0);
}

// ---- cursor, hover, links -------------------------------------------------------------

TEST_F(LabelTest, LinkCursorIsRegisteredAsMinusThirty) {
    TZelLabel l(nullptr);
    // Both assertions stop the test before the cursor pointer is used.
    ASSERT_TRUE(vcl::Screen()->HasCursor(-30));
    const vcl::TMonoCursor* c = vcl::Screen()->MonoCursor(-30);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Width, 32);
    EXPECT_EQ(c->Height, 32);
    EXPECT_EQ(c->HotX, 7);
    EXPECT_EQ(c->HotY, 1);
    // The hot spot is a black pixel of the finger tip; above it is transparent.
    auto bit = [&](const std::vector<uint8_t>& m, int x, int y) { return (m[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
    // Each mask row is 4 bytes with the leftmost pixel in the highest bit, so (7, 1) is the lowest
    // bit of byte 4. AND 0 with XOR 0 gives black, AND 1 leaves the screen as it is where XOR is
    // 0.
    EXPECT_EQ(bit(c->AndMask, 7, 1), 0);
    EXPECT_EQ(bit(c->XorMask, 7, 1), 0);
    EXPECT_EQ(bit(c->AndMask, 7, 0), 1);
    EXPECT_EQ(bit(c->AndMask, 0, 31), 1);
}

// A shown form with one active link whose handlers append to `events`, so a test can check which
// events fired and in what order. Opening an address goes to the recording services, where
// Opened() reads it back.
class LinkTest : public LabelTest {
protected:
    void SetUp() override {
        // Must run first: it creates the form that the next lines use.
        LabelTest::SetUp();
        form->Show();
        link = NewLabel("Link", 60, 20);
        link->SetLinkActive(true);
        // A cursor other than the default, so that restoring the label's own cursor after hovering
        // can be told from a reset.
        link->SetCursor(vcl::crCross);
        link->OnClick = [this](rtl::TObject*) { events += "click "; };
        link->OnExecuteLink = [this](rtl::TObject*) { events += "link "; };
        link->OnMouseEnter = [this](rtl::TObject*) { events += "enter "; };
        link->OnMouseExit = [this](rtl::TObject*) { events += "exit "; };
        ui::ProcessEvents();
    }
    // The addresses handed to ShellOpen, in the order of the calls.
    std::vector<std::string> Opened() const {
        std::vector<std::string> out;
        for (const auto& c : services->CallsOf("ShellOpen")) out.push_back(c.Text);
        return out;
    }
    ui::ScopedRecordingServices services;
    TZelLabel* link = nullptr;
    std::string events;
};

TEST_F(LinkTest, HoverShowsTheLinkCursorLighterAndUnderlined) {
    // Taken before the pointer enters, as the measure for both the hover look and the return to
    // normal.
    const gfx::Image idle = link->Snapshot();
    ui::Enter(*link);
    EXPECT_TRUE(link->MouseInside());
    EXPECT_EQ(link->Cursor(), -30);
    const gfx::Image hover = link->Snapshot();
    // Lime lightened by 65 % spills into red and blue.
    const vcl::TColor light = ColorUtils::ChangeBrightness(kText, 65);
    // None of the original text colour may remain, so the lighter shade replaces it entirely.
    EXPECT_EQ(qw_test_support::CountPixels(hover, kText), 0);
    EXPECT_GT(qw_test_support::CountPixels(hover, light), qw_test_support::CountPixels(idle, kText));  // plus the underline
    ui::Leave(*link);
    EXPECT_FALSE(link->MouseInside());
    // The label has to remember its own cursor while the link cursor is shown.
    EXPECT_EQ(link->Cursor(), vcl::crCross);
    EXPECT_EQ(qw_test_support::CountPixels(link->Snapshot(), kText), qw_test_support::CountPixels(idle, kText));
    EXPECT_EQ(events, "enter exit ");
}

// The two options concern the look alone; the hover state is still tracked.
TEST_F(LinkTest, HoverEffectsCanBeSwitchedOff) {
    link->SetHighlightOnEnter(false);
    link->SetUnderlineOnEnter(false);
    const gfx::Image idle = link->Snapshot();
    ui::Enter(*link);
    EXPECT_TRUE(link->MouseInside());
    EXPECT_TRUE(SameInk(idle, link->Snapshot(), kText));
    EXPECT_EQ(qw_test_support::CountPixels(link->Snapshot(), kText), qw_test_support::CountPixels(idle, kText));
}

TEST_F(LinkTest, NoHoverWithoutAnActiveLink) {
    link->SetLinkActive(false);
    ui::Enter(*link);
    EXPECT_FALSE(link->MouseInside());
    EXPECT_EQ(link->Cursor(), vcl::crCross);
    ui::Leave(*link);
    EXPECT_EQ(events, "enter exit ");  // the events fire in every case
}

// Hover state and link state are separate: entering sets MouseInside, and switching the link off
// neither clears it nor restores the cursor. Painting needs both, so the text returns to its
// normal colour although MouseInside is still true.
TEST_F(LinkTest, SwitchingTheLinkOffWhileInsideKeepsTheHoverState) {
    ui::Enter(*link);
    link->SetLinkActive(false);
    EXPECT_TRUE(link->MouseInside());
    EXPECT_EQ(link->Cursor(), -30);
    // Painting shows no hover effect any more.
    EXPECT_GT(qw_test_support::CountPixels(link->Snapshot(), kText), 0);
    ui::Leave(*link);
    EXPECT_TRUE(link->MouseInside());  // the leave is not handled while the link is off
}

struct TargetCase {
    TLinkType type;
    const char* address;
    const char* target;  // nullptr: nothing is opened
};

// Runs one click per address case on the link fixture.
class LinkTargetTest : public LinkTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(LinkTargetTest, ClickOpensTheTarget) {
    const TargetCase& c = GetParam();
    link->SetLinkType(c.type);
    link->SetLinkedAdress(c.address);
    // The point lies inside the 60 x 20 label.
    ui::Click(*link, 5, 5);
    if (c.target) {
        // The exact string fixes the order: OnClick first, then OnExecuteLink.
        EXPECT_EQ(events, "click link ");
        EXPECT_EQ(Opened(), std::vector<std::string>{c.target});
    } else {
        // Without a target OnExecuteLink does not fire either, though the click itself is still
        // reported.
        EXPECT_EQ(events, "click ");
        EXPECT_TRUE(Opened().empty());
    }
}

// Mail and news addresses get their scheme put in front, while a web address is passed on
// unchanged, including blank and ampersand. Nothing opens for ltNone even with an address, nor for
// ltWWW with an empty one.
INSTANTIATE_TEST_SUITE_P(
    Targets, LinkTargetTest,
    ::testing::Values(TargetCase{TLinkType::ltEMail, "info@quellwerk.example", "mailto:info@quellwerk.example"},
                      TargetCase{TLinkType::ltNews, "de.comp.lang.misc", "news:de.comp.lang.misc"},
                      TargetCase{TLinkType::ltWWW, "https://www.quellwerk.example/a b?x=1&y=2",
                                 "https://www.quellwerk.example/a b?x=1&y=2"},
                      TargetCase{TLinkType::ltNone, "https://www.quellwerk.example/", nullptr},
                      TargetCase{TLinkType::ltWWW, "", nullptr}));

TEST_F(LinkTest, ExecuteLinkFiresBeforeTheTargetIsOpened) {
    // 99 stands for "handler never called"; starting with 0 would let the test pass without the
    // event.
    std::size_t openedAtLink = 99;
    link->OnExecuteLink = [&](rtl::TObject*) { openedAtLink = Opened().size(); };
    ui::Click(*link, 5, 5);
    EXPECT_EQ(openedAtLink, 0u);
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(LinkTest, InactiveOrDisabledLinkOnlyClicks) {
    link->SetLinkActive(false);
    ui::Click(*link, 5, 5);
    EXPECT_TRUE(Opened().empty());
    // The two searches do not interfere: "click" does not contain "link", so the second one can
    // match only the OnExecuteLink entry.
    EXPECT_NE(events.find("click"), std::string::npos);
    EXPECT_EQ(events.find("link"), std::string::npos);

    link->SetLinkActive(true);
    // No address was set in this fixture, so the target is the default one.
    EXPECT_EQ(link->LinkTarget(), "https://qwk.example");
    link->SetEnabled(false);
    // LinkTarget already answers with an empty string for a disabled label, the same result that
    // makes a click open nothing.
    EXPECT_EQ(link->LinkTarget(), "");
}

TEST_F(LinkTest, FailingOpenIsNotReported) {
    // The recorder still notes the call but reports failure. One attempt and no error box means
    // the failure is neither retried nor shown.
    services->ShellOpenResult = false;
    ui::Click(*link, 5, 5);
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_EQ(services->CallsOf("ShowErrorBox").size(), 0u);
}

TEST(LabelAddress, LinkedAdressKeepsAtMost255Characters) {
    TZelLabel l(nullptr);
    l.SetLinkedAdress(std::string(300, 'a'));
    EXPECT_EQ(l.LinkedAdress().size(), 255u);
}

}  // namespace

// The pointer stays inside throughout, so the lighter look can disappear only through the setter's
// own repaint and not through a leave.
TEST_F(LinkTest, SwitchingTheLinkOffRepaintsAtOnce) {
    const gfx::Image idle = link->Snapshot();
    ui::Enter(*link);
    const vcl::TColor light = ColorUtils::ChangeBrightness(kText, 65);
    EXPECT_GT(qw_test_support::CountPixels(link->Snapshot(), light), 0);  // the hover look is shown
    link->SetLinkActive(false);
    const gfx::Image off = link->Snapshot();
    EXPECT_EQ(qw_test_support::CountPixels(off, light), 0);
    EXPECT_TRUE(SameInk(idle, off, kText));
    // Setting the same value again is no change at all: what is drawn stays.
    link->Canvas()->SetPixel(0, 0, vcl::clFuchsia);
    link->SetLinkActive(false);
    link->SetLinkType(TLinkType::ltWWW);
    EXPECT_EQ(qw_test_support::PixelAt(link->Snapshot(), 0, 0), vcl::clFuchsia);
}
