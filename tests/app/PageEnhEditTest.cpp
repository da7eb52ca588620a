// The numeric edit page: its stored start state, its handlers driven through the
// controls, and captions that fit their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "EnhEdit/EnhEdit.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "support/TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

using rtl::TFloatFormat;
using vcl::TAlignment;

namespace {

// Keeps handling Qt events for at least `ms` milliseconds of wall time, going round again even
// when nothing is waiting; with 0 it handles nothing.
void processEvents(int ms = 10) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Gives each case a fresh main form, shown and turned to the numeric page. The cases drive one
// control with real key or mouse events and then read what the handlers wrote to the others.
// Messages that reach the application's exception handler collect in `errors`.
class EnhEditPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The cases type and expect "," for decimals and "." for thousands, so settings changed by
        // another test must not carry over.
        rtl::ResetFormatSettings();
        rtl::SetProgramFileNameOverride("/demo");  // no read-me
        vcl::Application()->OnException = [this](const std::string& m) { errors.push_back(m); };
        form = std::make_unique<TMainForm>(nullptr);
        form->Show();
        // Qt gives keyboard focus only to widgets of the active window, and the cases press keys
        // on focused controls.
        form->Widget()->activateWindow();
        form->TN->SetPageIndex(TMainForm::pgEnhancedEdit);
        processEvents();
    }
    void TearDown() override {
        // The form goes before the handler is cleared, so an error raised during its destruction
        // still lands in `errors`.
        form.reset();
        vcl::Application()->OnException = nullptr;
        rtl::SetProgramFileNameOverride("");
    }
    // Types into an edit as a user does: focus, then key by key (each key released).
    void typeInto(vcl::TEdit* edit, const char* text, bool replace = true) {
        edit->LineEdit()->setFocus(Qt::TabFocusReason);
        processEvents(5);
        // With the old text selected, the first key replaces it, and the handlers then see the new
        // text grow one character at a time.
        if (replace) edit->SelectAll();
        QTest::keyClicks(edit->LineEdit(), QString::fromUtf8(text));
        processEvents(5);
    }
    // Picks item `index` of the combo box with the keyboard, as a user does.
    void pick(vcl::TComboBox* combo, int index) {
        // The key press itself must change the selection, so the start is a neighbour of the
        // target: index 3 starts at 2 and goes down, while index 0 has no item above it, starts at
        // 1 and goes up.
        const bool up = index == 0;
        combo->SetItemIndex(up ? 1 : index - 1);
        combo->ComboWidget()->setFocus();
        QTest::keyClick(combo->ComboWidget(), up ? Qt::Key_Up : Qt::Key_Down);
        processEvents(5);
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_EQ(combo->ItemIndex(), index);
    }
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> errors;
};

TEST_F(EnhEditPage, StoredStartState) {
    EnhEdit::TEnhancedEdit* e = form->EnhEdit;
    // The four numbers are left, top, width and height.
    EXPECT_EQ(e->BoundsRect(), rtl::Bounds(8, 24, 169, 21));
    EXPECT_EQ(e->Text(), "0");
    EXPECT_EQ(e->Format(), TFloatFormat::ffGeneral);
    EXPECT_EQ(e->ValueInt(), 0);
    EXPECT_TRUE(e->Ctl3D());
    EXPECT_TRUE(e->AcceptChars());
    EXPECT_EQ(e->Digits(), 2);

    EXPECT_EQ(form->CBEnhAcceptChars->BoundsRect(), rtl::Bounds(8, 60, 97, 17));
    EXPECT_TRUE(form->CBEnhAcceptChars->Checked());
    EXPECT_EQ(form->RGEnhAlignment->BoundsRect(), rtl::Bounds(8, 99, 109, 75));
    EXPECT_EQ(form->RGEnhAlignment->Caption(), "Alignment");
    EXPECT_EQ(form->RGEnhAlignment->ItemIndex(), 0);
    ASSERT_EQ(form->RGEnhAlignment->Items()->Count(), 3);
    EXPECT_EQ(form->RGEnhAlignment->Items()->Get(1), "taCenter");
    EXPECT_EQ(form->EditEnhValue->BoundsRect(), rtl::Bounds(200, 24, 73, 21));
    EXPECT_EQ(form->EditEnhValue->Text(), "0");
    EXPECT_EQ(form->EditEnhValueInt->BoundsRect(), rtl::Bounds(284, 24, 73, 21));
    EXPECT_EQ(form->EditEnhValueInt->Text(), "0");
    EXPECT_EQ(form->ComboEnhFormat->Left(), 200);
    EXPECT_EQ(form->ComboEnhFormat->Top(), 73);
    EXPECT_EQ(form->ComboEnhFormat->Style(), vcl::TComboBoxStyle::csDropDownList);
    // A wrong count ends the test here, before Get(4) asks for an entry that is not there.
    ASSERT_EQ(form->ComboEnhFormat->Items()->Count(), 5);
    EXPECT_EQ(form->ComboEnhFormat->Items()->Get(0), "ffCurrency");
    EXPECT_EQ(form->ComboEnhFormat->Items()->Get(4), "ffNumber");
    EXPECT_EQ(form->SpinEnhDigits->BoundsRect(), rtl::Bounds(200, 113, 73, 22));
    EXPECT_EQ(form->SpinEnhDigits->MinValue(), 0);
    EXPECT_EQ(form->SpinEnhDigits->MaxValue(), 255);
    EXPECT_EQ(form->SpinEnhDigits->Value(), 2);

    // Each label comes with its caption and its left and top position; the caption also names the
    // label when a position check fails.
    const std::vector<std::pair<vcl::TLabel*, std::pair<const char*, rtl::TPoint>>> labels = {
        {form->Label16, {"TEnhancedEdit :", {8, 8}}}, {form->Label15, {"Value :", {200, 8}}},
        {form->Label14, {"ValueInt :", {284, 8}}},    {form->Label17, {"Format :", {200, 57}}},
        {form->Label13, {"Digits :", {200, 97}}},
    };
    for (const auto& [label, want] : labels) {
        EXPECT_EQ(label->Caption(), want.first);
        EXPECT_EQ(label->Left(), want.second.X) << want.first;
        EXPECT_EQ(label->Top(), want.second.Y) << want.first;
    }
    // The form's creation shows "ffNumber" in the combo box, but fires nothing: the
    // edit keeps its stored ffGeneral.
    EXPECT_EQ(form->ComboEnhFormat->ItemIndex(), 4);
    EXPECT_EQ(form->ComboEnhFormat->Text(), "ffNumber");
    EXPECT_EQ(e->Format(), TFloatFormat::ffGeneral);
}

