/*
 * Turns mouse, cancel and accelerator messages into the pressed, hover and down states of drawn
 * buttons, and paints a speed button from them. A press opens in BeginPress, follows the pointer
 * through TrackPress and closes in EndPress or cancelPress; these steps change the private flags
 * first and then call a hook, so the hook reads the new state. TSpeedButton folds the flags and
 * down_ into state_, which Paint uses to pick the frame and the glyph image. Group members find
 * one another in the parent's control list, so a button without a parent affects no other.
 */
#include "vcl/Buttons.h"

#include <algorithm>
#include <typeinfo>

#include "vcl/DrawUtils.h"
#include "vcl/GlyphLayout.h"

namespace vcl {

// ---- TDrawnButton ---------------------------------------------------------------------
TDrawnButton::TDrawnButton(TComponent* owner) : TGraphicControl(owner) {}

void TDrawnButton::SetGroupIndex(int value) { groupIndex_ = value; }

void TDrawnButton::SetAllowAllUp(bool value) { allowAllUp_ = value; }

void TDrawnButton::SetDown(bool value) {
    if (value == down_) return;
    down_ = value;
    DownChanged();
}

bool TDrawnButton::BeginPress(TMouseButton button, int x, int y) {
    // A second mouse button pressed during a held press is refused, so heldButton_ keeps naming
    // the button whose release ends the press.
    if (held_ || !Enabled() || !pressButtons_.Contains(button) || !HitTest(x, y)) return false;
    held_ = true;
    heldButton_ = button;
    pointerOn_ = true;
    PressedChanged();
    return true;
}

void TDrawnButton::TrackPress(int x, int y) {
    if (!held_) return;
    const bool on = HitTest(x, y);
    if (on == pointerOn_) return;
    pointerOn_ = on;
    PressedChanged();
}

bool TDrawnButton::EndPress(TMouseButton button, int x, int y) {
    if (!held_ || button != heldButton_) return false;
    // The release point is tested afresh, because pointerOn_ knows just the last tracked move.
    const bool hit = HitTest(x, y);
    // Read before the flags are cleared, since Pressed() derives from them. If TrackPress already
    // saw the pointer leave, this is false and PressedChanged() is not called twice.
    const bool was = Pressed();
    held_ = false;
    pointerOn_ = false;
    if (was) PressedChanged();
    return hit;
}

void TDrawnButton::TrackHover(int x, int y) {
    const bool inside = HitTest(x, y);
    if (inside == mouseInside_) return;
    mouseInside_ = inside;
    HoverChanged();
}

void TDrawnButton::cancelPress() {
    // CMCancelMode and CMEnabledChanged both end here; a second call for the same press finds
    // held_ false and leaves the hooks alone.
    if (!held_) return;
    const bool was = Pressed();
    held_ = false;
    pointerOn_ = false;
    PressCancelled();
    if (was) PressedChanged();
}

bool TDrawnButton::InGroupWith(const TDrawnButton* other) const {
    // typeid compares the dynamic types, so a derived button does not group with its base class
    // even with an equal index. TSpeedButton overrides this.
    return other && other != this && groupIndex_ != 0 && other->groupIndex_ == groupIndex_ &&
           typeid(*other) == typeid(*this);
}

void TDrawnButton::ReleaseGroup() {
    TWinControl* p = Parent();
    if (!p || groupIndex_ == 0) return;
    for (int i = 0; i < p->ControlCount(); ++i) {
        auto* b = dynamic_cast<TDrawnButton*>(p->Controls(i));
        if (!b || b == this || !b->down_ || !InGroupWith(b)) continue;
        // The field is written directly: TSpeedButton::SetDown refuses to raise a button while
        // AllowAllUp is off, which would leave two members down.
        b->down_ = false;
        b->DownChanged();
    }
}

void TDrawnButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    BeginPress(button, x, y);
}

void TDrawnButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    TrackHover(x, y);
    TrackPress(x, y);
}

void TDrawnButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    // The hit result is dropped here: this handler raises no click of its own.
    EndPress(button, x, y);
}

