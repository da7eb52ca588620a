// The ordinary controls, driven through Qt events as a user would.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

using namespace vcl;

namespace {

// Keeps running the event loop until ms milliseconds have gone by, even when the queue is empty,
// so that timers and events posted by other events get their turn too. With ms = 0 the loop body
// is not entered and nothing is delivered.
void processEvents(int ms = 30) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// GoogleTest builds a new fixture for each test, so each starts with its own shown form of 600 x
// 500. The tests keep raw pointers to their controls and do not delete them; the form passed to
// the constructors is the owner, as usual in the VCL.
class StdControls : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 600, 500);
        form->Show();
        // Lets the events of showing the form be handled before the test sends input of its own.
        processEvents(10);
    }
    void TearDown() override { form.reset(); }
    // The form is given twice: to the constructor as owner and to SetParent as the surface the
    // control lies on. A test that needs another parent, or a control that is loading before it
    // gets a parent, builds it by hand instead.
    template <class T>
    T* make(int l, int t, int w, int h) {
        T* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(l, t, w, h);
        return c;
    }
    // x and y count from the control's own corner, not the form's. The press and release go
    // straight to that widget, so tests aiming at an inner widget, such as a radio button or a
    // list's viewport, call QTest::mouseClick themselves.
    void click(TControl* c, int x, int y) {
        QTest::mouseClick(c->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        processEvents(10);
    }
    std::unique_ptr<TForm> form;
};

// These are opaque values with the alpha in the top byte, so a transparent pixel matches none of
// them. They hold only under the default system colours; a test that changes those has to reset
// them.
constexpr uint32_t kShadow = 0xFF808080;
constexpr uint32_t kHighlight = 0xFFFFFFFF;
constexpr uint32_t kFace = 0xFFC0C0C0;

}  // namespace

TEST_F(StdControls, ComboSelectionFromCodeFiresNothingUserPickFiresOnce) {
    auto* cb = make<TComboBox>(10, 10, 145, 21);
    cb->SetStyle(TComboBoxStyle::csDropDownList);
    int changes = 0;
    cb->OnChange = [&](TObject*) { ++changes; };
    cb->Items()->Add("bdBottomUp");
    cb->Items()->Add("bdLeftUp");
    cb->Items()->Add("bdNone");
    EXPECT_EQ(cb->ItemIndex(), -1);  // adding items selects nothing
    cb->SetItemIndex(1);
    EXPECT_EQ(cb->ItemIndex(), 1);
    EXPECT_EQ(cb->Text(), "bdLeftUp");
    EXPECT_EQ(changes, 0);
    // The key is sent to the inner Qt combo box, the path of a real user. It moves the index from
    // 1 to 2, and this is the one step of the test that may raise changes.
    cb->ComboWidget()->setFocus();
    QTest::keyClick(cb->ComboWidget(), Qt::Key_Down);
    processEvents(10);
    EXPECT_EQ(cb->ItemIndex(), 2);
    EXPECT_EQ(cb->Text(), "bdNone");
    EXPECT_EQ(changes, 1);
    // Clearing takes the selected item away, so the index falls back to -1. This comes from code,
    // and the count stays at 1.
    cb->Items()->Clear();
    EXPECT_EQ(cb->ItemIndex(), -1);
    EXPECT_EQ(changes, 1);
}

// OnClick follows the state and not the mouse: SetChecked(true) on an unchecked box counts 1, the
// same call again adds nothing, and the mouse click that unchecks it makes 2.
TEST_F(StdControls, CheckBoxClickFollowsStateChanges) {
    auto* chk = make<TCheckBox>(10, 10, 97, 17);
    int clicks = 0;
    chk->OnClick = [&](TObject*) { ++clicks; };
    chk->SetChecked(true);
    EXPECT_TRUE(chk->Checked());
    EXPECT_EQ(clicks, 1);
    chk->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    click(chk, 8, 8);
    EXPECT_FALSE(chk->Checked());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(chk->CheckBoxWidget()->checkState(), Qt::Unchecked);
    // Grayed only when allowed: unchecked -> grayed -> checked -> unchecked.
    chk->SetAllowGrayed(true);
    // The click above left the box unchecked, so the first Toggle gives grayed and the second
    // gives checked.
    chk->Toggle();
    EXPECT_EQ(chk->State(), TCheckBoxState::cbGrayed);
    chk->Toggle();
    EXPECT_EQ(chk->State(), TCheckBoxState::cbChecked);
}