TEST_F(EnhEditPage, ComboIndexesMapToFormatsByName) {
    const TFloatFormat byIndex[] = {TFloatFormat::ffCurrency, TFloatFormat::ffExponent, TFloatFormat::ffFixed,
                                    TFloatFormat::ffGeneral, TFloatFormat::ffNumber};
    // The stored format is already ffGeneral, so the first 3 would pass even if the handler did
    // nothing. The last 3 follows ffNumber and shows a real change back.
    for (int i : {3, 0, 1, 2, 4, 3}) {
        pick(form->ComboEnhFormat, i);
        EXPECT_EQ(form->EnhEdit->Format(), byIndex[i]) << i;
    }
}

TEST_F(EnhEditPage, AlignmentDigitsAndAcceptChars) {
    const TAlignment byIndex[] = {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify};
    // Button 0 is selected at the start, so going from 2 down to 0 makes each click select another
    // button.
    for (int i : {2, 1, 0}) {
        QRadioButton* b = form->RGEnhAlignment->Button(i);
        // x = 6 aims at the indicator on the left. Qt ignores clicks beside a button's indicator
        // and label, so the middle of a wide button could miss.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
        processEvents(5);
        EXPECT_EQ(form->EnhEdit->Alignment(), byIndex[i]) << i;
    }

    form->SpinEnhDigits->SpinWidget()->setFocus();
    // One step up from the stored 2.
    QTest::keyClick(form->SpinEnhDigits->SpinWidget(), Qt::Key_Up);
    processEvents(5);
    EXPECT_EQ(form->EnhEdit->Digits(), 3);

    QCheckBox* box = form->CBEnhAcceptChars->CheckBoxWidget();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    processEvents(5);
    EXPECT_FALSE(form->CBEnhAcceptChars->Checked());
    EXPECT_FALSE(form->EnhEdit->AcceptChars());
}

// After every key release the edit's Value (15 significant digits) and ValueInt appear.
TEST_F(EnhEditPage, TypingIntoTheEditShowsValueAndValueInt) {
    // The dot is dropped as a thousands separator. The value is 1234.5, and ValueInt cuts off the
    // fraction.
    typeInto(form->EnhEdit, "1.234,5");
    EXPECT_EQ(form->EditEnhValue->Text(), "1234,5");
    EXPECT_EQ(form->EditEnhValueInt->Text(), "1234");
    // Sixteen digits go in and fifteen come out, so the final 3456 is rounded to 346.
    typeInto(form->EnhEdit, "0,1234567890123456");
    EXPECT_EQ(form->EditEnhValue->Text(), "0,123456789012346");
    EXPECT_EQ(form->EditEnhValueInt->Text(), "0");
    // Reading ValueInt keeps the low 16 bits: 70000 - 65536 = 4464.
    typeInto(form->EnhEdit, "70000");
    EXPECT_EQ(form->EditEnhValueInt->Text(), "4464");
    typeInto(form->EnhEdit, "Liter");  // no number
    EXPECT_EQ(form->EditEnhValue->Text(), "0");
    EXPECT_EQ(form->EditEnhValueInt->Text(), "0");
    EXPECT_TRUE(errors.empty());
}

