// The drawn-button base and the framework's cancel mode, driven through Qt's
// mouse event path: hit test, group rules, lost presses, capture handover,
// wheel and deactivation notifications.
#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "TestSupport.h"
#include "vcl/Buttons.h"
#include "vcl/DrawUtils.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

using namespace vcl;
namespace ts = qw_test_support;

namespace {

// A momentary button that records what the base tells it; the latching variant
// follows the group rule after every complete click.
class TestButton : public TDrawnButton {
public:
    using TDrawnButton::TDrawnButton;
    // Entries stand in the order the overrides ran. The tests compare the whole list, so an extra
    // or a missing call fails them just as a wrong order does.
    std::vector<std::string> log;
    bool oval = false;
    bool latching = false;
    int cancels = 0;
    int deactivations = 0;
    std::function<void()> onPressed;  // runs when the pressed look comes on

    // The test changes only this function to get another button shape. The same answer is used
    // again in MouseUp below to decide whether a release may latch the button.
    bool HitTest(int x, int y) const override {
        return oval ? PtInEllipse(ClientRect(), x, y) : TDrawnButton::HitTest(x, y);
    }
    bool Dialog(char key) { return CMDialogChar(key, TShiftState{}); }
    using TDrawnButton::NextDownAfterClick;
    using TDrawnButton::ReleaseGroup;

protected:
    // The entry is made before the base runs, so whatever the base's click sets off is logged
    // after it.
    void Click() override {
        log.push_back("click");
        TDrawnButton::Click();
    }
    // Down and MouseHeld are read before the base call because the base runs the click and ends
    // the press. "up" is logged after it, which is why a full click reads "pressed", "click",
    // "released", "up".
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
        const bool wasDown = Down();
        const bool held = MouseHeld();
        TDrawnButton::MouseUp(b, s, x, y);
        log.push_back("up");
        // The held flag keeps a release without a live press from latching, and the hit test does
        // the same for a release outside. SetDown alone leaves the rest of the group as it is, so
        // ReleaseGroup has to follow, and only when this button ended down. Example: with a down,
        // a click on b gives wasDown false, b goes down and ReleaseGroup raises a.
        if (latching && held && HitTest(x, y)) {
            SetDown(NextDownAfterClick(wasDown));
            if (Down()) ReleaseGroup();
        }
    }
    // The log entry comes before the hook, so anything the hook causes, such as "cancelled",
    // follows "pressed". The hook may end the press and bring a nested call here; Pressed() is
    // then false, so the hook does not run a second time.
    void PressedChanged() override {
        log.push_back(Pressed() ? "pressed" : "released");
        TDrawnButton::PressedChanged();
        if (Pressed() && onPressed) onPressed();
    }
    void PressCancelled() override { log.push_back("cancelled"); }
    // Counting separately from the log shows how often cancel mode was sent, even to a button
    // without a press. The base call must stay, as it is what ends the press.
    void CMCancelMode() override {
        ++cancels;
        TDrawnButton::CMCancelMode();
    }
    // The base is not called, so a press that ends on deactivation was ended through CMCancelMode
    // and not from here.
    void CMDeactivate() override { ++deactivations; }
    void AcceleratorPressed() override { log.push_back("accel"); }
};

// Each test gets a fresh form of 400 by 200. The controls are created with the form as owner and
// the tests never delete them; deleting the form in TearDown frees them.
struct DrawnButtonTest : ::testing::Test {
    TForm* form = nullptr;
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 200);
    }
    void TearDown() override { delete form; }
    // The owner is the form even when another parent is given, so lifetime does not depend on the
    // parent. The position is relative to the parent.
    TestButton* button(int l, int t, int w, int h, TWinControl* parent = nullptr) {
        auto* b = new TestButton(form);
        b->SetParent(parent ? parent : form);
        b->SetBounds(l, t, w, h);
        return b;
    }
    using Log = std::vector<std::string>;
};