TEST_F(StdControls, CheckBoxOnDisabledPanelTakesNoClickButCodeChecks) {
    auto* panel = make<TPanel>(10, 10, 200, 25);
    // Built by hand because make() would put the box on the form; here its parent must be the
    // panel, while the form stays its owner.
    auto* chk = new TCheckBox(form.get());
    chk->SetParent(panel);
    chk->SetBounds(6, 4, 120, 17);
    panel->SetEnabled(false);
    int clicks = 0;
    chk->OnClick = [&](TObject*) { ++clicks; };
    // The click is delivered directly to the box's widget, which is itself enabled, as checked
    // below. Qt's own disabled state of that widget therefore cannot be what stops it; the
    // disabled parent has to be taken into account.
    click(chk, 8, 8);
    EXPECT_FALSE(chk->Checked());
    // Only the panel is disabled: the box keeps its normal look, it just takes no input.
    EXPECT_TRUE(chk->Enabled());
    EXPECT_TRUE(chk->Widget()->isEnabled());
    EXPECT_EQ(clicks, 0);
    // A disabled parent holds back input only: a change from code still goes through and fires
    // OnClick.
    chk->SetChecked(true);
    EXPECT_EQ(clicks, 1);
}

// Bounds stored while the form loads reach the spin box when loading ends: the
// user's arrows stop at them.
TEST_F(StdControls, SpinEditBoundsStoredWhileLoadingHoldTheArrows) {
    auto* sp = make<TSpinEdit>(10, 10, 65, 22);
    // Value and bounds are only stored from here on, so it does not matter that 7 is set before
    // the range 5..8 is known. EndLoading hands all three to the Qt spin box.
    sp->BeginLoading();
    sp->SetValue(7);
    sp->SetMinValue(5);
    sp->SetMaxValue(8);
    sp->EndLoading();
    EXPECT_EQ(sp->SpinWidget()->minimum(), 5);
    EXPECT_EQ(sp->SpinWidget()->maximum(), 8);
    EXPECT_EQ(sp->SpinWidget()->value(), 7);
    // Up twice from 7 gives 8 and then stays at 8; down four times gives 7, 6, 5 and again 5. The
    // last step in each direction is the one that tests the bound.
    sp->SpinWidget()->stepUp();
    sp->SpinWidget()->stepUp();
    EXPECT_EQ(sp->Value(), 8);
    sp->SpinWidget()->stepDown();
    sp->SpinWidget()->stepDown();
    sp->SpinWidget()->stepDown();
    sp->SpinWidget()->stepDown();
    EXPECT_EQ(sp->Value(), 5);
}

