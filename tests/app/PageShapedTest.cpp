// The oval-button, gradient and colour-button pages: stored values, handlers,
// and captions that fit their labels.
#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTest>

#include <memory>

#include "OvalBtn/OvalBtn.h"
#include "ZelColBtn/ZelColBtn.h"
#include "ZelGrad/ZelGrad.h"
#include "app/DemoMain.h"
#include "support/TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

namespace ui = qw_test_support;

namespace {

// Tests the oval-button, gradient and colour-button pages of one main form, both as loaded and
// under simulated clicks and key steps. All pages are built in SetUp, so tests of stored values
// read the controls directly, while those that click select the page first. Beeps are counted
// through a recorder in place of being heard, and caption fit is measured on a small off-screen
// canvas. The recorder is created after the page is shown, so that its counts begin with the
// test's own clicks.
class ShapedPages : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetProgramFileNameOverride("/demo");
        form = std::make_unique<TMainForm>(nullptr);
        form->BuildAllPages();
        form->Show();
        ui::ProcessEvents();
    }
    void TearDown() override {
        // As the form is destroyed before the override is cleared, it keeps the same program name
        // for its whole life.
        form.reset();
        rtl::SetProgramFileNameOverride("");
    }
    void Step(vcl::TSpinEdit* spin, int steps) {
        // The sign of steps chooses the key and its absolute value the number of presses; 0 sends
        // no key at all.
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(spin->SpinWidget(), steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        ui::ProcessEvents();
    }
    std::unique_ptr<TMainForm> form;
};

TEST_F(ShapedPages, OvalButtonsAsStoredAndEachBeepsOnClick) {
    form->TN->SetPageIndex(TMainForm::pgOvalButton);
    ui::ProcessEvents();
    OvalBtn::TOvalButton* buttons[] = {form->OvalButton1, form->OvalButton2, form->OvalButton3, form->OvalButton4,
                                       form->OvalButton5, form->OvalButton6, form->OvalButton7, form->OvalButton8};
    EXPECT_EQ(form->OvalButton1->BoundsRect(), rtl::Bounds(124, 64, 101, 49));
    // The glyph heights differ, 19 here and 18 for the second button, so the loop below checks
    // only the common width of 36.
    EXPECT_EQ(form->OvalButton1->Glyph()->Height(), 19);
    EXPECT_EQ(form->OvalButton2->Glyph()->Height(), 18);
    EXPECT_EQ(form->OvalButton2->Color(), vcl::clBlue);
    EXPECT_TRUE(form->OvalButton7->Flat());
    EXPECT_TRUE(form->OvalButton7->Transparent());
    EXPECT_EQ(form->Hintergrund->Picture()->Width(), 116);
    EXPECT_EQ(form->Hintergrund->Picture()->Height(), 237);
    ui::ScopedRecordingServices rec;
    int n = 0;
    for (OvalBtn::TOvalButton* b : buttons) {
        EXPECT_EQ(b->Glyph()->Width(), 36);
        EXPECT_EQ(b->NumGlyphs(), 2);
        EXPECT_EQ(b->TransparentColor(), vcl::clOlive);
        EXPECT_EQ(b->Layout(), OvalBtn::TButtonLayout::blGlyphLeft);
        for (int click = 0; click < 2; ++click) {  // switches: down, then up again
            // The point (50, 24) is the middle of a 101 x 49 button, well inside the oval; the
            // corners of the rectangle would not be.
            ui::MoveMouse(*b, 50, 24);
            ui::Click(*b, 50, 24);
            ui::ProcessEvents();
            // n runs on across the buttons, because the recorder keeps all calls: eight buttons
            // with two clicks each end at 16. A missing or doubled beep shows at the click that
            // caused it.
            ++n;
            EXPECT_EQ(rec->CallsOf("MessageBeep").size(), static_cast<std::size_t>(n)) << b->Name();
        }
    }
    for (const auto& call : rec->CallsOf("MessageBeep")) EXPECT_EQ(call.A, 0);
}

TEST_F(ShapedPages, GradientsAsStored) {
    EXPECT_EQ(form->ZelGradient1->Style(), ZelGrad::TGradStyle::gsHorizontal);
    EXPECT_EQ(form->ZelGradient3->Style(), ZelGrad::TGradStyle::gsEllipse);
    EXPECT_EQ(form->ZelGradient3->BoundsRect(), rtl::Bounds(4, 122, 170, 120));
    EXPECT_EQ(form->ZelGradient4->StartColor(), vcl::clYellow);
    EXPECT_EQ(form->ZelGradient6->Style(), ZelGrad::TGradStyle::gsDiagonalFalling);
    EXPECT_EQ(form->Label18->Font()->Color(), vcl::clBlack);
    EXPECT_EQ(form->Label24->Left(), 372);
}