// A button of 60 by 30 covers x from 0 to 59 and y from 0 to 29. The test walks over both limits
// with the mouse button held.
TEST_F(DrawnButtonTest, PressTracksThePointerAndReleaseInsideClicks) {
    auto* b = button(10, 10, 60, 30);
    ts::Press(*b, 5, 5);
    EXPECT_TRUE(b->Pressed());
    EXPECT_TRUE(b->MouseCapture());
    ts::MoveMouse(*b, 60, 5, Qt::LeftButton);  // x = width: just outside
    EXPECT_FALSE(b->Pressed());
    // Leaving the button only turns the pressed look off. The press itself goes on, which is why
    // moving back inside turns the look on again without a new mouse down.
    EXPECT_TRUE(b->MouseHeld());
    ts::MoveMouse(*b, 59, 29, Qt::LeftButton);  // the last pixel inside
    EXPECT_TRUE(b->Pressed());
    ts::Release(*b, 59, 29);
    // The click comes while the button still looks pressed; "released" follows it.
    EXPECT_EQ(b->log, (Log{"pressed", "released", "pressed", "click", "released", "up"}));
    // The bottom edge counts as outside, as the right one does.
    b->log.clear();
    ts::Press(*b, 5, 5);
    ts::MoveMouse(*b, 5, 30, Qt::LeftButton);
    ts::Release(*b, 5, 30);
    EXPECT_EQ(b->log, (Log{"pressed", "released", "up"}));
}

TEST_F(DrawnButtonTest, EllipticHitTestDecidesPressAndClick) {
    auto* b = button(10, 10, 100, 50);
    b->oval = true;
    // The corner of the bounding box is outside the ellipse: no press, no click.
    ts::Click(*b, 2, 2);
    // The release still reaches MouseUp although the press missed the ellipse, so "up" stands
    // alone.
    EXPECT_EQ(b->log, (Log{"up"}));
    EXPECT_FALSE(b->Down());
    // The centre, and a point just inside the left end of the long axis, hit.
    b->log.clear();
    ts::Click(*b, 50, 25);
    ts::Click(*b, 1, 25);
    EXPECT_EQ(b->log, (Log{"pressed", "click", "released", "up", "pressed", "click", "released", "up"}));
    // Pressed in the middle, released in a corner: no click.
    b->log.clear();
    ts::Press(*b, 50, 25);
    ts::MoveMouse(*b, 98, 1, Qt::LeftButton);
    ts::Release(*b, 98, 1);
    EXPECT_EQ(b->log, (Log{"pressed", "released", "up"}));
}

// Membership depends on the group index and the parent together. The buttons latch through
// TestButton::MouseUp, so each click here also exercises NextDownAfterClick and ReleaseGroup.
TEST_F(DrawnButtonTest, GroupIsExclusiveAndAllowAllUpLetsTheLastOneUp) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 100, 400, 100);
    TestButton* a = button(0, 0, 40, 20);
    TestButton* b = button(50, 0, 40, 20);
    TestButton* other = button(100, 0, 40, 20);    // another group
    TestButton* elsewhere = button(0, 0, 40, 20, panel);  // same index, other parent
    for (TestButton* x : {a, b, other, elsewhere}) x->latching = true;
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    other->SetGroupIndex(2);
    elsewhere->SetGroupIndex(1);
    // These two start down so that a group release reaching too far would show as one of them
    // going up.
    other->SetDown(true);
    elsewhere->SetDown(true);

    ts::Click(*a, 5, 5);
    EXPECT_TRUE(a->Down());
    ts::Click(*b, 5, 5);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    // Without AllowAllUp a second click keeps it down.
    ts::Click(*b, 5, 5);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    // With AllowAllUp it goes up and nothing else changes.
    b->SetAllowAllUp(true);
    // NextDownAfterClick(true) now gives false. The button is up afterwards, so MouseUp skips
    // ReleaseGroup.
    ts::Click(*b, 5, 5);
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(a->Down());
    // Other groups and other parents are never touched; SetDown alone raises nobody.
    a->SetDown(true);
    b->SetDown(true);
    EXPECT_TRUE(a->Down());
    EXPECT_TRUE(other->Down());
    EXPECT_TRUE(elsewhere->Down());
}