// Each Qt widget takes the classic scheme of the moment it is made: an edit made
// after a change of the system colours shows the new shadow colour, one made
// before keeps the old.
TEST_F(StdControls, ClassicLookFollowsTheSchemeOfItsTime) {
    // The system colours are shared by the whole process, so start from the defaults, whatever ran
    // before.
    gfx::ResetSysColors();
    auto* before = make<TEdit>(10, 10, 100, 21);
    gfx::SetSysColor(16, RGB(1, 2, 3));  // clBtnShadow
    auto* after = make<TEdit>(10, 40, 100, 21);
    // Reset before the checks: the edits must have kept the colours they were made with, not look
    // them up now. It also leaves the defaults in place for later tests if an expectation fails.
    gfx::ResetSysColors();
    EXPECT_EQ(before->LineEdit()->palette().color(QPalette::Dark), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(after->LineEdit()->palette().color(QPalette::Dark), QColor(1, 2, 3));
    EXPECT_EQ(after->LineEdit()->palette().color(QPalette::Mid), QColor(1, 2, 3));
}

TEST_F(StdControls, SpinEditBounds) {
    auto* sp = make<TSpinEdit>(10, 10, 65, 22);
    struct Case { int min, max, set, expect; };
    // One spin edit runs through all rows, so each row also starts from the bounds and value of
    // the row before. A range counts only when min and max differ: 0..9 turns 12 into 9 and -1
    // into 0, while 5..5 lets 100 pass.
    const Case cases[] = {
        {0, 0, -5000, -5000}, {0, 0, 1000000, 1000000},  // both 0: no bounds
        {5, 5, 100, 100},                                // equal bounds: none either
        {0, 9, 12, 9},        {0, 9, -1, 0},   {0, 9, 6, 6}, {1, 100, 0, 1},
    };
    for (const Case& c : cases) {
        sp->SetMinValue(c.min);
        sp->SetMaxValue(c.max);
        sp->SetValue(c.set);
        EXPECT_EQ(sp->Value(), c.expect) << c.min << ".." << c.max << " set " << c.set;
    }
    int changes = 0;
    sp->OnChange = [&](TObject*) { ++changes; };
    sp->SetMinValue(0);
    sp->SetMaxValue(255);
    sp->SetValue(1);
    // Setting the bounds and the first value may have fired OnChange; counting starts from a known
    // value of 1.
    changes = 0;
    sp->SetValue(2);
    EXPECT_EQ(changes, 1);
    sp->SetValue(2);
    EXPECT_EQ(changes, 1);
    // The step enters through the Qt widget, so this checks the way back: Value() must follow to 3
    // and OnChange must fire exactly once.
    sp->SpinWidget()->stepUp();  // the user's arrow
    EXPECT_EQ(sp->Value(), 3);
    EXPECT_EQ(changes, 2);
}

TEST_F(StdControls, RadioGroupItemIndexAndClicks) {
    auto* rg = make<TRadioGroup>(10, 10, 137, 72);
    int clicks = 0;
    rg->OnClick = [&](TObject*) { ++clicks; };
    // Between BeginLoading and EndLoading the items and the index are taken over without a click,
    // which is why clicks is still 0 although button 0 ends up checked.
    rg->BeginLoading();
    rg->Items()->Add("taLeftJustify");
    rg->Items()->Add("taCenter");
    rg->Items()->Add("taRightJustify");
    rg->SetItemIndex(0);
    rg->EndLoading();
    EXPECT_EQ(rg->ItemIndex(), 0);
    EXPECT_TRUE(rg->Button(0)->isChecked());
    EXPECT_EQ(clicks, 0);
    rg->SetItemIndex(1);  // from code: clicks too
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rg->Button(1)->isChecked());
    EXPECT_FALSE(rg->Button(0)->isChecked());
    QRadioButton* b2 = rg->Button(2);
    // hasFocus() is true only in the active window, so the form is activated before the click
    // whose focus is checked.
    form->Widget()->activateWindow();
    // x = 6 at half height aims at the round mark at the button's left. The click goes to the
    // QRadioButton itself, not to the group around it.
    QTest::mouseClick(b2, Qt::LeftButton, Qt::NoModifier, QPoint(6, b2->height() / 2));
    processEvents(10);
    EXPECT_EQ(rg->ItemIndex(), 2);
    EXPECT_TRUE(b2->hasFocus()) << "a click focuses the button";
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(rg->Button(1)->isChecked());
    QTest::mouseClick(b2, Qt::LeftButton, Qt::NoModifier, QPoint(6, b2->height() / 2));
    processEvents(10);
    EXPECT_EQ(clicks, 2);  // already checked
    EXPECT_TRUE(b2->isChecked());
    // 7 is cut to 2, which is already the index, so nothing changes and no click is counted. Going
    // to -1 afterwards clears the choice, again without a click.
    rg->SetItemIndex(7);  // beyond the last: the last
    EXPECT_EQ(rg->ItemIndex(), 2);
    rg->SetItemIndex(-1);
    EXPECT_EQ(rg->ItemIndex(), -1);
    EXPECT_EQ(clicks, 2);
}

