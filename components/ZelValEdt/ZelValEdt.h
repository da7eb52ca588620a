#pragma once
// The value editor family:
//  - TNumericEdit: a signed decimal number in display-style digit cells, each
//    with a spin button above and below, edited digit by digit;
//  - TSliderEdit: an integer slider with ruler, ticks, value display, spin
//    buttons and a zero button; the pop-up slider of the value editor;
//  - TZelValueEdit: a read-out over a rotary dial; a left press on the dial
//    pops up a slider under the pointer, a right press offers the recent values.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ZelValEdt/ZelValEdtCore.h"
#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/RangeValue.h"

namespace vcl { class TPopupMenu; }

namespace ZelValEdt {

using rtl::TNotifyEvent;
using rtl::TObject;
using vcl::TCanvas;
using vcl::TColor;
using vcl::TRect;

using TNumDigits = int;  // 1..20
using TScrewSize = int;  // 5..15
using TNESpinBtnClick = std::function<void(TObject* Sender, int BtnIndex, bool UpBtn)>;
enum class TRulerDirection { rdHorizontal, rdVertical };
enum class TTickStyle { tsNone, tsMinMax, tsAll };
using vcl::TPanelBevel;

// A button frame inside r (see the read-out's look): with `outer` first a ring
// clBtnFace/clWindowFrame, then the inner ring light/dark (raised) or dark/light.
void DrawFrame3D(TCanvas& canvas, TRect r, bool raised, bool outer);
// The same with the inner ring in the given light and dark colours.
void DrawFrame3DColors(TCanvas& canvas, TRect r, bool raised, bool outer, TColor light, TColor dark);
// A filled triangle centred in (x, y, w, h): 0 up, 1 right, 2 down, 3 left.
// Nothing is drawn when the box is too low for an arrow.
void DrawArrow(TCanvas& canvas, int x, int y, int w, int h, TColor color, int direction);
// Every pixel with an odd running coordinate from (x, y) over length pixels, in
// the brush colour.
void DrawDottedLine(TCanvas& canvas, int x, int y, int length, bool horizontal);

class TZelValueEdit;

// ---- TNumericEdit -----------------------------------------------------------------
class TNumericEdit : public vcl::TCustomControl {
public:
    explicit TNumericEdit(rtl::TComponent* owner);
    ~TNumericEdit() override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    int BtnHeight() const { return FBtnHeight; }
    void SetBtnHeight(int v);
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    char DecSeparator() const { return FDecSeparator; }
    void SetDecSeparator(char v);
    // Digits behind the separator, 0..NumDigits.
    int DecSeparatorPos() const { return FDecSeparatorPos; }
    void SetDecSeparatorPos(int v);
    // The digit being edited, 0..NumDigits-1.
    int EditPos() const { return FEditPos; }
    void SetEditPos(int v);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor v);
    Extended MaxValue() const { return FMaxValue; }
    void SetMaxValue(Extended v);
    Extended MinValue() const { return FMinValue; }
    void SetMinValue(Extended v);
    // 1..20 digit columns.
    TNumDigits NumDigits() const { return FNumDigits; }
    void SetNumDigits(TNumDigits v);
    Extended Value() const { return FValue; }
    void SetValue(Extended v);  // a NaN is ignored

    // The largest magnitude the digits can show.
    Extended MaxMagnitude() const;
    int CellWidth() const { return FCellWidth; }
    int GetDigit(int i) const;
    void SetDigit(int i, int v);
    void StepDigit(int i, int delta);
    void PressSpinButton(int k, bool up);
    void ReleaseSpinButtons();
    void AdjustHeight();
    bool HasFocus() const { return FFocused; }
    // The owning value editor (set by it), or null.
    TZelValueEdit* ValueEdit() const { return FValueEdit; }
    void SetValueEdit(TZelValueEdit* v) { FValueEdit = v; }