TEST_F(ShapedPages, ColourButtonsAsStored) {
    EXPECT_EQ(form->ZelColorButton1->BevelWidth(), 3);
    EXPECT_TRUE(form->ZelColorButton1->AllowAllUp());
    EXPECT_TRUE(form->ZelColorButton1->Grouped());
    EXPECT_EQ(form->ZelColorButton2->BorderColor(), vcl::clYellow);
    EXPECT_FALSE(form->ZelColorButton2->AllowAllUp());
    EXPECT_TRUE(form->ZelColorButton3->AllowTimer());
    EXPECT_EQ(form->ZelColorButton4->GradientDirection(), ZelColBtn::TGradDirection::gdUpLeft);
    EXPECT_EQ(form->ZelColorButton4->Font()->Color(), vcl::clWhite);
    EXPECT_EQ(form->ZelColorButton4->Margin(), -1);
    EXPECT_EQ(form->ZelColorButton1->Glyph()->Width(), 16);
    // This box starts on, in line with AllowAllUp of the first button; the second button starts
    // with it off.
    EXPECT_TRUE(form->CBAllowAllUp1->Checked());
    EXPECT_EQ(form->SpinBevelWidth->Value(), 3);
}

TEST_F(ShapedPages, SpinEditsDriveBothGroupedButtons) {
    form->TN->SetPageIndex(TMainForm::pgColorButton);
    ui::ProcessEvents();
    // Five steps down must end at 0, the value at which the bevel edge is no longer lightened.
    Step(form->SpinContrastHighlight, -5);
    EXPECT_EQ(form->ZelColorButton1->ContrastHighlight(), 0);
    EXPECT_EQ(form->ZelColorButton2->ContrastHighlight(), 0);
    // Contrast 0: the light bevel edge is the button colour itself.
    EXPECT_EQ(form->ZelColorButton1->HighlightShade(), vcl::clBlue);
    // The second button is red, so this shows that each button derives the shade from its own
    // colour.
    EXPECT_EQ(form->ZelColorButton2->HighlightShade(), vcl::clRed);
    Step(form->SpinContrastShadow, 2);
    EXPECT_EQ(form->ZelColorButton1->ContrastShadow(), 8);
    EXPECT_EQ(form->ZelColorButton2->ContrastShadow(), 8);
    // From the stored width of 3, two steps give 5 on both upper buttons.
    Step(form->SpinBevelWidth, 2);
    EXPECT_EQ(form->ZelColorButton1->BevelWidth(), 5);
    EXPECT_EQ(form->ZelColorButton2->BevelWidth(), 5);
    EXPECT_EQ(form->ZelColorButton3->BevelWidth(), 1) << "only the upper two";

    // Unlike the spin edits, each of these boxes belongs to one button. Box 2 starts off and box 1
    // on, so single clicks turn one property on and the other off.
    ui::Click(*form->CBAllowAllUp2, 6, 8);
    ui::ProcessEvents();
    EXPECT_TRUE(form->ZelColorButton2->AllowAllUp());
    ui::Click(*form->CBAllowAllUp1, 6, 8);
    ui::ProcessEvents();
    EXPECT_FALSE(form->ZelColorButton1->AllowAllUp());
}

TEST_F(ShapedPages, LowerColourButtonsBeepAndUpperOnesFormAGroup) {
    form->TN->SetPageIndex(TMainForm::pgColorButton);
    ui::ProcessEvents();
    ui::ScopedRecordingServices rec;
    ui::Click(*form->ZelColorButton4, 70, 22);
    ui::Click(*form->ZelColorButton3, 70, 22);
    ui::ProcessEvents();
    // The beeps are counted before the upper buttons are clicked, so the 2 belongs to the lower
    // pair alone.
    EXPECT_EQ(rec->CallsOf("MessageBeep").size(), 2u);
    ui::Click(*form->ZelColorButton1, 70, 22);
    // The first button was pressed just before; pressing the second must release it, which is what
    // makes them a group.
    ui::Click(*form->ZelColorButton2, 70, 22);
    ui::ProcessEvents();
    EXPECT_TRUE(form->ZelColorButton2->Down());
    EXPECT_FALSE(form->ZelColorButton1->Down());
}

TEST_F(ShapedPages, WrappedCaptionsFitTheirLabels) {
    for (vcl::TLabel* l : {form->Label44, form->Label45}) {
        // The 1 x 1 bitmap only supplies a canvas to measure with. Nothing is drawn on it, so its
        // size does not matter.
        vcl::TBitmap probe(1, 1);
        probe.Canvas()->SetFont(l->Font());
        rtl::TRect r = rtl::Rect(0, 0, l->Width(), 0);
        // DT_CALCRECT measures without drawing: with DT_WORDBREAK the text wraps at the label's
        // width and the bottom of r moves down from 0 to the height needed.
        probe.Canvas()->DrawText(l->Caption(), r, vcl::DT_CALCRECT | vcl::DT_WORDBREAK);
        EXPECT_LE(r.Height(), l->Height()) << l->Name();
    }
    EXPECT_EQ(form->Label44->Width(), 245);
    // At its old width of 241 the text needs a third line that 32 pixels cannot hold.
    vcl::TBitmap probe(1, 1);
    // The measurement depends on the font, so the label's own must be set before the text is
    // measured.
    probe.Canvas()->SetFont(form->Label44->Font());
    rtl::TRect narrow = rtl::Rect(0, 0, 241, 0);
    probe.Canvas()->DrawText(form->Label44->Caption(), narrow, vcl::DT_CALCRECT | vcl::DT_WORDBREAK);
    // Four pixels less than the present 245 are enough to push the text past 32 pixels, which is
    // why the width is checked exactly above.
    EXPECT_GT(narrow.Height(), 32);
}

}  // namespace
