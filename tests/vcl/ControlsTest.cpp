// Notification order, capture, enter/leave, parent colour and font, painting.
#include <QApplication>
#include <QFocusEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TestSupport.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

using namespace vcl;
namespace ts = qw_test_support;

namespace {

// The log of the running test, shared by its logged controls. Null between tests, when log() drops
// its lines.
std::vector<std::string>* g_log = nullptr;

// Puts a log in front of the notifications of any control class. A line is written before the base
// method runs, so it stands ahead of whatever that method triggers and survives a handler that
// throws.
template <class Base>
class Logged : public Base {
public:
    using Base::Base;
    std::string tag = "c";
    int paints = 0;
    // The accelerator as a capital letter; 0 means the control has none.
    char accel = 0;
    bool takesText = false;

protected:
    // Lines have the form tag:text, so controls writing into the one log can be told apart.
    void log(const std::string& s) { if (g_log) g_log->push_back(tag + ":" + s); }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        // A press that belongs to a double click is logged as "down2", which makes the two kinds
        // of press distinguishable in the expected lists.
        log(std::string(s.Contains(TShiftStateItem::ssDouble) ? "down2 " : "down ") + std::to_string(x) + "," + std::to_string(y));
        Base::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, int x, int y) override {
        log("move " + std::to_string(x) + "," + std::to_string(y));
        Base::MouseMove(s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
        log("up");
        Base::MouseUp(b, s, x, y);
    }
    void Click() override { log("click"); Base::Click(); }
    void DblClick() override { log("dbl"); Base::DblClick(); }
    void CMMouseEnter() override { log("enter"); }
    void CMMouseLeave() override { log("leave"); }
    void CMFontChanged() override { log("font"); Base::CMFontChanged(); }
    void CMColorChanged() override { log("color"); Base::CMColorChanged(); }
    void CMTextChanged() override { log("text"); Base::CMTextChanged(); }
    void CMEnabledChanged() override { log("enabled"); Base::CMEnabledChanged(); }
    bool CMDialogChar(char k, TShiftState s) override {
        // Takes either case: with accel 'D' (68) the second test accepts 68 + 32 = 100, which is
        // 'd'. Returning true reports the character as handled.
        if (accel && (k == accel || k == accel + ('a' - 'A'))) { log(std::string("accel ") + k); return true; }
        return Base::CMDialogChar(k, s);
    }
    // Draws three red pixels, x = 0 to 2 of the top row, and leaves the rest alone, so the
    // rendering tests can see what was there before Paint.
    void Paint() override {
        ++paints;
        this->Canvas()->Pen()->SetColor(clRed);
        this->Canvas()->MoveTo(0, 0);
        this->Canvas()->LineTo(3, 0);
    }
};

class Drawn : public Logged<TCustomControl> {
public:
    using Logged::Logged;
    // Decides whether a typed letter stays with the control as text or is offered to the form as
    // an accelerator.
    bool TakesTextInput() const override { return takesText; }
    void Key(uint16_t& k, TShiftState s) { KeyDown(k, s); }

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override {
        log("keydown " + std::to_string(key));
        TCustomControl::KeyDown(key, shift);
    }
    void KeyPress(char& key) override {
        log(std::string("keypress ") + key);
        TCustomControl::KeyPress(key);
    }
};
using Graphic = Logged<TGraphicControl>;

// Each test gets a form of 300 x 200 and an empty log. Controls from make() belong to the form and
// are deleted with it.
struct ControlsTest : ::testing::Test {
    std::vector<std::string> log;
    TForm* form = nullptr;
    void SetUp() override {
        g_log = &log;
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
    }
    void TearDown() override {
        // The form goes first, because its controls may still log while they are destroyed; the
        // log must be reachable until then.
        delete form;
        g_log = nullptr;
    }
    template <class T>
    T* make(const std::string& tag, int l, int t, int w, int h, TWinControl* parent = nullptr) {
        auto* c = new T(form);
        c->tag = tag;
        // The parent decides where the control sits, while the form stays the owner even when
        // another parent is given.
        c->SetParent(parent ? parent : form);
        c->SetBounds(l, t, w, h);
        // Taking a parent and bounds can raise notifications. Clearing here keeps them out of the
        // expected lists, and also empties what earlier controls have logged.
        log.clear();
        return c;
    }
};

TEST_F(ControlsTest, ClickOrderAndEvents) {
    auto* c = make<Drawn>("a", 10, 10, 50, 30);
    std::vector<std::string> events;
    c->OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int, int) { EXPECT_EQ(s, c); events.push_back("OnMouseDown"); };
    c->OnClick = [&](TObject*) { events.push_back("OnClick"); };
    c->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("OnMouseUp"); };
    ts::Click(*c, 5, 6);
    // The click comes before the mouse-up notification, although both result from the release. The
    // event handlers keep the same order.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 5,6", "a:click", "a:up"}));
    EXPECT_EQ(events, (std::vector<std::string>{"OnMouseDown", "OnClick", "OnMouseUp"}));
}

