#pragma once
// TOvalButton: a windowless push button shaped as the ellipse that fills its
// bounds. Only points inside the ellipse count. GroupIndex 0 makes a momentary
// button, any other value a latching switch (switches do not influence each
// other). Flat buttons show their rim only while hovered; transparent buttons
// leave the face unpainted.
#include <cstdint>
#include <memory>
#include <string>
#include "rtl/Classes.h"
#include "vcl/Buttons.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace OvalBtn {

using rtl::TNotifyEvent;
using vcl::TColor;

// The glyph's side relative to the caption.
enum class TButtonLayout { blGlyphBottom, blGlyphLeft, blGlyphRight, blGlyphTop };
// Images in the glyph strip: 0..4.
using TNumGlyphs = int;

// The rim: sunken, none (flat buttons) or raised.
enum class TFrameState : int16_t { fsDown = -1, fsNone = 0, fsUp = 1 };

class TOvalButton : public vcl::TDrawnButton {
public:
    explicit TOvalButton(rtl::TComponent* owner);
    ~TOvalButton() override;

    // Down (inherited): sets the rim (down, or up, or none when flat); no events.
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // The button's own font: the caption is drawn with it, whatever the parent's font is.
    vcl::TFont* Font() { return FFont.get(); }
    void SetFont(vcl::TFont* value);
    vcl::TBitmap* Glyph() { return FGlyph.get(); }
    // Copies the bitmap; its bottom-left pixel becomes TransparentColor (an empty
    // bitmap leaves TransparentColor as it is).
    void SetGlyph(vcl::TBitmap* value);
    // GroupIndex (inherited): 0 momentary, any other value a switch; no repaint.
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs value);  // values outside 0..4 are ignored
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor value);

    // Whether (x, y) lies in the ellipse of the box (0, 0, Width, Height).
    bool PtInButton(int x, int y) const;
    // Only the ellipse is the button: the framework clicks only there.
    bool HitTest(int x, int y) const override { return PtInButton(x, y); }

    // The rim shades: Color lightened by 50 and darkened by 40 percent.
    TColor ColorHighlight() const { return FColorHighlight; }
    TColor ColorShadow() const { return FColorShadow; }
    TFrameState FrameState() const { return FFrameState; }
    // The pointer is over the ellipse (the button's own rule, see MouseMove).
    bool MouseInside() const { return FMouseInside; }
    bool MousePressed() const { return FMousePressed; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

protected:
    void Paint() override;
    void Click() override;
    void DblClick() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void CMColorChanged() override;
    // The press was taken away (the button was disabled or hidden while held).
    void CMCancelMode() override;
    void DownChanged() override;
    // The accelerator fires OnClick wherever the pointer is.
    void AcceleratorPressed() override;

    void DrawRim();
    void DrawContent();

private:
    // A redraw after a mouse action: a full repaint for a transparent button,
    // else the contents at once over the face.
    void Redraw();

    bool FFlat = false;
    std::unique_ptr<vcl::TFont> FFont;
    std::unique_ptr<vcl::TBitmap> FGlyph;
    TButtonLayout FLayout = TButtonLayout::blGlyphBottom;
    int FMargin = 0;
    TNumGlyphs FNumGlyphs = 0;
    int FSpacing = 4;
    bool FTransparent = false;
    TColor FTransparentColor = vcl::clBlack;

    TColor FColorHighlight = vcl::clWhite;
    TColor FColorShadow = vcl::clGray;
    TFrameState FFrameState = TFrameState::fsUp;
    bool FWasDown = false;
    bool FMousePressed = false;
    bool FMouseInside = false;
};

}  // namespace OvalBtn
