/*
 * Draws a push button in a freely chosen colour with border, bevel, and either a glyph on a plain
 * face or a colour gradient, and runs its press logic with auto-repeat and groups. The highlight,
 * the shadow and a 256 entry gradient table are computed ahead from the colour and must be renewed
 * whenever one of their inputs changes. Paint fills the face, lays out glyph and caption and ends
 * with DrawFrame. Mouse methods let the base class decide whether a press begins or ends, then set
 * Down, which on a plain button is shown by moving the painted face one pixel.
 */
#include "ZelColBtn/ZelColBtn.h"

#include <algorithm>
#include <cmath>

#include "common/ColorUtils.h"
#include "vcl/DrawUtils.h"
#include "vcl/GlyphLayout.h"

namespace ZelColBtn {

namespace {

int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even

// Both amounts fade to 0 as x nears 1: light starts at +60 and dark at -80. At x = 0.5 they give
// +30 and -40.
TColor light(TColor color, double x) { return ColorUtils::ChangeBrightness(color, 60 - nearest(60.0 * x)); }
TColor dark(TColor color, double x) { return ColorUtils::ChangeBrightness(color, nearest(80.0 * x) - 80); }

vcl::TGlyphSide Side(TButtonLayout layout) {
    switch (layout) {
        case TButtonLayout::blGlyphBottom: return vcl::TGlyphSide::gsBottom;
        case TButtonLayout::blGlyphRight: return vcl::TGlyphSide::gsRight;
        case TButtonLayout::blGlyphTop: return vcl::TGlyphSide::gsTop;
        case TButtonLayout::blGlyphLeft: break;
    }
    return vcl::TGlyphSide::gsLeft;
}

// The product is made in double and cut toward zero, which turns a fractional step into a whole
// pixel or table index.
int truncMul(int k, float step) { return static_cast<int>(std::trunc(static_cast<double>(k) * static_cast<double>(step))); }

}  // namespace

// The table meets the plain colour in its middle. For gdDownRight entry 0 is 60 lighter, entry 64
// is 30 lighter, entry 127 is unchanged, entry 128 is 1 darker and entry 255 is 80 darker. The
// other direction runs from dark to light.
TGradientTable CalcGradientTable(TColor color, TGradDirection direction) {
    TGradientTable t{};
    for (int i = 0; i <= 255; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double up = i / 128.0, back = (255 - i) / 128.0;
        if (direction == TGradDirection::gdDownRight)
            t[at] = i <= 127 ? light(color, up) : dark(color, back);
        else
            t[at] = i <= 127 ? dark(color, up) : light(color, back);
    }
    return t;
}

TZelColorButton::TZelColorButton(rtl::TComponent* owner) : vcl::TDrawnButton(owner) {
    FGlyph = std::make_unique<vcl::TBitmap>();
    SetColor(vcl::clBtnFace);
    SetBounds(Left(), Top(), 75, 25);
    // Shades and table are computed here explicitly, so both are filled before the first painting.
    CalcShades();
    CalcGradient();
}

TZelColorButton::~TZelColorButton() = default;

// ---- properties ---------------------------------------------------------------

void TZelColorButton::CalcShades() {
    ColorUtils::GetHighlightShadow(Color(), FHighlight, FShadow, static_cast<int16_t>(FContrastHighlight),
                                   static_cast<int16_t>(FContrastShadow));
}

void TZelColorButton::CalcGradient() { FGradient = CalcGradientTable(Color(), FGradientDirection); }

void TZelColorButton::CMColorChanged() {
    CalcShades();
    CalcGradient();
    Invalidate();
}

void TZelColorButton::SetBevelWidth(int value) {
    // Values outside the range are ignored, not limited. At 75 x 25 the largest width accepted is
    // 11, because 25 / 2 is 12; two bevels of 11 and a border line on each side then still leave
    // one row of face.
    if (value < 0 || value >= Height() / 2 || value >= Width() / 2 || value == FBevelWidth) return;
    FBevelWidth = value;
    Invalidate();
}

void TZelColorButton::SetBorderColor(TColor value) {
    if (FBorderColor == value) return;
    FBorderColor = value;
    Invalidate();
}

void TZelColorButton::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    Invalidate();
}

