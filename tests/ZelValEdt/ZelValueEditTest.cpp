// TZelValueEdit: layout, the dial's angle, the pop-up slider with its pointer
// confinement (recorded), the history and its menu, the stored-order rule and
// the ways a slider closes; every confinement case ends with the pointer free.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZelValEdt/ZelValEdt.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"
#include "vcl/DeferredFree.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Services.h"

using namespace ZelValEdt;
namespace ui = qw_test_support;

namespace {

// Every test starts from a four-digit editor with the range -100..100 on a visible form. Show and
// hide events go to one log, so their order and number can be compared.
class ValueEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this, so TearDown has to remove it before the fixture is gone.
        vcl::TPopupMenu::SetPopupHook([this](vcl::TPopupMenu& m, int, int) { shownMenus.push_back(&m); });
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        ve = new TZelValueEdit(form.get());
        ve->SetParent(form.get());
        ve->SetBounds(100, 50, 60, 100);
        ve->SetNumDigits(4);
        ve->SetMaxValue(100);
        ve->SetMinValue(-100);
        ve->OnHideSlider = [this](rtl::TObject*) { log.push_back("hide"); };
        ve->OnShowSlider = [this](rtl::TObject*) { log.push_back("show"); };
    }
    void TearDown() override {
        // The form goes here and not in the fixture's destructor: log is declared after form and
        // would be destroyed first, leaving the hide handler nothing to write to. It also has to
        // precede the check below, which covers a slider still open at the end of a test.
        form.reset();
        vcl::TPopupMenu::SetPopupHook(nullptr);
        TRect r;
        EXPECT_FALSE(rec->CursorClip(r)) << "the pointer is left confined";
    }
    // Centre of the dial in the editor's client coordinates.
    rtl::TPoint Dial() const {
        const TRect q = ve->SpinControlRect();
        return {q.Left + q.Width() / 2, q.Top + q.Height() / 2};
    }
    // Declared ahead of form, so it is constructed before the form and destroyed after it.
    ui::ScopedRecordingServices rec;
    std::unique_ptr<vcl::TForm> form;
    TZelValueEdit* ve = nullptr;
    std::vector<std::string> log;
    std::vector<vcl::TPopupMenu*> shownMenus;
};

TEST_F(ValueEditTest, ReadoutLayout) {
    // 60 x 100, inset 1 + 4 = 5, 4 digits: ((60 - 10) div 5) * 5 + 2 = 52 wide, centred.
    EXPECT_EQ(ve->Inset(), 5);
    TNumericEdit* r = ve->Readout();
    EXPECT_EQ(r->Width(), 52);
    // Half the editor's width less half the read-out's gives 4, one pixel left of the inset,
    // because the 52 pixels are two more than the 50 between the insets.
    EXPECT_EQ(r->Left(), 30 - 26);
    EXPECT_EQ(r->Top(), 5);
    EXPECT_EQ(r->CellWidth(), 10);
}

TEST_F(ValueEditTest, DialAngle) {
    ve->SetValue(-100);
    // The pointer angle is 120 minus the swept angle of DialAngle: the minimum sweeps 0 and gives
    // 120, the middle sweeps 120 and gives 0, the maximum sweeps 240 and gives -120.
    EXPECT_EQ(ve->PointerAngle(), 120);
    ve->SetValue(0);
    EXPECT_EQ(ve->PointerAngle(), 0);
    ve->SetValue(100);
    EXPECT_EQ(ve->PointerAngle(), -120);
    const gfx::Image img = ui::RenderControl(*ve);
    // Pointer towards the lower right: from the centre down and right in SliderMark.
    const TRect q = ve->SpinControlRect();
    const rtl::TPoint c = Dial();
    EXPECT_GT(ui::CountIn(img, rtl::Rect(c.X + 2, c.Y + 1, q.Right, q.Bottom), vcl::clBlue), 0);
    EXPECT_EQ(ui::CountIn(img, rtl::Rect(q.Left, q.Top, c.X - 1, c.Y - 1), vcl::clBlue), 0);
}

