// The three rack pages: stored start state, the form's combo-box selections,
// and the handlers driven through the controls as a user would.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <string>

#include "RackCtls/RackCtls.h"
#include "app/DemoMain.h"
#include "support/TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

using namespace RackCtls;
namespace ts = qw_test_support;

namespace {

// Checks the display, button and meter pages of one main form, from their stored values to the
// effect of typed, picked, clicked and scrolled input on the rack controls. The fixture builds all
// pages up front, so the start state can be read without showing them, while tests that send input
// call ShowPage first. The static helpers imitate one user action each and process events before
// returning. Many inputs drive two controls at once, so the tests often read both partners.
// Several tests are sequences in which a limit depends on the value entered before it.
class RackPages : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetProgramFileNameOverride("/demo");  // no read-me
        form = std::make_unique<TMainForm>(nullptr);
        // StartState reads controls on all three pages without selecting any of them, so they must
        // exist before the form is shown.
        form->BuildAllPages();
        form->Show();
        ts::ProcessEvents();
    }
    void TearDown() override {
        form.reset();
        rtl::SetProgramFileNameOverride("");
    }
    void ShowPage(int page) {
        form->TN->SetPageIndex(page);
        ts::ProcessEvents();
    }
    static void Type(vcl::TEdit& e, const std::string& text) {
        // One key press per character means the edit passes through each prefix: "12,5" is
        // preceded by "1", "12" and "12,".
        for (char c : text) ts::KeyPress(e, c);
        ts::ProcessEvents();
    }
    static void Retype(vcl::TEdit& e, const std::string& text) {
        e.SelectAll();
        // Character 8 is backspace; with everything selected it empties the edit before the new
        // text is typed.
        ts::KeyPress(e, 8);
        Type(e, text);
    }
    // Picks an item as a user does (the change event fires).
    static void Pick(vcl::TComboBox& box, int index) {
        QComboBox* w = box.ComboWidget();
        w->setCurrentIndex(index);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit w->activated(index);
        ts::ProcessEvents();
    }
    static void ClickBox(vcl::TCheckBox& box) {
        ts::Click(box, 6, box.Height() / 2);
        ts::ProcessEvents();
    }
    // Types a new value into the spin edit and confirms it.
    static void Enter(vcl::TSpinEdit& spin, int value) {
        QSpinBox* w = spin.SpinWidget();
        // Selecting the old number makes the typed digits replace it instead of being added to it;
        // Return then commits the entry.
        w->selectAll();
        QTest::keyClicks(w, QString::number(value));
        QTest::keyClick(w, Qt::Key_Return);
        ts::ProcessEvents();
    }
    std::unique_ptr<TMainForm> form;
};