// The frame's top line runs through the middle of the caption, above the first
// button (the buttons are laid out below the caption's height).
TEST_F(StdControls, GroupBoxCaptionStandsOnTheFrameLine) {
    // With a size of 137 x 72 the last column is 136 and the last row 71; the pixel positions
    // below follow from that.
    auto* rg = make<TRadioGroup>(10, 10, 137, 72);
    rg->SetCaption("Alignment");
    rg->BeginLoading();
    rg->Items()->Add("taLeftJustify");
    rg->Items()->Add("taCenter");
    rg->EndLoading();
    processEvents(10);
    const QImage img = rg->Widget()->grab().toImage();
    // The line's height depends on the font, so it is worked out and not fixed: a font height of
    // 13 gives row 6.
    const int top = QFontMetrics(rg->Widget()->font()).height() / 2;
    // Sets the alpha to opaque so that the comparisons look at the colour alone.
    auto px = [&](int x, int y) { return img.pixel(x, y) | 0xFF000000u; };
    // etched: a shadow line with a highlight line inside, on every side
    EXPECT_EQ(px(3, top), 0xFF808080u);
    EXPECT_EQ(px(3, top + 1), 0xFFFFFFFFu);
    // Of the two pixels of a line the shadow has the lower coordinate: columns 0 and 1 at the
    // left, 135 and 136 at the right, rows 70 and 71 at the bottom.
    EXPECT_EQ(px(0, 40), 0xFF808080u);
    EXPECT_EQ(px(1, 40), 0xFFFFFFFFu);
    EXPECT_EQ(px(135, 40), 0xFF808080u);
    EXPECT_EQ(px(136, 40), 0xFFFFFFFFu);
    EXPECT_EQ(px(60, 70), 0xFF808080u);
    EXPECT_EQ(px(60, 71), 0xFFFFFFFFu);
    // the line gives way to the caption from x = 6; beyond it, it goes on
    EXPECT_EQ(px(6, top), 0xFFC0C0C0u);
    EXPECT_EQ(px(7, top), 0xFFC0C0C0u);
    EXPECT_EQ(px(128, top), 0xFF808080u);
    bool ink = false;
    // Glyph shapes differ between fonts, so any dark pixel in the caption's area will do. The
    // limit of 100 leaves out the frame's shadow (gray 128) and the face (192), so only text can
    // count as ink.
    for (int y = 0; y < 2 * top; ++y)
        for (int x = 8; x < 30; ++x) ink = ink || qGray(img.pixel(x, y)) < 100;
    EXPECT_TRUE(ink) << "caption drawn at x = 8 on the line";
    EXPECT_GT(rg->Button(0)->y(), top + 1);
}

TEST_F(StdControls, EditMaxLengthEnterAndSwallowedKeys) {
    auto* ed = make<TEdit>(10, 10, 35, 21);
    ed->SetText("=");
    // The field is already full with "=". Selecting it all lets "a" replace it; "b" then finds one
    // character in place and is refused, though OnKeyPress still sees it.
    ed->SetMaxLength(1);
    int changes = 0;
    std::vector<int> pressed;
    ed->OnChange = [&](TObject*) { ++changes; };
    ed->OnKeyPress = [&](TObject*, char& key) {
        // The cast keeps characters above 127 from being stored as negative numbers.
        pressed.push_back(static_cast<unsigned char>(key));
        // A handler swallows a key by setting it to 0; the edit then stays as it was and OnChange
        // does not fire.
        if (key == 'x') key = 0;
    };
    ed->LineEdit()->setFocus();
    ed->LineEdit()->selectAll();
    QTest::keyClicks(ed->LineEdit(), "ab");
    processEvents(10);
    EXPECT_EQ(ed->Text(), "a");
    QTest::keyClick(ed->LineEdit(), Qt::Key_Return);
    QTest::keyClick(ed->LineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(ed->LineEdit(), "x");
    processEvents(10);
    EXPECT_EQ(ed->Text(), "");  // backspace removed "a", "x" was swallowed
    // An assertion and not an expectation, because the next lines index up to 4. The expected
    // order is 'a', 'b', 13 for Return, 8 for Backspace, 'x'.
    ASSERT_GE(pressed.size(), 5u);
    EXPECT_EQ(pressed[0], 'a');
    EXPECT_EQ(pressed[2], 13);
    EXPECT_EQ(pressed[3], 8);
    EXPECT_EQ(pressed[4], 'x');
    EXPECT_EQ(changes, 2);  // "=" -> "a" -> ""
    ed->SetText("Section1");  // from code: no limit, OnChange
    EXPECT_EQ(ed->Text(), "Section1");
    EXPECT_EQ(changes, 3);
}

TEST_F(StdControls, ListBoxClickSelectsAndFires) {
    auto* lb = make<TListBox>(10, 10, 200, 121);
    // A fixed line height makes the rows independent of the font.
    lb->SetItemHeight(13);
    int clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    for (const char* s : {"[General]", "Color=Red", "", "Path=C:\\A=B"}) lb->Items()->Add(s);
    lb->SetItemIndex(0);
    EXPECT_EQ(clicks, 0);
    processEvents(10);
    TRect r = lb->ItemRect(1);
    EXPECT_EQ(r.Height(), 13);
    QWidget* vp = lb->ListWidget()->viewport();
    const QPoint at = vp->mapFrom(lb->Widget(), QPoint(r.Left + 5, r.Top + 6));
    auto clickLine = [&] {
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
        processEvents(10);
    };
    clickLine();
    EXPECT_EQ(lb->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // Unlike the radio group, the list counts a click even when the selection does not change.
    clickLine();  // the same line again
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(lb->ListWidget(), Qt::Key_Down);  // the keyboard selects too
    processEvents(10);
    EXPECT_EQ(lb->ItemIndex(), 2);
    EXPECT_EQ(clicks, 3);
    // The line break at the end closes "b" and does not open a third, empty item; the carriage
    // return must not remain in the text either.
    lb->Items()->SetText("a\r\nb\r\n");
    EXPECT_EQ(lb->ListWidget()->count(), 2);
    EXPECT_EQ(lb->ListWidget()->item(1)->text().toStdString(), "b");
}

TEST_F(StdControls, SpinButtonHalves) {
    auto* sb = make<TSpinButton>(10, 10, 20, 25);
    int up = 0, down = 0;
    sb->OnUpClick = [&](TObject*) { ++up; };
    sb->OnDownClick = [&](TObject*) { ++down; };
    EXPECT_EQ(sb->UpGlyph()->Width(), 9);
    EXPECT_EQ(sb->UpGlyph()->Height(), 6);
    // y = 3 lies in the upper half and y = 20 in the lower one. Both counters are checked after
    // each click, so a click that fires both halves is caught.
    click(sb, 10, 3);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 0);
    click(sb, 10, 20);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 1);
    // Up: 0..12 (25 div 2), down: 12..25.
    EXPECT_EQ(sb->UpRect(), rtl::Rect(0, 0, 20, 12));
    // Right and bottom edges are exclusive, so the halves meet without a gap: row 11 is the last
    // of the upper one and row 12 the first of the lower one. The odd row of 25 goes to the lower
    // half.
    EXPECT_EQ(sb->DownRect(), rtl::Rect(0, 12, 20, 25));
}

