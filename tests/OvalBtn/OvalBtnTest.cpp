// TOvalButton: the rim arcs, the elliptic hit area, momentary and latching
// behaviour, flat hover, transparency, glyph and caption placement, cancel mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OvalBtn/OvalBtn.h"
#include "common/ColorUtils.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

using namespace OvalBtn;
namespace ui = qw_test_support;

namespace {

// Adds a public way to hand an accelerator character straight to CMDialogChar, so a test reads its
// "handled" result directly instead of typing into the form.
class TestButton : public TOvalButton {
public:
    using TOvalButton::TOvalButton;
    bool DialogChar(char key) { return CMDialogChar(key, {}); }
};

// GoogleTest builds a new fixture for each test, so every test starts with its own form and an
// empty log. The handlers set in New() append to that log, which makes the order of events
// something a test can compare.
class OvalTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
    }
    // The form is passed as owner and frees the button, so tests keep only a plain pointer and
    // must not delete it. A groupIndex of 0 gives a momentary button, while the tests for switches
    // pass 1. The odd size 101 x 49 has an exact middle pixel at (50, 24), which is where most
    // tests click.
    TestButton* New(int groupIndex = 0) {
        auto* b = new TestButton(form.get());
        b->SetParent(form.get());
        b->SetBounds(10, 10, 101, 49);
        b->SetColor(vcl::clBlue);
        b->SetGroupIndex(groupIndex);
        // Records Down() at the moment the click fires, so the log shows whether OnClick ran
        // before or after the button changed state.
        b->OnClick = [this, b](rtl::TObject*) { log.push_back(std::string("click ") + (b->Down() ? "down" : "up")); };
        b->OnMouseUp = [this](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { log.push_back("up"); };
        b->OnMouseDown = [this](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { log.push_back("down"); };
        return b;
    }
    // A complete click at (x, y) with the pointer moved there first, as a real mouse does.
    void ClickAt(TOvalButton* b, int x, int y) {
        ui::MoveMouse(*b, x, y);
        ui::Click(*b, x, y);
        ui::ProcessEvents();
    }
    std::unique_ptr<vcl::TForm> form;
    std::vector<std::string> log;
};

TEST_F(OvalTest, Defaults) {
    TOvalButton b(nullptr);
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 50);
    EXPECT_EQ(b.Color(), vcl::clBtnFace);
    // 192 raised by half is 288, which is past the channel limit, hence 255.
    EXPECT_EQ(b.ColorHighlight(), gfx::RGB(255, 255, 255));  // (192,192,192) +50 %
    // 40 % of 192 is 76.8; taking off the whole part gives 192 - 76 = 116.
    EXPECT_EQ(b.ColorShadow(), gfx::RGB(116, 116, 116));     // -40 %
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(b.Flat());
    EXPECT_EQ(b.GroupIndex(), 0);
    EXPECT_EQ(b.Layout(), TButtonLayout::blGlyphBottom);
    EXPECT_EQ(b.Margin(), 0);
    EXPECT_EQ(b.NumGlyphs(), 0);
    EXPECT_EQ(b.Spacing(), 4);
    EXPECT_FALSE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), vcl::clBlack);
    EXPECT_EQ(b.FrameState(), TFrameState::fsUp);
    EXPECT_TRUE(b.Glyph()->Empty());
}

TEST_F(OvalTest, RimArcsSwapShadesWhenDown) {
    // 101 x 49: a = 20, b = 9; the arcs of the box (1, 1, 99, 47) part at the
    // radials through (80, 9) and (20, 36). Blue: highlight (127, 0, 255), shadow (0, 0, 153).
    TestButton* b = New();
    const vcl::TColor hi = gfx::RGB(127, 0, 255), sh = gfx::RGB(0, 0, 153);
    ASSERT_EQ(b->ColorHighlight(), hi);
    ASSERT_EQ(b->ColorShadow(), sh);
    struct P { int x, y; bool upperLeft; };
    // One point in the middle of each side of the rim. Right and bottom of the box are exclusive,
    // so its last column is 98 and its last row 46. Top and left share one shade, bottom and right
    // the other.
    const P points[] = {{50, 1, true}, {1, 24, true}, {50, 46, false}, {98, 24, false}};
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(img, 50, 0), vcl::clBlack);  // the outline of (0, 0, 100, 48)
    EXPECT_EQ(ui::PixelAt(img, 50, 24 - 10), vcl::clBlue);
    for (const P& p : points) EXPECT_EQ(ui::PixelAt(img, p.x, p.y), p.upperLeft ? hi : sh) << p.x << "," << p.y;
    // The same four points are read again with the shades exchanged, which is what makes the rim
    // look sunken.
    b->SetDown(true);
    img = ui::RenderControl(*b);
    for (const P& p : points) EXPECT_EQ(ui::PixelAt(img, p.x, p.y), p.upperLeft ? sh : hi) << p.x << "," << p.y;
    // Outside the ellipse nothing is painted.
    EXPECT_EQ(ui::AlphaAt(img, 1, 1), 0);
}

