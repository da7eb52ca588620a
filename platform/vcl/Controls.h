#pragma once
// The control base classes on Qt widgets.
//
// Every control owns one QWidget. The framework turns Qt's events into the
// notifications below, in the classic order:
//   press                -> MouseDown (OnMouseDown)
//   left release inside  -> Click (OnClick), then MouseUp (OnMouseUp)
//   double click         -> press, release, DblClick (OnDblClick) + MouseDown with ssDouble, release
// The control that got the press keeps the mouse until the release
// (csCaptureMouse); with SetMouseCapture(false) during a press the mouse goes
// to the control under the pointer, and SetMouseCapture(true) on another
// control hands the held mouse over to it (the old holder's pending click is
// dropped and it gets CMCancelMode).
//
// Cancel mode: a control that holds the mouse (capture or a pending click)
// loses it when it or one of its parents is disabled or hidden, when a modal
// window opens (the error box included), when the capture is handed to another
// control and when the application is deactivated. The framework then clears
// the capture and the pending click, swallows the release of that press and
// calls CMCancelMode() once, so the control drops its pressed look and stops
// its repeat timers.
//
// The wheel goes to the control under the pointer (MouseWheel, OnMouseWheel),
// and to its parents while none handles it. CMDeactivate() reaches every
// control when the application loses the activation.
//
// Drawn controls (TGraphicControl, TCustomControl) paint through Canvas() into
// a backing image of their own size: Invalidate() schedules a full Paint();
// drawing with Canvas() outside Paint() lands in the same image and is shown
// at the next screen update. Pixels a TGraphicControl does not draw stay
// transparent, so its parent shows through.
//
// Every event handler the framework calls runs inside the application's
// exception guard: an exception that leaves it is shown in the standard
// error box and the program continues.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "rtl/Classes.h"
#include "rtl/Types.h"
#include "vcl/Graphics.h"

class QWidget;

namespace vcl {

using rtl::TComponent;
using rtl::TOperation;

class TWinControl;
class TPopupMenu;  // Menus.h
class QtBridge;    // the Qt glue (internal)

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = rtl::TSet<TShiftStateItem>;
using TCursor = int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -5;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// WheelDelta: 120 per notch, positive away from the user; Handled stops the
// passing on to the parents.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

enum class TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoStdEvents, csReplicatable
};
using TControlStyle = rtl::TSet<TControlStyleItem>;

// ---- Virtual-key codes ----------------------------------------------------------
constexpr uint16_t VK_LBUTTON = 0x01;
constexpr uint16_t VK_RBUTTON = 0x02;
constexpr uint16_t VK_CANCEL = 0x03;
constexpr uint16_t VK_MBUTTON = 0x04;
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_CLEAR = 0x0C;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_PAUSE = 0x13;
constexpr uint16_t VK_CAPITAL = 0x14;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_SELECT = 0x29;
constexpr uint16_t VK_PRINT = 0x2A;
constexpr uint16_t VK_EXECUTE = 0x2B;
constexpr uint16_t VK_SNAPSHOT = 0x2C;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr uint16_t VK_NUMPAD0 = 0x60;
constexpr uint16_t VK_NUMPAD1 = 0x61;
constexpr uint16_t VK_NUMPAD2 = 0x62;
constexpr uint16_t VK_NUMPAD3 = 0x63;
constexpr uint16_t VK_NUMPAD4 = 0x64;
constexpr uint16_t VK_NUMPAD5 = 0x65;
constexpr uint16_t VK_NUMPAD6 = 0x66;
constexpr uint16_t VK_NUMPAD7 = 0x67;
constexpr uint16_t VK_NUMPAD8 = 0x68;
constexpr uint16_t VK_NUMPAD9 = 0x69;
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SEPARATOR = 0x6C;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F3 = 0x72;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F5 = 0x74;
constexpr uint16_t VK_F6 = 0x75;
constexpr uint16_t VK_F7 = 0x76;
constexpr uint16_t VK_F8 = 0x77;
constexpr uint16_t VK_F9 = 0x78;
constexpr uint16_t VK_F10 = 0x79;
constexpr uint16_t VK_F11 = 0x7A;
constexpr uint16_t VK_F12 = 0x7B;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_SCROLL = 0x91;

// Runs fn inside the application's exception guard (an escaping exception is
// shown with the standard error box). Returns false when fn raised.
bool CallGuarded(const std::function<void()>& fn);

// Menus.h installs the handler that shows a pop-up menu (screen coordinates).
using TPopupHandler = void (*)(TPopupMenu* menu, int screenX, int screenY);
void SetPopupHandler(TPopupHandler handler);

// ---- TControl -------------------------------------------------------------------
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Stores, moves the widget, then (when the size changed) resizes the backing
    // image, invalidates and calls Resize(); aligned children follow.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return rtl::Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return rtl::Rect(0, 0, width_, height_); }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int w);
    virtual void SetClientHeight(int h);
    TPoint ClientOrigin() const;  // screen position of the client's top-left
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // True when the control and all its parents are visible.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // True when the control or one of its parents is disabled: mouse and keys
    // do not reach it.
    bool InputBlocked() const;

    TColor Color() const { return color_; }
    void SetColor(TColor color);  // also clears ParentColor
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TFont* Font() { return font_.get(); }
    const TFont* Font() const { return font_.get(); }
    void SetFont(TFont* font) { font_->Assign(font); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // Caption and Text share one storage; a change notifies CMTextChanged.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& caption) { SetText(caption); }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    long Tag() const { return tag_; }
    void SetTag(long tag) { tag_ = tag; }

    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle style);

    // Schedules a full repaint.
    virtual void Invalidate();
    // Brings pending painting to the screen now.
    virtual void Update();
    void Repaint() { Invalidate(); Update(); }
    void Refresh() { Repaint(); }

    TPoint ScreenToClient(TPoint p) const;
    TPoint ClientToScreen(TPoint p) const;
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);
    // Whether the client point counts as a hit on the control: the framework's
    // click test (a left release on the control clicks only when it hits).
    // Shaped controls narrow it; the default is the client rectangle.
    virtual bool HitTest(int x, int y) const;
    void BringToFront();
    void SendToBack();

    // The control's widget (never null while the control lives).
    QWidget* Widget() const;
    // The control as it appears: its own pixels, transparent where it draws nothing.
    // Pending painting is done first.
    gfx::Image Snapshot();

    // Handlers for the notifications above. Component writers override the
    // protected virtuals instead; the defaults fire these.
    rtl::TNotifyEvent OnClick;
    rtl::TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    rtl::TNotifyEvent OnResize;

