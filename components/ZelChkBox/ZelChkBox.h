#pragma once
// TZelCheckBox: a windowless check box that draws its box in one of five styles
// next to its caption, with a grayed third state, a grouped (radio) mode, an
// accelerator, auto size, word wrap and a transparent background.
#include <cstdint>
#include <string>
#include "rtl/Types.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

namespace ZelChkBox {

enum class TCheckStyle { csCheckBox, csDiamond, csPushButton, csRadioButton, csTrafficLight };
enum class TCheckboxLayout { clBottom, clCenter, clTop };
// Box at the left (taLeftJustify) or right (taRightJustify) edge.
using TLeftRight = vcl::TAlignment;
using vcl::TCheckBoxState;

// Sizes of the layout are kept within these bounds, whatever CheckSize and
// Spacing hold.
constexpr int kMaxLayoutSize = 32767;

// The traffic-light colour of a state: green, red, yellow.
vcl::TColor TrafficLightColor(TCheckBoxState state);
// The box rectangle inside a client area of w × h (CheckSize limited to 0..32767).
rtl::TRect CheckBoxRect(int width, int height, int checkSize, TLeftRight alignment, TCheckboxLayout layout);
// The caption rectangle: the client area less CheckSize + Spacing on the box side.
rtl::TRect CaptionRect(int width, int height, int checkSize, int spacing, TLeftRight alignment);
// The auto-size extent from the measured caption extent: right + CheckSize +
// Spacing + 1 and bottom + 1, each limited to 0..32767.
rtl::TPoint AutoSizeExtent(int measuredRight, int measuredBottom, int checkSize, int spacing);

class TZelCheckBox : public vcl::TGraphicControl {
public:
    explicit TZelCheckBox(rtl::TComponent* owner);

    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    int CheckSize() const { return FCheckSize; }
    void SetCheckSize(int value);
    // The background colour (the control's own, not the inherited one).
    vcl::TColor Color() const { return FColor; }
    void SetColor(vcl::TColor value);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool value);
    TCheckboxLayout Layout() const { return FLayout; }
    void SetLayout(TCheckboxLayout value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState value);
    TCheckStyle Style() const { return FStyle; }
    void SetStyle(TCheckStyle value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    rtl::TNotifyEvent OnChange;
    // OnClick and OnDblClick are the control's (TControl); OnClick fires by the
    // box's own rules, not on every release.

    // The framework's click on a release does nothing here: the box clicks by
    // its own state cycle.
    void Click() override {}

protected:
    // Unchecks the grouped siblings when Checked and Grouped, then fires OnChange.
    virtual void Change();
    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void DblClick() override;
    void CMCancelMode() override;
    bool CMDialogChar(char key, vcl::TShiftState shift) override;
    void CMFontChanged() override;
    void CMTextChanged() override;

    // Sizes the control to its caption when AutoSize is set.
    void AdjustSize();

private:
    void fireClick();
    void uncheckSiblings();
    void drawBox(const rtl::TRect& r);

    TLeftRight FAlignment = TLeftRight::taLeftJustify;
    bool FAllowGrayed = false;
    bool FAutoSize = false;
    bool FChecked = false;
    int FCheckSize = 13;
    vcl::TColor FColor = vcl::clBtnFace;
    bool FGrouped = false;
    TCheckboxLayout FLayout = TCheckboxLayout::clCenter;
    int FSpacing = 4;
    TCheckBoxState FState = TCheckBoxState::cbUnchecked;
    TCheckStyle FStyle = TCheckStyle::csCheckBox;
    bool FTransparent = false;
    bool FWordWrap = false;

    bool FPressed = false;
    bool FJustChecked = false;
};

}  // namespace ZelChkBox