TEST_F(RackPages, StartState) {
    TMainForm& f = *form;
    // FormCreate's selections, matching the stored properties; no change event
    // fired (TestButton keeps its stored looks).
    EXPECT_EQ(f.ComboBoxBD->ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxTP->ItemIndex(), 1);
    EXPECT_EQ(f.ComboBoxSS->ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxBevel->ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxDecSeperator->ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxTP->Items()->Get(1), "tpBelow");

    EXPECT_EQ(f.LEDDisplay1->BoundsRect(), rtl::Bounds(100, 16, 168, 36));
    EXPECT_EQ(f.LEDDisplay1->Parent(), f.ScrewPanel1);
    EXPECT_EQ(f.LEDDisplay1->ColorBackGround(), vcl::clGray);
    EXPECT_EQ(f.LEDDisplay2->ColorBackGround(), vcl::clBlack);
    EXPECT_EQ(f.LEDDisplay2->ColorLED(), vcl::clYellow);
    for (TLEDDisplay* d : {f.LEDDisplay1, f.LEDDisplay2}) {
        EXPECT_EQ(d->FractionDigits(), 2);
        EXPECT_EQ(d->LEDContrast(), 6);
        EXPECT_EQ(d->DecSeperator(), TDecSeperator::dsComma);
        EXPECT_EQ(d->Value(), 0);
    }

    EXPECT_EQ(f.TestButton->ButtonDirection(), TButtonDirection::bdBottomUp);
    EXPECT_EQ(f.TestButton->TextPosition(), TTextPosition::tpBelow);
    EXPECT_EQ(f.TestButton->Color(), vcl::clRed);
    EXPECT_EQ(f.TestButton->NumGlyphs(), 2);
    // With two glyphs in a strip, 32 x 16 means two square frames of 16 pixels; the 36 x 18 strip
    // below holds two of 18.
    EXPECT_EQ(f.TestButton->Glyph()->Width(), 32);
    EXPECT_EQ(f.TestButton->Glyph()->Height(), 16);
    EXPECT_EQ(f.LEDButton1->Glyph()->Width(), 36);
    EXPECT_EQ(f.LEDButton1->Glyph()->Height(), 18);
    // The strips' transparent colour is their bottom-left pixel; the second
    // (disabled) frame differs from the first.
    for (RackCtls::TLEDButton* b : {f.TestButton, f.LEDButton1, f.LEDButton2}) {
        vcl::TBitmap* g = b->Glyph();
        // Frames are square, so the strip's height is also the frame width and the x offset of the
        // second frame.
        const int size = g->Height();
        EXPECT_EQ(g->Canvas()->Pixels(0, size - 1), vcl::clOlive) << b->Name();
        int differ = 0;
        // Counts the pixels that differ between the frames: in a strip 16 high, column 0 is
        // compared with column 16, column 15 with column 31.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) differ += g->Canvas()->Pixels(x, y) != g->Canvas()->Pixels(size + x, y);
        EXPECT_GT(differ, 0) << b->Name();
    }
    EXPECT_FALSE(f.LabelClick->Visible());
    // Index 9 is clRed, the colour TestButton starts with, so grid and button agree from the
    // beginning.
    EXPECT_EQ(f.ColorGrid->ForegroundIndex(), 9);
    EXPECT_FALSE(f.ColorGrid->BackgroundEnabled());
    EXPECT_EQ(f.ButtonPanel2->Caption(), "ButtonPanel");
    EXPECT_FALSE(f.ButtonPanel2->ShowLED());
    EXPECT_EQ(f.ButtonPanel3->PanelDirection(), TButtonDirection::bdTopUp);
    // ShowLED widened so its caption shows whole; Beveled is whole at its stored width.
    EXPECT_EQ(f.CBShowLED->Width(), 73);
    EXPECT_EQ(f.CBBeveled->Width(), 58);

    for (TLEDMeter* m : {f.LEDMeter1, f.LEDMeter2}) {
        // The thresholds 60 and 80 are the starting point for the limits tested in MeterControls.
        EXPECT_EQ(m->StartColor2(), 60);
        EXPECT_EQ(m->StartColor3(), 80);
        EXPECT_EQ(m->NumDigits(), 20);
        EXPECT_EQ(m->Position(), 0);
    }
    EXPECT_EQ(f.LEDMeter1->Direction(), TMeterDirection::mdRight);
    EXPECT_EQ(f.LEDMeter2->Direction(), TMeterDirection::mdUp);
    EXPECT_EQ(f.LabelPosition->Caption(), "0");
    EXPECT_EQ(f.RGDirection->ItemIndex(), 0);
    EXPECT_EQ(f.TBPosition->Max(), 100);
}

TEST_F(RackPages, ScrewsOfTheDisplayPage) {
    ShowPage(TMainForm::pgScrewPanel);
    // Lowered outer and raised inner bevel, margin 2, diameter 8 on a 559 x 389 page.
    rtl::TPoint at[4];
    form->ScrewPanel1->ScrewPositions(at);
    // Two bevels of one pixel each plus the margin of 2 give 4. On the far sides the diameter goes
    // off as well: 559 - 4 - 8 = 547 and 389 - 4 - 8 = 377.
    EXPECT_EQ(at[0], (rtl::TPoint{4, 4}));
    EXPECT_EQ(at[1], (rtl::TPoint{547, 4}));
    EXPECT_EQ(at[2], (rtl::TPoint{4, 377}));
    EXPECT_EQ(at[3], (rtl::TPoint{547, 377}));
    EXPECT_EQ(4 * form->ScrewPanel1->ScrewSize(), 8);
    const gfx::Image shot = ts::RenderControl(*form->ScrewPanel1);
    // The middle of the top-right screw is at x = 547 + 4 = 551, and its rim begins at y = 4.
    EXPECT_EQ(ts::PixelAt(shot, 551, 4), form->ScrewPanel1->ColorShadow());  // top of the top-right rim
    // Half the diameter from the left gives x = 4 + 4 = 8; the last row of the screw is y = 377 +
    // 7 = 384.
    EXPECT_EQ(ts::PixelAt(shot, 8, 384), form->ScrewPanel1->ColorHighlight());  // bottom of the bottom-left rim
}