// The letter is matched without regard to case. While the button is disabled the key still counts
// as handled, but AcceleratorPressed is not called, so four calls to Dialog with a matching key or
// a miss leave just two "accel" entries.
TEST_F(DrawnButtonTest, AcceleratorFollowsTheFrameworkRuleAndIsSwallowedWhenDisabled) {
    auto* b = button(10, 10, 60, 30);
    b->SetCaption("&Start");
    EXPECT_TRUE(b->Dialog('s'));
    EXPECT_TRUE(b->Dialog('S'));
    EXPECT_FALSE(b->Dialog('t'));
    b->SetEnabled(false);
    EXPECT_TRUE(b->Dialog('s'));
    EXPECT_EQ(b->log, (Log{"accel", "accel"}));
    b->SetCaption("Start&");  // the last character: no accelerator
    b->SetEnabled(true);
    EXPECT_FALSE(b->Dialog('t'));
}

// ---- cancel mode -------------------------------------------------------------------------

struct Target : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    // The handlers below do not call the base, so the log shows purely what the framework
    // delivers. For a full click that is "down", "click", "up": the click comes before the mouse
    // up.
    std::vector<std::string> log;
    void MouseDown(TMouseButton, TShiftState, int, int) override { log.push_back("down"); }
    void MouseUp(TMouseButton, TShiftState, int, int) override { log.push_back("up"); }
    void Click() override { log.push_back("click"); }
};

// The button is disabled from inside its own press, while the mouse down is still being handled.
// By the time Press returns, the capture and the pressed look must both be gone.
TEST_F(DrawnButtonTest, DisablingTheHeldButtonFreesTheMouseForTheNextClick) {
    auto* b = button(10, 10, 60, 30);
    auto* next = new Target(form);
    next->SetParent(form);
    next->SetBounds(100, 10, 60, 30);
    b->onPressed = [&] { b->SetEnabled(false); };
    ts::Press(*b, 5, 5);
    EXPECT_FALSE(b->MouseCapture());
    EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(b->cancels, 1);
    ts::Release(*b, 5, 5);
    // The next click on another control arrives in full.
    ts::MoveMouse(*next, 5, 5);
    ts::Click(*next, 5, 5);
    EXPECT_EQ(next->log, (Log{"down", "click", "up"}));
    // There is no "up": the release sent to the disabled button did not reach its MouseUp.
    EXPECT_EQ(b->log, (Log{"pressed", "cancelled", "released"}));
    EXPECT_EQ(b->cancels, 1);
    // Enabled again, the button clicks normally.
    b->SetEnabled(true);
    // Without this the hook would disable the button again during the next press.
    b->onPressed = nullptr;
    b->log.clear();
    ts::Click(*b, 5, 5);
    EXPECT_EQ(b->log, (Log{"pressed", "click", "released", "up"}));
}

// The button itself stays visible and enabled; only its parent is hidden. The cancel therefore has
// to find a held control further down the tree.
TEST_F(DrawnButtonTest, HidingAParentOfTheHeldButtonCancelsItsPress) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 200, 100);
    auto* b = button(10, 10, 60, 30, panel);
    auto* next = new Target(form);
    next->SetParent(form);
    next->SetBounds(250, 10, 60, 30);
    b->onPressed = [&] { panel->Hide(); };
    ts::Press(*b, 5, 5);
    EXPECT_EQ(b->cancels, 1);
    EXPECT_FALSE(b->MouseCapture());
    ts::Release(*b, 5, 5);
    ts::Click(*next, 5, 5);
    EXPECT_EQ(next->log, (Log{"down", "click", "up"}));
    // No click and no release for the cancelled press.
    EXPECT_EQ(b->log, (Log{"pressed", "cancelled", "released"}));
}