TEST_F(ControlsTest, ReleaseOutsideGivesNoClick) {
    auto* c = make<Drawn>("a", 10, 10, 50, 30);
    ts::Press(*c, 5, 5);
    // The control is 50 wide, so x = 60 lies outside. The release is still reported, only the
    // click is missing.
    ts::Release(*c, 60, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 5,5", "a:up"}));
    log.clear();
    // Only the left button clicks.
    ts::Click(*c, 5, 5, TMouseButton::mbRight);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 5,5", "a:up"}));
}

TEST_F(ControlsTest, DoubleClickOrder) {
    auto* c = make<Drawn>("a", 10, 10, 50, 30);
    int dbl = 0;
    c->OnDblClick = [&](TObject*) { ++dbl; };
    ts::DoubleClick(*c, 4, 4);
    // The second press gives the double click first and then a mouse-down with ssDouble. Its
    // release brings no second click.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 4,4", "a:click", "a:up", "a:dbl", "a:down2 4,4", "a:up"}));
    EXPECT_EQ(dbl, 1);
    // Without csDoubleClicks the second press is a plain press.
    log.clear();
    // The style is taken out of the set and the same input sent again, so the difference comes
    // from the style alone.
    c->SetControlStyle(c->ControlStyle() - TControlStyleItem::csDoubleClicks);
    ts::DoubleClick(*c, 4, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 4,4", "a:click", "a:up", "a:down 4,4", "a:click", "a:up"}));
}

TEST_F(ControlsTest, PressedControlKeepsTheMouseUntilRelease) {
    auto* a = make<Drawn>("a", 10, 10, 50, 30);
    auto* b = make<Drawn>("b", 100, 10, 50, 30);
    ts::Press(*a, 5, 5);
    EXPECT_TRUE(a->MouseCapture());
    // The event goes to b's widget, but the capture leads it to a.
    ts::MoveMouse(*b, 1, 2, Qt::LeftButton);  // the pointer is over b
    ts::Release(*b, 1, 2);
    EXPECT_FALSE(a->MouseCapture());
    // Coordinates relative to a: b's (1, 2) is a's (91, 2); no click (outside a).
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 5,5", "a:move 91,2", "a:up"}));
    log.clear();
    // With the capture released, b receives its own moves again in its own coordinates.
    ts::MoveMouse(*b, 3, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:move 3,3"}));
}

TEST_F(ControlsTest, CaptureCanBeHandedOver) {
    auto* a = make<Drawn>("a", 10, 10, 50, 30);
    auto* b = make<Drawn>("b", 100, 10, 50, 30);
    // The handler runs inside a's mouse-down, and the capture it gives to b must still stand when
    // the press has been dealt with.
    a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { b->SetMouseCapture(true); };
    ts::Press(*a, 5, 5);
    EXPECT_TRUE(b->MouseCapture());
    ts::MoveMouse(*a, 6, 6, Qt::LeftButton);
    ts::Release(*a, 6, 6);
    // (6, 6) in a is x = 6 + 10 - 100 = -84 in b; both have the same top, so y stays 6. The
    // release gives b no click.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 5,5", "b:move -84,6", "b:up"}));
}

TEST_F(ControlsTest, EnterAndLeave) {
    auto* g = make<Graphic>("g", 10, 10, 50, 30);
    ts::Enter(*g);
    ts::Leave(*g);
    EXPECT_EQ(log, (std::vector<std::string>{"g:enter", "g:leave"}));
}

TEST_F(ControlsTest, DisabledControlIgnoresTheMouse) {
    auto* c = make<Drawn>("a", 10, 10, 50, 30);
    c->SetEnabled(false);
    // Disabling has logged a line of its own, which would hide whether the mouse was ignored.
    log.clear();
    ts::Click(*c, 5, 5);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlsTest, ChangeNotifications) {
    auto* c = make<Drawn>("a", 10, 10, 50, 30);
    log.clear();
    c->SetCaption("x");
    c->SetCaption("x");
    c->SetText("y");
    c->SetEnabled(false);
    c->SetEnabled(false);
    c->Font()->SetHeight(-20);
    c->SetColor(clRed);
    c->SetColor(clRed);
    // The repeated calls with an equal value leave no line. SetCaption and SetText change the same
    // text, hence two text lines and the caption "y".
    EXPECT_EQ(log, (std::vector<std::string>{"a:text", "a:text", "a:enabled", "a:font", "a:color"}));
    EXPECT_EQ(c->Caption(), "y");
}

TEST_F(ControlsTest, ParentColorAndParentFont) {
    auto* panel = make<Drawn>("p", 0, 0, 200, 100);
    panel->SetColor(clRed);
    // The parent is red before the child is put on it, so the child takes the colour over at that
    // moment.
    auto* child = make<Drawn>("c", 10, 10, 20, 20, panel);
    EXPECT_TRUE(child->ParentColor());
    EXPECT_EQ(child->Color(), clRed);
    panel->SetColor(clBlue);
    EXPECT_EQ(child->Color(), clBlue);
    EXPECT_TRUE(child->ParentColor());
    // A colour of its own ends the link to the parent, and later changes of the panel no longer
    // arrive.
    child->SetColor(clLime);
    EXPECT_FALSE(child->ParentColor());
    panel->SetColor(clYellow);
    EXPECT_EQ(child->Color(), clLime);
    // Restoring the link fetches the parent's present colour at once: yellow, not the blue
    // inherited last.
    child->SetParentColor(true);
    EXPECT_EQ(child->Color(), clYellow);

    EXPECT_TRUE(child->ParentFont());
    panel->Font()->SetName("Times New Roman");
    EXPECT_EQ(child->Font()->Name(), "Times New Roman");
    EXPECT_TRUE(child->ParentFont());
    // Changing a single property cuts the link for the whole font. The name inherited so far is
    // kept, so the panel's change to Arial no longer gets through.
    child->Font()->SetHeight(-20);
    EXPECT_FALSE(child->ParentFont());
    panel->Font()->SetName("Arial");
    EXPECT_EQ(child->Font()->Name(), "Times New Roman");
    // A control put on a parent takes the parent's font and colour.
    auto* late = new Drawn(form);
    late->SetParent(panel);
    EXPECT_EQ(late->Font()->Name(), "Arial");
    EXPECT_EQ(late->Color(), clYellow);
}

TEST_F(ControlsTest, InvalidatePaintsOnceAndCanvasDrawingStays) {
    auto* g = make<Graphic>("g", 0, 0, 10, 5);
    // A control is painted only when its image is out of date. The first request paints, and the
    // next one returns the kept image with the count still at 1.
    gfx::Image img = ts::RenderControl(*g);
    EXPECT_EQ(g->paints, 1);
    EXPECT_EQ(ts::PixelAt(img, 0, 0), clRed);
    EXPECT_EQ(ts::PixelAt(img, 2, 0), clRed);
    EXPECT_EQ(ts::AlphaAt(img, 3, 0), 0);  // end point left out: transparent
    EXPECT_EQ(ts::AlphaAt(img, 5, 3), 0);  // not painted: parent shows through
    ts::RenderControl(*g);
    EXPECT_EQ(g->paints, 1);  // nothing invalidated
    // Drawing outside Paint lands in the same image.
    g->Canvas()->SetPixel(5, 3, clBlue);
    img = ts::RenderControl(*g);
    EXPECT_EQ(g->paints, 1);
    EXPECT_EQ(ts::PixelAt(img, 5, 3), clBlue);
    // Marks the image as out of date but does not paint; Paint runs with the next rendering and
    // starts from a transparent image, so the blue pixel is gone.
    g->Invalidate();
    img = ts::RenderControl(*g);
    EXPECT_EQ(g->paints, 2);
    EXPECT_EQ(ts::AlphaAt(img, 5, 3), 0);  // a full repaint starts afresh
    // A size change repaints at the new size.
    g->SetWidth(20);
    img = ts::RenderControl(*g);
    EXPECT_EQ(img.Width(), 20);
    EXPECT_EQ(g->paints, 3);
}

TEST_F(ControlsTest, CustomControlStartsWithItsColour) {
    auto* c = make<Drawn>("a", 0, 0, 10, 5);
    c->SetColor(clGreen);
    gfx::Image img = ts::RenderControl(*c);
    // A custom control is filled with its colour before Paint runs, so a pixel Paint leaves alone
    // is green here, where a graphic control has a transparent one.
    EXPECT_EQ(ts::PixelAt(img, 5, 3), clGreen);
    EXPECT_EQ(ts::PixelAt(img, 1, 0), clRed);
}

TEST_F(ControlsTest, GraphicControlsDoNotTakeTheFocus) {
    auto* g = make<Graphic>("g", 0, 0, 10, 5);
    EXPECT_EQ(g->Widget()->focusPolicy(), Qt::NoFocus);
    auto* c = make<Drawn>("a", 0, 0, 10, 5);
    // The tab stop is set before the widget's focus policy is checked.
    c->SetTabStop(true);
    EXPECT_NE(c->Widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsTest, KeysAndDialogCharacters) {
    auto* focused = make<Drawn>("f", 0, 0, 10, 10);
    auto* target = make<Drawn>("t", 20, 0, 10, 10);
    target->accel = 'D';
    // A plain letter on a control that does not take text is offered to the form.
    ts::KeyPress(*focused, 'd');
    // The letter passes through key-down and key-press of the focused control first and only then
    // reaches the control whose accelerator matches. The key code is that of the capital letter,
    // 68, while the character stays 'd'.
    EXPECT_EQ(log, (std::vector<std::string>{"f:keydown 68", "f:keypress d", "t:accel d"}));
    log.clear();
    focused->takesText = true;
    ts::KeyPress(*focused, 'd');
    EXPECT_EQ(log, (std::vector<std::string>{"f:keydown 68", "f:keypress d"}));
    log.clear();
    // Alt + letter is always an accelerator.
    ts::KeyPress(*focused, 'd', Qt::AltModifier);
    // With Alt the key-press step is left out, even though the control still takes text at this
    // point.
    EXPECT_EQ(log, (std::vector<std::string>{"f:keydown 68", "t:accel d"}));
    log.clear();
    // A handler that zeroes the key swallows it.
    focused->OnKeyDown = [](TObject*, uint16_t& k, TShiftState) { k = 0; };
    ts::KeyPress(*focused, 'x');
    // A key of 0 after the handler stops the sequence, so neither a key-press nor an accelerator
    // search follows. 88 is the code of 'X'.
    EXPECT_EQ(log, (std::vector<std::string>{"f:keydown 88"}));
    log.clear();
    focused->OnKeyDown = nullptr;
    ts::KeyDown(*focused, Qt::Key_Left);
    // The handler sees the Windows key code, 37 for the left arrow, and not Qt's much larger value
    // for it.
    EXPECT_EQ(log, (std::vector<std::string>{"f:keydown 37"}));
}

// Enter and exit follow the focus moving between controls; a pop-up opening over the
// focused control or the window losing activation moves nothing.
TEST_F(ControlsTest, EnterAndExitOnlyWhenTheFocusMovesBetweenControls) {
    auto* c = make<Drawn>("a", 10, 10, 50, 30);
    std::vector<std::string> events;
    c->OnEnter = [&](TObject*) { events.push_back("enter"); };
    c->OnExit = [&](TObject*) { events.push_back("exit"); };
    auto* d = make<Drawn>("b", 70, 10, 50, 30);
    d->OnEnter = [&](TObject*) { events.push_back("b enter"); };
    // Hands focus events straight to the widget, so the test chooses the reason itself and does
    // not depend on a window really being active.
    auto send = [&](TControl* to, QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(to->Widget(), &e);
    };
    // The first focus of a window that becomes active is an enter.
    send(c, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    send(c, QEvent::FocusOut, Qt::PopupFocusReason);
    send(c, QEvent::FocusIn, Qt::PopupFocusReason);
    send(c, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    send(c, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    send(c, QEvent::FocusOut, Qt::MouseFocusReason);
    // Six events leave two entries: the pop-up pair and the activation pair are silent, and only
    // the loss by mouse counts as an exit.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
    events.clear();
    // Focus lost to a pop-up that then goes to another control: the first one exits.
    send(c, QEvent::FocusIn, Qt::TabFocusReason);
    send(c, QEvent::FocusOut, Qt::PopupFocusReason);
    // The exit of the first control was held back while the pop-up had the focus. It is made up
    // for here, before the second control reports its enter.
    send(d, QEvent::FocusIn, Qt::PopupFocusReason);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "b enter"}));
}

TEST_F(ControlsTest, ExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    // Must be installed before the click, so that the error box is recorded as a call and can be
    // examined.
    ts::ScopedRecordingServices rec;
    auto* c = make<Drawn>("a", 10, 10, 50, 30);
    c->OnClick = [](TObject*) { throw rtl::Exception("Klick fehlgeschlagen"); };
    ts::Click(*c, 5, 5);
    auto boxes = rec->CallsOf("ShowErrorBox");
    ASSERT_EQ(boxes.size(), 1u);
    // The box shows the exception's message with a full stop added.
    EXPECT_EQ(boxes[0].Text2, "Klick fehlgeschlagen.");
    // The release notification still arrives after the failing click.
    EXPECT_EQ(log.back(), "a:up");
}

TEST_F(ControlsTest, AlignClientFillsTheParent) {
    auto* top = make<Drawn>("t", 0, 0, 10, 20);
    top->SetAlign(TAlign::alTop);
    auto* rest = make<Drawn>("r", 0, 0, 10, 10);
    rest->SetAlign(TAlign::alClient);
    // The top control keeps its height of 20 and is stretched to the form's width of 300; the
    // client control gets what remains, y = 20 to 200.
    EXPECT_EQ(top->BoundsRect(), rtl::Rect(0, 0, 300, 20));
    EXPECT_EQ(rest->BoundsRect(), rtl::Rect(0, 20, 300, 200));
    // Resizing the form aligns the controls again without a further call, and the client control
    // grows to 400 x 230.
    form->SetBounds(0, 0, 400, 250);
    EXPECT_EQ(rest->BoundsRect(), rtl::Rect(0, 20, 400, 250));
}

TEST_F(ControlsTest, DestroyingAParentBeforeItsChildrenIsSafe) {
    auto* panel = make<Drawn>("p", 0, 0, 100, 100);
    auto* child = make<Drawn>("c", 1, 1, 10, 10, panel);
    // Has no owner, so only its parent can destroy it. The child made above is owned by the form
    // and merely displayed on the panel.
    auto* orphan = new Drawn(nullptr);
    orphan->SetParent(panel);
    delete panel;  // the form still owns child; the orphan goes with its parent
    EXPECT_EQ(child->Parent(), nullptr);
    // Qt deletes child widgets along with their parent widget, so the child's widget must be
    // detached before the panel's goes.
    EXPECT_NE(child->Widget(), nullptr);
    EXPECT_EQ(form->FindComponent("x"), nullptr);
    // Deleted ahead of its owner: the form must have let go of it by the time TearDown deletes the
    // form.
    delete child;
}

}  // namespace