TEST_F(StdControls, NotebookShowsAllTabsInRows) {
    auto* tn = make<TTabbedNotebook>(0, 0, 567, 453);
    const char* captions[] = {"TEnhancedEdit", "TScrewPanel + TLEDDisplay", "TButtonPanel + TLEDButton", "TLEDMeter",
                              "TOvalButton", "TZelGradient", "TZelCalendar", "TZelWavePlayer + TZelCheckBox",
                              "TZelColorButton", "TZelLabel", "TIniList", "TZelValueEdit", "Info"};
    // A new notebook already has a page, as NotebookPageShowsItsColour relies on, so it is removed
    // to get exactly the 13 pages below.
    tn->Pages()->Clear();
    for (const char* c : captions) tn->Pages()->Add(c);
    ASSERT_EQ(tn->PageCount(), 13);
    tn->SetPageIndex(12);
    // Tab widths depend on the font, so the number of rows is only held to a range.
    EXPECT_GE(tn->RowCount(), 3);
    EXPECT_LE(tn->RowCount(), 4);
    const TRect page = tn->PageRect();
    for (int i = 0; i < 13; ++i) {
        TRect a = tn->TabRect(i);
        EXPECT_GE(a.Left, 0);
        EXPECT_GE(a.Top, 0);
        EXPECT_LE(a.Right, 567);
        EXPECT_LE(a.Bottom, page.Top);
        EXPECT_GT(a.Width(), 0);
        // Starting at i + 1 compares each pair of tabs once, 13 * 12 / 2 = 78 pairs.
        for (int j = i + 1; j < 13; ++j) {
            TRect b = tn->TabRect(j);
            // The comparisons are strict because the right and bottom edges are exclusive: tabs
            // that merely share an edge do not overlap.
            bool overlap = a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
            EXPECT_FALSE(overlap) << i << " / " << j;
        }
    }
    // The selected tab's row lies next to the page.
    EXPECT_EQ(tn->TabRect(12).Bottom, page.Top - 4);
    EXPECT_TRUE(tn->Page(12)->Visible());
    int changes = 0;
    // The handler is asked with the index of the new tab and answers through allow; here it
    // agrees, so the switch to page 0 takes place.
    tn->OnChange = [&](TObject*, int newTab, bool& allow) {
        ++changes;
        EXPECT_EQ(newTab, 0);
        allow = true;
    };
    // Read only now, because the row of the selected tab is the one next to the page, and choosing
    // page 12 can have moved the other rows.
    TRect t0 = tn->TabRect(0);
    click(tn, (t0.Left + t0.Right) / 2, (t0.Top + t0.Bottom) / 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tn->PageIndex(), 0);
    EXPECT_TRUE(tn->Page(0)->Visible());
    EXPECT_FALSE(tn->Page(12)->Visible());
    EXPECT_EQ(tn->Page(0)->Top(), tn->PageRect().Top);
}

