#pragma once
// TZelColorButton: a drawn push button with a face in any colour, solid or a
// 256-step gradient of that colour, a bevel in light and dark shades of it, an
// optional border, a glyph and a caption. It works as a momentary button, as a
// member of a group (optionally all up), and as an auto-repeat button.
#include <array>
#include <cstdint>
#include <memory>
#include "rtl/Classes.h"
#include "vcl/Buttons.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"

namespace ZelColBtn {

using vcl::TColor;

enum class TBorderStyle { bsFlat, bsNormal, bsSingle };
enum class TButtonLayout { blGlyphBottom, blGlyphLeft, blGlyphRight, blGlyphTop };
using TContrast = int;  // 0..9
enum class TGradDirection { gdDownRight, gdUpLeft };
enum class TGradientStyle { gsNone, gsHorizontal, gsPyramid, gsVertical };
using TNumGlyphs = int;  // 0..4

using TGradientTable = std::array<TColor, 256>;

// The face gradient of `color`: from +60 % (index 0) through the colour itself
// (index 127) to -80 % (index 255) for gdDownRight, the other way for gdUpLeft.
TGradientTable CalcGradientTable(TColor color, TGradDirection direction);

class TZelColorButton : public vcl::TDrawnButton {
public:
    explicit TZelColorButton(rtl::TComponent* owner);
    ~TZelColorButton() override;

    bool AllowTimer() const { return FAllowTimer; }
    void SetAllowTimer(bool value) { FAllowTimer = value; }
    int BevelWidth() const { return FBevelWidth; }
    // Taken only when 0 <= value < Height div 2 and value < Width div 2.
    void SetBevelWidth(int value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool ChangeDirection() const { return FChangeDirection; }
    void SetChangeDirection(bool value) { FChangeDirection = value; }
    TContrast ContrastHighlight() const { return FContrastHighlight; }
    void SetContrastHighlight(TContrast value);  // 0..9, other values are ignored
    TContrast ContrastShadow() const { return FContrastShadow; }
    void SetContrastShadow(TContrast value);     // 0..9, other values are ignored
    // Down (inherited): setting it neither releases the group nor fires events.
    vcl::TBitmap* Glyph() { return FGlyph.get(); }
    void SetGlyph(vcl::TBitmap* value);
    TGradDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradDirection value);
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(TGradientStyle value);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool value) { FGrouped = value; }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs value);  // 0..4, other values are ignored
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    uint16_t TimerDelay() const { return FTimerDelay; }
    void SetTimerDelay(uint16_t value) { FTimerDelay = value; }
    uint16_t TimerInterval() const { return FTimerInterval; }
    void SetTimerInterval(uint16_t value) { FTimerInterval = value; }
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int value);

    // Optional acceleration of the auto-repeat (off by default): after
    // RepeatAccelerateAfter repeats the ticks come every RepeatFastInterval ms.
    int RepeatAccelerateAfter() const { return FAccelerateAfter; }
    void SetRepeatAccelerateAfter(int value) { FAccelerateAfter = value < 0 ? 0 : value; }
    uint16_t RepeatFastInterval() const { return FFastInterval; }
    void SetRepeatFastInterval(uint16_t value) { FFastInterval = value; }

    // Draws border and bevel for the current Down state; with shiftFace, moves the
    // face inside the bevel by one pixel (down: right and down, up: back).
    void DrawFrame(bool shiftFace);
    void CalcGradient();
    // Raises the other down buttons of the group on the same parent.
    void ReleaseGroup(int groupIndex);
    // The repeat timer's tick.
    void TimerExpired();

    TColor HighlightShade() const { return FHighlight; }
    TColor ShadowShade() const { return FShadow; }
    const TGradientTable& GradientTable() const { return FGradient; }
    // The repeat timer (null until a press needed it).
    vcl::TTimer* RepeatTimer() const { return FTimer; }

protected:
    void Paint() override;
    void Loaded() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void CMColorChanged() override;
    void CMEnabledChanged() override;
    void CMFontChanged() override;
    // The button stays down while held, wherever the pointer goes.
    void PressedChanged() override {}
    void DownChanged() override;
    // The press was taken away: raise the button and stop repeating.
    void PressCancelled() override;

private:
    void CalcShades();
    void PaintGradient(vcl::TCanvas* c);
    void StopTimer();
    rtl::TRect FaceRect() const;

    bool FAllowTimer = false;
    int FBevelWidth = 1;
    TColor FBorderColor = vcl::clBlack;
    TBorderStyle FBorderStyle = TBorderStyle::bsNormal;
    bool FChangeDirection = false;
    TContrast FContrastHighlight = 5;
    TContrast FContrastShadow = 6;
    std::unique_ptr<vcl::TBitmap> FGlyph;
    TGradDirection FGradientDirection = TGradDirection::gdDownRight;
    TGradientStyle FGradientStyle = TGradientStyle::gsNone;
    bool FGrouped = false;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FMargin = 1;
    TNumGlyphs FNumGlyphs = 0;
    int FSpacing = 1;
    uint16_t FTimerDelay = 400;
    uint16_t FTimerInterval = 100;
    int FTopMargin = 0;
    int FAccelerateAfter = 0;
    uint16_t FFastInterval = 50;

    TColor FHighlight = vcl::clWhite;
    TColor FShadow = vcl::clGray;
    TGradientTable FGradient{};
    bool FWasDown = false;
    int FRepeats = 0;        // ticks since the press
    vcl::TTimer* FTimer = nullptr;  // owned by the button (component ownership)
};

}  // namespace ZelColBtn
