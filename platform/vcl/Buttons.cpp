#include "vcl/Buttons.h"

#include <algorithm>

#include "vcl/StdCtrls.h"

namespace vcl {

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    // The button decides itself when a release is a click.
    SetControlStyle(ControlStyle() + TControlStyleItem::csCaptureMouse + TControlStyleItem::csOpaque -
                    TControlStyleItem::csClickEvents);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 25, 25);
    glyph_.OnChange = [this](TObject*) { Invalidate(); };
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs value) {
    value = std::clamp(value, 1, 4);
    if (numGlyphs_ == value) return;
    numGlyphs_ = value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int value) {
    if (groupIndex_ == value) return;
    groupIndex_ = value;
    updateExclusive();
}

void TSpeedButton::SetDown(bool value) {
    if (groupIndex_ == 0) value = false;
    if (value == down_) return;
    if (down_ && !allowAllUp_) return;  // one of the group stays down
    down_ = value;
    state_ = value ? TButtonState::bsExclusive : TButtonState::bsUp;
    Invalidate();
    if (value) updateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool value) {
    if (allowAllUp_ == value) return;
    allowAllUp_ = value;
    updateExclusive();
}

void TSpeedButton::SetFlat(bool value) {
    if (flat_ == value) return;
    flat_ = value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
    if (layout_ == value) return;
    layout_ = value;
    Invalidate();
}

void TSpeedButton::SetMargin(int value) {
    if (margin_ == value || value < -1) return;
    margin_ = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int value) {
    if (spacing_ == value) return;
    spacing_ = value;
    Invalidate();
}