// OnPageShow reports each newly shown page once, while it is still hidden; a page
// chosen while loading is reported when loading ends.
TEST_F(StdControls, NotebookReportsAPageBeforeShowingIt) {
    auto* tn = make<TTabbedNotebook>(0, 0, 300, 200);
    tn->Pages()->Clear();
    for (const char* c : {"A", "B", "C"}) tn->Pages()->Add(c);
    std::vector<std::pair<int, bool>> shown;  // index, visible at the time
    // Visible() is read inside the handler, so the pair records the state at the moment of the
    // report and not the one after the switch.
    tn->OnPageShow = [&](TObject*, int index) { shown.emplace_back(index, tn->Page(index)->Visible()); };
    using Shown = std::vector<std::pair<int, bool>>;

    tn->SetPageIndex(1);
    EXPECT_EQ(shown, (Shown{{1, false}}));
    // None of the next three calls shows another page: page 1 is already shown, the new size only
    // lays it out again, and 7 is beyond the last index 2.
    tn->SetPageIndex(1);
    tn->SetBounds(0, 0, 320, 210);  // a new layout of the same page
    tn->SetPageIndex(7);            // no such page
    EXPECT_EQ(shown, (Shown{{1, false}}));

    // The rectangle is taken after SetBounds, so it belongs to the tabs as laid out in the new
    // width.
    const TRect t2 = tn->TabRect(2);
    click(tn, (t2.Left + t2.Right) / 2, (t2.Top + t2.Bottom) / 2);
    EXPECT_EQ(shown, (Shown{{1, false}, {2, false}}));
    EXPECT_TRUE(tn->Page(2)->Visible());

    shown.clear();
    tn->BeginLoading();
    // Choosing page 0 is only noted here; the report, still with the page hidden, has to come from
    // EndLoading.
    tn->SetPageIndex(0);
    EXPECT_TRUE(shown.empty());
    tn->EndLoading();
    EXPECT_EQ(shown, (Shown{{0, false}}));
    EXPECT_TRUE(tn->Page(0)->Visible());
}

// The shown page is its colour up to its edges, the frame around it stays, and a
// new colour of the page is painted.
TEST_F(StdControls, NotebookPageShowsItsColour) {
    auto* tn = make<TTabbedNotebook>(0, 0, 200, 150);
    tn->SetColor(clBtnFace);
    processEvents(10);
    const TRect page = tn->PageRect();
    // Grabs the widget anew for each pixel, so a reading after a colour change shows the new
    // state. The alpha is masked off.
    auto pixel = [&](int x, int y) { return tn->Widget()->grab().toImage().pixel(x, y) & 0xFFFFFFu; };
    const QRgb face = gfx::ToPixel(clBtnFace) & 0xFFFFFFu;
    const QRgb highlight = gfx::ToPixel(clBtnHighlight) & 0xFFFFFFu;
    // Right and Bottom are exclusive, so the last pixel of the page is at Right - 1, Bottom - 1.
    // Opposite corners and an inner point show that the colour reaches the edges.
    for (auto [x, y] : {std::pair{page.Left, page.Top}, {page.Right - 1, page.Bottom - 1}, {100, 100}})
        EXPECT_EQ(pixel(x, y), face) << x << "," << y;
    EXPECT_EQ(pixel(0, page.Top + 10), highlight);  // the frame's left edge, outside the page
    tn->Page(0)->SetColor(clRed);
    processEvents(10);
    EXPECT_EQ(pixel(page.Left, page.Top), 0xFF0000u);
    EXPECT_EQ(pixel(page.Right - 1, page.Bottom - 1), 0xFF0000u);
    EXPECT_EQ(pixel(page.Left - 1, page.Top), face);  // the notebook around it
}