    TNotifyEvent OnChange;
    TNESpinBtnClick OnSpinBtnClick;

protected:
    friend class TZelValueEdit;
    virtual void Change();
    void Paint() override;
    void Resize() override;
    void Loaded() override;
    void CMFontChanged() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    bool MouseWheel(vcl::TShiftState shift, int wheelDelta, int x, int y) override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void KeyUp(uint16_t& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void DoExit() override;

private:
    void limitsToDigits();
    void recalcCellWidth();
    bool FAutoSize = true;
    int FBtnHeight = 10;
    TColor FColor = vcl::clBlack;
    char FDecSeparator = '.';
    int FDecSeparatorPos = 0;
    int FEditPos = 0;
    TColor FFrameColor = vcl::clBlack;
    Extended FMaxValue = 9999;
    Extended FMinValue = -9999;
    int FNumDigits = 4;
    Extended FValue = 0;
    int FCellWidth = 0;
    int FPressedUp = -1;
    int FPressedDown = -1;
    bool FFocused = false;
    TZelValueEdit* FValueEdit = nullptr;
};

// ---- TColors ------------------------------------------------------------------------
class TColors : public rtl::TPersistent {
public:
    explicit TColors(rtl::TComponent* owner);

    TColor Background() const { return FBackground; }
    void SetBackground(TColor v);
    TColor NumBackground() const { return FNumBackground; }
    void SetNumBackground(TColor v);
    TColor NumFrame() const { return FNumFrame; }
    void SetNumFrame(TColor v);
    TColor Ruler() const { return FRuler; }
    void SetRuler(TColor v);
    TColor SliderBorder() const { return FSliderBorder; }
    void SetSliderBorder(TColor v);
    TColor SliderTop() const { return FSliderTop; }
    void SetSliderTop(TColor v);
    TColor SliderMark() const { return FSliderMark; }
    void SetSliderMark(TColor v);
    TColor TickMarks() const { return FTickMarks; }
    void SetTickMarks(TColor v);
    // The knob's shades: SliderBorder +50 % and -40 %.
    TColor KnobLight() const { return FLight; }
    TColor KnobDark() const { return FDark; }

    void Assign(rtl::TPersistent* source) override;

private:
    void changed();
    vcl::TCustomControl* FOwner = nullptr;
    TColor FBackground = vcl::clBtnFace;
    TColor FNumBackground = vcl::clBlack;
    TColor FNumFrame = vcl::clWindowFrame;
    TColor FRuler = vcl::clBtnFace;
    TColor FSliderBorder = vcl::clSilver;
    TColor FSliderTop = vcl::clBtnFace;
    TColor FSliderMark = vcl::clBlue;
    TColor FTickMarks = vcl::clBtnText;
    TColor FLight = 0, FDark = 0;
};

// ---- TSliderEdit ----------------------------------------------------------------------
class TSliderEdit : public vcl::TCustomControl {
public:
    enum class TPressedPart { ppNone, ppUp, ppDown, ppZero };

    explicit TSliderEdit(rtl::TComponent* owner);
    ~TSliderEdit() override;