void TZelColorButton::SetContrastHighlight(TContrast value) {
    if (value < 0 || value > 9 || value == FContrastHighlight) return;
    FContrastHighlight = value;
    // The gradient table does not depend on the contrasts, so only the shades are renewed.
    CalcShades();
    Invalidate();
}

void TZelColorButton::SetContrastShadow(TContrast value) {
    if (value < 0 || value > 9 || value == FContrastShadow) return;
    FContrastShadow = value;
    CalcShades();
    Invalidate();
}

// A gradient may have to run the other way while pressed, which needs a full repaint. A plain face
// only moves by a pixel, so the frame is redrawn and the pixels already on the canvas are shifted.
void TZelColorButton::DownChanged() {
    if (FGradientStyle != TGradientStyle::gsNone)
        Invalidate();
    else
        DrawFrame(true);
}

// The picture is copied into the button's own bitmap, and null leaves the old one in place.
// Passing that same bitmap skips the copy but still recounts and repaints.
void TZelColorButton::SetGlyph(vcl::TBitmap* value) {
    if (!value) return;
    if (value != FGlyph.get()) FGlyph->Assign(value);
    if (IsDesigning() && FGlyph->Height() > 0) {
        const int w = FGlyph->Width(), h = FGlyph->Height();
        // In the designer the number of images is derived by assuming square ones side by side: 64
        // x 16 gives 4, while 80 x 16 would give 5 and so falls back to 1, as does 20 x 16. At run
        // time NumGlyphs is left alone.
        const int n = w % h == 0 ? w / h : 1;
        FNumGlyphs = n <= 4 ? n : 1;
    }
    Invalidate();
}

void TZelColorButton::SetGradientDirection(TGradDirection value) {
    if (FGradientDirection == value) return;
    FGradientDirection = value;
    // The direction is built into the table, so it has to be computed anew; a change of style only
    // uses the same table differently.
    CalcGradient();
    Invalidate();
}

void TZelColorButton::SetGradientStyle(TGradientStyle value) {
    if (FGradientStyle == value) return;
    FGradientStyle = value;
    Invalidate();
}