protected:
    friend class TWinControl;
    friend class QtBridge;
    // For the ordinary controls: the control takes ownership of `widget`.
    TControl(TComponent* owner, QWidget* widget);

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // The wheel turned over the control (client coordinates). The default fires
    // OnMouseWheel; true when handled.
    virtual bool MouseWheel(TShiftState shift, int wheelDelta, int x, int y);
    // The control lost the mouse it held (see cancel mode above): drop pressed
    // looks and stop repeats. Called once per lost press.
    virtual void CMCancelMode() {}
    // The application was deactivated.
    virtual void CMDeactivate() {}
    virtual void CMMouseEnter() {}
    virtual void CMMouseLeave() {}
    virtual void CMEnabledChanged();
    virtual void CMTextChanged();
    virtual void CMFontChanged();
    virtual void CMColorChanged();
    virtual void CMVisibleChanged() {}
    // An accelerator typed on the form; true when handled.
    virtual bool CMDialogChar(char key, TShiftState shift) { (void)key; (void)shift; return false; }
    virtual void CMParentColorChanged();
    virtual void CMParentFontChanged();
    virtual void Resize();
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Drawn controls: the paint handler and its canvas (null for others).
    virtual void Paint() {}
    TCanvas* ControlCanvas();
    bool IsDrawn() const { return drawn_; }
    // Makes the control drawn (TGraphicControl, TCustomControl).
    void MakeDrawn(bool opaqueBackground);
    // For a drawn control whose Paint draws nothing: it shows its colour, filled
    // straight into the window without a backing image of its own.
    void MakeBackgroundOnly() { backgroundOnly_ = true; }
    // Before Paint(): the backing image is brought to the control's size (allocated on
    // the first paint), then cleared (transparent) or filled with Color.
    void PaintBacking();
    bool insidePaint_ = false;

    // Applies ControlStyle/Visible/Enabled to the widget (called by the framework).
    virtual void UpdateWidgetState();

private:
    void applyEnabledToWidget();
    void init(QWidget* widget);
    void fontChanged();
    void applyCursor();
    void applyHint();
    void resizeBacking();
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = TAlign::alNone;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
    std::string text_;
    TCursor cursor_ = crDefault;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TPopupMenu* popupMenu_ = nullptr;
    long tag_ = 0;
    TControlStyle controlStyle_;
    bool drawn_ = false;
    bool opaqueBacking_ = false;
    bool backgroundOnly_ = false;
    bool dirty_ = true;
    gfx::Image backing_;
    std::unique_ptr<TCanvas> canvas_;
    struct WidgetRef;
    std::unique_ptr<WidgetRef> widget_;
    bool clicked_ = false;  // a left press waits for its release
    friend struct QtControlAccess;
};

// ---- TWinControl ------------------------------------------------------------------
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    // Re-arranges the children that have an Align.
    void Realign();

    virtual bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);

    // Does the control take typed characters as text? (then plain letters are
    // not offered to the form as accelerators). Edits override it.
    virtual bool TakesTextInput() const { return false; }

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    rtl::TNotifyEvent OnEnter;
    rtl::TNotifyEvent OnExit;

protected:
    friend class TControl;
    friend class QtBridge;
    friend struct QtControlAccess;
    // For the ordinary controls: the control takes ownership of `widget`.
    TWinControl(TComponent* owner, QWidget* widget);

    // Setting Key to 0 (or Key of KeyPress to 0) swallows the key.
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();
    // Offers the character to the children in order; the first that handles it wins.
    bool CMDialogChar(char key, TShiftState shift) override;
    void CMColorChanged() override;
    void CMFontChanged() override;
    void CMEnabledChanged() override;
    void Resize() override;
    virtual void AlignControls(TRect& rect);

private:
    void insertControl(TControl* c);
    void removeControl(TControl* c);
    void applyFocusPolicy();
    std::vector<TControl*> controls_;
    bool tabStop_ = false;
    int tabOrder_ = -1;
    bool aligning_ = false;
};

// ---- Drawn controls ---------------------------------------------------------------
// A windowless-looking control: never takes the focus; transparent where it
// does not paint (csOpaque: it promises to paint every pixel).
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    TCanvas* Canvas() { return ControlCanvas(); }

protected:
    void Paint() override {}
};

// A windowed drawn control; its backing image is filled with Color before Paint.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    TCanvas* Canvas() { return ControlCanvas(); }

protected:
    void Paint() override {}
};

// The form that (indirectly) holds the control, or null.
class TForm;
TForm* GetParentForm(TControl* control);

// Shift state of the current keyboard modifiers and mouse buttons.
TShiftState CurrentShiftState();

// Ends the press in progress, if any, in cancel mode (see above). The framework
// calls it before it shows a modal window such as the error box.
void CancelMouseMode();

}  // namespace vcl
