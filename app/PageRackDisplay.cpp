/*
 * Builds the notebook page with two LED displays on a screw panel and passes every setting the
 * user changes on to both displays, so they keep matching settings while their colours differ.
 * CreateRackDisplayPage has to run first: it creates the controls and stores the pointers that the
 * rest of the class uses. FormCreateRackDisplayPage then selects the first entry of the three
 * combo boxes. From there control runs from a control's event to its handler, which reads that
 * control, converts the value and writes it to LEDDisplay1 and LEDDisplay2.
 */
#include "app/PageRackDisplay.h"

#include "RackCtls/RackCtls.h"
#include "app/DemoMain.h"
#include "app/PageRackCommon.h"
#include "rtl/SysUtils.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using RackCtls::TDecSeperator;
using RackCtls::TLEDDisplay;
using RackCtls::TSegmentStyle;
using vcl::TPanelBevel;

using rack_pages::PlainLabel;
using rack_pages::To16;

namespace {

// The stored values the two displays share.
void StoreDisplay(TLEDDisplay* d, vcl::TColor background) {
    // These values have to agree with what the page's controls show at the start: contrast 6 and 2
    // fraction digits in the spin edits, and bvLowered, dsComma and ssBeveled as entry 0 of their
    // combo boxes. Change one here and the matching control must change too.
    d->SetBevelStyle(TPanelBevel::bvLowered);
    d->SetBorderStyle(RackCtls::TBorderStyle::bsSingle);
    d->SetColorBackGround(background);
    d->SetDecSeperator(TDecSeperator::dsComma);
    d->SetFractionDigits(2);
    d->SetLEDContrast(6);
    d->SetSegmentStyle(TSegmentStyle::ssBeveled);
}

// Fills the list in the order given. The change handlers translate the item index back into an
// enum value, so the order of `items` is part of their contract. Nothing is selected here;
// FormCreateRackDisplayPage does that.
vcl::TComboBox* Combo(TMainForm& form, vcl::TWinControl* parent, const char* name, int left, int top,
                      std::initializer_list<const char*> items) {
    auto* c = form.CreateStored<vcl::TComboBox>(parent, name, left, top, 168, 21);
    c->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    c->SetItemHeight(13);
    for (const char* item : items) c->Items()->Add(item);
    return c;
}

}  // namespace

// Handlers are attached after a control's stored value is set, so storing the value cannot reach a
// handler while later controls are still null.
void TRackDisplayPage::CreateRackDisplayPage(TMainForm& form, vcl::TWinControl* page) {
    ScrewPanel1 = form.CreateStored<RackCtls::TScrewPanel>(page, "ScrewPanel1", 0, 0, page->Width(), page->Height());
    ScrewPanel1->SetAlign(vcl::TAlign::alClient);
    ScrewPanel1->SetBevelInner(TPanelBevel::bvRaised);
    ScrewPanel1->SetBevelOuter(TPanelBevel::bvLowered);
    ScrewPanel1->SetColor(vcl::clBtnFace);
    ScrewPanel1->SetMargin(2);
    ScrewPanel1->SetScrewSize(2);
    ScrewPanel1->SetShowScrews(true);
    // From here on the parent is the screw panel, not the page, so the coordinates below are
    // relative to the panel.
    vcl::TWinControl* panel = ScrewPanel1;

    LEDDisplay1 = form.CreateStored<TLEDDisplay>(panel, "LEDDisplay1", 100, 16, 168, 36);
    StoreDisplay(LEDDisplay1, vcl::clGray);

    LEDDisplay2 = form.CreateStored<TLEDDisplay>(panel, "LEDDisplay2", 273, 16, 168, 36);
    StoreDisplay(LEDDisplay2, vcl::clBlack);
    LEDDisplay2->SetColorLED(vcl::clYellow);

    EditValue = form.CreateStored<vcl::TEdit>(panel, "EditValue", 100, 76, 168, 21);
    EditValue->SetText("0");
    EditValue->OnChange = [this](rtl::TObject* s) { EditValueChange(s); };

    SpinLEDDisplayContrast = form.CreateStored<vcl::TSpinEdit>(panel, "SpinLEDDisplayContrast", 273, 76, 65, 22);
    SpinLEDDisplayContrast->SetMinValue(0);
    SpinLEDDisplayContrast->SetMaxValue(9);
    SpinLEDDisplayContrast->SetValue(6);
    SpinLEDDisplayContrast->OnChange = [this](rtl::TObject* s) { SpinLEDDisplayContrastChange(s); };

    SpinEditNumDigits = form.CreateStored<vcl::TSpinEdit>(panel, "SpinEditNumDigits", 100, 120, 65, 22);
    // No bounds are set on this spin edit or on the fraction digits one, which is why their
    // handlers have to limit the value themselves.
    SpinEditNumDigits->SetValue(6);
    SpinEditNumDigits->OnChange = [this](rtl::TObject* s) { SpinEditNumDigitsChange(s); };

    SpinEditFractionDigits = form.CreateStored<vcl::TSpinEdit>(panel, "SpinEditFractionDigits", 189, 120, 65, 22);
    SpinEditFractionDigits->SetValue(2);
    SpinEditFractionDigits->OnChange = [this](rtl::TObject* s) { SpinEditFractionDigitsChange(s); };

    CBLeadingZeros = form.CreateStored<vcl::TCheckBox>(panel, "CBLeadingZeros", 273, 121, 97, 19);
    CBLeadingZeros->SetCaption("LeadingZeros");
    CBLeadingZeros->SetChecked(true);
    CBLeadingZeros->OnClick = [this](rtl::TObject* s) { CBLeadingZerosClick(s); };

    ComboBoxDecSeperator = Combo(form, panel, "ComboBoxDecSeperator", 100, 164,
                                 {"dsComma", "dsDoublePoint", "dsMinus", "dsPoint"});
    ComboBoxDecSeperator->OnChange = [this](rtl::TObject* s) { ComboBoxDecSeperatorChange(s); };

    ComboBoxSS = Combo(form, panel, "ComboBoxSS", 100, 204, {"ssBeveled", "ssRectangular"});
    ComboBoxSS->OnChange = [this](rtl::TObject* s) { ComboBoxSSChange(s); };

    ComboBoxBevel = Combo(form, panel, "ComboBoxBevel", 273, 204, {"bvLowered", "bvNone", "bvRaised"});
    ComboBoxBevel->OnChange = [this](rtl::TObject* s) { ComboBoxBevelChange(s); };

    Label1 = PlainLabel(form, panel, "Label1", "Value:", 100, 60);
    Label37 = PlainLabel(form, panel, "Label37", "LEDContrast:", 274, 60);
    Label2 = PlainLabel(form, panel, "Label2", "NumDigits:", 100, 104);
    Label3 = PlainLabel(form, panel, "Label3", "FractionDigits:", 189, 104);
    Label6 = PlainLabel(form, panel, "Label6", "DecSeperator:", 100, 148);
    Label4 = PlainLabel(form, panel, "Label4", "SegmentStyle:", 100, 188);
    Label5 = PlainLabel(form, panel, "Label5", "Bevel:", 276, 188);
}

