// The edit's selection, alignment, focus-entry selection and paste hook, and the
// form's move to the next control in tab order.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

using namespace vcl;
namespace ts = qw_test_support;

namespace {

void processEvents(int ms = 20) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// An edit that records the pastes that reach it and then pastes as usual.
class PasteLog : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<TPasteSource> Sources;

protected:
    void Paste(TPasteSource source) override {
        Sources.push_back(source);
        TEdit::Paste(source);
    }
};

class Edit : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        form->Widget()->activateWindow();
        processEvents(10);
    }
    void TearDown() override { form.reset(); }
    template <class T>
    T* make(TWinControl* parent, int l, int t, int w = 100, int h = 21) {
        T* c = new T(form.get());
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }
    std::unique_ptr<TForm> form;
};

TEST_F(Edit, SelectionReadAndReplaced) {
    auto* ed = make<TEdit>(form.get(), 10, 10);
    ed->SetText("Quellwerk");
    ed->SetSelStart(2);
    EXPECT_EQ(ed->SelStart(), 2);
    EXPECT_EQ(ed->SelLength(), 0);
    ed->SetSelLength(4);
    EXPECT_EQ(ed->SelText(), "ellw");
    EXPECT_EQ(ed->SelStart(), 2);
    // A selection made from right to left still starts at its left end.
    ed->LineEdit()->setSelection(6, -3);
    EXPECT_EQ(ed->SelStart(), 3);
    EXPECT_EQ(ed->SelText(), "llw");

    int changes = 0;
    ed->OnChange = [&](rtl::TObject*) { ++changes; };
    ed->SetSelText("XY");
    EXPECT_EQ(ed->Text(), "QueXYerk");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ed->SelStart(), 5);  // the caret after the inserted text
    // Setting SelStart drops the selection; lengths and starts stay inside the text.
    ed->SelectAll();
    ed->SetSelStart(99);
    EXPECT_EQ(ed->SelStart(), 8);
    EXPECT_EQ(ed->SelLength(), 0);
    ed->SetSelStart(6);
    ed->SetSelLength(50);
    EXPECT_EQ(ed->SelText(), "rk");
    // Nothing selected and nothing to insert: no change.
    ed->SetSelStart(0);
    ed->SetSelText("");
    EXPECT_EQ(changes, 1);
}

TEST_F(Edit, AlignmentReachesTheLineEdit) {
    auto* ed = make<TEdit>(form.get(), 10, 10);
    EXPECT_EQ(ed->Alignment(), TAlignment::taLeftJustify);
    const std::pair<TAlignment, Qt::Alignment> cases[] = {
        {TAlignment::taRightJustify, Qt::AlignRight},
        {TAlignment::taCenter, Qt::AlignHCenter},
        {TAlignment::taLeftJustify, Qt::AlignLeft},
    };
    for (const auto& [alignment, qt] : cases) {
        ed->SetAlignment(alignment);
        EXPECT_EQ(ed->LineEdit()->alignment() & Qt::AlignHorizontal_Mask, qt);
    }
}

// Focus by the keyboard or from code selects all; a mouse press places the caret; with
// AutoSelect off not even Qt's own Tab selection happens.
TEST_F(Edit, AutoSelectFollowsHowTheFocusCame) {
    auto* other = make<TEdit>(form.get(), 10, 40);
    auto* ed = make<TEdit>(form.get(), 10, 10);
    ed->SetText("12345");
    ed->SetSelStart(2);
    EXPECT_TRUE(ed->AutoSelect());
    struct Case {
        bool autoSelect;
        Qt::FocusReason reason;
        int selLength;
    } cases[] = {
        {true, Qt::OtherFocusReason, 5},
        {true, Qt::TabFocusReason, 5},
        {true, Qt::BacktabFocusReason, 5},
        {true, Qt::MouseFocusReason, 0},
        {false, Qt::TabFocusReason, 0},
        {false, Qt::OtherFocusReason, 0},
    };
    for (const Case& c : cases) {
        other->LineEdit()->setFocus(Qt::OtherFocusReason);
        processEvents(5);
        ed->SetSelStart(2);
        ed->SetAutoSelect(c.autoSelect);
        ed->LineEdit()->setFocus(c.reason);
        processEvents(5);
        ASSERT_TRUE(ed->Focused()) << c.reason;
        EXPECT_EQ(ed->SelLength(), c.selLength) << "reason " << c.reason << " autoselect " << c.autoSelect;
        if (c.selLength == 0) {
            EXPECT_EQ(ed->SelStart(), 2) << c.reason;
        }
    }
}