TEST_F(ValueEditTest, RangeRules) {
    // A bound that would cross the other one is not refused but set one unit beside it. Here -200
    // lies below the minimum -100, so the maximum becomes -99.
    ve->SetMaxValue(-200);
    EXPECT_EQ(ve->MaxValue(), -99);  // MinValue + 1
    ve->SetMaxValue(100);
    ve->SetMinValue(500);
    EXPECT_EQ(ve->MinValue(), 99);   // MaxValue - 1
    // Besides the opposite bound, the number of digits limits the range: four digits without
    // decimals reach 9999 on either side of zero.
    ve->SetMinValue(-1e9L);
    EXPECT_EQ(ve->MinValue(), -9999);  // the read-out's limit
    ve->SetValue(1e9L);
    EXPECT_EQ(ve->Value(), 100);
    EXPECT_EQ(ve->Readout()->Value(), 100);
    // NaN fails every ordered comparison, so a plain clamp would let it through; it has to be
    // ignored explicitly, and the value stays at 100.
    ve->SetValue(std::numeric_limits<Extended>::quiet_NaN());
    EXPECT_EQ(ve->Value(), 100);
    // Typing in the read-out reaches the editor.
    ve->Readout()->SetValue(42);
    EXPECT_EQ(ve->Value(), 42);
}

TEST_F(ValueEditTest, StoredOrderDoesNotCutTheRange) {
    // The stored order: MaxValue and MinValue come before NumDigits.
    auto* e = form->CreateStored<TZelValueEdit>(form.get(), "ZelValueEdit3", 176, 76, 101, 100);
    // While the component is loading, the setters must not clamp. With the default four digits and
    // two decimals the limit would be 99.99, and 9999.99 would be cut before NumDigits arrives.
    // Six digits with two decimals allow exactly 9999.99.
    e->SetDecSeparatorPos(2);
    e->SetMaxValue(9999.99L);
    e->SetMinValue(-1000);
    e->SetNumDigits(6);
    e->EndLoading();
    EXPECT_EQ(e->MaxValue(), 9999.99L);
    EXPECT_EQ(e->MinValue(), -1000);
    EXPECT_EQ(e->Readout()->MaxValue(), 9999.99L);
    EXPECT_EQ(e->Readout()->MinValue(), -1000);
    // A stored negative maximum stays.
    auto* f = form->CreateStored<TZelValueEdit>(form.get(), "F", 0, 0, 60, 100);
    // Outside loading this would be raised to 1, since the minimum is still 0 and the maximum has
    // to stay one above it.
    f->SetMaxValue(-5);
    f->SetMinValue(-50);
    f->SetNumDigits(4);
    f->EndLoading();
    EXPECT_EQ(f->MaxValue(), -5);
    EXPECT_EQ(f->MinValue(), -50);
    // No value was stored, yet it must lie within -50..-5 after EndLoading, so it comes out at the
    // maximum.
    EXPECT_EQ(f->Value(), -5);
}