// The point (2, 2) lies in the button's rectangle but not in the ellipse: measured from the
// centre, (48/50)² + (22/24)² is about 1.76, well over 1. Not even OnMouseDown may fire there.
TEST_F(OvalTest, CornerClickOutsideTheEllipseDoesNothing) {
    TestButton* b = New();
    ClickAt(b, 2, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->PtInButton(2, 2));
    EXPECT_TRUE(b->PtInButton(50, 24));
}

TEST_F(OvalTest, MomentaryClickFiresWhileStillDownThenMouseUp) {
    TestButton* b = New();
    ClickAt(b, 50, 24);
    // "click down" before "up" pins the order: OnClick runs while Down() is still true, and
    // OnMouseUp follows.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click down", "up"}));
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->FrameState(), TFrameState::fsUp);
}

TEST_F(OvalTest, PressedMomentaryPopsUpOutsideAndPressesAgainInside) {
    TestButton* b = New();
    ui::MoveMouse(*b, 50, 24);
    ui::Press(*b, 50, 24);
    EXPECT_TRUE(b->Down());
    // The held button has to be passed with the move, since this is a drag and not a hover.
    ui::MoveMouse(*b, 2, 2, Qt::LeftButton);  // a corner: outside the ellipse
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->FrameState(), TFrameState::fsUp);
    ui::MoveMouse(*b, 50, 30, Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->FrameState(), TFrameState::fsDown);
    ui::Release(*b, 50, 30);
    ui::ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click down", "up"}));
    EXPECT_FALSE(b->Down());

    // Released outside: no click, the button stays up.
    log.clear();
    ui::MoveMouse(*b, 50, 24);
    ui::Press(*b, 50, 24);
    ui::MoveMouse(*b, 2, 2, Qt::LeftButton);
    ui::Release(*b, 2, 2);
    ui::ProcessEvents();
    // A release outside the ellipse suppresses OnMouseUp as well as OnClick, so the press leaves
    // only its own entry.
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(b->Down());
}

TEST_F(OvalTest, SwitchTogglesOnEachClickInside) {
    TestButton* b = New(1);
    ClickAt(b, 50, 24);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->FrameState(), TFrameState::fsDown);
    ClickAt(b, 50, 24);
    EXPECT_FALSE(b->Down());
    // Both clicks log "click down", although the second one ends with the switch up: OnClick fires
    // before the switch is released, so a handler reading Down() sees true each time.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click down", "up", "down", "click down", "up"}));

    // Pressed while up and released outside: stays down, no click.
    log.clear();
    ui::MoveMouse(*b, 50, 24);
    ui::Press(*b, 50, 24);
    ui::MoveMouse(*b, 2, 2, Qt::LeftButton);
    EXPECT_TRUE(b->Down()) << "a switch stays down while the pointer wanders";
    ui::Release(*b, 2, 2);
    ui::ProcessEvents();
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));

    // Pressed, wandered off and back, released inside: toggles and clicks.
    log.clear();
    ui::MoveMouse(*b, 50, 24);
    ui::Press(*b, 50, 24);
    ui::MoveMouse(*b, 2, 2, Qt::LeftButton);
    ui::MoveMouse(*b, 50, 24, Qt::LeftButton);
    ui::Release(*b, 50, 24);
    ui::ProcessEvents();
    // The switch was still down from the abandoned press above, so this completed click raises it.
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click down", "up"}));
}

// A shared non-zero group index does not make the buttons exclusive: pressing the second leaves
// the first down, unlike a radio group.
TEST_F(OvalTest, SwitchesOfOneGroupIndexDoNotInfluenceEachOther) {
    TestButton* a = New(1);
    TestButton* c = New(1);
    // Moves the second button clear of the first, which ends at 10 + 101 = 111. Click coordinates
    // are relative to each button, so both are hit at (50, 24).
    c->SetLeft(150);
    ClickAt(a, 50, 24);
    ClickAt(c, 50, 24);
    EXPECT_TRUE(a->Down());
    EXPECT_TRUE(c->Down());
}

TEST_F(OvalTest, SettingDownFiresNothing) {
    TestButton* b = New(1);
    b->SetDown(true);
    b->SetDown(false);
    EXPECT_TRUE(log.empty());
    b->SetFlat(true);
    b->SetDown(true);
    EXPECT_EQ(b->FrameState(), TFrameState::fsDown);
    b->SetDown(false);
    // A flat button that is up and not hovered rests at fsNone, where a raised one would report
    // fsUp.
    EXPECT_EQ(b->FrameState(), TFrameState::fsNone);
}

