#pragma once
// The rack controls: controls in the look of rack-mounted instruments.
//
//   TLEDDisplay   a row of seven-segment LED digits showing a number
//   TLEDMeter     a bar of LEDs in three colour zones
//   TLEDButton    a tilted key with an LED strip, glyph and caption
//   TButtonPanel  a panel painted like a released LED button
//   TScrewPanel   a front plate with bevels and four slotted screws
//
// Lit LEDs are drawn in their colour, unlit ones in the same colour darkened by
// 10 x LEDContrast percent, so every LED stays visible. Raised parts use the
// control colour lightened by 50 % and darkened by 40 %.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include "rtl/Classes.h"
#include "vcl/Buttons.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/RangeValue.h"

namespace RackCtls {

using rtl::TNotifyEvent;
using vcl::TColor;
using vcl::TPanelBevel;

enum class TSegmentStyle { ssRectangular, ssBeveled };
enum class TDecSeperator { dsPoint, dsComma, dsDoublePoint, dsMinus };
enum class TBorderStyle { bsNone, bsSingle };
enum class TMeterDirection { mdDown, mdLeft, mdRight, mdUp };
enum class TButtonDirection { bdBottomUp, bdLeftUp, bdNone, bdRightUp, bdTopUp };
enum class TTextPosition { tpAbove, tpBelow, tpNone, tpOnButton };
// 0..9; other values are ignored by the setters.
using TContrast = int16_t;
// 0..4
using TNumGlyphs = int16_t;
// 1..8; other values are ignored by the setter.
using TScrewSize = int16_t;

// The largest digit image kept by TLEDDisplay, in each direction. Larger digit
// sizes are drawn with their true geometry, cut to this size.
constexpr int MaxDigitImageSize = 1024;

// ---- TLEDDisplay -------------------------------------------------------------------
class TLEDDisplay : public vcl::TGraphicControl {
public:
    explicit TLEDDisplay(rtl::TComponent* owner);
    ~TLEDDisplay() override;

    TPanelBevel BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TPanelBevel value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TColor ColorBackGround() const { return FColorBackGround; }
    void SetColorBackGround(TColor value);
    TColor ColorLED() const { return FColorLED; }
    void SetColorLED(TColor value);
    TDecSeperator DecSeperator() const { return FDecSeperator; }
    void SetDecSeperator(TDecSeperator value);
    int16_t DigitHeight() const { return FDigitHeight; }
    void SetDigitHeight(int16_t value);
    int16_t DigitWidth() const { return FDigitWidth; }
    void SetDigitWidth(int16_t value);
    int16_t DigitLineWidth() const { return FDigitLineWidth; }
    void SetDigitLineWidth(int16_t value);
    // A value above NumDigits - 1 is stored as NumDigits - 1.
    int16_t FractionDigits() const { return FFractionDigits; }
    void SetFractionDigits(int16_t value);
    bool LeadingZeros() const { return FLeadingZeros; }
    void SetLeadingZeros(bool value);
    TContrast LEDContrast() const { return FLEDContrast; }
    void SetLEDContrast(TContrast value);
    // Below 1 the display shows only its background, bevel and border.
    int16_t NumDigits() const { return FNumDigits; }
    void SetNumDigits(int16_t value);
    TSegmentStyle SegmentStyle() const { return FSegmentStyle; }
    void SetSegmentStyle(TSegmentStyle value);
    long double Value() const { return FValue; }
    void SetValue(long double value);

    // The colour of unlit segments.
    TColor ColorOff() const { return FColorOff; }
    // The pre-rendered character images: 0..9 the digits, 10 the minus sign
    // (other indexes give the nearest of these).
    const vcl::TBitmap& DigitImage(int index) const {
        EnsureDigitImages();
        return *FDigitImages[index < 0 ? 0 : index > 10 ? 10 : index];
    }
    // The characters the cells show, after zero padding (not cut to NumDigits),
    // and the 1-based position of the first fractional digit in it (0: none).
    std::string DisplayText(int* fractionPos = nullptr) const;
    // True when the text of Value needs more cells than NumDigits, so the
    // display shows only its first NumDigits characters.
    bool Overflow() const;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    virtual void Change();

private:
    void BuildDigitImages();
    // The images are drawn when they are first needed (the first paint): a
    // stored display gets several of its properties one after the other.
    void EnsureDigitImages() const {
        if (FDigitImagesStale) const_cast<TLEDDisplay*>(this)->BuildDigitImages();
    }
    void DrawSeparator(int xn, int y0);

    TPanelBevel FBevelStyle = TPanelBevel::bvLowered;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TColor FColorBackGround = vcl::clBlack;
    TColor FColorLED = vcl::clLime;
    TContrast FLEDContrast = 7;
    TColor FColorOff = vcl::clBlack;
    TDecSeperator FDecSeperator = TDecSeperator::dsComma;
    int16_t FDigitHeight = 30;
    int16_t FDigitWidth = 20;
    int16_t FDigitLineWidth = 3;
    int16_t FFractionDigits = 0;
    bool FLeadingZeros = true;
    int16_t FNumDigits = 6;
    TSegmentStyle FSegmentStyle = TSegmentStyle::ssBeveled;
    long double FValue = 0;
    std::unique_ptr<vcl::TBitmap> FDigitImages[11];
    bool FDigitImagesStale = true;
};

// ---- TLEDMeter ---------------------------------------------------------------------
class TLEDMeter : public vcl::TGraphicControl {
public:
    explicit TLEDMeter(rtl::TComponent* owner);
    ~TLEDMeter() override;

