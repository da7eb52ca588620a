// TZelColorButton: shades and gradient table, frame pixels, gradient bands,
// press and release, groups with and without all-up, auto-repeat, lost presses.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZelColBtn/ZelColBtn.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

using namespace ZelColBtn;
namespace ui = qw_test_support;

namespace {

class TestButton : public TZelColorButton {
public:
    using TZelColorButton::TZelColorButton;
    bool DialogChar(char key) { return CMDialogChar(key, {}); }
    // Runs Paint without a window asking for it, so the 0 by 0 button in EmptyGlyphsAndSizes still
    // goes through the drawing code.
    void PaintNow() { Paint(); }
};

// A strip of `n` 8 x 8 images: image i filled with colours[i], the bottom-left pixel olive.
void FillStrip(vcl::TBitmap& bmp, int n, const vcl::TColor* colours) {
    bmp.SetSize(8 * n, 8);
    for (int i = 0; i < n; ++i) {
        bmp.Canvas()->Brush()->SetColor(colours[i]);
        bmp.Canvas()->FillRect(rtl::Rect(8 * i, 0, 8 * i + 8, 8));
    }
    // Marks the corner of image 0 alone: the check of the glyph's transparent colour looks there,
    // while the other images stay solid blocks of 8 x 8 = 64 pixels.
    bmp.Canvas()->SetPixel(0, 7, vcl::clOlive);
}

class ColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 200);
        form->Show();
    }
    // The bounds are fixed at 75 by 25 because the pixel tests count on column 74 and row 24 being
    // the last. OnClick logs Down as it reads during the call, which shows whether the button has
    // come up yet.
    TestButton* New(int left = 10) {
        auto* b = new TestButton(form.get());
        b->SetParent(form.get());
        b->SetBounds(left, 10, 75, 25);
        b->OnClick = [this, b](rtl::TObject*) { log.push_back(std::string("click ") + (b->Down() ? "down" : "up")); };
        return b;
    }
    // Pending events are run before it returns, so callers read Down and log after anything the
    // release has queued.
    void ClickOn(TZelColorButton* b) {
        ui::Click(*b, 30, 12);
        ui::ProcessEvents();
    }
    std::unique_ptr<vcl::TForm> form;
    std::vector<std::string> log;
};

TEST_F(ColorButtonTest, DefaultsShadesAndTable) {
    TZelColorButton b(nullptr);
    EXPECT_EQ(b.Width(), 75);
    EXPECT_EQ(b.Height(), 25);
    EXPECT_FALSE(b.AllowAllUp());
    EXPECT_FALSE(b.AllowTimer());
    EXPECT_EQ(b.BevelWidth(), 1);
    EXPECT_EQ(b.BorderColor(), vcl::clBlack);
    EXPECT_EQ(b.BorderStyle(), TBorderStyle::bsNormal);
    EXPECT_EQ(b.Color(), vcl::clBtnFace);
    EXPECT_EQ(b.ContrastHighlight(), 5);
    EXPECT_EQ(b.ContrastShadow(), 6);
    EXPECT_EQ(b.GradientStyle(), TGradientStyle::gsNone);
    EXPECT_EQ(b.Layout(), TButtonLayout::blGlyphLeft);
    EXPECT_EQ(b.Margin(), 1);
    EXPECT_EQ(b.Spacing(), 1);
    EXPECT_EQ(b.NumGlyphs(), 0);
    EXPECT_EQ(b.TimerDelay(), 400);
    EXPECT_EQ(b.TimerInterval(), 100);
    EXPECT_EQ(b.RepeatAccelerateAfter(), 0);
    EXPECT_EQ(b.RepeatTimer(), nullptr);
    // (192, 192, 192) +50 % and -60 %.
    EXPECT_EQ(b.HighlightShade(), gfx::RGB(255, 255, 255));
    // 192 x 0.6 = 115.2 is cut to 115 before it is taken off, which leaves 77.
    EXPECT_EQ(b.ShadowShade(), gfx::RGB(77, 77, 77));
    // +60 % at 0; light(127/128) = +0 at 127; dark(127/128) = 79 - 80 = -1 at 128; -80 % at 255.
    const TGradientTable& t = b.GradientTable();
    EXPECT_EQ(t[0], gfx::RGB(255, 255, 255));
    EXPECT_EQ(t[127], gfx::RGB(192, 192, 192));
    EXPECT_EQ(t[128], gfx::RGB(191, 191, 191));
    // The same cut at the dark end: 192 x 0.8 = 153.6 becomes 153 and leaves 39, where rounding
    // the result would give 38.
    EXPECT_EQ(t[255], gfx::RGB(39, 39, 39));
    const TGradientTable u = CalcGradientTable(vcl::clBtnFace, TGradDirection::gdUpLeft);
    EXPECT_EQ(u[0], gfx::RGB(39, 39, 39));
    EXPECT_EQ(u[255], gfx::RGB(255, 255, 255));
}

