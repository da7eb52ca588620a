#include "OvalBtn/OvalBtn.h"

#include "common/ColorUtils.h"
#include "gfx/Raster.h"

namespace OvalBtn {

TOvalButton::TOvalButton(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {
    FFont = std::make_unique<vcl::TFont>();
    FFont->OnChange = [this](rtl::TObject*) { Invalidate(); };
    FGlyph = std::make_unique<vcl::TBitmap>();
    SetColor(vcl::clBtnFace);
    ColorUtils::GetHighlightShadow(Color(), FColorHighlight, FColorShadow, 5, 4);
    FFrameState = TFrameState::fsUp;
    SetBounds(Left(), Top(), 100, 50);
}

TOvalButton::~TOvalButton() = default;

// ---- properties ---------------------------------------------------------------

void TOvalButton::CMColorChanged() {
    ColorUtils::GetHighlightShadow(Color(), FColorHighlight, FColorShadow, 5, 4);
    Invalidate();
}

void TOvalButton::SetDown(bool value) {
    if (FDown == value) return;
    FDown = value;
    if (value)
        FFrameState = TFrameState::fsDown;
    else
        FFrameState = FFlat ? TFrameState::fsNone : TFrameState::fsUp;
    Invalidate();
}

void TOvalButton::SetFlat(bool value) {
    if (FFlat == value) return;
    FFlat = value;
    FFrameState = value ? TFrameState::fsNone : TFrameState::fsUp;
    Invalidate();
}

void TOvalButton::SetFont(vcl::TFont* value) {
    if (value && value != FFont.get()) FFont->Assign(value);
}

void TOvalButton::SetGlyph(vcl::TBitmap* value) {
    if (!value) return;
    if (value != FGlyph.get()) FGlyph->Assign(value);
    // An empty bitmap has no bottom-left pixel to take the colour from.
    if (!FGlyph->Empty()) FTransparentColor = FGlyph->Canvas()->Pixels(0, FGlyph->Height() - 1);
    if (IsDesigning() && FGlyph->Height() > 0) {
        const int w = FGlyph->Width(), h = FGlyph->Height();
        FNumGlyphs = w % h == 0 ? w / h : 1;
        if (FNumGlyphs > 4) FNumGlyphs = 1;
    }
    Invalidate();
}

void TOvalButton::SetLayout(TButtonLayout value) {
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

void TOvalButton::SetMargin(int value) {
    if (FMargin == value) return;
    FMargin = value;
    Invalidate();
}

void TOvalButton::SetNumGlyphs(TNumGlyphs value) {
    if (value < 0 || value > 4 || FNumGlyphs == value) return;
    FNumGlyphs = value;
    Invalidate();
}

void TOvalButton::SetSpacing(int value) {
    if (FSpacing == value) return;
    FSpacing = value;
    Invalidate();
}

void TOvalButton::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    Invalidate();
}

void TOvalButton::SetTransparentColor(TColor value) {
    if (FTransparentColor == value) return;
    FTransparentColor = value;
    Invalidate();
}

bool TOvalButton::PtInButton(int x, int y) const { return gfx::PtInEllipse(rtl::Rect(0, 0, Width(), Height()), x, y); }

// ---- painting -----------------------------------------------------------------

void TOvalButton::Paint() {
    vcl::TCanvas* c = Canvas();
    c->SetFont(FFont.get());
    if (FTransparent) {
        c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    } else {
        c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        c->Brush()->SetColor(Color());
    }
    c->Pen()->SetWidth(1);
    if (FFlat) {
        c->Pen()->SetStyle(vcl::TPenStyle::psClear);
    } else {
        c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
        c->Pen()->SetColor(vcl::clBlack);
    }
    c->Ellipse(0, 0, Width() - 1, Height() - 1);
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
    DrawContent();
}

void TOvalButton::DrawRim() {
    vcl::TCanvas* c = Canvas();
    const int W = Width(), H = Height();
    const int a = W / 5, b = H / 5;
    c->Pen()->SetWidth(1);
    if (FFrameState == TFrameState::fsNone) {
        c->Pen()->SetStyle(vcl::TPenStyle::psClear);
    } else {
        c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
        const bool up = FFrameState == TFrameState::fsUp;
        c->Pen()->SetColor(up ? FColorHighlight : FColorShadow);
        c->Arc(1, 1, W - 2, H - 2, 4 * a, b, a, 4 * b);
        c->Pen()->SetColor(up ? FColorShadow : FColorHighlight);
        c->Arc(1, 1, W - 2, H - 2, a, 4 * b, 4 * a, b);
    }
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
}

void TOvalButton::DrawContent() {
    vcl::TCanvas* c = Canvas();
    c->SetFont(FFont.get());
    DrawRim();

    const bool down = FFrameState == TFrameState::fsDown;
    const std::string& caption = Caption();
    const bool hasText = !caption.empty();
    const int TW = hasText ? c->TextWidth(caption) : 0;
    const int TH = hasText ? c->TextHeight(caption) : 0;
    const bool hasGlyph = FNumGlyphs > 0;
    const int W = Width(), H = Height();

    const auto useBrush = [&] {
        if (FTransparent) {
            c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        } else {
            c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
            c->Brush()->SetColor(Color());
        }
    };

    int gl = 0, gt = 0, GW = 0, GH = 0;
    if (hasGlyph) {
        GW = FGlyph->Width() / FNumGlyphs;
        GH = FGlyph->Height();
        int index = 0;
        if (!Enabled() && FNumGlyphs > 1) index = 1;
        if (down && FNumGlyphs > 2) index = 2;
        const bool horizontal = FLayout == TButtonLayout::blGlyphLeft || FLayout == TButtonLayout::blGlyphRight;
        if (!hasText || !horizontal)
            gl = (W - GW) / 2;
        else if (FLayout == TButtonLayout::blGlyphLeft)
            gl = (W - (GW + FSpacing + TW)) / 2 - FMargin;
        else
            gl = (GW + FSpacing + TW + W) / 2 - GW + FMargin;
        if (!hasText || horizontal)
            gt = (H - GH) / 2;
        else if (FLayout == TButtonLayout::blGlyphTop)
            gt = (H - (GH + FSpacing + TH)) / 2 - FMargin;
        else
            gt = (GH + FSpacing + TH + H) / 2 - GH + FMargin;

        if (FTransparent) {
            c->Pen()->SetStyle(vcl::TPenStyle::psClear);
        } else {
            c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
            c->Pen()->SetColor(Color());
        }
        if (down) {
            ++gl;
            ++gt;
            // The column and row the glyph has just left.
            c->MoveTo(gl - 1, gt + GH);
            c->LineTo(gl - 1, gt - 1);
            c->LineTo(gl + GW, gt - 1);
        } else {
            // The column and row a pressed glyph occupied.
            c->MoveTo(gl + GW, gt);
            c->LineTo(gl + GW, gt + GH);
            c->LineTo(gl, gt + GH);
        }
        c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
        useBrush();
        c->BrushCopy(rtl::Bounds(gl, gt, GW, GH), FGlyph.get(), rtl::Bounds(index * GW, 0, GW, GH),
                     FTransparentColor);
    }

    if (hasText) {
        int TX = (W - TW) / 2;
        int TY = (H - TH) / 2;
        if (hasGlyph) {
            if (FLayout == TButtonLayout::blGlyphRight) TX = gl - TW - FSpacing;
            if (FLayout == TButtonLayout::blGlyphLeft) TX = gl + GW + FSpacing;
            if (FLayout == TButtonLayout::blGlyphTop) TY = gt + GH + FSpacing;
            if (FLayout == TButtonLayout::blGlyphBottom) TY = gt - TH - FSpacing;
        }
        if (down) {
            ++TX;
            ++TY;
        }
        useBrush();
        // Erases the caption of the other state (nothing with a clear brush).
        if (down)
            c->FillRect(rtl::Rect(TX, TY, TX + TW, TY + TH));
        else
            c->FillRect(rtl::Rect(TX + 1, TY + 1, TX + TW + 1, TY + TH + 1));
        rtl::TRect r = rtl::Rect(TX, TY, TX + TW, TY + TH);
        c->DrawText(caption, r, vcl::DT_SINGLELINE);
    }
}

void TOvalButton::Redraw() {
    if (FTransparent)
        Invalidate();
    else
        DrawContent();
}

// ---- mouse and keyboard ----------------------------------------------------------

void TOvalButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (PtInButton(x, y)) {
        FWasDown = FDown;
        FDown = true;
        FFrameState = TFrameState::fsDown;
        Redraw();
        vcl::TGraphicControl::MouseDown(button, shift, x, y);  // OnMouseDown
    }
    FMousePressed = true;
}

void TOvalButton::MouseMove(vcl::TShiftState shift, int x, int y) {
    const bool inside = PtInButton(x, y);
    if (FMousePressed) {
        if (inside) {
            // A press that wandered off and came back counts as inside again
            // (a switch keeps its sunken rim meanwhile, so only the flag changes).
            FMouseInside = true;
            if (FFrameState == TFrameState::fsUp && FGroupIndex == 0) {
                FDown = true;
                FFrameState = TFrameState::fsDown;
                DrawRim();
            }
        } else {
            if (FFrameState == TFrameState::fsDown && FGroupIndex == 0 && FMouseInside) {
                FDown = false;
                FFrameState = TFrameState::fsUp;
                DrawRim();
            }
            FMouseInside = false;
        }
    } else if (FFlat && !FDown) {
        if (inside) {
            FMouseInside = true;
            FFrameState = TFrameState::fsUp;
            DrawRim();
        } else if (FMouseInside) {
            FMouseInside = false;
            FFrameState = TFrameState::fsNone;
            Invalidate();
        }
    } else {
        FMouseInside = inside;
    }
    if (FMouseInside) vcl::TGraphicControl::MouseMove(shift, x, y);  // OnMouseMove
}

void TOvalButton::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    const bool wasPressed = FMousePressed;
    FMousePressed = false;
    if (wasPressed && PtInButton(x, y)) {
        if (FGroupIndex == 0) {
            FDown = false;
            FFrameState = TFrameState::fsUp;
            Redraw();
        } else {
            SetDown(!FWasDown);
        }
        vcl::TGraphicControl::MouseUp(button, shift, x, y);  // OnMouseUp
    }
}