TEST_F(StdControls, BevelLoweredBoxPixels) {
    auto* bv = make<TBevel>(10, 10, 10, 6);
    gfx::Image img = bv->Snapshot();
    ASSERT_EQ(img.Width(), 10);
    // Shadow: left column and top row (without the top-right corner);
    // highlight: right column and bottom row (without the bottom-left corner).
    EXPECT_EQ(img.Pixel(0, 0), kShadow);
    EXPECT_EQ(img.Pixel(5, 0), kShadow);
    EXPECT_EQ(img.Pixel(0, 3), kShadow);
    EXPECT_EQ(img.Pixel(0, 5), kShadow);
    EXPECT_EQ(img.Pixel(9, 0), kHighlight);
    EXPECT_EQ(img.Pixel(9, 3), kHighlight);
    EXPECT_EQ(img.Pixel(9, 5), kHighlight);
    EXPECT_EQ(img.Pixel(5, 5), kHighlight);
    // Only the alpha byte is compared; the colour stored under a fully transparent pixel does not
    // matter.
    EXPECT_EQ(img.Pixel(5, 3) >> 24, 0u);  // inside stays transparent
    // A 2-pixel divider: shadow column, then highlight column.
    auto* div = make<TBevel>(30, 10, 2, 20);
    // At a width of 2 the left and right columns of the box touch and nothing is left between
    // them, which makes the bevel a divider.
    gfx::Image d = div->Snapshot();
    EXPECT_EQ(d.Pixel(0, 10), kShadow);
    EXPECT_EQ(d.Pixel(1, 10), kHighlight);
}

TEST_F(StdControls, PanelRaisedBevelPixels) {
    // Nothing but the bounds is set, so this checks the default look: a raised bevel one pixel
    // wide around the face colour.
    auto* p = make<TPanel>(10, 10, 20, 10);
    gfx::Image img = p->Snapshot();
    EXPECT_EQ(img.Pixel(0, 0), kHighlight);
    EXPECT_EQ(img.Pixel(5, 0), kHighlight);
    EXPECT_EQ(img.Pixel(0, 5), kHighlight);
    EXPECT_EQ(img.Pixel(19, 0), kShadow);   // top-right belongs to the shadow
    EXPECT_EQ(img.Pixel(0, 9), kShadow);    // so does bottom-left
    EXPECT_EQ(img.Pixel(19, 9), kShadow);
    EXPECT_EQ(img.Pixel(5, 9), kShadow);
    EXPECT_EQ(img.Pixel(19, 5), kShadow);
    EXPECT_EQ(img.Pixel(5, 5), kFace);
    p->SetBevelOuter(TPanelBevel::bvLowered);
    // A snapshot is a picture of the moment, so a new one is needed after the bevel changes.
    // Lowered swaps the two colours at the corners checked.
    img = p->Snapshot();
    EXPECT_EQ(img.Pixel(0, 0), kShadow);
    EXPECT_EQ(img.Pixel(19, 9), kHighlight);
}

TEST_F(StdControls, LabelAutoSizeIsTheTextExtent) {
    auto* lbl = make<TLabel>(286, 60, 65, 17);
    lbl->SetCaption("KeyCount(Section1):");
    // The bitmap only lends its canvas for measuring. With the label's font set, it must give the
    // same text size as the label worked out for itself.
    TBitmap bmp(1, 1);
    bmp.Canvas()->SetFont(lbl->Font());
    EXPECT_EQ(lbl->Width(), bmp.Canvas()->TextWidth("KeyCount(Section1):"));
    EXPECT_EQ(lbl->Height(), bmp.Canvas()->TextHeight("KeyCount(Section1):"));
    // Not auto-sized: the size stays.
    auto* fixed = make<TLabel>(80, 40, 201, 13);
    // Comes before the caption; the other way round the label would already have taken the size of
    // the text.
    fixed->SetAutoSize(false);
    fixed->SetCaption("a much longer caption than before, really");
    EXPECT_EQ(fixed->Width(), 201);
    // Right-aligned labels keep their right edge.
    auto* right = make<TLabel>(100, 10, 80, 13);
    // The right edge is at 100 + 80 = 180. When "ab" makes the label narrower, Left has to grow by
    // the same amount; a width of 12 would put it at 168.
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetCaption("ab");
    EXPECT_EQ(right->Left() + right->Width(), 180);
    // While loading nothing is sized; Loaded() does it.
    auto* stored = new TLabel(form.get());
    // Loading begins before the caption is set and AutoSize is turned off only after it. Were the
    // label sized at once, the caption would change the 201; as sizing waits for EndLoading,
    // AutoSize is off by then and the width stays.
    stored->BeginLoading();
    stored->SetParent(form.get());
    stored->SetBounds(0, 0, 201, 13);
    stored->SetCaption("LblIniFilename");
    stored->SetAutoSize(false);
    stored->EndLoading();
    EXPECT_EQ(stored->Width(), 201);
}