// Entry 0 in each list stands for the value StoreDisplay has already set, so the selection
// describes the displays and changes nothing about their look.
void TRackDisplayPage::FormCreateRackDisplayPage(TMainForm&) {
    ComboBoxSS->SetItemIndex(0);
    ComboBoxBevel->SetItemIndex(0);
    ComboBoxDecSeperator->SetItemIndex(0);
}

void TRackDisplayPage::EditValueChange(rtl::TObject*) {
    long double value = 0;
    try {
        // The text is converted before either display is touched, so a failed conversion leaves
        // both unchanged and still equal.
        value = rtl::StrToFloat(EditValue->Text());
    } catch (const rtl::Exception&) {
        return;  // no number (yet): the displays keep the last one
    }
    LEDDisplay1->SetValue(value);
    LEDDisplay2->SetValue(value);
}

void TRackDisplayPage::SpinEditNumDigitsChange(rtl::TObject*) {
    // Limiting comes before narrowing: 40000 reaches the displays as 32767, where a bare cast to
    // 16 bits would give -25536.
    const int16_t n = To16(SpinEditNumDigits->Value());
    LEDDisplay1->SetNumDigits(n);
    LEDDisplay2->SetNumDigits(n);
}

void TRackDisplayPage::SpinEditFractionDigitsChange(rtl::TObject*) {
    const int16_t n = To16(SpinEditFractionDigits->Value());
    LEDDisplay1->SetFractionDigits(n);
    LEDDisplay2->SetFractionDigits(n);
}

void TRackDisplayPage::CBLeadingZerosClick(rtl::TObject*) {
    LEDDisplay1->SetLeadingZeros(CBLeadingZeros->Checked());
    LEDDisplay2->SetLeadingZeros(CBLeadingZeros->Checked());
}

void TRackDisplayPage::ComboBoxSSChange(rtl::TObject*) {
    // Any index other than 0 counts as ssRectangular, so a third style in the list would need its
    // own case here.
    const TSegmentStyle style = ComboBoxSS->ItemIndex() == 0 ? TSegmentStyle::ssBeveled : TSegmentStyle::ssRectangular;
    LEDDisplay1->SetSegmentStyle(style);
    LEDDisplay2->SetSegmentStyle(style);
}

void TRackDisplayPage::ComboBoxBevelChange(rtl::TObject*) {
    // Indexed by the item position, so the entries must stay in the order of the strings given to
    // Combo: position 1 is "bvNone" and gives TPanelBevel::bvNone.
    static constexpr TPanelBevel kByIndex[] = {TPanelBevel::bvLowered, TPanelBevel::bvNone, TPanelBevel::bvRaised};
    const int i = ComboBoxBevel->ItemIndex();
    // With no selection the index is -1 and the bevel stays as it is. The upper limit is the last
    // index of the table and has to grow with it.
    if (i < 0 || i > 2) return;
    LEDDisplay1->SetBevelStyle(kByIndex[i]);
    LEDDisplay2->SetBevelStyle(kByIndex[i]);
}

void TRackDisplayPage::ComboBoxDecSeperatorChange(rtl::TObject*) {
    // The table pairs list positions with separators, so the mapping does not depend on how the
    // enum numbers its values. Position 3, the last one, is dsPoint.
    static constexpr TDecSeperator kByIndex[] = {TDecSeperator::dsComma, TDecSeperator::dsDoublePoint,
                                                 TDecSeperator::dsMinus, TDecSeperator::dsPoint};
    const int i = ComboBoxDecSeperator->ItemIndex();
    if (i < 0 || i > 3) return;
    LEDDisplay1->SetDecSeperator(kByIndex[i]);
    LEDDisplay2->SetDecSeperator(kByIndex[i]);
}

void TRackDisplayPage::SpinLEDDisplayContrastChange(rtl::TObject*) {
    const int16_t c = To16(SpinLEDDisplayContrast->Value());
    LEDDisplay1->SetLEDContrast(c);
    LEDDisplay2->SetLEDContrast(c);
}