TEST_F(ColorButtonTest, OutOfRangeValuesAreIgnored) {
    TZelColorButton b(nullptr);
    // A refused value leaves the old one in place without an error. Half the height is already too
    // much, so 11 is the widest bevel a 25 pixel high button takes.
    b.SetBevelWidth(12);  // 25 div 2 = 12
    EXPECT_EQ(b.BevelWidth(), 1);
    b.SetBevelWidth(11);
    EXPECT_EQ(b.BevelWidth(), 11);
    b.SetBevelWidth(-1);
    EXPECT_EQ(b.BevelWidth(), 11);
    b.SetContrastShadow(10);
    EXPECT_EQ(b.ContrastShadow(), 6);
    b.SetContrastHighlight(-1);
    EXPECT_EQ(b.ContrastHighlight(), 5);
    // Zero is a valid contrast: nothing is added, so the highlight equals the face's 192.
    b.SetContrastHighlight(0);
    EXPECT_EQ(b.HighlightShade(), gfx::RGB(192, 192, 192));
    b.SetNumGlyphs(5);
    EXPECT_EQ(b.NumGlyphs(), 0);
}

TEST_F(ColorButtonTest, NormalBorderAndBevelPixels) {
    // bsNormal, bevel 1, black border, clBtnFace: highlight white, shadow (77, 77, 77).
    TZelColorButton* b = New();
    const vcl::TColor hi = vcl::clWhite, sh = gfx::RGB(77, 77, 77), face = vcl::clSilver;
    // Holds two expected colours for a point. Down swaps light and dark on the outline and the
    // ring and leaves the face alone, so one table checks both pictures.
    struct P { int x, y; vcl::TColor up, down; };
    const P points[] = {
        {0, 12, hi, vcl::clBlack},     // outline, left column
        {37, 0, hi, vcl::clBlack},     // outline, top row
        {74, 12, vcl::clBlack, hi},    // outline, right column
        {37, 24, vcl::clBlack, hi},    // outline, bottom row
        {2, 1, hi, sh},                // ring 0 top row
        {1, 22, hi, sh},               // ring 0 left column
        {73, 1, sh, hi},               // top-right corner belongs to the dark stroke
        {2, 23, sh, hi},               // ring 0 bottom row
        {30, 5, face, face},
    };
    gfx::Image img = ui::RenderControl(*b);
    for (const P& p : points) EXPECT_EQ(ui::PixelAt(img, p.x, p.y), p.up) << p.x << "," << p.y;
    // Left out by both strokes: the outline's top-right and the ring's bottom-left corner.
    EXPECT_EQ(ui::AlphaAt(img, 74, 0), 0);
    // Alpha 0 tells an unpainted pixel from one painted in the face colour.
    EXPECT_EQ(ui::AlphaAt(img, 1, 23), 0);
    b->SetDown(true);
    img = ui::RenderControl(*b);
    for (const P& p : points) EXPECT_EQ(ui::PixelAt(img, p.x, p.y), p.down) << p.x << "," << p.y;
}

