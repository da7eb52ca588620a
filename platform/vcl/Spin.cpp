/*
 * Implements an integer edit on top of QSpinBox and a button whose two halves step up and down.
 * The edit keeps its own value beside the widget's; fromCode_ is raised around its own writes so
 * that only the user's changes pass through the valueChanged handler to widgetChanged. The button
 * draws itself and turns a press into clicks: pressing records the half and starts a timer, moving
 * tracks whether the pointer is still on that half, and the timer or the release raises the event.
 */
#include "vcl/Spin.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>

#include <climits>

#include "vcl/StdCtrls.h"

namespace vcl {

// ---- TSpinEdit ------------------------------------------------------------------
namespace {

// Qt's spin box runs its context menu in a nested event loop until it closes;
// this one opens the same menu (the edit's actions, step up and down) and returns.
class SpinBoxWidget : public QSpinBox {
protected:
    void contextMenuEvent(QContextMenuEvent* e) override {
        QMenu* menu = lineEdit()->createStandardContextMenu();
        if (!menu) return;
        // popup returns while the menu is still open, so the menu has to delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        const StepEnabled steps = stepEnabled();
        QAction* up = menu->addAction(QAbstractSpinBox::tr("&Step up"));
        up->setEnabled(steps & StepUpEnabled);
        // Passing this as the context drops the connection if the spin box is destroyed first.
        QObject::connect(up, &QAction::triggered, this, [this] { stepBy(1); });
        QAction* down = menu->addAction(QAbstractSpinBox::tr("Step &down"));
        down->setEnabled(steps & StepDownEnabled);
        QObject::connect(down, &QAction::triggered, this, [this] { stepBy(-1); });
        menu->popup(e->globalPos());
        e->accept();
    }
};

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner, new SpinBoxWidget) {
    QSpinBox* w = SpinWidget();
    ApplyClassicLook(w);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 22);
    applyRange();
    QObject::connect(w, qOverload<int>(&QSpinBox::valueChanged), w, [this](int v) {
        // Skips changes made by this class's own code; those methods decide themselves whether to
        // call Change.
        if (fromCode_) return;
        CallGuarded([this, v] { widgetChanged(v); });
    });
}

QSpinBox* TSpinEdit::SpinWidget() const { return static_cast<QSpinBox*>(Widget()); }

// Equal limits mean no limit. With 1 and 10, a value of 15 becomes 10; with 0 and 0 it stays 15.
int TSpinEdit::CheckValue(int value) const {
    if (maxValue_ == minValue_) return value;
    if (value < minValue_) return minValue_;
    if (value > maxValue_) return maxValue_;
    return value;
}

// The range goes in before the value, because Qt clamps a value to the range in force. Both calls
// can emit valueChanged, hence the raised fromCode_; it is a counter, so guarded sections may
// nest.
void TSpinEdit::applyRange() {
    ++fromCode_;
    QSpinBox* w = SpinWidget();
    if (minValue_ < maxValue_) w->setRange(minValue_, maxValue_);
    else w->setRange(INT_MIN, INT_MAX);
    w->setSingleStep(increment_);
    w->setValue(value_);
    --fromCode_;
}

void TSpinEdit::SetMinValue(int value) {
    if (minValue_ == value) return;
    minValue_ = value;
    // While loading, the limits and the value arrive one by one, and clamping against half a range
    // would spoil the value. Loaded applies the range once.
    if (IsLoading()) {
        rangePending_ = true;
        return;
    }
    applyRange();
    // applyRange clamps only the widget. With value_ 5 and a new minimum of 10, this call brings
    // value_ to 10 and raises one Change.
    SetValue(value_);
}

void TSpinEdit::SetMaxValue(int value) {
    if (maxValue_ == value) return;
    maxValue_ = value;
    if (IsLoading()) {
        rangePending_ = true;
        return;
    }
    applyRange();
    SetValue(value_);
}

void TSpinEdit::Loaded() {
    TWinControl::Loaded();
    if (!rangePending_) return;
    rangePending_ = false;
    applyRange();
}

void TSpinEdit::SetValue(int value) {
    if (!IsLoading()) value = CheckValue(value);
    // The widget is compared as well, because a new range can move it away from value_.
    if (value == value_ && SpinWidget()->value() == value) return;
    bool changed = value != value_;
    value_ = value;
    ++fromCode_;
    SpinWidget()->setValue(value);
    --fromCode_;
    if (changed && !IsLoading()) Change();
}

void TSpinEdit::SetIncrement(int value) {
    if (increment_ == value) return;
    increment_ = value;
    SpinWidget()->setSingleStep(value);
}

void TSpinEdit::SetEditorEnabled(bool value) {
    if (editorEnabled_ == value) return;
    editorEnabled_ = value;
    SpinWidget()->setReadOnly(!value);
}

void TSpinEdit::widgetChanged(int v) {
    int c = CheckValue(v);
    // Writes a corrected value back under fromCode_, so the correction does not enter this method
    // again.
    if (c != v) {
        ++fromCode_;
        SpinWidget()->setValue(c);
        --fromCode_;
    }
    if (c == value_) return;
    value_ = c;
    Change();
}

void TSpinEdit::Change() {
    if (OnChange) OnChange(this);
}

// ---- TSpinButton ----------------------------------------------------------------
namespace {
constexpr TColor kGlyphBack = clOlive;
}

// Draws black on a colour that is then made transparent, so only the triangle shows. The up arrow
// widens from 1 pixel in row 1 to 7 pixels in row 4; the down arrow does the reverse.
void TSpinButton::makeArrow(TBitmap& glyph, bool up) {
    glyph.SetSize(9, 6);
    TCanvas* c = glyph.Canvas();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(kGlyphBack);
    c->FillRect(rtl::Rect(0, 0, 9, 6));
    for (int row = 1; row <= 4; ++row) {
        int half = up ? row - 1 : 4 - row;
        for (int x = 4 - half; x <= 4 + half; ++x) c->SetPixel(x, row, clBlack);
    }
    glyph.SetTransparentColor(kGlyphBack);
    glyph.SetTransparent(true);
}