// Another control takes the capture during the press. The old holder must be told once, or it
// would keep its pressed look and click on a release that is no longer its own.
TEST_F(DrawnButtonTest, HandingTheCaptureOverDropsTheOldPendingClick) {
    auto* b = button(10, 10, 60, 30);
    auto* taker = new Target(form);
    taker->SetParent(form);
    taker->SetBounds(100, 10, 60, 30);
    b->onPressed = [&] { taker->SetMouseCapture(true); };
    ts::Press(*b, 5, 5);
    EXPECT_TRUE(taker->MouseCapture());
    EXPECT_EQ(b->cancels, 1);
    EXPECT_FALSE(b->Pressed());
    // The release over the old holder goes to the new one; nobody clicks.
    ts::Release(*b, 5, 5);
    // The taker gets "up" without "click" because it never received the press. Its capture ends
    // with this release.
    EXPECT_EQ(taker->log, (Log{"up"}));
    EXPECT_EQ(b->log, (Log{"pressed", "cancelled", "released"}));
    EXPECT_FALSE(taker->MouseCapture());
    // The old holder's next press and release click as usual.
    b->onPressed = nullptr;
    b->log.clear();
    ts::Click(*b, 5, 5);
    EXPECT_EQ(b->log, (Log{"pressed", "click", "released", "up"}));
}

// With csCaptureMouse removed there is no capture whose loss could end the press, so the pending
// click has to be dropped by disabling alone.
TEST_F(DrawnButtonTest, PlainControlWithoutCaptureLosesItsPendingClickWhenDisabled) {
    auto* t = new Target(form);
    t->SetParent(form);
    t->SetBounds(10, 10, 60, 30);
    t->SetControlStyle(t->ControlStyle() - TControlStyleItem::csCaptureMouse);
    ts::Press(*t, 5, 5);
    t->SetEnabled(false);
    // Enabled again before the release, the control could take a click; the log still ends at
    // "down", so the earlier press is not revived.
    t->SetEnabled(true);
    ts::Release(*t, 5, 5);
    EXPECT_EQ(t->log, (Log{"down"}));
}

// The exception leaves PressedChanged in the middle of the mouse down. It must not escape from
// Press: the framework turns it into an error box, which the recording services note instead of
// showing, and the press is cancelled.
TEST_F(DrawnButtonTest, ErrorBoxDuringAPressCancelsIt) {
    ts::ScopedRecordingServices rec;
    auto* b = button(10, 10, 60, 30);
    b->onPressed = [] { throw rtl::Exception("kaputt"); };
    ts::Press(*b, 5, 5);
    EXPECT_EQ(rec->CallsOf("ShowErrorBox").size(), 1u);
    EXPECT_EQ(b->cancels, 1);
    ts::Release(*b, 5, 5);
    EXPECT_EQ(b->log, (Log{"pressed", "cancelled", "released"}));
}

TEST_F(DrawnButtonTest, AModalWindowOpeningCancelsThePress) {
    // The form has to be on screen before the modal box opens over it.
    form->Show();
    ts::ProcessEvents();
    auto* b = button(10, 10, 60, 30);
    ts::Press(*b, 5, 5);
    {
        QDialog box;
        box.setModal(true);
        box.show();
        ts::ProcessEvents();
        EXPECT_EQ(b->cancels, 1);
        EXPECT_FALSE(b->MouseCapture());
        // The box is gone before the release, so a modal block on the form cannot be the reason
        // for the absent click.
        box.hide();
    }
    ts::Release(*b, 5, 5);
    EXPECT_EQ(b->log, (Log{"pressed", "cancelled", "released"}));
}

