/*
 * Builds a page of rack panels and LED buttons, where one of them, TestButton, can be changed
 * through the controls beside it. CreateRackButtonPage draws two glyph strips, creates the
 * controls and attaches handlers. FormCreateRackButtonPage must follow, as it selects the combo
 * box entries that describe TestButton's starting state. From then on each handler reads its
 * control and passes the value to TestButton, while TestButton's own click toggles a label.
 */
#include "app/PageRackButton.h"

#include "RackCtls/RackCtls.h"
#include "app/DemoMain.h"
#include "app/PageRackCommon.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

using RackCtls::TButtonDirection;
using RackCtls::TButtonPanel;
using RackCtls::TLEDButton;
using RackCtls::TTextPosition;

using rack_pages::PlainLabel;

namespace {

// The glyphs' background, left out when they are drawn (the strip's bottom-left pixel).
constexpr vcl::TColor kGlyphBack = vcl::clOlive;

// Makes room for two square frames and fills both with the background, so the draw functions add
// shapes only. They must leave the bottom-left pixel untouched, since it tells which colour to
// leave out.
void StartStrip(vcl::TBitmap& strip, int size) {
    strip.SetSize(2 * size, size);
    vcl::TCanvas* c = strip.Canvas();
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c->Brush()->SetColor(kGlyphBack);
    c->FillRect(rtl::Rect(0, 0, 2 * size, size));
}

// The stored values the four panels share.
TButtonPanel* Panel(TMainForm& form, vcl::TWinControl* page, const char* name, int l, int t, int w, int h) {
    // Beveled, PanelDirection and ShowLED differ between the panels, so each caller sets them.
    auto* p = form.CreateStored<TButtonPanel>(page, name, l, t, w, h);
    p->SetBorderStyle(RackCtls::TBorderStyle::bsSingle);
    p->SetColor(vcl::clGray);
    p->SetDepth(3);
    return p;
}

// The stored values the three LED buttons share (NumGlyphs is stored after the glyph).
TLEDButton* Button(TMainForm& form, vcl::TWinControl* page, const char* name, int l, int t, int w, int h) {
    auto* b = form.CreateStored<TLEDButton>(page, name, l, t, w, h);
    b->SetBorderStyle(RackCtls::TBorderStyle::bsSingle);
    b->SetColorLED(vcl::clBlue);
    b->SetDepth(3);
    b->SetLEDContrast(6);
    // ShowLED and Switching start as true to agree with the ticked boxes beside TestButton.
    b->SetShowLED(true);
    b->SetStateOn(false);
    b->SetSwitching(true);
    return b;
}

// Ticks the box before the caller attaches OnClick, so creation runs no handler. TestButton
// therefore has to be stored with ShowLED, Beveled and Switching already true.
vcl::TCheckBox* Check(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption, int l, int t,
                      int w, int h) {
    auto* c = form.CreateStored<vcl::TCheckBox>(page, name, l, t, w, h);
    c->SetCaption(caption);
    c->SetChecked(true);
    return c;
}

vcl::TComboBox* Combo(TMainForm& form, vcl::TWinControl* page, const char* name, int l, int t,
                      std::initializer_list<const char*> items) {
    auto* c = form.CreateStored<vcl::TComboBox>(page, name, l, t, 145, 21);
    // A drop-down list takes no typed text, so ItemIndex is either an entry's position or -1. No
    // entry is selected here.
    c->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    c->SetItemHeight(13);
    for (const char* item : items) c->Items()->Add(item);
    return c;
}

}  // namespace

// A round lamp with a highlight; the second frame is the disabled look in grey.
void TRackButtonPage::DrawLampGlyph(vcl::TBitmap& strip, int size) {
    StartStrip(strip, size);
    vcl::TCanvas* c = strip.Canvas();
    for (int frame = 0; frame < 2; ++frame) {
        const int x = frame * size;
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(frame == 0 ? vcl::clBlack : vcl::clGray);
        // Has to be set anew in each round, because the highlight leaves pen and brush white.
        c->Brush()->SetColor(frame == 0 ? vcl::clYellow : vcl::clSilver);
        // For a size of 18 the disc fills (2, 2) to (16, 16) in the first frame and (20, 2) to
        // (34, 16) in the second.
        c->Ellipse(x + 2, 2, x + size - 2, size - 2);
        c->Brush()->SetColor(vcl::clWhite);
        c->Pen()->SetColor(vcl::clWhite);
        // At size 18 this is a dot from 5 to 8 both ways. Only its x position follows the size; y
        // is fixed.
        c->Ellipse(x + size / 2 - 4, 5, x + size / 2 - 1, 8);
    }
}