TEST_F(RackPages, TypedValueShowsOnBothDisplays) {
    ShowPage(TMainForm::pgScrewPanel);
    TMainForm& f = *form;
    Retype(*f.EditValue, "12,5");
    // 12.5 has an exact binary form, so comparing for equality needs no tolerance.
    EXPECT_EQ(f.LEDDisplay1->Value(), 12.5L);
    EXPECT_EQ(f.LEDDisplay2->Value(), 12.5L);
    int p = 0;
    // The text holds digits only, without a separator: 12,50 becomes 1250 behind two zeros.
    // Counted from one, the first decimal digit is at position 5, the value expected in p.
    EXPECT_EQ(f.LEDDisplay1->DisplayText(&p), "001250");  // leading zeros, 2 decimals
    EXPECT_EQ(p, 5);
    Type(*f.EditValue, "x");  // "12,5x" is no number: the last value stays
    EXPECT_EQ(f.EditValue->Text(), "12,5x");
    EXPECT_EQ(f.LEDDisplay1->Value(), 12.5L);
    EXPECT_EQ(f.LEDDisplay2->Value(), 12.5L);
    Retype(*f.EditValue, "-3");
    EXPECT_EQ(f.LEDDisplay2->Value(), -3.0L);
}

TEST_F(RackPages, DisplayControls) {
    ShowPage(TMainForm::pgScrewPanel);
    TMainForm& f = *form;
    // The box starts checked, so one click turns the zeros off on both displays.
    ClickBox(*f.CBLeadingZeros);
    EXPECT_FALSE(f.LEDDisplay1->LeadingZeros());
    EXPECT_FALSE(f.LEDDisplay2->LeadingZeros());

    Enter(*f.SpinEditNumDigits, 8);
    EXPECT_EQ(f.LEDDisplay1->NumDigits(), 8);
    EXPECT_EQ(f.LEDDisplay2->NumDigits(), 8);
    // With 8 digits set just before, 9 decimals are cut to 7, which leaves one digit in front of
    // the separator.
    Enter(*f.SpinEditFractionDigits, 9);
    EXPECT_EQ(f.LEDDisplay1->FractionDigits(), 7);  // NumDigits - 1
    Enter(*f.SpinEditNumDigits, 0);  // the spin edit has no bounds
    EXPECT_EQ(f.LEDDisplay1->NumDigits(), 0);
    // Drawing must also cope with no digits at all, while the earlier setting of 7 decimals came
    // from a wider display.
    EXPECT_NO_THROW(ts::RenderControl(*f.LEDDisplay1));
    Enter(*f.SpinEditNumDigits, 100000);  // beyond the 16-bit property: the largest it holds
    // Mere truncation to 16 bits would turn 100000 into -31072; the value has to stop at 32767
    // instead.
    EXPECT_EQ(f.LEDDisplay1->NumDigits(), INT16_MAX);
    // Far more digits than the 168 pixel wide display has room for must still draw without an
    // exception.
    EXPECT_NO_THROW(ts::RenderControl(*f.LEDDisplay1));

    Enter(*f.SpinLEDDisplayContrast, 3);
    EXPECT_EQ(f.LEDDisplay1->LEDContrast(), 3);
    // Yellow is 255, 255, 0. At contrast 3 the unlit segments keep seven tenths of it: 255 x 0.7 =
    // 178.5, rounded to 179, and blue stays 0.
    EXPECT_EQ(f.LEDDisplay2->ColorOff(), vcl::RGB(179, 179, 0));

    struct SS { int index; TSegmentStyle style; };
    // Index 0 is already selected, so it is picked last; that way each pick is a change. The bevel
    // and separator loops below follow the same order.
    for (SS c : {SS{1, TSegmentStyle::ssRectangular}, SS{0, TSegmentStyle::ssBeveled}}) {
        Pick(*f.ComboBoxSS, c.index);
        EXPECT_EQ(f.LEDDisplay1->SegmentStyle(), c.style);
        EXPECT_EQ(f.LEDDisplay2->SegmentStyle(), c.style);
    }
    struct BV { int index; vcl::TPanelBevel bevel; };
    for (BV c : {BV{1, vcl::TPanelBevel::bvNone}, BV{2, vcl::TPanelBevel::bvRaised}, BV{0, vcl::TPanelBevel::bvLowered}}) {
        Pick(*f.ComboBoxBevel, c.index);
        EXPECT_EQ(f.LEDDisplay1->BevelStyle(), c.bevel);
        EXPECT_EQ(f.LEDDisplay2->BevelStyle(), c.bevel);
    }
    struct DS { int index; TDecSeperator sep; };
    for (DS c : {DS{1, TDecSeperator::dsDoublePoint}, DS{2, TDecSeperator::dsMinus}, DS{3, TDecSeperator::dsPoint},
                 DS{0, TDecSeperator::dsComma}}) {
        Pick(*f.ComboBoxDecSeperator, c.index);
        EXPECT_EQ(f.LEDDisplay1->DecSeperator(), c.sep);
        EXPECT_EQ(f.LEDDisplay2->DecSeperator(), c.sep);
    }
}