void TDrawnButton::CMMouseLeave() {
    TGraphicControl::CMMouseLeave();
    if (!mouseInside_) return;
    // The message carries no point for TrackHover, so the flag is cleared directly. A held press
    // is not touched.
    mouseInside_ = false;
    HoverChanged();
}

void TDrawnButton::CMCancelMode() {
    TGraphicControl::CMCancelMode();
    cancelPress();
}

void TDrawnButton::CMEnabledChanged() {
    TGraphicControl::CMEnabledChanged();
    if (!Enabled()) cancelPress();
}

void TDrawnButton::CMTextChanged() { Invalidate(); }

bool TDrawnButton::CMDialogChar(char key, TShiftState shift) {
    (void)shift;
    if (!IsAccel(key, Caption())) return false;
    if (Enabled()) AcceleratorPressed();
    return true;
}

// ---- TSpeedButton ---------------------------------------------------------------------
TSpeedButton::TSpeedButton(TComponent* owner) : TDrawnButton(owner) {
    // The button decides itself when a release is a click.
    SetControlStyle(ControlStyle() + TControlStyleItem::csCaptureMouse + TControlStyleItem::csOpaque -
                    TControlStyleItem::csClickEvents);
    // With ParentColor off, a new parent colour does not replace clBtnFace.
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 25, 25);
    glyph_.OnChange = [this](TObject*) { Invalidate(); };
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs value) {
    // Out of range counts are pulled in, 0 to 1 and 9 to 4, so Paint divides the bitmap by a count
    // from 1 to 4.
    value = std::clamp(value, 1, 4);
    if (numGlyphs_ == value) return;
    numGlyphs_ = value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int value) {
    if (groupIndex_ == value) return;
    groupIndex_ = value;
    // A button that joins a group while down raises the members already down and hands them its
    // AllowAllUp.
    updateExclusive();
}

void TSpeedButton::SetDown(bool value) {
    if (groupIndex_ == 0) value = false;
    if (value == down_) return;
    if (down_ && !allowAllUp_) return;  // one of the group stays down
    down_ = value;
    DownChanged();
    // With A down, B up and AllowAllUp off, B.SetDown(true) stores B first and then raises A from
    // here; A.SetDown(false) alone would stop at the check above.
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
    // -1 is the lowest margin taken; a lower value is ignored, not clamped.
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
    // Only a button that is down raises the others; one that is up still passes on its AllowAllUp
    // below.
    if (down_) ReleaseGroup();
    TWinControl* p = Parent();
    for (int i = 0; i < p->ControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
        // Going through SetAllowAllUp would start another walk over the siblings from the changed
        // button.
        if (b && InGroupWith(b)) b->allowAllUp_ = allowAllUp_;
    }
}

bool TSpeedButton::InGroupWith(const TDrawnButton* other) const {
    // The cast gives null for a null pointer too, so GroupIndex() is reached only with a real
    // speed button.
    return other != this && groupIndex_ != 0 && dynamic_cast<const TSpeedButton*>(other) &&
           other->GroupIndex() == groupIndex_;
}

void TSpeedButton::updateState() {
    // Down outranks the press: a latched button keeps bsExclusive while the mouse holds it.
    // Disabling is not expressed here; Paint asks Enabled() itself.
    TButtonState s = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
    if (Pressed() && !down_) s = TButtonState::bsDown;
    if (s == state_) return;
    state_ = s;
    Invalidate();
}

void TSpeedButton::PressedChanged() { updateState(); }

