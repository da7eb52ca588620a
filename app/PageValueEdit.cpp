/*
 * Builds the page with three value editors, each described by one row of settings.
 * CreateValueEditPage creates an editor and hands it with its row to Apply, which copies the row
 * into the component's properties and adds the few values that all three share. After that the
 * page has no code of its own running.
 */
#include "app/PageValueEdit.h"

#include "ZelValEdt/ZelValEdt.h"
#include "app/DemoMain.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

using ZelValEdt::TColors;
using ZelValEdt::TRulerDirection;
using ZelValEdt::TTickStyle;
using ZelValEdt::TZelValueEdit;
using vcl::TColor;
using vcl::TPanelBevel;

namespace {

// Filled by position from a braced list, so the field order must match the three lists in
// CreateValueEditPage. Many neighbours have the same type, and two swapped colours or widths would
// still compile.
struct TEditorSetup {
    TPanelBevel bevelStyle;
    int bevelWidth, borderWidth;
    bool captureMouse;
    TColor background, numBackground, numFrame, sliderBorder, sliderTop, sliderMark, tickMarks;
    char decSeparator;
    int decSeparatorPos;
    bool focusRect;
    TColor fontColor;
    int fontHeight;  // 0: the form's
    // The maximum comes before the minimum: the first editor's 1000, -99.99L means a range from
    // -99.99 up to 1000.
    ZelValEdt::Extended maxValue, minValue;
    int numDigits;
    bool tabStop;
    bool showScrews;
    TRulerDirection rulerDirection;
    int sliderEditLength, sliderEditWidth, sliderWidth;
    int spinControlWidth;
    TTickStyle tickStyle;
    bool valueHistory;
};

// The stored properties in their published order.
void Apply(TZelValueEdit* e, const TEditorSetup& s) {
    e->SetBevelStyle(s.bevelStyle);
    e->SetBevelWidth(s.bevelWidth);
    e->SetBorderWidth(s.borderWidth);
    e->SetCaptureMouse(s.captureMouse);
    TColors* c = e->Colors();
    c->SetBackground(s.background);
    c->SetNumBackground(s.numBackground);
    c->SetNumFrame(s.numFrame);
    // The ruler colour is not part of the setup: all three editors use the button face colour, as
    // they share the screw size and spin button height below.
    c->SetRuler(vcl::clBtnFace);
    c->SetSliderBorder(s.sliderBorder);
    c->SetSliderTop(s.sliderTop);
    c->SetSliderMark(s.sliderMark);
    c->SetTickMarks(s.tickMarks);
    e->SetDecSeparator(s.decSeparator);
    e->SetDecSeparatorPos(s.decSeparatorPos);
    e->SetFocusRect(s.focusRect);
    e->Font()->SetColor(s.fontColor);
    // A height of 0 means the row leaves the font height alone. The second editor's -19 is a VCL
    // character height, which is negative by convention.
    if (s.fontHeight != 0) e->Font()->SetHeight(s.fontHeight);
    e->Font()->SetStyle({vcl::TFontStyle::fsBold});
    e->SetMaxValue(s.maxValue);
    e->SetMinValue(s.minValue);
    e->SetNumDigits(s.numDigits);
    // Switched on only when asked for; otherwise the component keeps its own default instead of
    // being set to false.
    if (s.tabStop) e->SetTabStop(true);
    e->SetScrewSize(8);
    e->SetShowScrews(s.showScrews);
    e->SetRulerDirection(s.rulerDirection);
    e->SetSliderEditLength(s.sliderEditLength);
    e->SetSliderEditWidth(s.sliderEditWidth);
    e->SetSliderWidth(s.sliderWidth);
    e->SetSpinBtnHeight(10);
    e->SetSpinControlWidth(s.spinControlWidth);
    e->SetTickStyle(s.tickStyle);
    e->SetValueHistory(s.valueHistory);
}

}  // namespace

void TValueEditPage::CreateValueEditPage(TMainForm& form, vcl::TWinControl* page) {
    using namespace vcl;
    ZelValueEdit1 = form.CreateStored<TZelValueEdit>(page, "ZelValueEdit1", 84, 76, 69, 100);
    Apply(ZelValueEdit1, {TPanelBevel::bvRaised, 1, 4, false, clBtnFace, clBlack, clWindowFrame, clSilver, clBtnFace,
                          clBlue, clBtnText, '.', 0, true, clLime, 0, 1000, -99.99L, 4, false, false,
                          TRulerDirection::rdVertical, 140, 36, 12, 25, TTickStyle::tsAll, false});

    ZelValueEdit3 = form.CreateStored<TZelValueEdit>(page, "ZelValueEdit3", 176, 76, 101, 100);
    Apply(ZelValueEdit3, {TPanelBevel::bvRaised, 1, 4, true, clBtnFace, clWhite, clWindowFrame, clYellow, clWhite,
                          clBlue, clBtnText, '.', 2, false, clRed, 0, 9999.99L, -1000, 6, false, false,
                          TRulerDirection::rdHorizontal, 200, 36, 16, 29, TTickStyle::tsAll, true});

    Panel2 = form.CreateStored<TPanel>(page, "Panel2", 296, 52, 137, 145);
    Panel2->SetCaption("Panel2");
    // The parent is Panel2, so the position counts from the panel: 20, 7 with a size of 97 x 131
    // leaves equal margins in 137 x 145. Panel2 therefore has to be created first.
    ZelValueEdit2 = form.CreateStored<TZelValueEdit>(Panel2, "ZelValueEdit2", 20, 7, 97, 131);
    Apply(ZelValueEdit2, {TPanelBevel::bvLowered, 3, 1, true, clTeal, clNavy, clSilver, clBlue, clNavy, clAqua,
                          clAqua, ',', 1, true, clFuchsia, -19, 999.9L, -999.9L, 4, true, true,
                          TRulerDirection::rdVertical, 180, 50, 18, 30, TTickStyle::tsMinMax, true});

    Label50 = form.CreateStored<TLabel>(page, "Label50", 84, 212, 313, 29);
    // Automatic sizing is off so that the label keeps its 313 x 29 box and the long caption wraps
    // inside it.
    Label50->SetAutoSize(false);
    Label50->SetWordWrap(true);
    Label50->SetCaption(
        "Drei mal TZelValueEdit mit ganz unterschiedlichen Eigenschaften: Einfach mal ausprobieren, was passiert!");
}
