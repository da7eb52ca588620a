// The control base classes.
#include "vcl/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include "vcl/Forms.h"
#include "vcl/QtGlue.h"

namespace vcl {

// Shared by the whole program and null until SetPopupHandler() stores a handler.
TPopupHandler g_popupHandler = nullptr;
void SetPopupHandler(TPopupHandler handler) { g_popupHandler = handler; }

// QPointer turns null when Qt deletes the widget first, for instance along with its parent widget.
// Widget() then returns null, hence the null tests around it below.
struct TControl::WidgetRef {
    QPointer<QWidget> w;
};

TShiftState CurrentShiftState() {
    TShiftState s;
    // Qt updates both values as it processes events, so the set matches the event being handled
    // rather than the hardware at this instant.
    Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    if (m & Qt::ShiftModifier) s.Include(TShiftStateItem::ssShift);
    if (m & Qt::AltModifier) s.Include(TShiftStateItem::ssAlt);
    if (m & Qt::ControlModifier) s.Include(TShiftStateItem::ssCtrl);
    if (b & Qt::LeftButton) s.Include(TShiftStateItem::ssLeft);
    if (b & Qt::RightButton) s.Include(TShiftStateItem::ssRight);
    if (b & Qt::MiddleButton) s.Include(TShiftStateItem::ssMiddle);
    return s;
}

void CancelMouseMode() { QtBridge::CancelMode(); }

TForm* GetParentForm(TControl* control) {
    TControl* c = control;
    while (c && c->Parent()) c = c->Parent();
    // The topmost ancestor is tested, not the nearest form: the result is null when the chain ends
    // in something else. A form without a parent returns itself, and a null control gives null.
    return dynamic_cast<TForm*>(c);
}

// ---- TControl ---------------------------------------------------------------------
TControl::TControl(TComponent* owner) : TComponent(owner) { init(nullptr); }

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner) { init(widget); }

void TControl::init(QWidget* widget) {
    controlStyle_ = {TControlStyleItem::csCaptureMouse, TControlStyleItem::csClickEvents,
                     TControlStyleItem::csSetCaption, TControlStyleItem::csDoubleClicks};
    font_ = std::make_unique<TFont>();
    // Direct edits and inherited fonts both arrive in fontChanged(), which tells them apart by
    // takingParentFont_.
    font_->OnChange = [this](TObject*) { fontChanged(); };
    widget_ = std::make_unique<WidgetRef>();
    if (!widget) {
        auto* w = new QtControlWidget();
        w->Control = this;
        widget = w;
    } else if (auto* cw = dynamic_cast<QtControlWidget*>(widget)) {
        cw->Control = this;
    } else {
        // A wrapped Qt widget draws its own text: give it the control's font from
        // the start (a parent font equal to the default sends no change later).
        widget->setFont(font_->ToQFont());
    }
    widget_->w = widget;
    widget->setAttribute(Qt::WA_NoMousePropagation, false);
    // Makes Qt send moves while no mouse button is down; hover tracking depends on it.
    widget->setMouseTracking(true);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setGeometry(0, 0, 0, 0);
    // A widget without a Qt parent would appear as a window of its own if shown. It stays hidden
    // until SetParent() gives it a place and UpdateWidgetState() shows it.
    widget->hide();
    QtBridge::Register(widget, this);
}

TControl::~TControl() {
    Destroying();
    QtBridge::ControlDestroyed(this);
    if (parent_) parent_->removeControl(this);
    parent_ = nullptr;
    // The widget may already be gone, deleted by Qt; w is null then and nothing is deleted twice.
    if (widget_ && widget_->w) {
        QWidget* w = widget_->w;
        QtBridge::Unregister(w);
        // Unlinked before hide() and delete, because both can make Qt send events to the widget
        // while this object is half destroyed.
        if (auto* cw = dynamic_cast<QtControlWidget*>(w)) cw->Control = nullptr;
        w->hide();
        delete w;
    }
}