TEST_F(ValueEditTest, PressOpensSliderConfinesAndReleaseCloses) {
    ve->SetValue(0);
    std::vector<std::string> editorLog;
    ve->OnMouseUp = [&](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
        editorLog.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y);
    TSliderEdit* s = ve->Slider();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"show"}));
    // Opening the slider ends the editor's own press: it reports a button-up at 0,0 although the
    // button is still held, and the slider takes over the drag.
    EXPECT_EQ(editorLog, (std::vector<std::string>{"up 0,0"}));
    EXPECT_TRUE(s->MouseOpened());
    // The slider is a child of the form, not of the editor, because its 140 pixels of height would
    // not fit into the editor's 100.
    EXPECT_EQ(s->Parent(), form.get());
    EXPECT_EQ(s->MinValue(), -100);
    EXPECT_EQ(s->MaxValue(), 100);
    // 36 x 140 centred on the dial's centre (in form coordinates).
    const rtl::TPoint dc = form->ScreenToClient(ve->ClientToScreen(d));
    EXPECT_EQ(s->Width(), 36);
    EXPECT_EQ(s->Height(), 140);
    EXPECT_EQ(s->Left(), dc.X - 18);
    EXPECT_EQ(s->Top(), dc.Y - 70);
    // Confined to the slider's window shrunk by BorderWidth 2 + BevelWidth 1.
    const auto clips = rec->CallsOf("ClipCursor");
    ASSERT_EQ(clips.size(), 1u);
    // ClipCursor and SetCursorPos work in screen coordinates, so the slider's origin is converted
    // before comparing.
    const rtl::TPoint o = s->ClientToScreen({0, 0});
    EXPECT_EQ(clips[0].A, o.X + 3);
    EXPECT_EQ(clips[0].B, o.Y + 3);
    EXPECT_EQ(clips[0].C, o.X + 33);
    EXPECT_EQ(clips[0].D, o.Y + 137);
    // The pointer went to the knob's centre row.
    const TRect k = s->KnobRect();
    const auto moves = rec->CallsOf("SetCursorPos");
    ASSERT_FALSE(moves.empty());
    // With the pointer on the knob's centre row, the drag continues from the current value instead
    // of jumping. Only the last move counts, as there may be more than one.
    EXPECT_EQ(moves.back().B, s->ClientToScreen({0, k.Top + k.Height() / 2}).Y);

    // The held button drags the knob: e = 116 - Y on the slider.
    ui::MoveMouse(*s, 18, 116, Qt::LeftButton);
    // Y = 116 gives e = 0 and thus the minimum; Y = 38 gives e = 78, the full travel, and thus the
    // maximum. The editor follows during the drag, not only at the release.
    EXPECT_EQ(ve->Value(), -100);
    ui::MoveMouse(*s, 18, 38, Qt::LeftButton);
    EXPECT_EQ(ve->Value(), 100);
    EXPECT_EQ(ve->Readout()->Value(), 100);
    ui::Release(*s, 18, 38);
    EXPECT_EQ(ve->Slider(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"show", "hide"}));
    // Only the value at closing enters the history; the -100 passed on the way does not.
    EXPECT_EQ(ve->History(), (std::vector<Extended>{100}));
    EXPECT_FALSE(ve->Confining());
    ui::ProcessEvents();
}

TEST_F(ValueEditTest, ShiftPressKeepsTheSliderOpenWithFocus) {
    const rtl::TPoint d = Dial();
    // Shift turns the press into a click that leaves the slider open after the release, to be used
    // by keyboard or mouse until it is closed explicitly.
    ui::Press(*ve, d.X, d.Y, vcl::TMouseButton::mbLeft, Qt::ShiftModifier);
    ui::Release(*ve, d.X, d.Y, vcl::TMouseButton::mbLeft, Qt::ShiftModifier);
    TSliderEdit* s = ve->Slider();
    ASSERT_NE(s, nullptr);
    ui::ProcessEvents();
    EXPECT_TRUE(s->Focused());
    EXPECT_TRUE(rec->CallsOf("ClipCursor").empty()) << "no confinement without a held press";
    ui::KeyDown(*s, Qt::Key_Up, Qt::ShiftModifier);
    // Shift+Up is the step of 10, and it reaches the editor at once.
    EXPECT_EQ(ve->Value(), 10);
    ui::KeyDown(*s, Qt::Key_Escape);
    EXPECT_EQ(ve->Slider(), nullptr);
    // Esc closes the slider from within its own key handling, so the object may not be destroyed
    // on the spot. The editor forgets it immediately, and the actual free waits for the event
    // loop. From here on s serves only as an address to look up.
    EXPECT_TRUE(vcl::FreePending(s));
    ui::ProcessEvents();
    EXPECT_FALSE(vcl::FreePending(s));
}