TEST_F(RackPages, TestButtonClicksShowAndHideTheLabel) {
    ShowPage(TMainForm::pgButtonPanel);
    TMainForm& f = *form;
    // The button latches: the first click leaves it on with the label visible, the second turns
    // both off again.
    ts::Click(*f.TestButton, 40, 20);
    ts::ProcessEvents();
    EXPECT_TRUE(f.LabelClick->Visible());
    EXPECT_TRUE(f.TestButton->StateOn());
    ts::Click(*f.TestButton, 40, 20);
    ts::ProcessEvents();
    EXPECT_FALSE(f.LabelClick->Visible());
    EXPECT_FALSE(f.TestButton->StateOn());
    EXPECT_EQ(f.LabelClick->Caption(), "Click!");
}

TEST_F(RackPages, TestButtonControls) {
    ShowPage(TMainForm::pgButtonPanel);
    TMainForm& f = *form;
    // The grid's third row, second cell: index 9, clRed; the cell of index 12 is clBlue.
    const rtl::TRect blue = f.ColorGrid->CellRect(12);
    // Clicking the middle of the cell, worked out from its rectangle, keeps the test independent
    // of the grid's cell size.
    ts::Click(*f.ColorGrid, (blue.Left + blue.Right) / 2, (blue.Top + blue.Bottom) / 2);
    ts::ProcessEvents();
    EXPECT_EQ(f.TestButton->Color(), vcl::clBlue);

    const TButtonDirection dirs[] = {TButtonDirection::bdBottomUp, TButtonDirection::bdLeftUp, TButtonDirection::bdNone,
                                     TButtonDirection::bdRightUp, TButtonDirection::bdTopUp};
    // The array follows the order of the combo box items. Index 0 is the start selection and comes
    // last, so no pick repeats the current direction.
    for (int i : {4, 1, 3, 2, 0}) {
        Pick(*f.ComboBoxBD, i);
        EXPECT_EQ(f.TestButton->ButtonDirection(), dirs[i]) << i;
    }
    const TTextPosition tps[] = {TTextPosition::tpAbove, TTextPosition::tpBelow, TTextPosition::tpNone,
                                 TTextPosition::tpOnButton};
    // Here the start selection is index 1, which is therefore picked last.
    for (int i : {3, 0, 2, 1}) {
        Pick(*f.ComboBoxTP, i);
        EXPECT_EQ(f.TestButton->TextPosition(), tps[i]) << i;
    }
    ClickBox(*f.CBShowLED);
    EXPECT_FALSE(f.TestButton->ShowLED());
    ClickBox(*f.CBBeveled);
    EXPECT_FALSE(f.TestButton->Beveled());
    ClickBox(*f.CBSwitching);
    EXPECT_FALSE(f.TestButton->Switching());
    // Switching has to be off before this click. While it was on, the same click left StateOn
    // true, as the test before this one shows.
    ts::Click(*f.TestButton, 40, 20);
    EXPECT_FALSE(f.TestButton->StateOn());  // momentary now
    // The other keys and panels have no handlers but still switch.
    ts::Click(*f.LEDButton1, 22, 22);
    EXPECT_TRUE(f.LEDButton1->StateOn());
}