// The power sign: an open ring with a bar through its gap.
void TRackButtonPage::DrawPowerGlyph(vcl::TBitmap& strip, int size) {
    StartStrip(strip, size);
    vcl::TCanvas* c = strip.Canvas();
    for (int frame = 0; frame < 2; ++frame) {
        const int x = frame * size;
        // With a size of 16 this is 8 in the first frame and 24 in the second. The arc's two end
        // points lie 2 pixels to either side of it, and as an arc is drawn counterclockwise, their
        // order leaves the gap at the top. Swapped, only the short piece in the gap would be
        // drawn.
        const int mid = x + size / 2;
        c->Pen()->SetWidth(2);
        c->Pen()->SetColor(frame == 0 ? vcl::clWhite : vcl::clSilver);
        // The ring from upper right round the bottom to upper left.
        c->Arc(x + 2, 3, x + size - 2, size - 1, mid - 2, 3, mid + 2, 3);
        c->MoveTo(mid, 1);
        // For size 16 the bar runs from y = 1, above the ring's top at 3, down to 9, just past the
        // middle.
        c->LineTo(mid, size / 2 + 1);
    }
}

void TRackButtonPage::CreateRackButtonPage(TMainForm& form, vcl::TWinControl* page) {
    // Both bitmaps last until this function returns, so several buttons can be given the same one:
    // power16 goes to LEDButton2 and to TestButton.
    vcl::TBitmap power16, lamp18;
    DrawPowerGlyph(power16, 16);
    DrawLampGlyph(lamp18, 18);

    // The top row joins without gaps: 93 + 120 = 213, 213 + 113 = 326, 326 + 120 = 446. A change
    // to one width must move its neighbours, and the row at the bottom and Bevel1 end at 446 too.
    ButtonPanel3 = Panel(form, page, "ButtonPanel3", 93, 8, 120, 45);
    ButtonPanel3->SetBeveled(false);
    ButtonPanel3->SetPanelDirection(TButtonDirection::bdTopUp);
    ButtonPanel3->SetShowLED(true);

    LEDButton2 = Button(form, page, "LEDButton2", 213, 8, 113, 45);
    LEDButton2->SetCaption("LEDButton1");
    LEDButton2->SetBeveled(false);
    LEDButton2->SetButtonDirection(TButtonDirection::bdTopUp);
    LEDButton2->SetColor(vcl::clGray);
    LEDButton2->SetTextPosition(TTextPosition::tpNone);
    LEDButton2->SetGlyph(&power16);
    // Follows SetGlyph, in the order Button expects, and matches the two frames of the strip.
    LEDButton2->SetNumGlyphs(2);

    ButtonPanel4 = Panel(form, page, "ButtonPanel4", 326, 8, 120, 45);
    ButtonPanel4->SetBeveled(false);
    ButtonPanel4->SetPanelDirection(TButtonDirection::bdTopUp);
    ButtonPanel4->SetShowLED(true);

    Bevel1 = form.CreateStored<vcl::TBevel>(page, "Bevel1", 93, 61, 353, 125);
    Bevel1->SetShape(vcl::TBevelShape::bsFrame);

    TestButton = Button(form, page, "TestButton", 104, 88, 89, 65);
    TestButton->SetCaption("TestButton");
    TestButton->SetBeveled(true);
    // This direction and the text position below are what FormCreateRackButtonPage selects in the
    // combo boxes; change them together.
    TestButton->SetButtonDirection(TButtonDirection::bdBottomUp);
    TestButton->SetColor(vcl::clRed);
    TestButton->SetTextPosition(TTextPosition::tpBelow);
    TestButton->SetGlyph(&power16);
    TestButton->SetNumGlyphs(2);
    TestButton->OnClick = [this](rtl::TObject* s) { TestButtonClick(s); };

    LabelClick = PlainLabel(form, page, "LabelClick", "Click!", 132, 156);
    LabelClick->Font()->SetColor(vcl::clRed);
    LabelClick->Font()->SetStyle({vcl::TFontStyle::fsBold});
    // Starts hidden, so the first click on TestButton shows it and the second hides it again.
    LabelClick->SetVisible(false);

    ColorGrid = form.CreateStored<vcl::TColorGrid>(page, "ColorGrid", 200, 80, 76, 76);
    // Chosen before OnChange is attached, so it does not recolour TestButton, which keeps the red
    // stored above.
    ColorGrid->SetForegroundIndex(9);
    ColorGrid->SetBackgroundEnabled(false);
    ColorGrid->OnChange = [this](rtl::TObject* s) { ColorGridChange(s); };

    // The entries must stand in the order of the table in ComboBoxBDChange, which looks up the
    // position and not the text. ComboBoxTP depends on its handler's table likewise.
    ComboBoxBD = Combo(form, page, "ComboBoxBD", 288, 82, {"bdBottomUp", "bdLeftUp", "bdNone", "bdRightUp", "bdTopUp"});
    ComboBoxBD->OnChange = [this](rtl::TObject* s) { ComboBoxBDChange(s); };

    ComboBoxTP = Combo(form, page, "ComboBoxTP", 288, 122, {"tpAbove", "tpBelow", "tpNone", "tpOnButton"});
    ComboBoxTP->OnChange = [this](rtl::TObject* s) { ComboBoxTPChange(s); };

    // ShowLED is wider than its stored 65, which cuts its caption in our font.
    CBShowLED = Check(form, page, "CBShowLED", "ShowLED", 288, 146, 73, 17);
    CBShowLED->OnClick = [this](rtl::TObject* s) { CBShowLEDClick(s); };
    CBBeveled = Check(form, page, "CBBeveled", "Beveled", 378, 147, 58, 17);
    CBBeveled->OnClick = [this](rtl::TObject* s) { CBBeveledClick(s); };
    CBSwitching = Check(form, page, "CBSwitching", "Switching", 288, 164, 69, 17);
    CBSwitching->OnClick = [this](rtl::TObject* s) { CBSwitchingClick(s); };

    ButtonPanel2 = Panel(form, page, "ButtonPanel2", 93, 194, 154, 45);
    ButtonPanel2->SetCaption("ButtonPanel");
    ButtonPanel2->SetBeveled(true);
    ButtonPanel2->SetPanelDirection(TButtonDirection::bdBottomUp);
    ButtonPanel2->SetShowLED(false);

    LEDButton1 = Button(form, page, "LEDButton1", 247, 194, 45, 45);
    LEDButton1->SetCaption("LEDButton1");
    LEDButton1->SetBeveled(true);
    LEDButton1->SetButtonDirection(TButtonDirection::bdBottomUp);
    LEDButton1->SetColor(vcl::clGray);
    LEDButton1->SetTextPosition(TTextPosition::tpNone);
    LEDButton1->SetGlyph(&lamp18);
    LEDButton1->SetNumGlyphs(2);

    ButtonPanel1 = Panel(form, page, "ButtonPanel1", 292, 194, 154, 45);
    ButtonPanel1->SetCaption("ButtonPanel");
    ButtonPanel1->SetBeveled(true);
    ButtonPanel1->SetPanelDirection(TButtonDirection::bdBottomUp);
    ButtonPanel1->SetShowLED(false);

    Label7 = PlainLabel(form, page, "Label7", "Farbe:", 200, 65);
    Label8 = PlainLabel(form, page, "Label8", "ButtonDirection:", 288, 66);
    Label9 = PlainLabel(form, page, "Label9", "TextPosition:", 288, 106);
}

