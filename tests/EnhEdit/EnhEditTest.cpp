// The numeric edit on a form, typed into, pasted into and set from code, with the
// German separators ("," decimal, "." thousands, "€" after the amount).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "EnhEdit/EnhEdit.h"
#include "TestSupport.h"
#include "rtl/SysUtils.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

using EnhEdit::TEnhancedEdit;
using rtl::TFloatFormat;
namespace ts = qw_test_support;

namespace {

void processEvents(int ms = 10) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class NumericEdit : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::ResetFormatSettings();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        ed = new TEnhancedEdit(form.get());
        ed->SetParent(form.get());
        ed->SetBounds(8, 24, 169, 21);
        ed->SetTabOrder(0);
        next = new vcl::TEdit(form.get());
        next->SetParent(form.get());
        next->SetBounds(8, 60, 100, 21);
        next->SetTabOrder(1);
        form->Show();
        form->Widget()->activateWindow();
        processEvents();
    }
    void TearDown() override {
        form.reset();
        rtl::ResetFormatSettings();
    }
    void focus(vcl::TWinControl* c, Qt::FocusReason reason = Qt::TabFocusReason) {
        c->Widget()->setFocus(reason);
        processEvents(5);
        ASSERT_TRUE(c->Focused());
    }
    // Types into the focused edit as a user does, key by key.
    void type(const char* text) { QTest::keyClicks(ed->LineEdit(), QString::fromUtf8(text)); }
    std::unique_ptr<vcl::TForm> form;
    TEnhancedEdit* ed = nullptr;
    vcl::TEdit* next = nullptr;
};

TEST_F(NumericEdit, Defaults) {
    TEnhancedEdit e(nullptr);
    EXPECT_TRUE(e.AcceptChars());
    EXPECT_EQ(e.Alignment(), vcl::TAlignment::taLeftJustify);
    EXPECT_EQ(e.Digits(), 2);
    EXPECT_FALSE(e.ExitOnEnterKey());
    EXPECT_EQ(e.Format(), TFloatFormat::ffNumber);
    EXPECT_EQ(e.Precision(), 8);
    EXPECT_FALSE(e.UndoOnEscKey());
    EXPECT_EQ(e.Value(), 0);
    EXPECT_EQ(e.ValueInt(), 0);
}