// Ctrl+V, Shift+Insert, the context menu and the middle button all end in the hook.
TEST_F(Edit, EveryPastePathGoesThroughTheHook) {
    ts::ScopedRecordingServices rec;
    rec->SetClipboardText("ab");
    rec->Selection = "sel";
    auto* ed = make<PasteLog>(form.get(), 10, 10, 200);
    QLineEdit* le = ed->LineEdit();
    le->setFocus(Qt::OtherFocusReason);
    processEvents(5);
    ed->SetSelStart(0);

    QTest::keyClick(le, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed->Text(), "ab");
    QTest::keyClick(le, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(ed->Text(), "abab");

    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), le->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(le, &menuEvent);
    QMenu* menu = le->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == "edit-paste") paste = a;
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());
    paste->trigger();
    menu->close();
    EXPECT_EQ(ed->Text(), "ababab");

    // The middle button pastes the primary selection where it was pressed (the start).
    QTest::mouseClick(le, Qt::MiddleButton, Qt::NoModifier, QPoint(2, le->height() / 2));
    processEvents(5);
    EXPECT_EQ(ed->Text(), "selababab");

    EXPECT_EQ(ed->Sources, (std::vector<TPasteSource>{TPasteSource::psClipboard, TPasteSource::psClipboard,
                                                      TPasteSource::psClipboard, TPasteSource::psSelection}));
    // A read-only edit takes no paste at all.
    ed->SetReadOnly(true);
    QTest::keyClick(le, Qt::Key_V, Qt::ControlModifier);
    ed->PasteFromClipboard();
    EXPECT_EQ(ed->Sources.size(), 4u);
    EXPECT_EQ(ed->Text(), "selababab");
}

TEST_F(Edit, DefaultPasteTakesTheFirstLineAndNothingFromAnEmptyClipboard) {
    ts::ScopedRecordingServices rec;
    auto* ed = make<TEdit>(form.get(), 10, 10);
    ed->SetText("alt");
    ed->SelectAll();
    ed->PasteFromClipboard();  // nothing on the clipboard: the selection stays
    EXPECT_EQ(ed->Text(), "alt");
    EXPECT_EQ(ed->SelLength(), 3);
    rec->SetClipboardText("neu\r\nzweite Zeile");
    ed->PasteFromClipboard();
    EXPECT_EQ(ed->Text(), "neu");
}

// Tab order: by TabOrder inside each parent, a container's children after it; only
// controls that can take the focus (and with checkTabStop have TabStop); wraps round.
TEST_F(Edit, SelectNextWalksTheTabOrder) {
    auto* a = make<TEdit>(form.get(), 10, 10);
    auto* panel = make<TPanel>(form.get(), 10, 40, 200, 100);
    auto* c = make<TEdit>(form.get(), 10, 150);
    auto* p1 = make<TEdit>(panel, 5, 5);
    auto* p2 = make<TEdit>(panel, 5, 40);
    auto* hidden = make<TEdit>(form.get(), 10, 180);
    auto* noStop = make<TEdit>(form.get(), 10, 210);
    hidden->SetVisible(false);
    noStop->SetTabStop(false);
    // Stored tab order differs from creation order: c first, then the panel, then a.
    c->SetTabOrder(0);
    panel->SetTabOrder(1);
    a->SetTabOrder(2);
    p2->SetTabOrder(0);
    p1->SetTabOrder(1);
    hidden->SetTabOrder(3);
    noStop->SetTabOrder(4);

    c->SetFocus();
    processEvents(5);
    std::vector<TWinControl*> forward;
    TWinControl* at = c;
    for (int i = 0; i < 5; ++i) {
        at = form->SelectNext(at, true, true);
        processEvents(5);
        ASSERT_NE(at, nullptr);
        EXPECT_TRUE(at->Focused());
        forward.push_back(at);
    }
    // The panel itself takes no Tab stop; p2 comes before p1 by its TabOrder.
    EXPECT_EQ(forward, (std::vector<TWinControl*>{p2, p1, a, c, p2}));
    EXPECT_EQ(form->SelectNext(p2, false, true), c);
    // Without the TabStop check the edit without a stop is reached too (after a).
    EXPECT_EQ(form->SelectNext(a, true, false), noStop);
    // Nothing else can take the focus: null, and the focus stays.
    TForm lone(nullptr);
    auto* only = new TEdit(&lone);
    only->SetParent(&lone);
    EXPECT_EQ(lone.SelectNext(only, true, true), nullptr);
}

}  // namespace