TEST_F(ColorButtonTest, SingleBorderAndWideBevel) {
    TZelColorButton* b = New();
    b->SetBorderStyle(TBorderStyle::bsSingle);
    b->SetBorderColor(vcl::clRed);
    // With the border in rows 0 and 24, a bevel of 3 takes rows 1 to 3 for the light side and rows
    // 23 down to 21 for the dark one.
    b->SetBevelWidth(3);
    const gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(img, 0, 0), vcl::clRed);
    EXPECT_EQ(ui::PixelAt(img, 74, 24), vcl::clRed);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ui::PixelAt(img, 30, 1 + i), vcl::clWhite) << i;
        EXPECT_EQ(ui::PixelAt(img, 30, 23 - i), gfx::RGB(77, 77, 77)) << i;
    }
    EXPECT_EQ(ui::PixelAt(img, 30, 4), vcl::clSilver);  // the face begins at 1 + 3
}

TEST_F(ColorButtonTest, VerticalGradientBandsOnA25PixelButton) {
    // step = 25 / 255 = 0.098: bands 0..11 start at row 0, 12..21 at row 1, 255 at row 24.
    TZelColorButton* b = New();
    // Without border and bevel the gradient covers the whole button, so its rows count from 0.
    b->SetBorderStyle(TBorderStyle::bsFlat);
    b->SetBevelWidth(0);
    b->SetGradientStyle(TGradientStyle::gsVertical);
    const TGradientTable& t = b->GradientTable();
    gfx::Image img = ui::RenderControl(*b);
    // Later bands paint over earlier ones, so a row shows the last band that starts in it. Band n
    // starts at Trunc((n - 1) x 0.098): band 11 gives 0.98, row 0; band 12 gives 1.08, row 1; band
    // 21 gives 1.96, still row 1.
    EXPECT_EQ(ui::PixelAt(img, 37, 0), t[11]);
    EXPECT_EQ(ui::PixelAt(img, 37, 1), t[21]);
    EXPECT_EQ(ui::PixelAt(img, 37, 24), t[255]);
    // Reversed while pressed with ChangeDirection.
    b->SetChangeDirection(true);
    // Once down, the bands take the table from its far end: row 0 shows entry 255 - 11 = 244.
    b->SetDown(true);
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(img, 37, 0), t[255 - 11]);
    EXPECT_EQ(ui::PixelAt(img, 37, 24), t[0]);
}

TEST_F(ColorButtonTest, ColourChangeRebuildsTheTableWhateverTheStyle) {
    TZelColorButton* b = New();
    b->SetColor(vcl::clRed);
    // The style is still gsNone here, so the rebuild must not wait until a gradient is chosen.
    // Entry 127 carries the plain colour.
    EXPECT_EQ(b->GradientTable()[127], vcl::clRed);
    b->SetGradientStyle(TGradientStyle::gsHorizontal);
    b->SetBorderStyle(TBorderStyle::bsFlat);
    b->SetBevelWidth(0);
    const gfx::Image img = ui::RenderControl(*b);
    // W = 75: step 0.294; band 255 starts at Trunc(254 x 0.294) = 74.
    EXPECT_EQ(ui::PixelAt(img, 74, 12), b->GradientTable()[255]);
    EXPECT_EQ(b->GradientTable()[255], gfx::RGB(51, 0, 0));  // 255 - 204
}

TEST_F(ColorButtonTest, PressAndReleaseClickOnceAndShiftTheFace) {
    TZelColorButton* b = New();
    b->SetCaption("Hi");
    b->Font()->SetColor(vcl::clMaroon);
    gfx::Image img = ui::RenderControl(*b);
    const rtl::TRect up = ui::InkBounds(img, vcl::clMaroon);
    // Stops here if the caption left no ink, since comparing an empty rectangle with its shifted
    // copy would say nothing about the face.
    ASSERT_GT(up.Width(), 0);
    ui::Press(*b, 30, 12);
    EXPECT_TRUE(b->Down());
    img = ui::RenderControl(*b);
    rtl::TRect moved = up;
    rtl::OffsetRect(moved, 1, 1);
    EXPECT_EQ(ui::InkBounds(img, vcl::clMaroon), moved);
    EXPECT_EQ(ui::PixelAt(img, 2, 1), gfx::RGB(77, 77, 77)) << "sunken bevel";
    ui::Release(*b, 30, 12);
    ui::ProcessEvents();
    // OnClick runs while the button is still down; an ungrouped button comes up afterwards, as the
    // next check shows.
    EXPECT_EQ(log, (std::vector<std::string>{"click down"}));
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(ui::InkBounds(ui::RenderControl(*b), vcl::clMaroon), up);

    // The right button changes nothing.
    log.clear();
    ui::Click(*b, 30, 12, vcl::TMouseButton::mbRight);
    EXPECT_FALSE(b->Down());
    EXPECT_TRUE(log.empty());
}