    TPanelBevel BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TPanelBevel value);
    TColor ColorLED1() const { return FColorLED1; }
    void SetColorLED1(TColor value);
    TColor ColorLED2() const { return FColorLED2; }
    void SetColorLED2(TColor value);
    TColor ColorLED3() const { return FColorLED3; }
    void SetColorLED3(TColor value);
    TColor ColorSeperator() const { return FColorSeperator; }
    void SetColorSeperator(TColor value);
    TMeterDirection Direction() const { return FDirection; }
    void SetDirection(TMeterDirection value);
    TContrast LEDContrast() const { return FLEDContrast; }
    void SetLEDContrast(TContrast value);
    int16_t Max() const { return static_cast<int16_t>(FRange.Max()); }
    void SetMax(int16_t value);
    int16_t Min() const { return static_cast<int16_t>(FRange.Min()); }
    void SetMin(int16_t value);
    // The number of LEDs; below 1 only the bevel is drawn.
    int16_t NumDigits() const { return FNumDigits; }
    void SetNumDigits(int16_t value);
    int16_t Position() const { return static_cast<int16_t>(FRange.Position()); }
    void SetPosition(int16_t value);
    bool SingleLED() const { return FSingleLED; }
    void SetSingleLED(bool value);
    int16_t StartColor2() const { return FStartColor2; }
    void SetStartColor2(int16_t value);
    int16_t StartColor3() const { return FStartColor3; }
    void SetStartColor3(int16_t value);

    // Peak hold (off with 0, the default): one more LED stays lit at the highest
    // position of the last PeakHold milliseconds.
    int PeakHold() const { return FPeakHold; }
    void SetPeakHold(int milliseconds);
    // The clock the peak hold reads (milliseconds; a steady clock unless set).
    void SetClock(std::function<int64_t()> clock);
    // The LED index of the held peak, -1 when none is shown.
    int PeakLED() const;

    TColor ColorOff1() const { return FColorOff1; }
    TColor ColorOff2() const { return FColorOff2; }
    TColor ColorOff3() const { return FColorOff3; }
    // N / (Range / (v - Min)) rounded to the nearest integer (halves to even);
    // 0 when the range or v - Min is not positive. Computed without 16-bit wrap.
    int CountFor(int v) const;
    // The colour LED i is drawn in now (i = 0 is the start end of the bar).
    TColor LEDColor(int i) const;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    virtual void Change();

private:
    void PaintNow();
    void RecalcOff();
    void NotePeak();
    int HeldPeakCount() const;
    struct Counts { int lit = 0, z2 = 0, z3 = 0, peak = -1; };
    Counts CurrentCounts() const;
    TColor ColorOf(int i, const Counts& k) const;

    TPanelBevel FBevelStyle = TPanelBevel::bvLowered;
    TColor FColorLED1 = vcl::clLime;
    TColor FColorLED2 = vcl::clYellow;
    TColor FColorLED3 = vcl::clRed;
    TColor FColorOff1 = 0, FColorOff2 = 0, FColorOff3 = 0;
    TColor FColorSeperator = vcl::clBlack;
    TMeterDirection FDirection = TMeterDirection::mdRight;
    TContrast FLEDContrast = 6;
    // Min, Max and Position; limited Max first, then Min.
    vcl::TRangeValue FRange{0, 100, 0, vcl::TRangeValue::TClampOrder::coMaxThenMin};
    int16_t FNumDigits = 20;
    bool FSingleLED = false;
    int16_t FStartColor2 = 75;
    int16_t FStartColor3 = 90;

    int FPeakHold = 0;
    std::function<int64_t()> FClock;
    struct Sample { int64_t time; int lit; };
    mutable std::deque<Sample> FPeaks;  // the lit counts of the hold window, falling from the front
    std::unique_ptr<vcl::TTimer> FPeakTimer;
};

// ---- The key rim shared by TLEDButton and TButtonPanel -----------------------------
struct TKeyFrame {
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TButtonDirection Direction = TButtonDirection::bdBottomUp;
    int Depth = 3;
    bool Beveled = true;
    bool Pressed = false;
    TColor Highlight = vcl::clWhite;
    TColor Shadow = vcl::clGray;
};
// Draws the optional one-pixel border and the rim of a key inside r.
void DrawKeyFrame(vcl::TCanvas& canvas, rtl::TRect r, const TKeyFrame& frame);
// The LED strip of a key along its standing-out edge, inside r; r then shrinks
// away from the strip (the rectangle is returned in `led`).
void LEDRect(rtl::TRect& r, TButtonDirection direction, int depth, rtl::TRect& led);