QWidget* TControl::Widget() const { return widget_ ? widget_->w.data() : nullptr; }

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // Meeting this control on the way up means a cycle, which would make loops over Parent() such
    // as Showing() endless. The throw comes before the first change, so the old parent stays in
    // force.
    for (TControl* p = parent; p; p = p->Parent())
        if (p == this) throw rtl::Exception("Ein Steuerelement kann nicht sein eigener Vorfahr sein");
    TWinControl* old = parent_;
    if (old) old->removeControl(this);
    parent_ = parent;
    QWidget* w = Widget();
    if (parent) {
        parent->insertControl(this);
        if (w) {
            // Qt hides a widget and moves it to 0,0 when its parent changes. The stored bounds are
            // therefore applied again, and UpdateWidgetState() below makes it visible.
            w->setParent(parent->Widget());
            w->setGeometry(left_, top_, width_, height_);
            // Windowless controls lie below the windowed siblings.
            if (!dynamic_cast<TWinControl*>(this)) {
                // controls_ runs from back to front. With the siblings graphic A, windowed B and
                // windowed C, a new graphic control goes directly under B and so above A.
                QWidget* firstWin = nullptr;
                for (TControl* c : parent->controls_)
                    if (c != this && dynamic_cast<TWinControl*>(c) && c->Widget()) { firstWin = c->Widget(); break; }
                if (firstWin) w->stackUnder(firstWin);
                else w->raise();
            } else {
                w->raise();
            }
        }
        // Both handlers return early without a parent, so they run only now that parent_ is set.
        if (parentFont_) CMParentFontChanged();
        if (parentColor_) CMParentColorChanged();
        applyHint();
        UpdateWidgetState();
        if (align_ != TAlign::alNone) parent->Realign();
    } else if (w) {
        w->hide();
        w->setParent(nullptr);
    }
    // The old parent closes the gap last, when this control has already left its list.
    if (old && align_ != TAlign::alNone) old->Realign();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Clamped before the comparison, so setting -3 on a width of 0 counts as no change.
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    bool sized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (QWidget* w = Widget()) {
        // A widget without a Qt parent counts as a window and is skipped; SetParent() applies the
        // stored bounds later.
        if (!w->isWindow()) w->setGeometry(left, top, width, height);
    }
    // A pure move keeps the picture: no repaint and no Resize().
    if (sized) {
        resizeBacking();
        Invalidate();
        Resize();
    }
    // An aligned control cannot keep bounds set by hand, the parent lays it out again. When the
    // call comes from the parent's own AlignControls, aligning_ stops the recursion.
    if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

// The difference between outer and client width is the border. With a width of 200 and a client
// width of 196, asking for 300 sets 304.
void TControl::SetClientWidth(int w) { SetBounds(left_, top_, w + (width_ - ClientWidth()), height_); }
void TControl::SetClientHeight(int h) { SetBounds(left_, top_, width_, h + (height_ - ClientHeight())); }

TPoint TControl::ClientOrigin() const { return ClientToScreen({0, 0}); }

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->Realign();
}

bool TControl::Showing() const {
    // Reads the stored flags alone, so a visible control without a parent counts as showing.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->visible_) return false;
    return true;
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // A hidden control cannot count on getting the release, so a held press is ended before the
    // widget disappears.
    if (!visible) QtBridge::CancelModeWithin(this);
    UpdateWidgetState();
    CMVisibleChanged();
    // AlignControls skips hidden controls, so the siblings take over the freed strip or give it
    // back.
    if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

void TControl::UpdateWidgetState() {
    QWidget* w = Widget();
    if (!w) return;
    if (!w->isWindow()) w->setVisible(visible_ && parent_ != nullptr);
    applyEnabledToWidget();
    // The attribute promises Qt that painting covers the whole widget, and Qt then skips erasing
    // the background. Where the promise does not hold, stale pixels would show through.
    w->setAttribute(Qt::WA_OpaquePaintEvent, drawn_ && (opaqueBacking_ || controlStyle_.Contains(TControlStyleItem::csOpaque)));
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // enabled_ is already false here, so a drawn button cannot start a new press while the old one
    // is cancelled.
    if (!enabled) QtBridge::CancelModeWithin(this);
    applyEnabledToWidget();
    CMEnabledChanged();
}

// A wrapped Qt widget shows its own disabled look. A drawn control paints its look
// from Enabled() and is kept enabled for Qt: Qt would grey every child widget of a
// disabled one, while here the children of a disabled control keep their look and
// only lose their input (see InputBlocked).
void TControl::applyEnabledToWidget() {
    QWidget* w = Widget();
    if (!w) return;
    w->setEnabled(dynamic_cast<QtControlWidget*>(w) ? true : enabled_);
}

bool TControl::InputBlocked() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Enabled()) return true;
    return false;
}

