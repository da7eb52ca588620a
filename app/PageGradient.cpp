/*
 * Builds a page of six gradients with a caption on each, all described by one table. Two passes
 * over the table create the gradients and then the labels, storing every control in the field its
 * row points to.
 */
#include "app/PageGradient.h"

#include "ZelGrad/ZelGrad.h"
#include "app/DemoMain.h"
#include "vcl/StdCtrls.h"

using ZelGrad::TGradStyle;
using ZelGrad::TZelGradient;

void TGradientPage::CreateGradientPage(TMainForm& form, vcl::TWinControl* page) {
    // One row describes a gradient and its label. The pointers to members let the loops fill
    // differently named fields. Rows are initialised by position, so two swapped integers would
    // still compile.
    struct Row {
        const char* name;
        TZelGradient* TGradientPage::*field;
        int left, top, width, height;
        vcl::TColor start, end;
        TGradStyle style;
        const char* labelName;
        vcl::TLabel* TGradientPage::*label;
        const char* caption;
        int labelLeft, labelTop;
        vcl::TColor labelColor;
    };
    // The grid has three columns at 4, 180 and 356; each is 170 wide, leaving gaps of 6 (4 + 170 =
    // 174, next at 180). Each label lies 96 pixels below the top of its gradient: 98 - 2 and 218 -
    // 122. Moving a gradient means moving its label by hand.
    const Row rows[] = {
        {"ZelGradient1", &TGradientPage::ZelGradient1, 4, 2, 170, 117, vcl::clBlue, vcl::clBlack,
         TGradStyle::gsHorizontal, "Label26", &TGradientPage::Label26, "Style=gsHorizontal", 40, 98, vcl::clWhite},
        {"ZelGradient2", &TGradientPage::ZelGradient2, 180, 2, 170, 117, vcl::clRed, vcl::clGray,
         TGradStyle::gsVertical, "Label27", &TGradientPage::Label27, "Style=gsVertical", 224, 98, vcl::clWhite},
        {"ZelGradient5", &TGradientPage::ZelGradient5, 356, 2, 170, 117, vcl::clWhite, vcl::clPurple,
         TGradStyle::gsCornerTopLeft, "Label18", &TGradientPage::Label18, "Style=gsCornerTopLeft", 376, 98,
         vcl::clBlack},
        {"ZelGradient3", &TGradientPage::ZelGradient3, 4, 122, 170, 120, vcl::clSilver, vcl::clBlack,
         TGradStyle::gsEllipse, "Label29", &TGradientPage::Label29, "Style=gsEllipse", 48, 218, vcl::clWhite},
        {"ZelGradient4", &TGradientPage::ZelGradient4, 180, 122, 170, 120, vcl::clYellow, vcl::clTeal,
         TGradStyle::gsPyramid, "Label28", &TGradientPage::Label28, "Style=gsPyramid", 224, 218, vcl::clWhite},
        {"ZelGradient6", &TGradientPage::ZelGradient6, 356, 122, 170, 120, vcl::clAqua, vcl::clBlack,
         TGradStyle::gsDiagonalFalling, "Label24", &TGradientPage::Label24, "Style=gsDiagonalFalling", 372, 218,
         vcl::clWhite},
    };
    // The gradients first, so that every label lies on top of its gradient.
    for (const Row& r : rows) {
        TZelGradient* g = form.CreateStored<TZelGradient>(page, r.name, r.left, r.top, r.width, r.height);
        // Stores the control in the field named by the row, for example ZelGradient5 for the third
        // row.
        this->*r.field = g;
        g->SetBuffered(true);
        g->SetDirection(ZelGrad::TGradDirection::gdDownRight);
        g->SetEndColor(r.end);
        g->SetStartColor(r.start);
        g->SetStepWidth(1);
        g->SetStyle(r.style);
    }
    for (const Row& r : rows) {
        auto* l = form.CreateStored<vcl::TLabel>(page, r.labelName, r.labelLeft, r.labelTop, 0, 0);
        this->*r.label = l;
        l->SetCaption(r.caption);
        // The colour comes from the row because the grounds differ: black on the gradient that
        // starts white, white on the other five.
        l->Font()->SetColor(r.labelColor);
        l->Font()->SetStyle({vcl::TFontStyle::fsBold});
        // Without this the label's own background would cover a strip of the gradient.
        l->SetTransparent(true);
    }
}