TEST_F(ColorButtonTest, GroupRaisesTheOthersAndAllUpLetsTheLastOneUp) {
    TZelColorButton* a = New(10);
    TZelColorButton* c = New(100);
    for (TZelColorButton* x : {a, c}) {
        x->SetGrouped(true);
        x->SetGroupIndex(1);
    }
    ClickOn(a);
    EXPECT_TRUE(a->Down());
    ClickOn(c);
    EXPECT_TRUE(c->Down());
    EXPECT_FALSE(a->Down());
    ClickOn(c);
    EXPECT_TRUE(c->Down()) << "no all-up: stays down";
    // AllowAllUp decides what a click on the button that is already down does: without it c stays
    // down, with it the group ends with no button down.
    c->SetAllowAllUp(true);
    ClickOn(c);
    EXPECT_FALSE(c->Down());
    EXPECT_FALSE(a->Down());
    // Down from code leaves the others down.
    a->SetDown(true);
    // Setting Down from code does not raise the others, so two buttons of a group can be down at
    // once; code that wants a single one has to raise the rest itself.
    c->SetDown(true);
    EXPECT_TRUE(a->Down());
}

TEST_F(ColorButtonTest, RepeatTicksWhileHeld) {
    TZelColorButton* b = New();
    b->SetAllowTimer(true);
    ui::Press(*b, 30, 12);
    ASSERT_NE(b->RepeatTimer(), nullptr);
    EXPECT_TRUE(b->RepeatTimer()->Enabled());
    EXPECT_EQ(b->RepeatTimer()->Interval(), 400u);
    QTest::qWait(650);  // the first tick after 400 ms, then every 100 ms
    const std::size_t ticks = log.size();
    // The wait leaves room for ticks at 400, 500 and 600 ms; asking for 2 allows for a slow
    // machine.
    EXPECT_GE(ticks, 2u);
    EXPECT_EQ(b->RepeatTimer()->Interval(), 100u);
    ui::Release(*b, 30, 12);
    ui::ProcessEvents();
    EXPECT_EQ(log.size(), ticks + 1) << "and once more at the release";
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
    // Longer than two intervals of 100 ms, so a timer left running would add to the log.
    QTest::qWait(250);
    EXPECT_EQ(log.size(), ticks + 1);
}

TEST_F(ColorButtonTest, RepeatHandlerExceptionStopsTheTimerAndIsShownOnce) {
    ui::ScopedRecordingServices rec;
    TZelColorButton* b = New();
    b->SetAllowTimer(true);
    b->SetTimerDelay(20);
    b->SetTimerInterval(10);
    b->OnClick = [](rtl::TObject*) { throw std::runtime_error("boom"); };
    ui::Press(*b, 30, 12);
    // A timer still running would fire many times in this wait, so exactly one error box shows
    // that the first exception stopped it.
    QTest::qWait(200);
    EXPECT_EQ(rec->CallsOf("ShowErrorBox").size(), 1u);
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
    ui::Release(*b, 30, 12);
}

