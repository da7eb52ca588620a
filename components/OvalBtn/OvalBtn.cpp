/*
 * Runs an elliptical push button: it turns mouse, accelerator and colour messages into a rim state
 * and paints the face, rim, glyph and caption from it. Paint fills the ellipse and hands over to
 * DrawContent, which starts with DrawRim. The mouse handlers draw straight onto the existing
 * picture where they can, so DrawContent has to wipe what the other press state left behind. A
 * press is carried by FMousePressed, FMouseInside and FWasDown from MouseDown through MouseMove,
 * and ends in MouseUp or CMCancelMode.
 */
#include "OvalBtn/OvalBtn.h"

#include "common/ColorUtils.h"
#include "gfx/Raster.h"
#include "vcl/GlyphLayout.h"

namespace OvalBtn {

namespace {

// The bottom case leaves the switch and shares the final return, so a value outside the
// enumeration also yields a side.
vcl::TGlyphSide Side(TButtonLayout layout) {
    switch (layout) {
        case TButtonLayout::blGlyphLeft: return vcl::TGlyphSide::gsLeft;
        case TButtonLayout::blGlyphRight: return vcl::TGlyphSide::gsRight;
        case TButtonLayout::blGlyphTop: return vcl::TGlyphSide::gsTop;
        case TButtonLayout::blGlyphBottom: break;
    }
    return vcl::TGlyphSide::gsBottom;
}

}  // namespace

TOvalButton::TOvalButton(rtl::TComponent* owner) : vcl::TDrawnButton(owner) {
    FFont = std::make_unique<vcl::TFont>();
    FFont->OnChange = [this](rtl::TObject*) { Invalidate(); };
    FGlyph = std::make_unique<vcl::TBitmap>();
    SetColor(vcl::clBtnFace);
    // The two rim shades are derived from Color(), so this has to follow SetColor.
    ColorUtils::GetHighlightShadow(Color(), FColorHighlight, FColorShadow, 5, 4);
    FFrameState = TFrameState::fsUp;
    SetBounds(Left(), Top(), 100, 50);
}

TOvalButton::~TOvalButton() = default;

// ---- properties ---------------------------------------------------------------

void TOvalButton::CMColorChanged() {
    // The shades are cached, so a colour change that skipped this step would leave the rim in the
    // old tones.
    ColorUtils::GetHighlightShadow(Color(), FColorHighlight, FColorShadow, 5, 4);
    Invalidate();
}

// A flat button that comes up gets no rim at all; MouseMove raises it again on the next hover.
void TOvalButton::DownChanged() {
    if (Down())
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
    // The contents are copied into the existing object, so a pointer obtained from Font() stays
    // valid after the call.
    if (value && value != FFont.get()) FFont->Assign(value);
}

void TOvalButton::SetGlyph(vcl::TBitmap* value) {
    if (!value) return;
    // Passing the button's own Glyph() skips the copy but still derives the transparent colour and
    // the image count again, which suits a bitmap edited in place.
    if (value != FGlyph.get()) FGlyph->Assign(value);
    // An empty bitmap has no bottom-left pixel to take the colour from.
    if (!FGlyph->Empty()) FTransparentColor = FGlyph->Canvas()->Pixels(0, FGlyph->Height() - 1);
    // At design time the count is guessed from square images: a 64x16 strip gives 4, a 40x16 strip
    // does not divide evenly and gives 1, and an 80x16 strip would give 5, over the limit, so it
    // also becomes 1.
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
    // Zero is accepted and means that DrawContent leaves the glyph out, whatever bitmap is loaded.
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
    // The flat case left a clear pen, so the style is put back before anything else draws.
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
    DrawContent();
}

// Draws the rim as two arcs that meet at the upper right and lower left. At 100x50, a is 20 and b
// is 10, so the first arc runs from the direction of (80, 10) counterclockwise to (20, 40) over
// the upper left half, and the second closes the lower right half. Swapping the two shades turns
// raised into sunken.
void TOvalButton::DrawRim() {
    vcl::TCanvas* c = Canvas();
    const int W = Width(), H = Height();
    const int a = W / 5, b = H / 5;
    c->Pen()->SetWidth(1);
    // With a clear pen nothing is drawn, and a rim already on screen stays there. Code that
    // switches to fsNone therefore invalidates the button instead of calling DrawRim.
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
    // Redraw gets here without passing through Paint, so font and brush are set up again in this
    // method.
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

    // The strip holds its images side by side: 64 pixels with 4 images give 16 each. The hasGlyph
    // test also keeps a count of 0 out of the division.
    const int GW = hasGlyph ? FGlyph->Width() / FNumGlyphs : 0;
    const int GH = hasGlyph ? FGlyph->Height() : 0;
    vcl::TGlyphLayoutIn in;
    in.Box = rtl::Rect(0, 0, W, H);
    in.GlyphWidth = GW;
    in.GlyphHeight = GH;
    in.HasGlyph = hasGlyph;
    in.TextWidth = TW;
    in.TextHeight = TH;
    in.HasText = hasText;
    in.Side = Side(FLayout);
    in.Margin = FMargin;
    in.Spacing = FSpacing;
    in.Pressed = down;
    // Pressed, the glyph moves by one pixel and a caption beside it by two.
    in.Shift = vcl::TPressShift::psTextOnGlyph;
    const vcl::TGlyphLayoutOut out = vcl::LayoutGlyph(in);  // `in` is reused below

    if (hasGlyph) {
        const int index = vcl::GlyphImageIndex(FNumGlyphs, !Enabled(), down, vcl::TGlyphPriority::gpDownWins);
        const rtl::TRect g = out.Glyph;
        if (FTransparent) {
            c->Pen()->SetStyle(vcl::TPenStyle::psClear);
        } else {
            c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
            c->Pen()->SetColor(Color());
        }
        // Repairs the one-pixel strip uncovered when the glyph moves. A 16x16 glyph at (10, 10)
        // goes to (11, 11) when pressed and uncovers column 10 and row 10; on release it uncovers
        // column 26 and row 26.
        if (down) {
            // The column and row the glyph has just left.
            c->MoveTo(g.Left - 1, g.Bottom);
            c->LineTo(g.Left - 1, g.Top - 1);
            c->LineTo(g.Right, g.Top - 1);
        } else {
            // The column and row a pressed glyph occupied.
            c->MoveTo(g.Right, g.Top);
            c->LineTo(g.Right, g.Bottom);
            c->LineTo(g.Left, g.Bottom);
        }
        c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
        useBrush();
        c->BrushCopy(g, FGlyph.get(), vcl::GlyphSourceRect(FGlyph->Width(), GH, FNumGlyphs, index), FTransparentColor);
    }

    if (hasText) {
        const rtl::TRect t = out.Text;
        useBrush();
        // Erases the caption of the other state (nothing with a clear brush): the
        // mouse handlers draw over the old picture without erasing the face. A
        // caption beside the glyph moves by two pixels, so the other state's own
        // rectangle is cleared, not just this one moved by one.
        in.Pressed = !down;
        c->FillRect(vcl::LayoutGlyph(in).Text);
        c->FillRect(t);
        rtl::TRect r = t;
        c->DrawText(caption, r, vcl::DT_SINGLELINE);
    }
}

// A clear brush cannot wipe the old caption, so a transparent button needs the full repaint.
void TOvalButton::Redraw() {
    if (FTransparent)
        Invalidate();
    else
        DrawContent();
}

// ---- mouse and keyboard ----------------------------------------------------------

void TOvalButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // Pressed from here on, so that a handler that takes the press away (by
    // disabling the button in OnMouseDown) finds it to cancel.
    FMousePressed = true;
    if (PtInButton(x, y)) {
        // The earlier state must be saved before down_ is overwritten, because MouseUp toggles
        // from it and CMCancelMode goes back to it.
        FWasDown = Down();
        down_ = true;
        FFrameState = TFrameState::fsDown;
        Redraw();
        vcl::TGraphicControl::MouseDown(button, shift, x, y);  // OnMouseDown only inside
    }
}