// Tells the other buttons of the group: the one that is down goes up; all share AllowAllUp.
void TSpeedButton::updateExclusive() {
    if (groupIndex_ == 0 || !Parent()) return;
    TWinControl* p = Parent();
    for (int i = 0; i < p->ControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
        if (!b || b == this || b->groupIndex_ != groupIndex_) continue;
        if (down_ && b->down_) {
            b->down_ = false;
            b->state_ = TButtonState::bsUp;
            b->Invalidate();
        }
        b->allowAllUp_ = allowAllUp_;
    }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !Enabled()) return;
    if (!down_) {
        state_ = TButtonState::bsDown;
        Invalidate();
    }
    dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!dragging_) return;
    TButtonState s = TButtonState::bsUp;
    if (x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight()) s = down_ ? TButtonState::bsExclusive : TButtonState::bsDown;
    else if (down_) s = TButtonState::bsExclusive;
    if (s != state_) {
        state_ = s;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (dragging_ && button == TMouseButton::mbLeft) {
        dragging_ = false;
        const bool doClick = x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
        if (groupIndex_ == 0) {
            state_ = TButtonState::bsUp;
            Invalidate();
        } else if (doClick) {
            SetDown(!down_);
            state_ = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
            Invalidate();
        } else {
            state_ = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
            Invalidate();
        }
        if (doClick) Click();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::CMMouseEnter() {
    mouseInControl_ = true;
    if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave() {
    mouseInControl_ = false;
    if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMEnabledChanged() {
    TGraphicControl::CMEnabledChanged();
    if (!Enabled()) {
        mouseInControl_ = false;
        dragging_ = false;
        state_ = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
    }
    Invalidate();
}

void TSpeedButton::CMTextChanged() {
    TGraphicControl::CMTextChanged();
    Invalidate();
}

bool TSpeedButton::CMDialogChar(char key, TShiftState shift) {
    (void)shift;
    if (!Enabled() || !Showing() || !IsAccel(key, Caption())) return false;
    if (groupIndex_ != 0) SetDown(!down_);
    Click();
    return true;
}

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    TRect r = ClientRect();
    const bool pressed = state_ == TButtonState::bsDown || state_ == TButtonState::bsExclusive;
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (flat_) {
        if (pressed) Frame3D(*c, r, clBtnShadow, clBtnHighlight, 1);
        else if (mouseInControl_ && Enabled()) Frame3D(*c, r, clBtnHighlight, clBtnShadow, 1);
    } else {
        // Frame in the window frame colour without its corner pixels, then the bevel.
        c->Pen()->SetColor(clWindowFrame);
        c->MoveTo(1, 0); c->LineTo(w - 1, 0);
        c->MoveTo(1, h - 1); c->LineTo(w - 1, h - 1);
        c->MoveTo(0, 1); c->LineTo(0, h - 1);
        c->MoveTo(w - 1, 1); c->LineTo(w - 1, h - 1);
        r = rtl::Rect(1, 1, w - 1, h - 1);
        if (pressed) {
            Frame3D(*c, r, clBtnShadow, Color(), 1);
        } else {
            Frame3D(*c, r, clBtnHighlight, clBtnShadow, 1);
            // The second shadow ring of the classic raised button.
            c->Pen()->SetColor(clBtnShadow);
            c->MoveTo(r.Right - 1, r.Top);
            c->LineTo(r.Right - 1, r.Bottom);
            c->LineTo(r.Left - 1, r.Bottom);
            --r.Right;
            --r.Bottom;
        }
    }
    // Glyph frame for the state.
    const int offset = pressed ? 1 : 0;
    int frame = 0;
    if (!Enabled()) frame = 1;
    else if (state_ == TButtonState::bsDown) frame = 2;
    else if (state_ == TButtonState::bsExclusive) frame = 3;
    if (frame >= numGlyphs_) frame = 0;
    const int gw = glyph_.Empty() ? 0 : glyph_.Width() / numGlyphs_;
    const int gh = glyph_.Empty() ? 0 : glyph_.Height();
    c->SetFont(Font());
    TRect calc = rtl::Rect(0, 0, w, h);
    c->DrawText(Caption(), calc, DT_CALCRECT | DT_SINGLELINE);
    const int tw = Caption().empty() ? 0 : calc.Width();
    const int th = Caption().empty() ? 0 : calc.Height();
    const bool horizontal = layout_ == TButtonLayout::blGlyphLeft || layout_ == TButtonLayout::blGlyphRight;
    const int space = (gw > 0 && tw > 0) ? spacing_ : 0;
    int gx, gy, tx, ty;
    if (horizontal) {
        const int total = gw + space + tw;
        int start = margin_ < 0 ? (w - total) / 2 : margin_;
        gy = (h - gh) / 2;
        ty = (h - th) / 2;
        if (layout_ == TButtonLayout::blGlyphLeft) {
            gx = start;
            tx = start + gw + space;
        } else {
            gx = margin_ < 0 ? start + tw + space : w - margin_ - gw;
            tx = gx - space - tw;
        }
    } else {
        const int total = gh + space + th;
        int start = margin_ < 0 ? (h - total) / 2 : margin_;
        gx = (w - gw) / 2;
        tx = (w - tw) / 2;
        if (layout_ == TButtonLayout::blGlyphTop) {
            gy = start;
            ty = start + gh + space;
        } else {
            gy = margin_ < 0 ? start + th + space : h - margin_ - gh;
            ty = gy - space - th;
        }
    }
    if (gw > 0) {
        TBitmap part(gw, gh);
        part.Canvas()->CopyRect(rtl::Rect(0, 0, gw, gh), glyph_.Canvas(), rtl::Bounds(frame * gw, 0, gw, gh));
        c->Brush()->SetColor(Color());
        c->BrushCopy(rtl::Bounds(gx + offset, gy + offset, gw, gh), &part, rtl::Rect(0, 0, gw, gh),
                     glyph_.TransparentColor());
    }
    if (tw > 0) {
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        TRect tr = rtl::Bounds(tx + offset, ty + offset, tw, th);
        if (!Enabled()) {
            TRect t2 = tr;
            rtl::OffsetRect(t2, 1, 1);
            c->Font()->SetColor(clBtnHighlight);
            c->DrawText(Caption(), t2, DT_SINGLELINE);
            c->Font()->SetColor(clBtnShadow);
        }
        c->DrawText(Caption(), tr, DT_SINGLELINE);
    }
}

}  // namespace vcl
