#pragma once
// Drawn buttons: the base class TDrawnButton that every drawn push button of
// the pack derives from, and the framework's speed button built on it.
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace vcl {

using TMouseButtons = rtl::TSet<TMouseButton>;

// ---- TDrawnButton -------------------------------------------------------------------
// The mouse and group logic of a drawn push button, without any drawing.
//
// Press tracking: a press of one of PressButtons() that hits (HitTest) and finds
// the button enabled starts a press; while it is held, Pressed() says whether
// the pointer is still on the button (the pressed look); the release ends it.
// A lost press (disabled, hidden, modal window, capture taken, deactivation)
// ends through cancel mode: no click, no release, the look is reset.
// Hover: MouseInside() follows the pointer over the hit area.
//
// Group: buttons of one parent with the same non-zero GroupIndex (for which
// InGroupWith() is true) are exclusive: ReleaseGroup() raises the others that are
// down. NextDownAfterClick() is the common latching rule.
//
// The default mouse handlers fire the framework events first (OnMouseDown,
// OnMouseMove, OnMouseUp) and then track the press; a button whose order is
// different overrides them and calls the Begin/Track/End steps itself.
class TDrawnButton : public TGraphicControl {
public:
    explicit TDrawnButton(TComponent* owner);

    // True while a press is held and the pointer is on the button.
    bool Pressed() const { return held_ && pointerOn_; }
    // True while a press is held (wherever the pointer is).
    bool MouseHeld() const { return held_; }
    // True while the pointer is over the hit area.
    bool MouseInside() const { return mouseInside_; }

    int GroupIndex() const { return groupIndex_; }
    virtual void SetGroupIndex(int value);
    bool AllowAllUp() const { return allowAllUp_; }
    virtual void SetAllowAllUp(bool value);
    bool Down() const { return down_; }
    // Stores and calls DownChanged(); no events, no effect on the group.
    virtual void SetDown(bool value);

    // Which mouse buttons press the button (the left one unless changed).
    TMouseButtons PressButtons() const { return pressButtons_; }
    void SetPressButtons(TMouseButtons buttons) { pressButtons_ = buttons; }

protected:
    // ---- press tracking steps ----
    // Starts a press when the button is enabled, `button` is one of PressButtons()
    // and (x, y) hits. Returns whether a press started.
    bool BeginPress(TMouseButton button, int x, int y);
    // Follows the pointer of a held press.
    void TrackPress(int x, int y);
    // Ends a held press of `button`; returns whether the release point hits
    // (false when no press of that button was held).
    bool EndPress(TMouseButton button, int x, int y);
    // Follows the pointer for MouseInside().
    void TrackHover(int x, int y);

    // ---- hooks ----
    // Pressed() changed (a press started, the pointer left or came back, the press
    // ended or was cancelled while the pointer was on the button). Default: Invalidate().
    virtual void PressedChanged() { Invalidate(); }
    // MouseInside() changed. Default: nothing.
    virtual void HoverChanged() {}
    // Down changed through SetDown. Default: Invalidate().
    virtual void DownChanged() { Invalidate(); }
    // The accelerator of the caption was typed while the button is enabled.
    // Default: Click().
    virtual void AcceleratorPressed() { Click(); }
    // A held press ended without a release (cancel mode, disabling). Called after
    // the state was reset and before PressedChanged().
    virtual void PressCancelled() {}

    // ---- group ----
    // Whether `other` (a sibling) belongs to this button's group: same class and
    // the same non-zero GroupIndex by default.
    virtual bool InGroupWith(const TDrawnButton* other) const;
    // Raises (SetDown(false)) every other down member of the group, in the
    // parent's order.
    void ReleaseGroup();
    // The latching rule of a group member after a complete click: a button that
    // was up goes down; one that was down goes up only when AllowAllUp is set.
    bool NextDownAfterClick(bool wasDown) const { return wasDown ? !allowAllUp_ : true; }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CMMouseLeave() override;
    void CMCancelMode() override;
    void CMEnabledChanged() override;
    void CMTextChanged() override;
    // The framework's accelerator rule on Caption(): on a match an enabled button
    // calls AcceleratorPressed(); the key counts as handled also when disabled.
    bool CMDialogChar(char key, TShiftState shift) override;

    bool down_ = false;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;

private:
    void cancelPress();
    bool held_ = false;
    bool pointerOn_ = false;
    bool mouseInside_ = false;
    TMouseButton heldButton_ = TMouseButton::mbLeft;
    TMouseButtons pressButtons_{TMouseButton::mbLeft};
};

// ---- TSpeedButton --------------------------------------------------------------------
// A drawn button with caption and glyph that can stay down (GroupIndex > 0:
// buttons of one parent with the same index act as a group).
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int;  // 1..4

class TSpeedButton : public TDrawnButton {
public:
    explicit TSpeedButton(TComponent* owner);

    // Frames side by side: up, disabled, pressed, down.
    TBitmap* Glyph() { return &glyph_; }
    void SetGlyph(TBitmap* glyph) { glyph_.Assign(glyph); }
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TNumGlyphs value);
    void SetGroupIndex(int value) override;
    // GroupIndex 0: never down. A group member goes up only with AllowAllUp;
    // going down raises the others.
    void SetDown(bool value) override;
    void SetAllowAllUp(bool value) override;
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);
    TButtonState State() const { return state_; }

    // Clicks the button as the user would.
    void Click() override;

protected:
    void Paint() override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void PressedChanged() override;
    void DownChanged() override;
    // Every speed button (derived classes too) of the parent with the same index.
    bool InGroupWith(const TDrawnButton* other) const override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void CMEnabledChanged() override;
    bool CMDialogChar(char key, TShiftState shift) override;

private:
    void updateExclusive();
    void updateState();
    TBitmap glyph_;
    int numGlyphs_ = 1;
    bool flat_ = false;
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    TButtonState state_ = TButtonState::bsUp;
    bool mouseInControl_ = false;
};

}  // namespace vcl