void TControl::CMEnabledChanged() { Invalidate(); }

void TControl::SetColor(TColor color) {
    if (color == color_) {
        // Setting the colour it already has still makes it the control's own: ParentColor goes off
        // without a repaint.
        parentColor_ = false;
        return;
    }
    color_ = color;
    parentColor_ = false;
    CMColorChanged();
}

void TControl::SetParentColor(bool value) {
    if (value == parentColor_) return;
    parentColor_ = value;
    // Switching off keeps the current colour. Switching on takes the parent's at once or, without
    // a parent, when SetParent() runs.
    if (value && parent_) CMParentColorChanged();
}

void TControl::CMParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    if (parent_->color_ != color_) {
        // Written directly, because SetColor() would clear parentColor_ and cut the control off
        // from later changes of the parent.
        color_ = parent_->color_;
        CMColorChanged();
    }
    parentColor_ = true;
}

void TControl::CMColorChanged() { Invalidate(); }

void TControl::SetParentFont(bool value) {
    if (value == parentFont_) return;
    parentFont_ = value;
    if (value && parent_) CMParentFontChanged();
}

void TControl::CMParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    // Assign() reports back through OnChange to fontChanged(). Without the flag, ParentFont would
    // switch itself off the first time a font is inherited.
    takingParentFont_ = true;
    font_->Assign(parent_->Font());
    takingParentFont_ = false;
    parentFont_ = true;
}

void TControl::fontChanged() {
    // An edit that does not come from the parent makes the font the control's own.
    if (!takingParentFont_) parentFont_ = false;
    CMFontChanged();
}

void TControl::CMFontChanged() { Invalidate(); }

void TControl::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    CMTextChanged();
}

void TControl::CMTextChanged() { Invalidate(); }

void TControl::applyCursor() {
    QWidget* w = Widget();
    if (!w) return;
    // With its own cursor unset, the widget shows the one of its Qt parent.
    if (cursor_ == crDefault) w->unsetCursor();
    else w->setCursor(Screen()->Cursors(cursor_));
}

void TControl::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    applyCursor();
}

void TControl::applyHint() {
    QWidget* w = Widget();
    if (!w) return;
    bool show = showHint_;
    // The nearest ancestor with ParentShowHint off decides, and those between just pass the
    // question up. If none decides, the hint stays off.
    if (parentShowHint_) {
        show = false;
        for (TControl* p = parent_; p; p = p->parent_)
            if (!p->parentShowHint_) { show = p->showHint_; break; }
    }
    w->setToolTip(show ? QString::fromStdString(hint_) : QString());
}

void TControl::SetHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    applyHint();
}

void TControl::SetShowHint(bool value) {
    parentShowHint_ = false;
    // ParentShowHint has just been switched off, which can change the outcome even when the value
    // itself is the same.
    if (value == showHint_) { applyHint(); return; }
    showHint_ = value;
    applyHint();
}

void TControl::SetParentShowHint(bool value) {
    if (value == parentShowHint_) return;
    parentShowHint_ = value;
    applyHint();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == popupMenu_) return;
    popupMenu_ = menu;
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Clears the pointer when the menu is removed, so popupMenu_ does not dangle. Only the
    // addresses are compared.
    if (operation == TOperation::opRemove && popupMenu_ &&
        static_cast<const void*>(popupMenu_) == static_cast<const void*>(component))
        popupMenu_ = nullptr;
}

void TControl::SetControlStyle(TControlStyle style) {
    if (style == controlStyle_) return;
    controlStyle_ = style;
    // csOpaque takes part in the opaque paint attribute set there.
    UpdateWidgetState();
}