    TPanelBevel BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TPanelBevel v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v);
    TColors* Colors() { return FColors.get(); }
    void SetColors(TColors* v);
    int DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int v);
    bool FocusRect() const { return FFocusRect; }
    void SetFocusRect(bool v);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int v) { FLargeChange = v; }
    int32_t MaxValue() const { return FRange.Max(); }
    void SetMaxValue(int32_t v);
    int MediumChange() const { return FMediumChange; }
    void SetMediumChange(int v) { FMediumChange = v; }
    int32_t MinValue() const { return FRange.Min(); }
    void SetMinValue(int32_t v);
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int v) { FSmallChange = v; }
    TRulerDirection RulerDirection() const { return FRulerDirection; }
    void SetRulerDirection(TRulerDirection v);
    int SliderWidth() const { return FSliderWidth; }
    void SetSliderWidth(int v);
    int SpinBtnHeight() const { return FSpinBtnHeight; }
    void SetSpinBtnHeight(int v);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle v);
    int32_t Value() const { return FRange.Position(); }
    void SetValue(int64_t v);

    // Layout (client coordinates).
    TRect InnerRect() const;
    TRect DisplayRect() const;
    TRect SpinRect() const;
    TRect RulerRect() const;
    TRect ZeroRect() const;
    TRect CloseRect() const;
    int DisplayHeight() const { return FDisplayHeight; }
    void RecalcDisplayHeight();
    int TrackLength() const;
    int ValueToPixel(int64_t v) const;
    // The knob's area for the current value.
    TRect KnobRect() const;
    void StepValue(bool decrease, vcl::TShiftState shift);
    TPressedPart PressedPart() const { return FPressed; }
    bool Dragging() const { return FDragging; }
    bool HasFocus() const { return FFocused; }

    TZelValueEdit* ValueEdit() const { return FValueEdit; }
    void SetValueEdit(TZelValueEdit* v) { FValueEdit = v; }
    bool MouseOpened() const { return FMouseOpened; }
    void SetMouseOpened(bool v) { FMouseOpened = v; }
    // The backing image follows the size by itself (kept for the editor's placement step).
    void SyncBitmap();

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Resize() override;
    void Loaded() override;
    void CMFontChanged() override;
    void CMCancelMode() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    bool MouseWheel(vcl::TShiftState shift, int wheelDelta, int x, int y) override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void KeyUp(uint16_t& key, vcl::TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    void dragTo(int x, int y);
    void askHide();
    // The picture without the value text, focus rectangle and knob depends only on
    // size, layout, colours, range and pressed part: it is drawn once per such state
    // and copied on every repaint (a drag step only redraws text and knob).
    std::vector<long long> staticKey() const;
    void paintStatic(vcl::TCanvas& c, bool withText);
    std::vector<long long> FStaticKey;
    std::vector<uint32_t> FStaticLayer;
    std::unique_ptr<TColors> FColors;
    TPanelBevel FBevelStyle = TPanelBevel::bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 2;
    int FDisplayWidth = 30;
    bool FFocusRect = false;
    int FLargeChange = 100;
    int FMediumChange = 10;
    int FSmallChange = 1;
    vcl::TRangeValue FRange{-128, 127, 0, vcl::TRangeValue::TClampOrder::coMinThenMax};
    TRulerDirection FRulerDirection = TRulerDirection::rdVertical;
    int FSliderWidth = 14;
    int FSpinBtnHeight = 10;
    TTickStyle FTickStyle = TTickStyle::tsAll;
    int FDisplayHeight = 0;
    TPressedPart FPressed = TPressedPart::ppNone;
    bool FDragging = false;
    bool FFocused = false;
    TZelValueEdit* FValueEdit = nullptr;
    bool FMouseOpened = false;
};

// ---- TZelValueEdit ---------------------------------------------------------------------
class TZelValueEdit : public vcl::TCustomControl {
public:
    explicit TZelValueEdit(rtl::TComponent* owner);
    ~TZelValueEdit() override;