void TZelColorButton::SetLayout(TButtonLayout value) {
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

void TZelColorButton::SetMargin(int value) {
    if (FMargin == value) return;
    FMargin = value;
    Invalidate();
}

void TZelColorButton::SetNumGlyphs(TNumGlyphs value) {
    // 0 is allowed and turns the glyph off; Paint tests for it before dividing the bitmap width by
    // this number.
    if (value < 0 || value > 4 || FNumGlyphs == value) return;
    FNumGlyphs = value;
    Invalidate();
}

void TZelColorButton::SetSpacing(int value) {
    if (FSpacing == value) return;
    FSpacing = value;
    Invalidate();
}

void TZelColorButton::SetTopMargin(int value) {
    if (FTopMargin == value) return;
    FTopMargin = value;
    Invalidate();
}

void TZelColorButton::Loaded() {
    vcl::TDrawnButton::Loaded();
    CalcGradient();
}

// ---- painting -----------------------------------------------------------------

rtl::TRect TZelColorButton::FaceRect() const {
    rtl::TRect f = ClientRect();
    // The inset must agree with DrawFrame, which takes one pixel for a single or normal border and
    // then the bevel. With a bevel of 2 and a border, a 75 x 25 button has its face at (3, 3, 72,
    // 22).
    const int inset = FBevelWidth + (FBorderStyle != TBorderStyle::bsFlat ? 1 : 0);
    rtl::InflateRect(f, -inset, -inset);
    return f;
}

void TZelColorButton::PaintGradient(vcl::TCanvas* c) {
    const int W = ClientWidth(), H = ClientHeight();
    if (W <= 0 || H <= 0) return;
    // Pressing reverses the run by reading the table from its other end, so no second table is
    // needed.
    const bool reversed = FChangeDirection && Down();
    const auto color = [&](int k) {
        k = std::clamp(k, 0, 255);
        return FGradient[static_cast<std::size_t>(reversed ? 255 - k : k)];
    };
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    switch (FGradientStyle) {
        case TGradientStyle::gsVertical:
        case TGradientStyle::gsHorizontal: {
            const bool vertical = FGradientStyle == TGradientStyle::gsVertical;
            // 256 colours are spread over the extent in steps of a 255th. The band is the step cut
            // to whole pixels plus one, so that neighbours overlap and rounding leaves no gap. At
            // a height of 510 the step is 2 and the band 3, and the last band starts at 508 and
            // reaches past the edge.
            const float step = static_cast<float>(vertical ? H : W) / 255.0f;
            const int band = static_cast<int>(std::trunc(static_cast<double>(step) + 1.0));
            for (int k = 0; k <= 255; ++k) {
                const int at = k == 0 ? 0 : truncMul(k - 1, step);
                c->Brush()->SetColor(color(k));
                c->FillRect(vertical ? rtl::Rect(0, at, W, at + band) : rtl::Rect(at, 0, at + band, H));
            }
            break;
        }
        case TGradientStyle::gsPyramid: {
            const int cx = W / 2, cy = H / 2;
            // The colour index grows with x + y, from the top left corner to the bottom right one.
            // At 75 x 25 the factor is 2.55, so the top right corner gets index 191 and the bottom
            // left one 63.
            const float f = 255.0f / static_cast<float>(W + H);
            c->Pen()->SetWidth(1);
            c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
            // Each pass draws from the top edge to the centre and on to the bottom edge in a
            // second colour. This fills only the upper and lower triangles; the loop over y does
            // the same for the right and left ones.
            for (int x = 0; x <= W; ++x) {
                c->Pen()->SetColor(color(truncMul(x, f)));
                c->MoveTo(x, 0);
                c->LineTo(cx, cy);
                c->Pen()->SetColor(color(truncMul(x + H, f)));
                c->LineTo(x, H - 1);
            }
            for (int y = 0; y <= H; ++y) {
                c->Pen()->SetColor(color(truncMul(y + W, f)));
                c->MoveTo(W - 1, y);
                c->LineTo(cx, cy);
                c->Pen()->SetColor(color(truncMul(y, f)));
                c->LineTo(0, y);
            }
            break;
        }
        case TGradientStyle::gsNone:
            break;
    }
}

void TZelColorButton::Paint() {
    vcl::TCanvas* c = Canvas();
    c->SetFont(Font());
    const rtl::TRect F = FaceRect();
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(F);
    const bool gradient = FGradientStyle != TGradientStyle::gsNone;
    if (gradient) {
        PaintGradient(c);
        c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    }

    const std::string& caption = Caption();
    const bool hasText = !caption.empty();
    // A gradient button shows no glyph. Without one the glyph extents below stay 0, and the
    // division by the number of images is not reached.
    const bool hasGlyph = !gradient && FNumGlyphs > 0;
    const int TW = hasText ? c->TextWidth(caption) : 0;
    const int TH = hasText ? c->TextHeight(caption) : 0;
    const int GW = hasGlyph ? FGlyph->Width() / FNumGlyphs : 0;
    const int GH = hasGlyph ? FGlyph->Height() : 0;

    vcl::TGlyphLayoutIn in;
    // Centred from the control's left edge: the box runs from 0 to the face's right.
    in.Box = rtl::Rect(0, F.Top, F.Right, F.Bottom);
    in.GlyphWidth = GW;
    in.GlyphHeight = GH;
    in.HasGlyph = hasGlyph;
    in.TextWidth = TW;
    in.TextHeight = TH;
    in.HasText = hasText;
    in.Side = Side(FLayout);
    in.Margin = FMargin;
    in.Spacing = FSpacing;
    in.Pressed = Down();
    in.Shift = vcl::TPressShift::psBoth;
    vcl::TGlyphLayoutOut out = vcl::LayoutGlyph(in);

    if (hasGlyph) {
        const int index = vcl::GlyphImageIndex(FNumGlyphs, !Enabled(), Down(), vcl::TGlyphPriority::gpDownWins);
        const TColor key = gfx::FromPixel(vcl::StripTransparentPixel(FGlyph->Image()));
        c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        // BrushCopy puts the brush colour wherever the bitmap has the key colour. The brush
        // therefore has to hold the face colour, so that those pixels blend into the face.
        c->Brush()->SetColor(Color());
        c->BrushCopy(out.Glyph, FGlyph.get(),
                     vcl::GlyphSourceRect(FGlyph->Width(), FGlyph->Height(), FNumGlyphs, index), key);
    }

    if (hasText) {
        rtl::TRect r = out.Text;
        // A caption centred on the face sits TopMargin below the centre line, or
        // above it while a reversing gradient is pressed.
        if (!(hasGlyph && (FLayout == TButtonLayout::blGlyphTop || FLayout == TButtonLayout::blGlyphBottom)))
            rtl::OffsetRect(r, 0, FChangeDirection && Down() ? -FTopMargin : FTopMargin);
        if (gradient) {
            c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        } else {
            c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
            c->Brush()->SetColor(Color());
        }
        if (!Enabled()) c->Font()->SetColor(vcl::clGrayText);
        c->DrawText(caption, r, vcl::DT_SINGLELINE | vcl::DT_CENTER | vcl::DT_VCENTER);
    }
    // The frame comes last because a gradient covers the whole client area, border included.
    // Nothing is shifted here, as the layout was already made for the current Down.
    DrawFrame(false);
}

void TZelColorButton::DrawFrame(bool shiftFace) {
    vcl::TCanvas* c = Canvas();
    rtl::TRect E = ClientRect();
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c->Pen()->SetWidth(1);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    const auto line = [c](TColor color, int x1, int y1, int x2, int y2, int x3, int y3) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
        c->LineTo(x3, y3);
    };
    // A single border looks the same up or down, whereas a normal one exchanges its two colours.
    // Either way the rectangle shrinks by one, so that the bevel lies inside the border.
    if (FBorderStyle == TBorderStyle::bsSingle) {
        c->Brush()->SetColor(FBorderColor);
        c->FrameRect(E);
        rtl::InflateRect(E, -1, -1);
    } else if (FBorderStyle == TBorderStyle::bsNormal) {
        line(Down() ? FBorderColor : FHighlight, E.Left, E.Bottom - 1, E.Left, E.Top, E.Right - 1, E.Top);
        line(Down() ? FHighlight : FBorderColor, E.Left, E.Bottom - 1, E.Right - 1, E.Bottom - 1, E.Right - 1, E.Top);
        rtl::InflateRect(E, -1, -1);
    }
    vcl::DrawBevel(*c, E, FBevelWidth, Down() ? FShadow : FHighlight, Down() ? FHighlight : FShadow,
                   vcl::TBevelCorners::bcTopRightDark);

    // Going down, the face without its last row and column moves one pixel right and down; going
    // up, the face without its first row and column moves back. With a border and a bevel of 2 at
    // 75 x 25, (3, 3, 71, 21) goes to (4, 4, 72, 22) and back again. This fits only if Down has
    // really changed since the last drawing.
    if (shiftFace) {
        const int BW = FBevelWidth;
        if (Down()) {
            const rtl::TRect from = rtl::Rect(E.Left + BW, E.Top + BW, E.Right - BW - 1, E.Bottom - BW - 1);
            rtl::TRect to = from;
            rtl::OffsetRect(to, 1, 1);
            c->CopyRect(to, c, from);
        } else {
            const rtl::TRect from = rtl::Rect(E.Left + BW + 1, E.Top + BW + 1, E.Right - BW, E.Bottom - BW);
            rtl::TRect to = from;
            rtl::OffsetRect(to, -1, -1);
            c->CopyRect(to, c, from);
        }
    }
}