// The button is 89 by 37, so 88,36 is its last pixel. State follows the pointer while the mouse
// button is held, and both the release at y = 37 and the one at 88,36 are checked by the click
// count.
TEST_F(DrawnButtonTest, SpeedButtonBottomEdgeIsOutsideLikeTheRightEdge) {
    auto* s = new TSpeedButton(form);
    s->SetParent(form);
    s->SetBounds(10, 10, 89, 37);
    int clicks = 0;
    s->OnClick = [&](TObject*) { ++clicks; };
    ts::Press(*s, 5, 5);
    EXPECT_EQ(s->State(), TButtonState::bsDown);
    ts::MoveMouse(*s, 5, 37, Qt::LeftButton);  // y = height
    EXPECT_EQ(s->State(), TButtonState::bsUp);
    ts::MoveMouse(*s, 88, 36, Qt::LeftButton);  // the last pixel inside
    EXPECT_EQ(s->State(), TButtonState::bsDown);
    ts::MoveMouse(*s, 89, 36, Qt::LeftButton);  // x = width
    EXPECT_EQ(s->State(), TButtonState::bsUp);
    ts::Release(*s, 5, 37);
    EXPECT_EQ(clicks, 0);
    ts::Click(*s, 88, 36);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DrawnButtonTest, SpeedButtonsOfDerivedClassesShareTheGroup) {
    struct Derived : TSpeedButton {
        using TSpeedButton::TSpeedButton;
    };
    auto* a = new TSpeedButton(form);
    auto* b = new Derived(form);
    // The cast gives the list a single element type; a and b have different pointer types.
    for (TSpeedButton* s : {a, static_cast<TSpeedButton*>(b)}) {
        s->SetParent(form);
        s->SetGroupIndex(3);
    }
    a->SetDown(true);
    // Unlike TestButton, a speed button raises the others of its group from SetDown itself, with
    // no click needed.
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    // A drawn button of another kind with the same index is no member.
    TestButton* other = button(200, 10, 40, 20);
    other->SetGroupIndex(3);
    other->SetDown(true);
    a->SetDown(true);
    EXPECT_FALSE(b->Down());
    EXPECT_TRUE(other->Down());
}

// Two notices are told apart: cancel mode goes to the button with the press, the deactivation
// notice also to the idle one.
TEST_F(DrawnButtonTest, DeactivationCancelsThePressAndReachesEveryControl) {
    auto* b = button(10, 10, 60, 30);
    auto* idle = button(100, 10, 60, 30);
    ts::Press(*b, 5, 5);
    ts::DeactivateApplication();
    ts::DeactivateApplication();  // told once per loss of the activation
    EXPECT_EQ(b->cancels, 1);
    EXPECT_EQ(idle->cancels, 0);
    EXPECT_EQ(b->deactivations, 1);
    EXPECT_EQ(idle->deactivations, 1);
    ts::Release(*b, 5, 5);
    EXPECT_EQ(b->log, (Log{"pressed", "cancelled", "released"}));
    // Activation in between makes the next loss count again, so idle goes from 1 to 2.
    ts::ActivateApplication();
    ts::DeactivateApplication();
    EXPECT_EQ(idle->deactivations, 2);
    // The application is left active for the tests that follow.
    ts::ActivateApplication();
}

// ---- wheel -----------------------------------------------------------------------------------

TEST_F(DrawnButtonTest, WheelGoesToTheControlUnderThePointerThenToItsParents) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 200, 100);
    auto* b = button(10, 10, 60, 30, panel);
    form->Show();
    std::vector<std::string> seen;
    bool childHandles = false;
    b->OnMouseWheel = [&](TObject*, TShiftState s, int delta, TPoint p, bool& handled) {
        // Each handler gets the point in its own client coordinates. The button sits at 10,10 in
        // the panel, so 5,6 arrives there as 15,16.
        seen.push_back("button " + std::to_string(delta) + " " + std::to_string(p.X) + "," + std::to_string(p.Y) +
                       (s.Contains(TShiftStateItem::ssCtrl) ? " ctrl" : ""));
        // Leaving this false passes the wheel on to the parent; true ends the chain at the button.
        handled = childHandles;
    };
    panel->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint p, bool& handled) {
        seen.push_back("panel " + std::to_string(delta) + " " + std::to_string(p.X) + "," + std::to_string(p.Y));
        handled = true;
    };
    ts::Wheel(*b, 5, 6, -120, Qt::ControlModifier);
    EXPECT_EQ(seen, (Log{"button -120 5,6 ctrl", "panel -120 15,16"}));
    seen.clear();
    childHandles = true;
    ts::Wheel(*b, 5, 6, 240);
    EXPECT_EQ(seen, (Log{"button 240 5,6"}));
    // A disabled control gets no wheel, nor do its parents.
    seen.clear();
    b->SetEnabled(false);
    ts::Wheel(*b, 5, 6, 120);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