TEST_F(RackPages, ScrollBarDrivesBothMetersAndTheLabel) {
    ShowPage(TMainForm::pgLEDMeter);
    TMainForm& f = *form;
    QScrollBar* bar = f.TBPosition->ScrollWidget();
    // triggerAction moves the bar the way a user's action does; one single step takes it from 0 to
    // 1.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ts::ProcessEvents();
    EXPECT_EQ(f.LEDMeter1->Position(), 1);
    EXPECT_EQ(f.LEDMeter2->Position(), 1);
    EXPECT_EQ(f.LabelPosition->Caption(), "1");
    // The bar's maximum is 100, so both meters and the caption must end at exactly that number.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    ts::ProcessEvents();
    EXPECT_EQ(f.LEDMeter1->Position(), 100);
    EXPECT_EQ(f.LEDMeter2->Position(), 100);
    EXPECT_EQ(f.LabelPosition->Caption(), "100");
    // LEDMeter2 16 x 162 upwards: its top LED (index 19, y 1..8) lit red.
    EXPECT_EQ(ts::PixelAt(ts::RenderControl(*f.LEDMeter2), 7, 5), vcl::clRed);
}

TEST_F(RackPages, MeterControls) {
    ShowPage(TMainForm::pgLEDMeter);
    TMainForm& f = *form;
    // A StartColor2 above StartColor3 (80) is kept as 80, and the spin edit jumps there.
    Enter(*f.SpinEditStartColor2, 90);
    EXPECT_EQ(f.LEDMeter1->StartColor2(), 80);
    EXPECT_EQ(f.LEDMeter2->StartColor2(), 80);
    // The corrected number is written back to the edit. Wrapper and Qt widget are both read, so a
    // display left at 90 would fail.
    EXPECT_EQ(f.SpinEditStartColor2->Value(), 80);
    EXPECT_EQ(f.SpinEditStartColor2->SpinWidget()->value(), 80);
    // This depends on the step before: StartColor2 now stands at 80, so 50 is raised to 80. With
    // the stored 60 the lower limit would have been 60.
    Enter(*f.SpinEditStartColor3, 50);  // below StartColor2 (80)
    EXPECT_EQ(f.LEDMeter1->StartColor3(), 80);
    EXPECT_EQ(f.SpinEditStartColor3->Value(), 80);
    // Going down, StartColor2 has room: 30 lies below StartColor3 and is kept as entered.
    Enter(*f.SpinEditStartColor2, 30);
    EXPECT_EQ(f.LEDMeter2->StartColor2(), 30);
    EXPECT_EQ(f.SpinEditStartColor2->Value(), 30);

    Enter(*f.SpinLEDMeterContrast, 0);
    EXPECT_EQ(f.LEDMeter1->LEDContrast(), 0);
    // At contrast 0 nothing is taken off the colour, so unlit LEDs of the first range have the
    // full clLime.
    EXPECT_EQ(f.LEDMeter2->ColorOff1(), vcl::clLime);

    ClickBox(*f.CBSingleLED);
    EXPECT_TRUE(f.LEDMeter1->SingleLED());
    EXPECT_TRUE(f.LEDMeter2->SingleLED());

    // One choice sets two different directions, since LEDMeter1 runs horizontally and LEDMeter2
    // vertically: index 0 means right and up, index 1 left and down.
    QRadioButton* second = f.RGDirection->Button(1);
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(6, second->height() / 2));
    ts::ProcessEvents();
    EXPECT_EQ(f.LEDMeter1->Direction(), TMeterDirection::mdLeft);
    EXPECT_EQ(f.LEDMeter2->Direction(), TMeterDirection::mdDown);
    QRadioButton* first = f.RGDirection->Button(0);
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(6, first->height() / 2));
    ts::ProcessEvents();
    EXPECT_EQ(f.LEDMeter1->Direction(), TMeterDirection::mdRight);
    EXPECT_EQ(f.LEDMeter2->Direction(), TMeterDirection::mdUp);
}

TEST_F(RackPages, SpinEditContextMenuDoesNotHoldTheEventLoop) {
    // The right-click menu opens and the call returns at once (Qt's own spin box
    // menu would run a nested loop until it is closed).
    ShowPage(TMainForm::pgLEDMeter);
    QSpinBox* w = form->SpinEditStartColor3->SpinWidget();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(10, 10), w->mapToGlobal(QPoint(10, 10)));
    // sendEvent delivers the event directly and returns only when its handler has finished, so a
    // menu with a nested loop would stop the test here.
    QApplication::sendEvent(w, &ev);
    ts::ProcessEvents();
    // The cast gives null when no popup is open or when it is not a menu; the ASSERT then ends the
    // test before the pointer is used.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(menu->actions().size(), 3);
    // The menu is closed here, so no popup is left to catch the input of later tests.
    menu->close();
    ts::ProcessEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