// ---- mouse, timer and keyboard -----------------------------------------------------

void TZelColorButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // OnMouseDown first; a left press of an enabled button starts a press.
    const bool wasHeld = MouseHeld();
    vcl::TDrawnButton::MouseDown(button, shift, x, y);
    // Going on is right only if the base class has just begun a press: not for a press already
    // held, nor for one it did not accept.
    if (wasHeld || !MouseHeld()) return;
    // This must be saved before Down is set, because MouseUp and PressCancelled need the state
    // before the press.
    FWasDown = Down();
    SetDown(true);
    if (FAllowTimer) {
        if (!FTimer) {
            FTimer = new vcl::TTimer(this);
            // The timer is made at the first press that needs it and kept for later ones. It is
            // switched off while it is set up, so it starts only with the delay given below.
            FTimer->SetEnabled(false);
            FTimer->OnTimer = [this](rtl::TObject*) { TimerExpired(); };
        }
        FRepeats = 0;
        FTimer->SetInterval(FTimerDelay);
        FTimer->SetEnabled(true);
    }
}

void TZelColorButton::TimerExpired() {
    if (!FTimer) return;
    ++FRepeats;
    // The first wait is TimerDelay, the following ones TimerInterval. With AccelerateAfter = 5,
    // ticks 1 to 5 set the normal interval and from tick 6 on the fast one applies; 0 in either
    // fast setting turns this off.
    const bool fast = FAccelerateAfter > 0 && FRepeats > FAccelerateAfter && FFastInterval > 0;
    FTimer->SetInterval(fast ? FFastInterval : FTimerInterval);
    // While the button is not down, is disabled or has lost the capture, a tick makes no click,
    // but the timer runs on and the tick still counts.
    if (Down() && Enabled() && MouseCapture()) {
        try {
            Click();
        } catch (...) {
            // An exception from the click handler ends the repeating, otherwise the next tick
            // would run into it again.
            StopTimer();
            throw;
        }
    }
}