void TControl::Invalidate() {
    // dirty_ marks the backing image as stale. update() just queues a repaint, so several calls
    // before the next paint merge into one.
    dirty_ = true;
    if (QWidget* w = Widget()) w->update();
}

void TControl::Update() {
    // Unlike Invalidate(), this does the work before returning: the stale image is painted even
    // for a hidden control, and a visible widget is repainted at once.
    if (drawn_ && dirty_) QtBridge::FullPaint(this);
    if (QWidget* w = Widget()) {
        if (w->isVisible()) w->repaint();
    }
}

TPoint TControl::ScreenToClient(TPoint p) const {
    QWidget* w = Widget();
    if (!w) return p;
    QPoint q = w->mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    QWidget* w = Widget();
    if (!w) return p;
    QPoint q = w->mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

bool TControl::MouseCapture() const { return QtBridge::Capture() == this; }

void TControl::SetMouseCapture(bool capture) {
    // The capture is given up only if this control holds it, so passing false does not take it
    // from another control.
    if (capture) QtBridge::HandCaptureTo(this);
    else if (QtBridge::Capture() == this) QtBridge::SetCapture(nullptr);
}

// Press, hover and release tracking in TDrawnButton go through this test, with points relative to
// the control.
bool TControl::HitTest(int x, int y) const { return rtl::PtInRect(ClientRect(), TPoint{x, y}); }

void TControl::BringToFront() {
    if (QWidget* w = Widget()) w->raise();
    if (parent_) {
        auto& v = parent_->controls_;
        // The end of the list is the top of the stack, so list and widget order change together.
        // CMDialogChar and AlignControls walk the same list, so the move also changes who is asked
        // for an accelerator first and who is aligned first.
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.push_back(this);
    }
}

void TControl::SendToBack() {
    if (QWidget* w = Widget()) w->lower();
    if (parent_) {
        auto& v = parent_->controls_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // The start of the list is the bottom of the stack.
        v.insert(v.begin(), this);
    }
}

gfx::Image TControl::Snapshot() {
    if (drawn_) {
        if (dirty_) QtBridge::FullPaint(this);
        return backing_;
    }
    gfx::Image out;
    QWidget* w = Widget();
    // Without a widget or an area the caller gets an empty image.
    if (!w || width_ <= 0 || height_ <= 0) return out;
    QImage img(width_, height_, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    // With DrawChildren alone the window background is left out, so places nobody paints keep the
    // transparent fill from above.
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    out.Resize(width_, height_);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        // Pixels are copied unchanged, so the result holds premultiplied ARGB. Going row by row
        // keeps the copy independent of the line stride of either image.
        std::copy(row, row + width_, out.Row(y));
    }
    return out;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

bool TControl::MouseWheel(TShiftState shift, int wheelDelta, int x, int y) {
    // Stays false without a handler, which tells the caller that the wheel was not used here.
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, TPoint{x, y}, handled);
    return handled;
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // While loading, the parent may get its font and colour after its children, so the inherited
    // values are taken once more.
    if (parentFont_) CMParentFontChanged();
    if (parentColor_) CMParentColorChanged();
}

TCanvas* TControl::ControlCanvas() { return canvas_.get(); }

void TControl::MakeDrawn(bool opaqueBackground) {
    drawn_ = true;
    opaqueBacking_ = opaqueBackground;
    canvas_ = std::make_unique<TCanvas>(&backing_);
    // Drawing on the canvas outside a paint has to reach the screen, while during a paint this
    // would request the next one without end. It calls update() and not Invalidate(), since a
    // dirty control would be painted over.
    canvas_->OnChange = [this](TObject*) {
        if (!insidePaint_)
            if (QWidget* w = Widget()) w->update();
    };
    resizeBacking();
    UpdateWidgetState();
}

// The image itself is allocated by the next paint, at the size the control has by
// then: controls of pages never shown take no memory, and a control sized several
// times while its form is built allocates once. Until then the control is dirty, so
// whatever is drawn on its canvas in the meantime is painted over in any case.
void TControl::resizeBacking() {
    if (!drawn_) return;
    if (backing_.Width() == width_ && backing_.Height() == height_) return;
    dirty_ = true;
}

void TControl::PaintBacking() {
    // A control without an opaque background starts from fully transparent pixels instead of its
    // colour.
    const uint32_t fill = opaqueBacking_ ? gfx::ToPixel(color_) : 0;
    if (backing_.Width() != width_ || backing_.Height() != height_) {
        backing_.Resize(width_, height_, fill);  // filled as it is allocated
        // The image has just been allocated anew, so the canvas is pointed at it again before
        // drawing goes on.
        if (canvas_) canvas_->SetTarget(&backing_);
        return;
    }
    backing_.Fill(fill);
}

// ---- TWinControl --------------------------------------------------------------------
TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {}

TWinControl::~TWinControl() {
    // The children go first: the base destructor deletes the QWidget, and Qt would delete the
    // child widgets along with it.
    Destroying();
    // Children owned elsewhere are detached (their owner destroys them); children
    // without an owner go with their parent.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        if (c->Owner()) c->SetParent(nullptr);
        else delete c;
        // SetParent(nullptr) and the child's destructor both take it off the list through
        // removeControl(). This makes the loop end even if c is still there, and it compares
        // addresses without touching the object.
        if (!controls_.empty() && controls_.back() == c) controls_.pop_back();
    }
}