TEST_F(EnhEditPage, ValueEditSetsTheEditAndLettersChangeNothing) {
    typeInto(form->EditEnhValue, "3,5");
    // 3.5 has an exact binary form, so a plain comparison for equality works.
    EXPECT_EQ(form->EnhEdit->Value(), 3.5L);
    EXPECT_EQ(form->EnhEdit->Text(), "3,5");  // ffGeneral
    // The fraction is cut off, not rounded: 3 and not 4.
    EXPECT_EQ(form->EditEnhValueInt->Text(), "3");
    // None of "a", "ab" and "abc" is a number, so the edit stays at the last value it took, and no
    // message reaches the application.
    typeInto(form->EditEnhValue, "abc");
    EXPECT_EQ(form->EnhEdit->Value(), 3.5L);
    EXPECT_EQ(form->EditEnhValueInt->Text(), "3");
    EXPECT_TRUE(errors.empty());
}

// The ValueInt edit takes 16-bit numbers only: a larger one stops the handler as text
// that is no number does, instead of wrapping.
TEST_F(EnhEditPage, ValueIntEditRefusesWhatDoesNotFit16Bits) {
    // The lowest 16-bit number is still taken. The lone "-" of the first release is no number yet
    // and must pass without a message.
    typeInto(form->EditEnhValueInt, "-32768");
    EXPECT_EQ(form->EnhEdit->ValueInt(), -32768);
    EXPECT_EQ(form->EditEnhValue->Text(), "-32768");
    // Each release hands the text so far: 7, 70, 700, 7000 are taken, 70000 is not.
    typeInto(form->EditEnhValueInt, "70000");
    EXPECT_EQ(form->EnhEdit->ValueInt(), 7000);
    EXPECT_EQ(form->EnhEdit->Text(), "7000");
    EXPECT_EQ(form->EditEnhValue->Text(), "7000");
    typeInto(form->EditEnhValueInt, "x");
    EXPECT_EQ(form->EnhEdit->ValueInt(), 7000);
    EXPECT_TRUE(errors.empty());
}

// Every caption and list entry of the page is shown whole.
TEST_F(EnhEditPage, CaptionsFitTheirControls) {
    // The combo box shows every format name whole: the name's dark pixels left of the
    // arrow are the same as in a combo box wide enough for anything.
    vcl::TComboBox* combo = form->ComboEnhFormat;
    EXPECT_EQ(combo->Width(), TMainForm::ComboEnhFormatWidth);
    EXPECT_EQ(combo->Height(), 21);
    // Counts the dark pixels from the left edge of the combo box to the right end of its text
    // field, which keeps the arrow out of the count. It reads the image with widget coordinates,
    // so one image pixel must stand for one widget pixel.
    auto textInk = [](QComboBox* cb) {
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        const QImage img = cb->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x <= field.right(); ++x)
                if (qGray(img.pixel(x, y)) < 64) ++n;
        return n;
    };
    const int width = combo->Width();
    for (int i = 0; i < combo->Items()->Count(); ++i) {
        combo->SetItemIndex(i);
        const int shown = textInk(combo->ComboWidget());
        // Far wider than any of the names needs, so this count is the reference for uncut text.
        combo->SetWidth(200);
        const int whole = textInk(combo->ComboWidget());
        combo->SetWidth(width);
        // Without this check, two counts of 0 from a blank image would pass as equal.
        EXPECT_GT(whole, 0);
        EXPECT_EQ(shown, whole) << combo->Items()->Get(i);
        // One pixel less cuts the longest names.
        if (combo->Items()->Get(i) == "ffCurrency") {
            // Shows that the page's width is the smallest that works for this name, and that the
            // pixel count does notice a cut letter.
            combo->SetWidth(width - 1);
            EXPECT_LT(textInk(combo->ComboWidget()), whole);
            combo->SetWidth(width);
        }
    }

    // Check box and radio buttons: indicator, spacing and text inside the control.
    auto textFits = [](QAbstractButton* b, bool radio) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const QRect r = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                                   &o, b);
        return b->fontMetrics().horizontalAdvance(b->text()) <= r.width();
    };
    EXPECT_TRUE(textFits(form->CBEnhAcceptChars->CheckBoxWidget(), false));
    for (int i = 0; i < form->RGEnhAlignment->ButtonCount(); ++i) {
        QRadioButton* b = form->RGEnhAlignment->Button(i);
        EXPECT_TRUE(textFits(b, true)) << b->text().toStdString();
        // QRect::right() is the last column inside the rectangle, so in a group 109 wide it may be
        // 108 at most.
        EXPECT_LE(b->geometry().right(), form->RGEnhAlignment->Width() - 1);
    }
}

}  // namespace