// Typed and pasted inputs: the text as it ends, Value and ValueInt.
TEST_F(NumericEdit, TypedAndPastedInputs) {
    ts::ScopedRecordingServices rec;
    struct Case {
        bool acceptChars;
        int digits;
        const char* typed;  // null: paste `pasted` with Ctrl+V
        const char* pasted;
        const char* text;
        long double value;
        int16_t valueInt;
    } cases[] = {
        {false, 3, "1a2,3,456", nullptr, "123,456", 123.456L, 123},
        {false, 2, "1a2,3,456", nullptr, "123,45", 123.45L, 123},
        {false, 2, "-1.234,5", nullptr, "-1.234,5", -1234.5L, -1234},
        {true, 2, nullptr, "12 Stück", "12 Stück", 0, 0},
        {false, 2, nullptr, "12 Stück", "12", 12, 12},
        {true, 2, "70000", nullptr, "70000", 70000, 4464},  // 16 bits of 70000
        {true, 2, "-70000", nullptr, "-70000", -70000, -4464},
        {true, 2, "5000000000", nullptr, "5000000000", 5e9L, 0},  // Value kept, ValueInt out of range
        {true, 2, nullptr, "12,5\nmehr Text", "12,5", 12.5L, 12},
        {false, 2, nullptr, "Grüße\t", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.pasted);
        ed->SetAcceptChars(true);
        ed->SetDigits(static_cast<uint8_t>(c.digits));  // writes the text of Value
        ed->SetText("");
        ed->SetAcceptChars(c.acceptChars);
        focus(ed);
        if (c.typed) {
            type(c.typed);
        } else {
            rec->SetClipboardText(c.pasted);
            QTest::keyClick(ed->LineEdit(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(ed->Text(), c.text);
        EXPECT_EQ(ed->Value(), c.value);
        EXPECT_EQ(ed->ValueInt(), c.valueInt);
    }
}

// The caret goes back to where it was before the filter took characters out, inside
// the shorter text.
TEST_F(NumericEdit, CaretKeptAtItsPositionAfterFiltering) {
    ed->SetAcceptChars(false);
    ed->SetText("123");
    focus(ed);
    ed->SetSelStart(1);
    type("x");  // "1x23" with the caret at 2 becomes "123"
    EXPECT_EQ(ed->Text(), "123");
    EXPECT_EQ(ed->SelStart(), 2);
    ed->SetText("12,34");
    ed->SetSelStart(5);
    type("5");  // "12,345", caret 6, is cut to "12,34": the caret stops at its end
    EXPECT_EQ(ed->Text(), "12,34");
    EXPECT_EQ(ed->SelStart(), 5);
}

TEST_F(NumericEdit, SettersRewriteTheTextAndValueFollowsIt) {
    ed->SetFormat(TFloatFormat::ffFixed);
    ed->SetPrecision(8);
    ed->SetDigits(2);
    ed->SetValue(3.14159L);
    EXPECT_EQ(ed->Text(), "3,14");
    EXPECT_EQ(ed->Value(), 3.14L);

    ed->SetFormat(TFloatFormat::ffNumber);
    ed->SetValueInt(5);
    EXPECT_EQ(ed->Text(), "5,00");
    EXPECT_EQ(ed->Value(), 5);
    EXPECT_EQ(ed->ValueInt(), 5);

    ed->SetValue(1234.5L);
    EXPECT_EQ(ed->Text(), "1.234,50");
    ed->SetDigits(0);
    EXPECT_EQ(ed->Text(), "1.235");  // half away from zero
    EXPECT_EQ(ed->Value(), 1235);
    ed->SetDigits(2);
    EXPECT_EQ(ed->Text(), "1.235,00");

    // A value the text cannot show differently leaves the text as it is; Value still
    // ends as the text shows it.
    ed->SetValue(1235.001L);
    EXPECT_EQ(ed->Text(), "1.235,00");
    EXPECT_EQ(ed->Value(), 1235);

    // Beyond the 32-bit range Value stays and ValueInt is 0.
    ed->SetValue(5e9L);
    EXPECT_EQ(ed->Text(), "5E9");  // more integer digits than the precision
    EXPECT_EQ(ed->Value(), 5e9L);
    EXPECT_EQ(ed->ValueInt(), 0);

    ed->SetText("");
    EXPECT_EQ(ed->Value(), 0);
    EXPECT_EQ(ed->ValueInt(), 0);
}

// The currency text is read as its amount, in both filter settings, and stays as shown.
TEST_F(NumericEdit, CurrencyValueSurvivesItsOwnText) {
    for (bool acceptChars : {true, false}) {
        SCOPED_TRACE(acceptChars);
        ed->SetAcceptChars(acceptChars);
        ed->SetFormat(TFloatFormat::ffCurrency);
        ed->SetValue(0);
        ed->SetValue(5);
        EXPECT_EQ(ed->Text(), "5,00 €");
        EXPECT_EQ(ed->Value(), 5);
        EXPECT_EQ(ed->ValueInt(), 5);
        ed->SetValue(-1234.567L);
        EXPECT_EQ(ed->Text(), "-1.234,57 €");
        EXPECT_EQ(ed->Value(), -1234.57L);
        ed->SetFormat(TFloatFormat::ffNumber);
    }
    // What the user types is filtered as before: the symbol goes.
    ed->SetAcceptChars(false);
    ed->SetFormat(TFloatFormat::ffCurrency);
    ed->SetText("7,5 €");
    EXPECT_EQ(ed->Text(), "7,5");
    EXPECT_EQ(ed->Value(), 7.5L);
}

// The exponent text the edit writes keeps its letter and sign, and so does typed text.
TEST_F(NumericEdit, ExponentTextKeepsItsLetterAndSign) {
    ed->SetAcceptChars(false);
    ed->SetFormat(TFloatFormat::ffExponent);
    ed->SetValue(1234);
    EXPECT_EQ(ed->Text(), "1,2340000E+03");
    EXPECT_EQ(ed->Value(), 1234);
    ed->SetText("");
    focus(ed);
    type("1,5E+3x");
    EXPECT_EQ(ed->Text(), "1,5E+3");
    EXPECT_EQ(ed->Value(), 1500);
    // Turning the filter on over the edit's own text changes nothing.
    ed->SetAcceptChars(true);
    ed->SetValue(-0.00125L);
    ed->SetAcceptChars(false);
    EXPECT_EQ(ed->Text(), "-1,2500000E-03");
    EXPECT_EQ(ed->Value(), -0.00125L);
}

TEST_F(NumericEdit, AcceptCharsOffFiltersTheTextThereIs) {
    ed->SetText("1a2,3,456");
    ed->SetDigits(2);
    int changes = 0;
    ed->OnChange = [&](rtl::TObject*) { ++changes; };
    ed->SetAcceptChars(false);
    EXPECT_EQ(ed->Text(), "123,45");
    EXPECT_EQ(ed->Value(), 123.45L);
    EXPECT_GE(changes, 1);
}

TEST_F(NumericEdit, EnterNeverInsertsAndMovesOnWithExitOnEnterKey) {
    std::vector<int> pressed;
    ed->OnKeyPress = [&](rtl::TObject*, char& key) { pressed.push_back(key); };
    ed->SetText("12");
    focus(ed);
    QTest::keyClick(ed->LineEdit(), Qt::Key_Return);
    processEvents(5);
    EXPECT_EQ(ed->Text(), "12");
    EXPECT_TRUE(ed->Focused());
    EXPECT_EQ(pressed, std::vector<int>{13});  // OnKeyPress saw the key as typed

    ed->SetExitOnEnterKey(true);
    QTest::keyClick(ed->LineEdit(), Qt::Key_Return);
    processEvents(5);
    EXPECT_EQ(ed->Text(), "12");
    EXPECT_TRUE(next->Focused());
}

// Without a form at the top there is nowhere to move: nothing happens.
TEST_F(NumericEdit, ExitOnEnterKeyOutsideAFormDoesNothing) {
    vcl::TPanel panel(nullptr);
    panel.SetBounds(0, 0, 200, 50);
    auto* loose = new TEnhancedEdit(&panel);
    loose->SetParent(&panel);
    loose->SetBounds(5, 5, 100, 21);
    loose->SetExitOnEnterKey(true);
    loose->SetText("7");
    panel.Widget()->show();
    processEvents(5);
    loose->LineEdit()->setFocus();
    processEvents(5);
    ts::KeyPress(*loose, 13);
    EXPECT_EQ(loose->Text(), "7");
    panel.Widget()->hide();
}

// Esc brings back the text of the moment the edit was entered, not the one before
// the last change.
TEST_F(NumericEdit, EscWithUndoRestoresTheTextAtEntry) {
    ed->SetText("1");
    focus(next);
    focus(ed);
    ed->SetSelStart(1);
    type("23");
    EXPECT_EQ(ed->Text(), "123");
    QTest::keyClick(ed->LineEdit(), Qt::Key_Escape);
    EXPECT_EQ(ed->Text(), "123");  // off: Esc changes nothing
    ed->SetUndoOnEscKey(true);
    QTest::keyClick(ed->LineEdit(), Qt::Key_Escape);
    EXPECT_EQ(ed->Text(), "1");
    EXPECT_EQ(ed->Value(), 1);
}

TEST_F(NumericEdit, FocusEntrySelectsAllUnlessAMousePressBroughtIt) {
    ed->SetText("123,45");
    focus(next);
    focus(ed, Qt::TabFocusReason);
    EXPECT_EQ(ed->SelLength(), 6);
    focus(next);
    ed->SetSelStart(2);
    focus(ed, Qt::MouseFocusReason);
    EXPECT_EQ(ed->SelLength(), 0);
    focus(next);
    ed->SetAutoSelect(false);
    ed->SetSelStart(2);
    focus(ed, Qt::OtherFocusReason);
    EXPECT_EQ(ed->SelLength(), 0);
}

// A paste with nothing on the clipboard keeps the selection; the middle button pastes
// the primary selection through the same rules.
TEST_F(NumericEdit, PasteRules) {
    ts::ScopedRecordingServices rec;
    ed->SetText("123");
    focus(ed);
    ed->SelectAll();
    QTest::keyClick(ed->LineEdit(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(ed->Text(), "123");
    EXPECT_EQ(ed->SelLength(), 3);
    // Text that begins with a line break pastes nothing over the selection.
    rec->SetClipboardText("\r\n9");
    QTest::keyClick(ed->LineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed->Text(), "");

    ed->SetAcceptChars(false);
    ed->SetText("1");
    rec->Selection = "2,5 Liter\n";
    QTest::mouseClick(ed->LineEdit(), Qt::MiddleButton, Qt::NoModifier,
                      QPoint(ed->LineEdit()->width() - 4, ed->LineEdit()->height() / 2));
    processEvents(5);
    EXPECT_EQ(ed->Text(), "12,5");
    EXPECT_EQ(ed->Value(), 12.5L);
}

}  // namespace