void TZelColorButton::StopTimer() {
    if (FTimer) FTimer->SetEnabled(false);
}

// After a release an ungrouped button goes up. A grouped one that was up stays down; one that was
// down goes up if AllowAllUp is set and otherwise stays down.
void TZelColorButton::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // The framework has fired OnClick (for a release on the button); OnMouseUp next.
    const bool wasHeld = MouseHeld();
    vcl::TDrawnButton::MouseUp(button, shift, x, y);
    if (!wasHeld || MouseHeld() || !Enabled()) return;
    // A grouped button goes up only when it was down before this press and may be all up.
    SetDown(FGrouped ? !(FWasDown && AllowAllUp()) : false);
    StopTimer();
    // The others are released only when this button stays down; if it has gone up, there is no new
    // choice in the group.
    if (FGrouped && Down()) ReleaseGroup(GroupIndex());
}

// A group consists of the grouped buttons of this class with the same parent and the same index,
// so equal indexes on different parents do not affect each other.
void TZelColorButton::ReleaseGroup(int groupIndex) {
    vcl::TWinControl* parent = Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* other = dynamic_cast<TZelColorButton*>(parent->Controls(i));
        if (!other || other == this) continue;
        if (other->Grouped() && other->GroupIndex() == groupIndex && other->Down()) other->SetDown(false);
    }
}

void TZelColorButton::PressCancelled() {
    // The timer stops first, so no repeat click follows a cancelled press.
    StopTimer();
    // A grouped button that was down before the press stays down; all others go up.
    SetDown(FGrouped && FWasDown);
}

void TZelColorButton::CMEnabledChanged() {
    vcl::TDrawnButton::CMEnabledChanged();  // a held press is cancelled
    StopTimer();
    Invalidate();
}

// No size or table depends on the font; Paint takes it over and measures the caption each time.
void TZelColorButton::CMFontChanged() { Invalidate(); }

}  // namespace ZelColBtn