TEST_F(ValueEditTest, CloseButtonAndEnterClose) {
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y, vcl::TMouseButton::mbLeft, Qt::ShiftModifier);
    ui::Release(*ve, d.X, d.Y, vcl::TMouseButton::mbLeft, Qt::ShiftModifier);
    TSliderEdit* s = ve->Slider();
    ASSERT_NE(s, nullptr);
    const TRect cr = s->CloseRect();
    ui::Press(*s, cr.Left + 5, cr.Top + 5);
    EXPECT_EQ(ve->Slider(), nullptr);
    // Lets the pending free of the first slider run before a second one is opened.
    ui::ProcessEvents();
    ui::Press(*ve, d.X, d.Y, vcl::TMouseButton::mbLeft, Qt::ShiftModifier);
    ui::Release(*ve, d.X, d.Y, vcl::TMouseButton::mbLeft, Qt::ShiftModifier);
    ASSERT_NE(ve->Slider(), nullptr);
    ui::KeyDown(*ve->Slider(), Qt::Key_Return);
    EXPECT_EQ(ve->Slider(), nullptr);
    ui::ProcessEvents();
}

TEST_F(ValueEditTest, ChangingCaptureMouseWhileOpenStillFreesThePointer) {
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y);
    ASSERT_TRUE(ve->Confining());
    // Whether the pointer must be freed depends on whether it was confined, not on what the
    // property says at closing. Testing CaptureMouse at that point would leave the pointer locked
    // in.
    ve->SetCaptureMouse(false);
    ui::Release(*ve->Slider(), 18, 60);
    EXPECT_FALSE(ve->Confining());
    TRect r;
    EXPECT_FALSE(rec->CursorClip(r));
}

TEST_F(ValueEditTest, LostCaptureClosesTheSlider) {
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y);
    ASSERT_NE(ve->Slider(), nullptr);
    // Without the capture the slider would never see the button-up that normally closes it, so
    // losing the capture has to close it and free the pointer.
    vcl::CancelMouseMode();
    EXPECT_EQ(ve->Slider(), nullptr);
    TRect r;
    EXPECT_FALSE(rec->CursorClip(r));
    ui::ProcessEvents();
}

TEST_F(ValueEditTest, DeactivationClosesTheSlider) {
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y);
    ASSERT_NE(ve->Slider(), nullptr);
    ui::DeactivateApplication();
    EXPECT_EQ(ve->Slider(), nullptr);
    TRect r;
    EXPECT_FALSE(rec->CursorClip(r));
    // Restores the active state, so that later tests in the same process do not start deactivated.
    ui::ActivateApplication();
    ui::ProcessEvents();
}

TEST_F(ValueEditTest, RaisingShowHandlerLeavesNoSlider) {
    std::vector<std::string> errors;
    // The handler's exception ends up at the application object instead of leaving Press, so the
    // test can go on and count it.
    vcl::Application()->OnException = [&](const std::string& m) { errors.push_back(m); };
    ve->OnShowSlider = [](rtl::TObject*) { throw std::runtime_error("kaputt"); };
    const int before = form->ComponentCount();
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y);
    ui::Release(*ve, d.X, d.Y);
    // The handler refers to the local errors vector and must be gone before that vector is.
    vcl::Application()->OnException = nullptr;
    EXPECT_EQ(ve->Slider(), nullptr);
    // Checked without running the event loop first: after the failed opening, the slider may no
    // longer be registered with the form or the editor.
    EXPECT_EQ(form->ComponentCount(), before);
    EXPECT_EQ(ve->ComponentCount(), 1) << "only the read-out";
    // One report only: the release that follows must not raise a second time.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ValueEditTest, DestroyingWithAnOpenSliderFreesThePointer) {
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y);
    ASSERT_TRUE(ve->Confining());
    // The destructor has to lift the confinement itself, because no button-up or key will reach
    // the slider any more.
    delete ve;
    ve = nullptr;
    TRect r;
    EXPECT_FALSE(rec->CursorClip(r));
}

TEST_F(ValueEditTest, HideTwiceDoesNothingMore) {
    ve->OnHideSlider = [this](rtl::TObject*) {
        log.push_back("hide");
        // The editor must count the slider as closed before it calls the handler; otherwise this
        // call would fire the event again without end.
        ve->HideSlider();  // re-entered from its own handler
    };
    const rtl::TPoint d = Dial();
    ui::Press(*ve, d.X, d.Y);
    ui::Release(*ve->Slider(), 18, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"show", "hide"}));
    ve->HideSlider();
    EXPECT_EQ(log, (std::vector<std::string>{"show", "hide"}));
    ui::ProcessEvents();
}