// ---- TLEDButton --------------------------------------------------------------------
// A key that looks pressed from a press of any mouse button to its release (a
// lost press, such as one disabled while held, ends through cancel mode) and
// with Switching toggles StateOn on every release.
class TLEDButton : public vcl::TDrawnButton {
public:
    explicit TLEDButton(rtl::TComponent* owner);
    ~TLEDButton() override;

    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TButtonDirection ButtonDirection() const { return FButtonDirection; }
    void SetButtonDirection(TButtonDirection value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor ColorLED() const { return FColorLED; }
    void SetColorLED(TColor value);
    int16_t Depth() const { return FDepth; }
    void SetDepth(int16_t value);
    // The button's own font (the control font does not paint).
    vcl::TFont* Font() { return FFont.get(); }
    void SetFont(vcl::TFont* value);
    vcl::TBitmap* Glyph() { return FGlyph.get(); }
    void SetGlyph(vcl::TBitmap* value);
    TContrast LEDContrast() const { return FLEDContrast; }
    void SetLEDContrast(TContrast value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs value);
    bool ShowLED() const { return FShowLED; }
    void SetShowLED(bool value);
    bool StateOn() const { return FStateOn; }
    void SetStateOn(bool value);
    bool Switching() const { return FSwitching; }
    void SetSwitching(bool value) { FSwitching = value; }
    TTextPosition TextPosition() const { return FTextPosition; }
    void SetTextPosition(TTextPosition value);

    TColor ColorHighlight() const { return FColorHighlight; }
    TColor ColorShadow() const { return FColorShadow; }
    TColor ColorOff() const { return FColorOff; }
    // The height of the caption band above or below the key.
    int CaptionBand();

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    bool CMDialogChar(char key, vcl::TShiftState shift) override;
    void CMTextChanged() override;

private:
    rtl::TRect PaintRect();
    void DrawCaption(rtl::TRect r);
    void DrawGlyph(const rtl::TRect& r);

    bool FBeveled = true;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TButtonDirection FButtonDirection = TButtonDirection::bdBottomUp;
    TColor FColor = vcl::clGray;
    TColor FColorHighlight = 0, FColorShadow = 0;
    TColor FColorLED = vcl::clBlue;
    TContrast FLEDContrast = 6;
    TColor FColorOff = 0;
    int16_t FDepth = 3;
    std::unique_ptr<vcl::TFont> FFont;
    std::unique_ptr<vcl::TBitmap> FGlyph;
    TNumGlyphs FNumGlyphs = 1;
    bool FShowLED = true;
    bool FStateOn = false;
    bool FSwitching = true;
    TTextPosition FTextPosition = TTextPosition::tpNone;
};

// ---- TButtonPanel ------------------------------------------------------------------
class TButtonPanel : public vcl::TCustomPanel {
public:
    explicit TButtonPanel(rtl::TComponent* owner);

    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // What the panel paints with; the colour children inherit stays the framework's.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int16_t Depth() const { return FDepth; }
    void SetDepth(int16_t value);
    TButtonDirection PanelDirection() const { return FPanelDirection; }
    void SetPanelDirection(TButtonDirection value);
    bool ShowLED() const { return FShowLED; }
    void SetShowLED(bool value);

    TColor ColorHighlight() const { return FColorHighlight; }
    TColor ColorShadow() const { return FColorShadow; }

protected:
    void Paint() override;

private:
    bool FBeveled = true;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TButtonDirection FPanelDirection = TButtonDirection::bdBottomUp;
    TColor FColor = vcl::clGray;
    TColor FColorHighlight = 0, FColorShadow = 0;
    int16_t FDepth = 3;
    bool FShowLED = true;
};

// ---- TScrewPanel -------------------------------------------------------------------
class TScrewPanel : public vcl::TCustomPanel {
public:
    explicit TScrewPanel(rtl::TComponent* owner);

    // What the panel paints with; the colour children inherit stays the framework's.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // Accepted only below Width - ScrewSize and Height - ScrewSize.
    int16_t Margin() const { return FMargin; }
    void SetMargin(int16_t value);
    // Accepted only in 1..8 and below Width and Height.
    TScrewSize ScrewSize() const { return FScrewSize; }
    void SetScrewSize(TScrewSize value);
    bool ShowScrews() const { return FShowScrews; }
    void SetShowScrews(bool value);

    TColor ColorHighlight() const { return FColorHighlight; }
    TColor ColorShadow() const { return FColorShadow; }
    // The top-left corners of the four screws in the current size (client
    // coordinates; top left, top right, bottom left, bottom right).
    void ScrewPositions(rtl::TPoint out[4]) const;

protected:
    void Paint() override;

private:
    rtl::TRect ScrewArea() const;
    void DrawBevel(const rtl::TRect& r, bool raised);
    void DrawScrew(int x, int y);

    TColor FColor = vcl::clBtnFace;
    TColor FColorHighlight = 0, FColorShadow = 0;
    int16_t FMargin = 2;
    TScrewSize FScrewSize = 2;
    bool FShowScrews = true;
};

}  // namespace RackCtls