TEST_F(ColorButtonTest, HandlerDisablingItsButtonStopsTheRepeat) {
    TZelColorButton* b = New();
    TZelColorButton* other = New(100);
    b->SetAllowTimer(true);
    b->SetTimerDelay(20);
    b->SetTimerInterval(10);
    int ticks = 0;
    b->OnClick = [&](rtl::TObject*) {
        // Disables the button from inside its own tick. The count has to stay at 3 for the rest of
        // the wait, and the button comes up although the mouse is still held.
        if (++ticks == 3) b->SetEnabled(false);  // a limit was reached
    };
    ui::Press(*b, 30, 12);
    QTest::qWait(200);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
    EXPECT_FALSE(b->Down());
    ui::Release(*b, 30, 12);
    ClickOn(other);
    // Button b has its own handler, so the log holds the click on other alone; b must no longer
    // hold on to the mouse for it to arrive.
    EXPECT_EQ(log, (std::vector<std::string>{"click down"})) << "the next click arrives";
}

TEST_F(ColorButtonTest, OptionalRepeatAcceleration) {
    TZelColorButton* b = New();
    b->SetAllowTimer(true);
    b->SetRepeatAccelerateAfter(2);
    b->SetRepeatFastInterval(30);
    ui::Press(*b, 30, 12);
    // The tick is called by hand right after the press, well before the 400 ms delay is over, so
    // the count is exact. Two ticks stay at 100 ms and the third goes to 30.
    b->TimerExpired();
    b->TimerExpired();
    EXPECT_EQ(b->RepeatTimer()->Interval(), 100u);
    b->TimerExpired();
    EXPECT_EQ(b->RepeatTimer()->Interval(), 30u);
    EXPECT_EQ(log.size(), 3u);
    ui::Release(*b, 30, 12);
}

TEST_F(ColorButtonTest, GlyphImageByStateAndPlacement) {
    TestButton* b = New();
    // The order of the images is normal, disabled, down; one colour for each tells which of them
    // was drawn.
    const vcl::TColor colours[] = {vcl::clLime, vcl::clRed, vcl::clAqua};
    vcl::TBitmap strip;
    FillStrip(strip, 3, colours);
    b->SetGlyph(&strip);
    b->SetNumGlyphs(3);
    // No caption: centred from the left edge over the face (2, 2, 73, 23):
    // left half(73 - 8) = 32, top half(2 + 23 - 8) = 8.
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::InkBounds(img, vcl::clLime), rtl::Rect(32, 8, 40, 16));
    // The bottom-left pixel's colour shows the face colour.
    EXPECT_EQ(ui::PixelAt(img, 32, 15), vcl::clSilver);
    b->SetEnabled(false);
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::CountPixels(img, vcl::clRed), 64);
    b->SetDown(true);  // down wins over disabled, drawn one pixel right and down
    b->Invalidate();   // on a solid face Down alone only shifts the face
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::InkBounds(img, vcl::clAqua), rtl::Rect(33, 9, 41, 17));
    // The button is still disabled and down, states that took images 2 and 3 before; with a single
    // image they fall back to image 1.
    b->SetNumGlyphs(1);
    img = ui::RenderControl(*b);
    EXPECT_GT(ui::CountPixels(img, vcl::clLime), 0) << "one image: always image 1";
    // Over a gradient no glyph is drawn, nor with NumGlyphs 0.
    b->SetGradientStyle(TGradientStyle::gsVertical);
    EXPECT_EQ(ui::CountPixels(ui::RenderControl(*b), vcl::clLime), 0);
    b->SetGradientStyle(TGradientStyle::gsNone);
    b->SetNumGlyphs(0);
    EXPECT_EQ(ui::CountPixels(ui::RenderControl(*b), vcl::clLime), 0);
}