TSpinButton::TSpinButton(TComponent* owner) : TCustomControl(owner), repeat_(std::make_unique<QTimer>()) {
    SetControlStyle(ControlStyle() + TControlStyleItem::csCaptureMouse + TControlStyleItem::csOpaque);
    SetParentColor(false);
    SetColor(clBtnFace);
    makeArrow(upGlyph_, true);
    makeArrow(downGlyph_, false);
    // Attached after the built-in arrows are drawn, so only later glyph changes ask for a repaint.
    upGlyph_.OnChange = [this](TObject*) { Invalidate(); };
    downGlyph_.OnChange = [this](TObject*) { Invalidate(); };
    SetBounds(0, 0, 20, 25);
    QObject::connect(repeat_.get(), &QTimer::timeout, repeat_.get(), [this] {
        // The first tick comes 400 ms after the press, later ones every 100 ms. The timer keeps
        // running while the pointer is off the pressed half, so repeating resumes when it returns.
        repeat_->setInterval(100);
        if (pressed_ && inside_) CallGuarded([this] { fire(); });
    });
}

TSpinButton::~TSpinButton() { repeat_->stop(); }

void TSpinButton::SetUpGlyph(TBitmap* glyph) {
    if (glyph) upGlyph_.Assign(glyph);
    else makeArrow(upGlyph_, true);
    Invalidate();
}

void TSpinButton::SetDownGlyph(TBitmap* glyph) {
    if (glyph) downGlyph_.Assign(glyph);
    else makeArrow(downGlyph_, false);
    Invalidate();
}

// The halves share an edge without overlapping: at height 25 the upper covers rows 0 to 11 and the
// lower rows 12 to 24.
TRect TSpinButton::UpRect() const { return rtl::Rect(0, 0, Width(), Height() / 2); }
TRect TSpinButton::DownRect() const { return rtl::Rect(0, Height() / 2, Width(), Height()); }

void TSpinButton::drawButton(const TRect& r, bool down, TBitmap& glyph) {
    TCanvas* c = Canvas();
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clWindowFrame);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->Rectangle(r);
    TRect face = r;
    rtl::InflateRect(face, -1, -1);
    if (down) Frame3D(*c, face, clBtnShadow, clBtnFace, 1);
    else Frame3D(*c, face, clBtnHighlight, clBtnShadow, 1);
    // Centres the glyph and shifts it one pixel right and down when pressed. A 9-pixel glyph in a
    // width of 20 starts at 5, or at 6 when down.
    int x = r.Left + (r.Width() - glyph.Width()) / 2 + (down ? 1 : 0);
    int y = r.Top + (r.Height() - glyph.Height()) / 2 + (down ? 1 : 0);
    if (Enabled()) {
        c->Draw(x, y, &glyph);
    } else {
        // Disabled: the glyph's pixels embossed in highlight and shadow.
        TColor back = glyph.TransparentColor();
        // The highlight pass, offset by one pixel, comes first so that the shadow pass covers it
        // where they overlap.
        for (int pass = 0; pass < 2; ++pass)
            for (int gy = 0; gy < glyph.Height(); ++gy)
                for (int gx = 0; gx < glyph.Width(); ++gx)
                    if (glyph.Canvas()->Pixels(gx, gy) != ColorToRGB(back))
                        c->SetPixel(x + gx + (pass == 0 ? 1 : 0), y + gy + (pass == 0 ? 1 : 0),
                                    pass == 0 ? clBtnHighlight : clBtnShadow);
    }
}

void TSpinButton::Paint() {
    drawButton(UpRect(), PressedButton() == 1, upGlyph_);
    drawButton(DownRect(), PressedButton() == 2, downGlyph_);
}

void TSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !Enabled()) return;
    TPoint p{x, y};
    // pressed_ is 1 for the upper half, 2 for the lower and 0 for none. No click is raised yet: a
    // short press clicks once, on release.
    if (rtl::PtInRect(UpRect(), p)) pressed_ = 1;
    else if (rtl::PtInRect(DownRect(), p)) pressed_ = 2;
    else return;
    inside_ = true;
    Invalidate();
    repeat_->start(400);
}

void TSpinButton::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (!pressed_) return;
    bool in = rtl::PtInRect(pressed_ == 1 ? UpRect() : DownRect(), TPoint{x, y});
    if (in != inside_) {
        inside_ = in;
        Invalidate();
    }
}

void TSpinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft && pressed_) {
        repeat_->stop();
        bool in = rtl::PtInRect(pressed_ == 1 ? UpRect() : DownRect(), TPoint{x, y});
        // The half is remembered and the state cleared before the event, so a handler already
        // finds the button released.
        int which = pressed_;
        pressed_ = 0;
        inside_ = false;
        Invalidate();
        if (in) {
            if (which == 1) UpClick();
            else DownClick();
        }
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

// Ends a press without a click, for instance when the mouse capture is taken away.
void TSpinButton::CMCancelMode() {
    TCustomControl::CMCancelMode();
    repeat_->stop();
    if (!pressed_) return;
    pressed_ = 0;
    inside_ = false;
    Invalidate();
}

void TSpinButton::fire() {
    if (pressed_ == 1) UpClick();
    else if (pressed_ == 2) DownClick();
}

void TSpinButton::UpClick() {
    if (OnUpClick) OnUpClick(this);
}

void TSpinButton::DownClick() {
    if (OnDownClick) OnDownClick(this);
}

}  // namespace vcl