void TWinControl::insertControl(TControl* c) {
    // A control is listed once; a new one goes to the end, which is the top.
    if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) controls_.push_back(c);
}

void TWinControl::removeControl(TControl* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

bool TWinControl::CanFocus() const {
    // One hidden or disabled ancestor is enough to rule out the focus.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return Widget() != nullptr;
}

void TWinControl::SetFocus() {
    if (QWidget* w = Widget()) {
        // Qt gives keyboard input to the focus widget of the active window, so the window is
        // activated first.
        if (QWidget* win = w->window()) win->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
}

bool TWinControl::Focused() const {
    QWidget* w = Widget();
    return w && w->hasFocus();
}

void TWinControl::applyFocusPolicy() {
    QWidget* w = Widget();
    if (!w) return;
    if (dynamic_cast<QtControlWidget*>(w)) {
        // Drawn controls take the focus by Tab; a click focuses them where their
        // mouse handling says so.
        w->setFocusPolicy(tabStop_ ? Qt::TabFocus : Qt::NoFocus);
        return;
    }
    // A wrapped control that takes input is focused by a click as a classic
    // windowed control is, and by Tab while it is a tab stop. One that never was a
    // tab stop (a group box) takes no focus.
    if (tabStop_) w->setFocusPolicy(Qt::StrongFocus);
    else if (w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(Qt::ClickFocus);
}

void TWinControl::SetTabStop(bool value) {
    if (value == tabStop_) return;
    tabStop_ = value;
    applyFocusPolicy();
}

void TWinControl::SetTabOrder(int order) {
    if (order == tabOrder_) return;
    tabOrder_ = order;
    if (!Parent()) return;
    // Re-chain the siblings by their tab order.
    std::vector<TWinControl*> sibs;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* wc = dynamic_cast<TWinControl*>(Parent()->Controls(i))) sibs.push_back(wc);
    // The sort is stable, so equal tab orders keep their order in the parent's list.
    std::stable_sort(sibs.begin(), sibs.end(), [](TWinControl* a, TWinControl* b) {
        // A negative order sorts last: -1, 2, 0 becomes 0, 2, -1.
        int ta = a->tabOrder_ < 0 ? 1 << 30 : a->tabOrder_;
        int tb = b->tabOrder_ < 0 ? 1 << 30 : b->tabOrder_;
        return ta < tb;
    });
    // setTabOrder() links one pair at a time, so the pairs are joined from first to last to build
    // a single chain. A pair with a missing widget is left out.
    for (std::size_t i = 1; i < sibs.size(); ++i)
        if (sibs[i - 1]->Widget() && sibs[i]->Widget()) QWidget::setTabOrder(sibs[i - 1]->Widget(), sibs[i]->Widget());
}

// The key is passed by reference, so a handler can change it for the caller.
void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

bool TWinControl::CMDialogChar(char key, TShiftState shift) {
    // A copy: a handler may change the children.
    std::vector<TControl*> kids = controls_;
    for (TControl* c : kids) {
        // An earlier handler may have removed or destroyed this child. The copy still holds its
        // address, so membership is checked before the pointer is used.
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        if (!c->Visible()) continue;
        // Containers pass the key on to their own children in the same way, and the first control
        // that takes it ends the search.
        if (c->CMDialogChar(key, shift)) return true;
    }
    return false;
}

void TWinControl::CMColorChanged() {
    TControl::CMColorChanged();
    std::vector<TControl*> kids = controls_;
    // Each child checks its own ParentColor, and a container whose colour changes passes it on. A
    // colour thus travels down until it meets a control that has its own.
    for (TControl* c : kids) c->CMParentColorChanged();
}

void TWinControl::CMFontChanged() {
    TControl::CMFontChanged();
    // A drawn control uses Font() when it paints; a wrapped Qt widget draws its own text and has
    // to be given the font.
    if (QWidget* w = Widget())
        if (!dynamic_cast<QtControlWidget*>(w)) w->setFont(Font()->ToQFont());
    std::vector<TControl*> kids = controls_;
    for (TControl* c : kids) c->CMParentFontChanged();
}

void TWinControl::CMEnabledChanged() { TControl::CMEnabledChanged(); }

void TWinControl::Resize() {
    TControl::Resize();
    // Runs after OnResize, so a handler still sees the old bounds of aligned children, and what it
    // changes is included in the layout.
    Realign();
}

void TWinControl::Realign() {
    // SetBounds() on an aligned child asks its parent to realign; the flag breaks that circle.
    if (aligning_) return;
    bool any = false;
    for (TControl* c : controls_)
        if (c->Align() != TAlign::alNone) { any = true; break; }
    if (!any) return;
    aligning_ = true;
    TRect r = ClientRect();
    AlignControls(r);
    aligning_ = false;
}

void TWinControl::AlignControls(TRect& rect) {
    // The order is fixed and each strip shrinks rect for the next. In an area of 200 by 100, a top
    // bar 20 high takes the full width, a left panel 50 wide then gets 50 by 80 at 0,20, and the
    // client control gets 150 by 80 at 50,20. Controls with the same alignment follow one another
    // in list order.
    const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    std::vector<TControl*> kids = controls_;
    for (TAlign a : order) {
        for (TControl* c : kids) {
            if (c->Align() != a || !c->Visible()) continue;
            // When the strips use up more than the area, rect turns inside out; the size then
            // stays at 0.
            int w = std::max(0, rect.Width()), h = std::max(0, rect.Height());
            switch (a) {
            case TAlign::alTop:
                c->SetBounds(rect.Left, rect.Top, w, c->Height());
                // The height is read again after SetBounds(), so a control that changed it during
                // the call still takes up the right space.
                rect.Top += c->Height();
                break;
            case TAlign::alBottom:
                c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
                rect.Bottom -= c->Height();
                break;
            case TAlign::alLeft:
                c->SetBounds(rect.Left, rect.Top, c->Width(), h);
                rect.Left += c->Width();
                break;
            case TAlign::alRight:
                c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
                rect.Right -= c->Width();
                break;
            case TAlign::alClient:
                // rect is not reduced here, so several client controls get the same bounds and
                // cover one another.
                c->SetBounds(rect.Left, rect.Top, w, h);
                break;
            default:
                break;
            }
        }
    }
}

// ---- Drawn controls ------------------------------------------------------------------
TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
    // The backing starts transparent. A descendant that paints its whole area can add csOpaque, as
    // TSpeedButton does.
    MakeDrawn(false);
    if (QWidget* w = Widget()) {
        w->setFocusPolicy(Qt::NoFocus);
        w->setAttribute(Qt::WA_TranslucentBackground, false);
    }
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {
    // The backing is filled with the control's colour before each paint.
    MakeDrawn(true);
}

}  // namespace vcl