void TOvalButton::Click() {
    if (Enabled() && FMouseInside) vcl::TGraphicControl::Click();
}

void TOvalButton::DblClick() {
    if (Enabled() && FMouseInside) vcl::TGraphicControl::DblClick();
}

void TOvalButton::CMMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TOvalButton::CMMouseLeave() {
    if (FMouseInside && Enabled()) {
        FMouseInside = false;
        if (FFlat && !FDown) {
            FFrameState = TFrameState::fsNone;
            Invalidate();
        }
    }
    if (OnMouseExit) OnMouseExit(this);
}

void TOvalButton::CancelPress() {
    if (!FMousePressed) return;
    FMousePressed = false;
    // A momentary button pops up; a switch keeps the state it had before the press.
    const bool restore = FGroupIndex == 0 ? false : FWasDown;
    FDown = !restore;  // forces SetDown to act
    SetDown(restore);
}

void TOvalButton::CMEnabledChanged() {
    if (!Enabled()) CancelPress();
    vcl::TGraphicControl::CMEnabledChanged();
}

void TOvalButton::CMTextChanged() { Invalidate(); }

bool TOvalButton::CMDialogChar(char key, vcl::TShiftState) {
    if (!vcl::IsAccel(key, Caption())) return false;
    if (Enabled() && OnClick) OnClick(this);
    return true;
}

}  // namespace OvalBtn