void TOvalButton::MouseMove(vcl::TShiftState shift, int x, int y) {
    const bool inside = PtInButton(x, y);
    if (FMousePressed) {
        if (inside) {
            // A press that wandered off and came back counts as inside again
            // (a switch keeps its sunken rim meanwhile, so only the flag changes).
            FMouseInside = true;
            // Only a momentary button follows the pointer in and out of the ellipse during a
            // press. The rim test limits the drawing to the moment of crossing.
            if (FFrameState == TFrameState::fsUp && GroupIndex() == 0) {
                down_ = true;
                FFrameState = TFrameState::fsDown;
                DrawRim();
            }
        } else {
            if (FFrameState == TFrameState::fsDown && GroupIndex() == 0 && FMouseInside) {
                down_ = false;
                FFrameState = TFrameState::fsUp;
                DrawRim();
            }
            FMouseInside = false;
        }
    } else if (FFlat && !Down()) {
        // Hovering raises the rim of a flat button. It can be drawn over the face, but taking it
        // away needs a repaint, as DrawRim erases nothing.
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
    // The flag is cleared before anything else, so code called from here on already sees the press
    // as finished.
    const bool wasPressed = FMousePressed;
    FMousePressed = false;
    if (wasPressed && PtInButton(x, y)) {
        if (GroupIndex() == 0) {
            // The rim goes to raised even on a flat button, since the pointer is still over the
            // ellipse and the hover look applies.
            down_ = false;
            FFrameState = TFrameState::fsUp;
            Redraw();
        } else {
            // The new state comes from FWasDown because MouseDown has already set down_: a switch
            // that was up becomes down, one that was down comes up.
            SetDown(!FWasDown);
        }
        vcl::TGraphicControl::MouseUp(button, shift, x, y);  // OnMouseUp
    }
}

void TOvalButton::Click() {
    if (Enabled() && FMouseInside) vcl::TDrawnButton::Click();
}

void TOvalButton::DblClick() {
    if (Enabled() && FMouseInside) vcl::TDrawnButton::DblClick();
}

void TOvalButton::CMMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TOvalButton::CMMouseLeave() {
    // No move inside the ellipse follows once the pointer has left, so the hover rim is removed
    // here. OnMouseExit fires below in either case, also for a disabled button.
    if (FMouseInside && Enabled()) {
        FMouseInside = false;
        if (FFlat && !Down()) {
            FFrameState = TFrameState::fsNone;
            Invalidate();
        }
    }
    if (OnMouseExit) OnMouseExit(this);
}

void TOvalButton::CMCancelMode() {
    vcl::TDrawnButton::CMCancelMode();
    if (!FMousePressed) return;
    // With the flag cleared, a release that still arrives is ignored by MouseUp.
    FMousePressed = false;
    // A momentary button pops up; a switch keeps the state it had before the press.
    const bool restore = GroupIndex() == 0 ? false : FWasDown;
    down_ = !restore;  // so that SetDown resets the rim in any case
    SetDown(restore);
}

void TOvalButton::AcceleratorPressed() {
    // Calls the event directly, because Click would drop it while the pointer is outside the
    // ellipse.
    if (OnClick) OnClick(this);
}

}  // namespace OvalBtn