TEST_F(StdControls, SpeedButtonGroup) {
    auto* a = make<TSpeedButton>(10, 10, 89, 37);
    auto* b = make<TSpeedButton>(10, 60, 89, 37);
    // The same index makes a and b one group, in which pressing one releases the other.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    int clicksA = 0, clicksB = 0;
    a->OnClick = [&](TObject*) { ++clicksA; };
    b->OnClick = [&](TObject*) { ++clicksB; };
    click(a, 20, 20);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(clicksA, 1);
    click(b, 20, 20);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    click(b, 20, 20);  // AllowAllUp off: stays down
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(clicksB, 2);
    // Set on a but tried on b: the click on b, which was down, now releases it and leaves the
    // whole group up.
    a->SetAllowAllUp(true);  // shared by the group
    click(b, 20, 20);
    EXPECT_FALSE(b->Down());
    // Without a group a click does not stay down; disabled takes no click.
    auto* c = make<TSpeedButton>(120, 10, 57, 22);
    int clicksC = 0;
    c->OnClick = [&](TObject*) { ++clicksC; };
    click(c, 5, 5);
    EXPECT_FALSE(c->Down());
    EXPECT_EQ(clicksC, 1);
    c->SetEnabled(false);
    click(c, 5, 5);
    EXPECT_EQ(clicksC, 1);
}

TEST_F(StdControls, TimerFires) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetInterval(10);
    // The loop below ends at the second tick. The limit of 3000 ms makes a timer that does not run
    // fail the test instead of hanging it.
    QElapsedTimer t;
    t.start();
    while (ticks < 2 && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(ticks, 2);
    timer.SetEnabled(false);
    int stopped = ticks;
    // 40 ms are four intervals, long enough for a timer that is still running to show itself.
    processEvents(40);
    EXPECT_EQ(ticks, stopped);
}

TEST_F(StdControls, OpenDialogHookAndFilter) {
    TOpenDialog dlg(nullptr);
    dlg.SetFileName("*.ini");
    dlg.SetTitle("IniFile.LoadFromFile");
    dlg.SetFilter("Inidateien (*.ini)|*.ini|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
    std::vector<std::string> expected = {"Inidateien (*.ini)", "Textdateien (*.txt)", "Alle Dateien (*.*)"};
    // The filter is a list of description and mask pairs split at the bars. These descriptions
    // already contain their mask, so it is not added a second time.
    EXPECT_EQ(QtNameFilters(dlg.Filter()), expected);
    // Where the description lacks the mask it is appended, with the semicolon turned into a blank;
    // an empty mask becomes *.
    EXPECT_EQ(QtNameFilters("Text|*.txt;*.log|Alle|"), (std::vector<std::string>{"Text (*.txt *.log)", "Alle (*)"}));
    // The hook stands in for the modal dialog, which would wait for a user. It sees the title and
    // name set before, and its result becomes that of Execute.
    TOpenDialog::SetExecuteHook([](TOpenDialog& d) {
        EXPECT_EQ(d.Title(), "IniFile.LoadFromFile");
        EXPECT_EQ(d.FileName(), "*.ini");
        d.SetFileName("/tmp/test.ini");
        return true;
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), "/tmp/test.ini");
    // Returning false plays a cancelled dialog: Execute fails and the name from the earlier run
    // stays.
    TOpenDialog::SetExecuteHook([](TOpenDialog&) { return false; });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), "/tmp/test.ini");
    // The hook is static and would outlive dlg, so it is removed for the tests that follow.
    TOpenDialog::SetExecuteHook(nullptr);
}
