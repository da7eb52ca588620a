/*
 * Builds a page with four colour buttons and lets the user change the upper two while it is shown.
 * CreateColorButtonPage creates the buttons from a table, gives each a picture drawn by
 * DrawColorButtonGlyph, and then adds the check boxes and spin edits whose handlers write straight
 * to buttons 1 and 2. Buttons 3 and 4 keep their settings, described by a label under each, and
 * share one click handler. The page has no part in FormCreate, so every start value is set during
 * creation and has to agree between a button and the control that adjusts it.
 */
#include "app/PageColorButton.h"

#include <vector>

#include "ZelColBtn/ZelColBtn.h"
#include "app/DemoMain.h"
#include "vcl/Services.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using ZelColBtn::TBorderStyle;
using ZelColBtn::TGradDirection;
using ZelColBtn::TGradientStyle;
using ZelColBtn::TZelColorButton;

// Paints the olive background first and the shape selected by n over it. Values other than 1 to 3
// get the lamp, which is how the fourth button comes by its picture.
void TColorButtonPage::DrawColorButtonGlyph(vcl::TBitmap& bmp, int n) {
    bmp.SetSize(16, 16);
    vcl::TCanvas* c = bmp.Canvas();
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c->Brush()->SetColor(vcl::clOlive);
    c->FillRect(rtl::Rect(0, 0, 16, 16));
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(vcl::clBlack);
    switch (n) {
        case 1:  // a yellow diamond
            c->Brush()->SetColor(vcl::clYellow);
            c->Polygon({{8, 1}, {14, 7}, {8, 13}, {2, 7}});
            break;
        case 2:  // a green check mark
            c->Pen()->SetColor(vcl::clGreen);
            // Three strokes, each one pixel lower than the last, make the mark three pixels thick:
            // the first bends at (6, 11), the third at (6, 13).
            for (int d = 0; d < 3; ++d) {
                c->MoveTo(2, 7 + d);
                c->LineTo(6, 11 + d);
                c->LineTo(14, 3 + d);
            }
            break;
        case 3:  // a blue plus
            c->Brush()->SetColor(vcl::clBlue);
            c->Rectangle(6, 2, 10, 14);
            c->Rectangle(2, 6, 14, 10);
            c->Brush()->SetColor(vcl::clBlue);
            // The second bar's black outline runs across the first bar. This fill covers columns 7
            // and 8 and rows 3 to 12, exactly the inside of the upright bar, and so removes the
            // lines at the crossing while the outer outline stays.
            c->FillRect(rtl::Rect(7, 3, 9, 13));
            break;
        default:  // a white lamp in a red ring
            c->Brush()->SetColor(vcl::clRed);
            c->Ellipse(1, 1, 15, 15);
            c->Brush()->SetColor(vcl::clWhite);
            c->Ellipse(5, 5, 11, 11);
            break;
    }
    // The bottom left pixel is by VCL convention the one that gives a glyph its transparent
    // colour, so it has to hold the background colour whatever shape was drawn.
    c->SetPixel(0, 15, vcl::clOlive);
}