TEST_F(OvalTest, FlatShowsNoOutlineOrRimUntilHovered) {
    TestButton* b = New();
    b->SetFlat(true);
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::CountPixels(img, vcl::clBlack), 0);
    EXPECT_EQ(ui::CountPixels(img, b->ColorHighlight()), 0);
    // Row 1 would carry the highlight arc; without a rim the face colour reaches it.
    EXPECT_EQ(ui::PixelAt(img, 50, 1), vcl::clBlue);
    ui::MoveMouse(*b, 50, 24);
    EXPECT_EQ(b->FrameState(), TFrameState::fsUp);
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(img, 50, 1), b->ColorHighlight());
    EXPECT_EQ(ui::PixelAt(img, 50, 46), b->ColorShadow());
    // Still within the control's rectangle, so hover has to follow the elliptic hit test and not
    // just the enter and leave events.
    ui::MoveMouse(*b, 2, 2);  // off the ellipse
    EXPECT_EQ(b->FrameState(), TFrameState::fsNone);
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::CountPixels(img, b->ColorHighlight()), 0);
    // Leaving the rectangle clears the hover too.
    ui::MoveMouse(*b, 50, 24);
    ui::Leave(*b);
    EXPECT_EQ(b->FrameState(), TFrameState::fsNone);
    EXPECT_FALSE(b->MouseInside());
}

TEST_F(OvalTest, TransparentLeavesTheFaceUnpainted) {
    TestButton* b = New();
    b->SetTransparent(true);
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::AlphaAt(img, 50, 12), 0);
    EXPECT_EQ(ui::PixelAt(img, 50, 0), vcl::clBlack);
    // Pressed, it repaints fully: still unpainted, the rim sunken.
    ui::MoveMouse(*b, 50, 24);
    ui::Press(*b, 50, 24);
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::AlphaAt(img, 50, 12), 0);
    EXPECT_EQ(ui::PixelAt(img, 50, 1), b->ColorShadow());
    ui::Release(*b, 50, 24);
}

TEST_F(OvalTest, GlyphSetsTheTransparentColour) {
    TestButton* b = New();
    vcl::TBitmap glyph(36, 18);
    glyph.Canvas()->Brush()->SetColor(vcl::clOlive);
    glyph.Canvas()->FillRect(rtl::Rect(0, 0, 36, 18));
    b->SetGlyph(&glyph);
    // The colour comes from the bottom-left pixel of the glyph, here olive like the rest of the
    // bitmap.
    EXPECT_EQ(b->TransparentColor(), vcl::clOlive);
    b->SetTransparentColor(vcl::clFuchsia);  // a later assignment wins
    EXPECT_EQ(b->TransparentColor(), vcl::clFuchsia);
    // An empty bitmap has no bottom-left pixel: the colour stays.
    vcl::TBitmap empty;
    b->SetGlyph(&empty);
    EXPECT_EQ(b->TransparentColor(), vcl::clFuchsia);
    EXPECT_NO_THROW(ui::RenderControl(*b));

    // While designing, NumGlyphs follows the shape; a height of 0 leaves it alone.
    b->SetNumGlyphs(3);
    b->SetDesigning(true);
    b->SetGlyph(&glyph);
    EXPECT_EQ(b->NumGlyphs(), 2);
    vcl::TBitmap odd(30, 18);
    b->SetGlyph(&odd);
    EXPECT_EQ(b->NumGlyphs(), 1);
    vcl::TBitmap flat(30, 0);
    b->SetGlyph(&flat);
    EXPECT_EQ(b->NumGlyphs(), 1);
    b->SetDesigning(false);
}