    TPanelBevel BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TPanelBevel v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v);
    bool CaptureMouse() const { return FCaptureMouse; }
    void SetCaptureMouse(bool v) { FCaptureMouse = v; }
    TColors* Colors() { return FColors.get(); }
    void SetColors(TColors* v);
    char DecSeparator() const { return FDecSeparator; }
    void SetDecSeparator(char v);
    int DecSeparatorPos() const { return FDecSeparatorPos; }
    void SetDecSeparatorPos(int v);
    bool FocusRect() const { return FFocusRect; }
    void SetFocusRect(bool v);
    Extended MaxValue() const { return FMaxValue; }
    void SetMaxValue(Extended v);
    Extended MinValue() const { return FMinValue; }
    void SetMinValue(Extended v);
    TNumDigits NumDigits() const { return FNumDigits; }
    void SetNumDigits(TNumDigits v);
    TScrewSize ScrewSize() const { return FScrewSize; }
    void SetScrewSize(TScrewSize v);
    bool ShowScrews() const { return FShowScrews; }
    void SetShowScrews(bool v);
    TRulerDirection RulerDirection() const { return FRulerDirection; }
    void SetRulerDirection(TRulerDirection v);
    int SliderEditLength() const { return FSliderEditLength; }
    void SetSliderEditLength(int v) { FSliderEditLength = v; }
    int SliderEditWidth() const { return FSliderEditWidth; }
    void SetSliderEditWidth(int v);
    int SliderWidth() const { return FSliderWidth; }
    void SetSliderWidth(int v) { FSliderWidth = v; }
    int SpinBtnHeight() const { return FSpinBtnHeight; }
    void SetSpinBtnHeight(int v);
    int SpinControlWidth() const { return FSpinControlWidth; }
    void SetSpinControlWidth(int v);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle v);
    Extended Value() const { return FValue; }
    void SetValue(Extended v);  // a NaN is ignored
    bool ValueHistory() const { return FValueHistory; }
    void SetValueHistory(bool v) { FValueHistory = v; }

    TNumericEdit* Readout() const { return FReadout; }
    TSliderEdit* Slider() const { return FSlider; }
    int Inset() const { return FInset; }
    TRect SpinControlRect() const;
    // The dial's pointer angle in degrees (120 at the minimum, -120 at the maximum).
    int PointerAngle() const;
    void ShowSlider(bool openedByPress);
    void HideSlider();
    // Whether this editor confines the pointer now.
    bool Confining() const { return FConfining; }
    // The value history, oldest first.
    const std::vector<Extended>& History() const { return FHistory; }
    void AddToHistory(Extended v);
    // The menu built at the last right press (null when none).
    vcl::TPopupMenu* HistoryMenu() const { return FHistoryMenu; }
    void DrawSpinControl();

    TNotifyEvent OnChange;
    TNotifyEvent OnHideSlider;
    TNotifyEvent OnHistoryClick;
    TNotifyEvent OnShowSlider;
    // Passed on from the read-out's own spin buttons.
    TNESpinBtnClick OnSpinBtnClick;

protected:
    friend class TNumericEdit;
    friend class TSliderEdit;
    virtual void DrawFocus(bool show);
    virtual void Change();
    void Paint() override;
    void Resize() override;
    void Loaded() override;
    void CMFontChanged() override;
    void CMCancelMode() override;
    void CMDeactivate() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void DoEnter() override;
    void DoExit() override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    void calcInset();
    void layoutReadout();
    void drawScrew(TCanvas& c, int x, int y, int slot);
    bool onDial(int x, int y) const;
    void buildHistoryMenu(int x, int y);
    void liftConfinement();
    void applyLimitsToReadout();
    TNumericEdit* FReadout = nullptr;
    std::unique_ptr<TColors> FColors;
    TPanelBevel FBevelStyle = TPanelBevel::bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 4;
    bool FCaptureMouse = true;
    char FDecSeparator = '.';
    int FDecSeparatorPos = 0;
    bool FFocusRect = false;
    Extended FMaxValue = 0;
    Extended FMinValue = 0;
    int FNumDigits = 0;
    TScrewSize FScrewSize = 8;
    bool FShowScrews = false;
    TRulerDirection FRulerDirection = TRulerDirection::rdVertical;
    int FSliderEditLength = 140;
    int FSliderEditWidth = 36;
    int FSliderWidth = 14;
    int FSpinBtnHeight = 10;
    int FSpinControlWidth = 25;
    TTickStyle FTickStyle = TTickStyle::tsAll;
    Extended FValue = 0;
    bool FValueHistory = true;
    int FInset = 0;
    TSliderEdit* FSlider = nullptr;
    std::vector<Extended> FHistory;
    vcl::TPopupMenu* FHistoryMenu = nullptr;
    bool FConfining = false;
    bool FHiding = false;
    bool FShowing = false;
    bool FDestroying = false;
    bool FReadoutLeft = false;  // the read-out has just lost the focus
};

}  // namespace ZelValEdt