void TColorButtonPage::CreateColorButtonPage(TMainForm& form, vcl::TWinControl* page) {
    // Holds what differs between the buttons; values common to all four are set in the loop. The
    // member pointer names the field that receives the created button.
    struct Row {
        const char* name;
        TZelColorButton* TColorButtonPage::*field;
        int left, top;
        vcl::TColor color, border;
        TBorderStyle borderStyle;
        int bevel;
        TGradientStyle gradient;
        TGradDirection direction;
        bool allowAllUp, allowTimer, grouped;
        int groupIndex;
        bool clickHandler;
    };
    // Buttons 1 and 2 are grouped under the same group index, and only the first allows all
    // buttons to be up. Buttons 3 and 4 stand outside any group and have the click handler
    // instead.
    const Row rows[] = {
        {"ZelColorButton1", &TColorButtonPage::ZelColorButton1, 24, 36, vcl::clBlue, vcl::clBlack,
         TBorderStyle::bsSingle, 3, TGradientStyle::gsNone, TGradDirection::gdDownRight, true, false, true, 1, false},
        {"ZelColorButton2", &TColorButtonPage::ZelColorButton2, 288, 36, vcl::clRed, vcl::clYellow,
         TBorderStyle::bsSingle, 3, TGradientStyle::gsNone, TGradDirection::gdDownRight, false, false, true, 1, false},
        {"ZelColorButton3", &TColorButtonPage::ZelColorButton3, 24, 148, vcl::clBtnFace, vcl::clBlack,
         TBorderStyle::bsNormal, 1, TGradientStyle::gsVertical, TGradDirection::gdDownRight, false, true, false, 0,
         true},
        {"ZelColorButton4", &TColorButtonPage::ZelColorButton4, 288, 148, vcl::clNavy, vcl::clYellow,
         TBorderStyle::bsFlat, 2, TGradientStyle::gsVertical, TGradDirection::gdUpLeft, false, false, false, 0, true},
    };
    int n = 0;
    for (const Row& r : rows) {
        TZelColorButton* b = form.CreateStored<TZelColorButton>(page, r.name, r.left, r.top, 145, 45);
        // Has to come before the font colour is set below, which recognises the fourth button by
        // comparing with this field.
        this->*r.field = b;
        // Counted up before use, so the glyph numbers run from 1 to 4 like the button names.
        ++n;
        // Stored in the order the button publishes its properties.
        b->SetAllowAllUp(r.allowAllUp);
        b->SetAllowTimer(r.allowTimer);
        b->SetBevelWidth(r.bevel);
        b->SetBorderColor(r.border);
        b->SetBorderStyle(r.borderStyle);
        b->SetCaption(r.name);
        b->SetChangeDirection(false);
        b->SetColor(r.color);
        // The two contrast values here, and the bevel width of 3 in the first two rows, are also
        // the start values of the spin edits below; change them together.
        b->SetContrastHighlight(5);
        b->SetContrastShadow(6);
        b->SetDown(false);
        if (b == ZelColorButton4) b->Font()->SetColor(vcl::clWhite);
        {
            vcl::TBitmap glyph;
            DrawColorButtonGlyph(glyph, n);
            b->SetGlyph(&glyph);
        }
        b->SetGradientDirection(r.direction);
        b->SetGradientStyle(r.gradient);
        b->SetGrouped(r.grouped);
        b->SetGroupIndex(r.groupIndex);
        b->SetLayout(ZelColBtn::TButtonLayout::blGlyphLeft);
        b->SetMargin(-1);
        b->SetNumGlyphs(1);
        b->SetSpacing(4);
        // Delay and interval are given to all four buttons, although AllowTimer is true for the
        // third only.
        b->SetTimerDelay(400);
        b->SetTimerInterval(100);
        b->SetTopMargin(0);
        // The handler captures only this, not the row or the button, both of which are gone from
        // scope once the loop ends.
        if (r.clickHandler) b->OnClick = [this](rtl::TObject* s) { ZelColorButton3Click(s); };
    }

    CBAllowAllUp1 = form.CreateStored<vcl::TCheckBox>(page, "CBAllowAllUp1", 24, 12, 73, 17);
    CBAllowAllUp1->SetCaption("AllowAllUp");
    // Matches allowAllUp in the first row of the table. The second box is left unchecked because
    // its button starts with false.
    CBAllowAllUp1->SetChecked(true);
    CBAllowAllUp1->OnClick = [this](rtl::TObject* s) { CBAllowAllUp1Click(s); };

    CBAllowAllUp2 = form.CreateStored<vcl::TCheckBox>(page, "CBAllowAllUp2", 288, 12, 73, 17);
    CBAllowAllUp2->SetCaption("AllowAllUp");
    CBAllowAllUp2->OnClick = [this](rtl::TObject* s) { CBAllowAllUp2Click(s); };

    // The limits are set before the value so that it meets its final range. The caller assigns
    // OnChange only after this returns, so the start value triggers no handler.
    const auto spin = [&](const char* name, int left, int min, int max, int value) {
        auto* s = form.CreateStored<vcl::TSpinEdit>(page, name, left, 110, 65, 22);
        s->SetMinValue(min);
        s->SetMaxValue(max);
        s->SetValue(value);
        return s;
    };
    SpinContrastHighlight = spin("SpinContrastHighlight", 26, 0, 9, 5);
    SpinContrastHighlight->OnChange = [this](rtl::TObject* s) { SpinContrastHighlightChange(s); };
    SpinContrastShadow = spin("SpinContrastShadow", 142, 0, 9, 6);
    SpinContrastShadow->OnChange = [this](rtl::TObject* s) { SpinContrastShadowChange(s); };
    // The lower limit is 1 here, so the user cannot set the bevel width to 0, while both contrast
    // values may go down to 0.
    SpinBevelWidth = spin("SpinBevelWidth", 262, 1, 9, 3);
    SpinBevelWidth->OnChange = [this](rtl::TObject* s) { SpinBevelWidthChange(s); };

    // AutoSize is off so that the text wraps within the given width instead of stretching the
    // label. Text that needs more lines than the height holds is cut off.
    const auto wrapped = [&](const char* name, int left, int top, int width, int height, const char* caption) {
        auto* l = form.CreateStored<vcl::TLabel>(page, name, left, top, width, height);
        l->SetAutoSize(false);
        l->SetWordWrap(true);
        l->SetCaption(caption);
        return l;
    };
    // 245 wide (not 241): at 241 our font breaks the text into three lines, one too many for the height.
    Label44 = wrapped("Label44", 24, 200, 245, 32,
                      "BorderStyle=bsNormal; GradientStyle=gsVertical; GradientDirection=gdDownRight; AllowTimer=true;");
    // This text and the one before it repeat the settings of rows 3 and 4 by hand, so a change in
    // the table has to be made here as well.
    Label45 = wrapped("Label45", 288, 200, 226, 28,
                      "BorderStyle=bsFlat; GradientStyle=gsVertical; GradientDirection=gdUpLeft; AllowTimer=false;");

    const auto plain = [&](const char* name, int left, int top, const char* caption) {
        auto* l = form.CreateStored<vcl::TLabel>(page, name, left, top, 0, 0);
        l->SetCaption(caption);
        l->SetTransparent(true);
        return l;
    };
    Label40 = plain("Label40", 26, 94, "ContrastHighlight:");
    Label41 = plain("Label41", 142, 94, "ContrastShadow:");
    Label42 = plain("Label42", 262, 94, "BevelWidth:");
}