TEST_F(ValueEditTest, HistoryEntriesAndMenu) {
    // 1.23459 equals 1.23456 to four decimals, so it is not added and the earlier entry stays:
    // five calls leave four entries.
    for (Extended v : {1.23456L, 1.23459L, 2.0L, 3.0L, 4.0L}) ve->AddToHistory(v);
    EXPECT_EQ(ve->History(), (std::vector<Extended>{1.23456L, 2, 3, 4}));
    ve->AddToHistory(5);  // a fifth distinct value drops the oldest
    EXPECT_EQ(ve->History(), (std::vector<Extended>{2, 3, 4, 5}));
    ve->SetDecSeparatorPos(1);
    ve->SetValue(3);
    ui::Press(*ve, 5, 90, vcl::TMouseButton::mbRight);
    ui::Release(*ve, 5, 90, vcl::TMouseButton::mbRight);
    ASSERT_EQ(shownMenus.size(), 1u);
    vcl::TPopupMenu* m = ve->HistoryMenu();
    ASSERT_EQ(m, shownMenus[0]);
    ASSERT_EQ(m->Items()->Count(), 3);  // without the current value 3
    std::vector<std::string> captions;
    for (int i = 0; i < 3; ++i) captions.push_back(m->Items()->Items(i)->Caption());
    // The newest entry comes first, and the captions carry one decimal as set by DecSeparatorPos,
    // with a comma as separator.
    EXPECT_EQ(captions, (std::vector<std::string>{"5,0", "4,0", "2,0"}));
    std::vector<std::string> clicks;
    ve->OnHistoryClick = [&](rtl::TObject*) { clicks.push_back(std::to_string(static_cast<double>(ve->Value()))); };
    // Index 1 is the caption 4,0, so the click must set the value to 4 and then report it once
    // through OnHistoryClick.
    m->Items()->Items(1)->Click();
    EXPECT_EQ(ve->Value(), 4);
    EXPECT_EQ(clicks.size(), 1u);
    // A second right press replaces the menu instead of piling them up.
    ui::Press(*ve, 5, 90, vcl::TMouseButton::mbRight);
    ui::Release(*ve, 5, 90, vcl::TMouseButton::mbRight);
    ui::ProcessEvents();
    int menus = 0;
    // The editor owns its history menus, so leftovers from earlier presses would show up among its
    // components.
    for (int i = 0; i < ve->ComponentCount(); ++i) menus += dynamic_cast<vcl::TPopupMenu*>(ve->Components(i)) ? 1 : 0;
    EXPECT_EQ(menus, 1);
    // An assigned pop-up menu suppresses the history menu.
    vcl::TPopupMenu own(nullptr);
    ve->SetPopupMenu(&own);
    // Drops the history menus recorded so far, so that only what appears after the assignment is
    // compared.
    shownMenus.clear();
    ui::Press(*ve, 5, 90, vcl::TMouseButton::mbRight);
    ui::Release(*ve, 5, 90, vcl::TMouseButton::mbRight);
    for (auto* sm : shownMenus) EXPECT_EQ(sm, &own);
    // The assigned menu is a local variable, so it is detached before it goes out of scope.
    ve->SetPopupMenu(nullptr);
}

TEST_F(ValueEditTest, HorizontalRulerCutsTheSliderWidth) {
    ve->SetBounds(100, 50, 60, 30);
    ve->SetRulerDirection(TRulerDirection::rdHorizontal);
    // The slider's usual width of 36 exceeds the editor's height of 30 and is cut to it.
    EXPECT_EQ(ve->SliderEditWidth(), 30);
}

TEST_F(ValueEditTest, RunTimeDefaults) {
    TZelValueEdit e(form.get());
    // Both bounds may be 0 in a fresh editor; the gap of one between them is enforced by the
    // setters only.
    EXPECT_EQ(e.MinValue(), 0);
    EXPECT_EQ(e.MaxValue(), 0);
    EXPECT_EQ(e.Readout()->NumDigits(), 4);
}

}  // namespace