TEST_F(ColorButtonTest, CaptionBesideTheGlyphAndGreyWhenDisabled) {
    TestButton* b = New();
    b->SetBounds(10, 10, 145, 45);
    b->SetCaption("Hi");
    b->Font()->SetColor(vcl::clMaroon);
    const vcl::TColor colours[] = {vcl::clLime};
    vcl::TBitmap strip;
    FillStrip(strip, 1, colours);
    b->SetGlyph(&strip);
    b->SetNumGlyphs(1);
    b->SetSpacing(4);
    // Margin 0 keeps the margin out of the formula below. Glyph, spacing and text are centred as
    // one block, so the text starts 8 + 4 = 12 pixels after the glyph's left edge.
    b->SetMargin(0);
    vcl::TBitmap probe(1, 1);
    probe.Canvas()->SetFont(b->Font());
    const int TW = probe.Canvas()->TextWidth("Hi");
    const int left = (143 - (8 + 4 + TW)) / 2;  // face right 143
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::InkBounds(img, vcl::clLime).Left, left);
    const rtl::TRect text = ui::InkBounds(img, vcl::clMaroon);
    // Limits and not exact values, since letters may leave blank pixels at the sides of their
    // measured width.
    EXPECT_GE(text.Left, left + 12);
    EXPECT_LE(text.Right, left + 12 + TW);
    b->SetEnabled(false);
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::CountPixels(img, vcl::clMaroon), 0);
    EXPECT_GT(ui::CountPixels(img, gfx::ColorToRGB(vcl::clGrayText)), 0);
}

TEST_F(ColorButtonTest, TopMarginChangesSidesWhenAReversingGradientIsPressed) {
    TestButton* b = New();
    b->SetBounds(10, 10, 145, 45);
    b->SetCaption("Hi");
    b->Font()->SetColor(vcl::clMaroon);
    b->SetGradientStyle(TGradientStyle::gsVertical);
    const int base = ui::InkBounds(ui::RenderControl(*b), vcl::clMaroon).Top;
    b->SetTopMargin(4);
    EXPECT_EQ(ui::InkBounds(ui::RenderControl(*b), vcl::clMaroon).Top, base + 4);
    b->SetChangeDirection(true);
    ui::Press(*b, 70, 22);
    // The margin now moves the caption 4 pixels up instead of down, and the press adds its 1 pixel
    // shift: base - 3.
    EXPECT_EQ(ui::InkBounds(ui::RenderControl(*b), vcl::clMaroon).Top, base - 4 + 1);
    ui::Release(*b, 70, 22);
}

TEST_F(ColorButtonTest, EmptyGlyphsAndSizes) {
    TestButton* b = New();
    vcl::TBitmap empty;
    b->SetGlyph(&empty);
    b->SetNumGlyphs(2);
    // The bitmap has neither width nor height, so dividing it into 2 images must cope with zero.
    EXPECT_NO_THROW(ui::RenderControl(*b));
    // While designing the shape sets NumGlyphs; a bitmap of height 0 leaves it.
    b->SetDesigning(true);
    vcl::TBitmap strip(48, 16);
    b->SetGlyph(&strip);
    // 48 / 16 = 3 square images. The flat bitmap below would mean a division by 0, so the count
    // stays as it was.
    EXPECT_EQ(b->NumGlyphs(), 3);
    vcl::TBitmap flat(48, 0);
    b->SetGlyph(&flat);
    EXPECT_EQ(b->NumGlyphs(), 3);
    b->SetDesigning(false);
    // No size: the pyramid and the bands have nothing to divide by.
    for (TGradientStyle s : {TGradientStyle::gsPyramid, TGradientStyle::gsVertical, TGradientStyle::gsHorizontal}) {
        b->SetGradientStyle(s);
        b->SetBounds(10, 10, 0, 0);
        EXPECT_NO_THROW(b->PaintNow());
    }
}

TEST_F(ColorButtonTest, AcceleratorClicksEvenWhenTheCaptionIsMeasuredWithItsAmpersand) {
    TestButton* b = New();
    b->SetCaption("&Start");
    EXPECT_TRUE(b->DialogChar('s'));
    EXPECT_TRUE(b->DialogChar('S'));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(b->DialogChar('t'));
    b->SetEnabled(false);
    // The disabled button still takes the key but does not click, so the log keeps its 2 entries.
    EXPECT_TRUE(b->DialogChar('s'));
    EXPECT_EQ(log.size(), 2u);
    b->SetCaption("Start&");
    // No letter follows the ampersand, so it names no key, and it is not taken as one itself.
    EXPECT_FALSE(b->DialogChar('&'));
}

}  // namespace