// Both check boxes act on one button each, so the two members of the group can hold different
// settings.
void TColorButtonPage::CBAllowAllUp1Click(rtl::TObject*) { ZelColorButton1->SetAllowAllUp(CBAllowAllUp1->Checked()); }
void TColorButtonPage::CBAllowAllUp2Click(rtl::TObject*) { ZelColorButton2->SetAllowAllUp(CBAllowAllUp2->Checked()); }

// This and the next two handlers give the value to buttons 1 and 2 alike, which keeps the pair
// comparable; buttons 3 and 4 are left as created.
void TColorButtonPage::SpinContrastHighlightChange(rtl::TObject*) {
    ZelColorButton1->SetContrastHighlight(SpinContrastHighlight->Value());
    ZelColorButton2->SetContrastHighlight(SpinContrastHighlight->Value());
}

void TColorButtonPage::SpinContrastShadowChange(rtl::TObject*) {
    ZelColorButton1->SetContrastShadow(SpinContrastShadow->Value());
    ZelColorButton2->SetContrastShadow(SpinContrastShadow->Value());
}

void TColorButtonPage::SpinBevelWidthChange(rtl::TObject*) {
    ZelColorButton1->SetBevelWidth(SpinBevelWidth->Value());
    ZelColorButton2->SetBevelWidth(SpinBevelWidth->Value());
}

// Serves button 4 as well as button 3. The sender is ignored, so both give the same sound.
void TColorButtonPage::ZelColorButton3Click(rtl::TObject*) { vcl::PlatformServices().MessageBeep(0); }