void TRackButtonPage::FormCreateRackButtonPage(TMainForm&) {
    // Index 0 is bdBottomUp and index 1 is tpBelow, the values TestButton already has, so the
    // button stays as it is. Both boxes must exist by now.
    ComboBoxBD->SetItemIndex(0);
    ComboBoxTP->SetItemIndex(1);
}

// The label's visibility is itself the state; no separate flag has to be kept in step.
void TRackButtonPage::TestButtonClick(rtl::TObject*) { LabelClick->SetVisible(!LabelClick->Visible()); }

void TRackButtonPage::ColorGridChange(rtl::TObject*) { TestButton->SetColor(ColorGrid->ForegroundColor()); }

void TRackButtonPage::ComboBoxBDChange(rtl::TObject*) {
    static constexpr TButtonDirection kByIndex[] = {TButtonDirection::bdBottomUp, TButtonDirection::bdLeftUp,
                                                    TButtonDirection::bdNone, TButtonDirection::bdRightUp,
                                                    TButtonDirection::bdTopUp};
    const int i = ComboBoxBD->ItemIndex();
    // Keeps -1, for no selection, from reading before the table. The 4 is its last index, so it
    // must grow with the table. Entry 3, for example, gives bdRightUp.
    if (i < 0 || i > 4) return;
    TestButton->SetButtonDirection(kByIndex[i]);
}

void TRackButtonPage::ComboBoxTPChange(rtl::TObject*) {
    static constexpr TTextPosition kByIndex[] = {TTextPosition::tpAbove, TTextPosition::tpBelow, TTextPosition::tpNone,
                                                 TTextPosition::tpOnButton};
    const int i = ComboBoxTP->ItemIndex();
    // The same guard for a table of four, hence the limit of 3.
    if (i < 0 || i > 3) return;
    TestButton->SetTextPosition(kByIndex[i]);
}

// These three copy the tick as it stands after the click, so repeating a call changes nothing
// further.
void TRackButtonPage::CBShowLEDClick(rtl::TObject*) { TestButton->SetShowLED(CBShowLED->Checked()); }
void TRackButtonPage::CBBeveledClick(rtl::TObject*) { TestButton->SetBeveled(CBBeveled->Checked()); }
void TRackButtonPage::CBSwitchingClick(rtl::TObject*) { TestButton->SetSwitching(CBSwitching->Checked()); }