TEST_F(OvalTest, SwitchLayoutGlyphAndCaptionMoveWhenPressed) {
    // The "Schalter" button: glyph strip 36 x 19 (two frames of 18 x 19), caption
    // right of the glyph, spacing 4, margin 0.
    TestButton* b = New(1);
    b->SetColor(vcl::clBtnFace);
    b->SetCaption("Schalter");
    b->Font()->SetColor(vcl::clMaroon);
    vcl::TBitmap glyph(36, 19);
    vcl::TCanvas* gc = glyph.Canvas();
    gc->Brush()->SetColor(vcl::clOlive);
    gc->FillRect(rtl::Rect(0, 0, 36, 19));
    gc->Brush()->SetColor(vcl::clLime);  // frame 0: a lime block but for the olive bottom row
    // Stops one row short of the glyph's height, so the bottom-left pixel stays olive and olive
    // becomes the transparent colour. Frame 1 holds no lime at all, so lime found in a rendering
    // must come from frame 0.
    gc->FillRect(rtl::Rect(0, 0, 18, 18));
    b->SetGlyph(&glyph);
    b->SetNumGlyphs(2);
    b->SetLayout(TButtonLayout::blGlyphLeft);

    vcl::TBitmap probe(1, 1);
    probe.Canvas()->SetFont(b->Font());
    // The caption width depends on the installed font, so it is measured with the button's own
    // font.
    const int TW = probe.Canvas()->TextWidth("Schalter");
    const int left = (101 - (18 + 4 + TW)) / 2;  // 19 for a caption 40 or 41 wide
    EXPECT_EQ(left, 19) << "caption width " << TW;
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::InkBounds(img, vcl::clLime), rtl::Rect(left, 15, left + 18, 33));  // (49 - 19) / 2 = 15
    const rtl::TRect textUp = ui::InkBounds(img, vcl::clMaroon);
    // The inked pixels can be narrower than the measured text width, so the caption is only
    // checked to lie within its slot.
    EXPECT_GE(textUp.Left, left + 18 + 4);
    EXPECT_LE(textUp.Right, left + 18 + 4 + TW);

    ui::MoveMouse(*b, 50, 24);
    ui::Press(*b, 50, 24);
    img = ui::RenderControl(*b);
    // Frame 0 is still the one drawn while pressed, shifted by one pixel in both directions.
    EXPECT_EQ(ui::InkBounds(img, vcl::clLime), rtl::Rect(left + 1, 16, left + 19, 34));
    // The caption beside the glyph moves two pixels along the row and one down.
    const rtl::TRect textDown = ui::InkBounds(img, vcl::clMaroon);
    rtl::TRect expected = textUp;
    rtl::OffsetRect(expected, 2, 1);
    EXPECT_EQ(textDown, expected) << "no part of the raised caption is left behind";
    ui::Release(*b, 50, 24);
    // The release above completed the first click and left the switch down, so a second click is
    // needed to raise it.
    ClickAt(b, 50, 24);  // the switch goes up again
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::InkBounds(img, vcl::clMaroon), textUp);
    EXPECT_EQ(ui::InkBounds(img, vcl::clLime), rtl::Rect(left, 15, left + 18, 33));
}

TEST_F(OvalTest, DisabledWhilePressedPopsUpAndTheNextClickArrives) {
    TestButton* b = New();
    TestButton* other = New();
    other->SetLeft(150);
    // Replaces the logging handler and disables the button in the middle of its own press, so the
    // release that follows reaches a button that has already dropped the press.
    b->OnMouseDown = [b](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { b->SetEnabled(false); };
    ui::MoveMouse(*b, 50, 24);
    ui::Press(*b, 50, 24);
    ui::Release(*b, 50, 24);
    ui::ProcessEvents();
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MousePressed());
    EXPECT_EQ(b->FrameState(), TFrameState::fsUp);
    log.clear();
    // Shows that the abandoned press no longer holds the mouse: another button gets its full
    // sequence of events.
    ClickAt(other, 50, 24);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click down", "up"}));

    // A switch keeps the state it had before the lost press.
    TestButton* sw = New(1);
    sw->SetTop(100);
    sw->SetDown(true);
    sw->OnMouseDown = [sw](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { sw->SetEnabled(false); };
    ui::MoveMouse(*sw, 50, 24);
    ui::Press(*sw, 50, 24);
    ui::Release(*sw, 50, 24);
    // The switch was down before the press, and cancelling neither toggles it nor pops it up as it
    // does a momentary button.
    EXPECT_TRUE(sw->Down());
}

TEST_F(OvalTest, AcceleratorClicksWithoutChangingDown) {
    TestButton* b = New();
    b->SetCaption("&Taster");
    EXPECT_TRUE(b->DialogChar('t'));
    // "click up" shows that the accelerator calls OnClick without simulating a press, and no mouse
    // events are logged. Matching ignores case: 't' finds the T of "&Taster".
    EXPECT_EQ(log, (std::vector<std::string>{"click up"}));
    EXPECT_FALSE(b->DialogChar('x'));
    b->SetEnabled(false);
    log.clear();
    EXPECT_TRUE(b->DialogChar('T')) << "handled, also when disabled";
    EXPECT_TRUE(log.empty());
    b->SetCaption("Taster&");
    // A trailing ampersand has no character after it and so defines no accelerator. The button is
    // still disabled here, but a match would have returned true even so.
    EXPECT_FALSE(b->DialogChar('&'));
}

}  // namespace