void TSpeedButton::DownChanged() {
    updateState();
    Invalidate();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (MouseHeld() && button == TMouseButton::mbLeft) {
        // The press is closed before the inherited handler runs, so a left release toggles Down,
        // then clicks, then fires OnMouseUp. The inherited EndPress finds that press gone and does
        // nothing.
        const bool doClick = EndPress(button, x, y);
        // SetDown applies the group rule: clicking the member that is down with AllowAllUp off
        // leaves it down, yet Click() still follows.
        if (groupIndex_ != 0 && doClick) SetDown(!down_);
        updateState();
        if (doClick) Click();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::CMMouseEnter() {
    TDrawnButton::CMMouseEnter();
    mouseInControl_ = true;
    if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave() {
    TDrawnButton::CMMouseLeave();
    mouseInControl_ = false;
    if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMEnabledChanged() {
    TDrawnButton::CMEnabledChanged();
    // The hot look returns with the next enter message, not with enabling.
    if (!Enabled()) mouseInControl_ = false;
    updateState();
    Invalidate();
}

bool TSpeedButton::CMDialogChar(char key, TShiftState shift) {
    (void)shift;
    // Unlike the base class, a disabled or hidden button leaves the key unhandled, so the search
    // can go on to another control with the same accelerator.
    if (!Enabled() || !Showing() || !IsAccel(key, Caption())) return false;
    if (groupIndex_ != 0) SetDown(!down_);
    Click();
    return true;
}

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    const TRect client = ClientRect();
    const bool pressed = state_ == TButtonState::bsDown || state_ == TButtonState::bsExclusive;
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(client);
    if (flat_) DrawFlatButtonFace(*c, client, pressed, mouseInControl_ && Enabled());
    else DrawButtonFace(*c, client, pressed, Color());

    // Glyph image for the state.
    int stateImage = 0;
    // The order of the tests counts: a disabled button that is down asks for image 1, not 3.
    if (!Enabled()) stateImage = 1;
    else if (state_ == TButtonState::bsDown) stateImage = 2;
    else if (state_ == TButtonState::bsExclusive) stateImage = 3;
    const int image = GlyphImageIndexOfState(numGlyphs_, stateImage);
    const TRect source = GlyphSourceRect(glyph_.Width(), glyph_.Height(), numGlyphs_, image);
    c->SetFont(Font());
    TRect calc = rtl::Rect(0, 0, w, h);
    c->DrawText(Caption(), calc, DT_CALCRECT | DT_SINGLELINE);

    TGlyphLayoutIn in;
    in.Box = client;
    in.GlyphWidth = source.Width();
    in.GlyphHeight = source.Height();
    in.HasGlyph = source.Width() > 0;
    in.HasText = !Caption().empty();
    in.TextWidth = in.HasText ? calc.Width() : 0;
    in.TextHeight = in.HasText ? calc.Height() : 0;
    // A caption that measures no width takes no part in the layout and is not drawn.
    in.HasText = in.TextWidth > 0;
    switch (layout_) {
    case TButtonLayout::blGlyphLeft: in.Side = TGlyphSide::gsLeft; break;
    case TButtonLayout::blGlyphRight: in.Side = TGlyphSide::gsRight; break;
    case TButtonLayout::blGlyphTop: in.Side = TGlyphSide::gsTop; break;
    case TButtonLayout::blGlyphBottom: in.Side = TGlyphSide::gsBottom; break;
    }
    in.Placement = TGlyphPlacement::gpFromEdge;
    in.Margin = margin_;
    in.Spacing = spacing_;
    in.Pressed = pressed;
    in.Shift = TPressShift::psBoth;
    const TGlyphLayoutOut out = LayoutGlyph(in);

    if (in.HasGlyph) {
        TBitmap part(source.Width(), source.Height());
        part.Canvas()->CopyRect(rtl::Rect(0, 0, source.Width(), source.Height()), glyph_.Canvas(), source);
        // Set again because the face was drawn with this same canvas and brush.
        c->Brush()->SetColor(Color());
        c->BrushCopy(out.Glyph, &part, rtl::Rect(0, 0, source.Width(), source.Height()), glyph_.TransparentColor());
    }
    if (in.HasText) {
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        if (!Enabled()) DrawEngravedText(*c, Caption(), out.Text, DT_SINGLELINE);
        else {
            // DrawText takes a rectangle it can write to, as the measuring call above shows, while
            // out is const.
            TRect t = out.Text;
            c->DrawText(Caption(), t, DT_SINGLELINE);
        }
    }
}

}  // namespace vcl
