/*
 * Builds the notebook page with a horizontal and a vertical LED meter and keeps both in step.
 * CreateRackMeterPage creates the controls with matching start values and wires their events; the
 * handlers then read one control and write to both meters. A scroll bar movement sets both
 * positions, and the change event of LEDMeter1 in turn updates the position label. The two start
 * colour handlers also work backwards, copying the value LEDMeter1 accepted into the spin edit.
 */
#include "app/PageRackMeter.h"

#include "RackCtls/RackCtls.h"
#include "app/DemoMain.h"
#include "app/PageRackCommon.h"
#include "rtl/SysUtils.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using RackCtls::TLEDMeter;
using RackCtls::TMeterDirection;

using rack_pages::PlainLabel;
using rack_pages::To16;

namespace {

// The stored values both meters share.
void StoreMeter(TLEDMeter* m) {
    // The contrast of 6 and the start values 60 and 80 appear again as the initial values of the
    // spin edits in CreateRackMeterPage; keep the two places equal. Both start values lie inside
    // the range 0 to 100 set here.
    m->SetBevelStyle(vcl::TPanelBevel::bvLowered);
    m->SetColorLED1(vcl::clLime);
    m->SetColorLED2(vcl::clYellow);
    m->SetColorLED3(vcl::clRed);
    m->SetColorSeperator(vcl::clBlack);
    m->SetLEDContrast(6);
    m->SetMin(0);
    m->SetMax(100);
    m->SetNumDigits(20);
    m->SetPosition(0);
    m->SetSingleLED(false);
    m->SetStartColor2(60);
    m->SetStartColor3(80);
}

// Sets the bounds before the value, so the value is stored against its final range. The caller
// attaches OnChange afterwards, which keeps this first value from reaching a handler.
vcl::TSpinEdit* Spin(TMainForm& form, vcl::TWinControl* page, const char* name, int l, int t, int min, int max,
                     int value) {
    auto* s = form.CreateStored<vcl::TSpinEdit>(page, name, l, t, 65, 22);
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetValue(value);
    return s;
}

}  // namespace

void TRackMeterPage::CreateRackMeterPage(TMainForm& form, vcl::TWinControl* page) {
    LEDMeter1 = form.CreateStored<TLEDMeter>(page, "LEDMeter1", 188, 35, 183, 16);
    StoreMeter(LEDMeter1);
    LEDMeter1->SetDirection(TMeterDirection::mdRight);
    // Attached after StoreMeter has set the position, because the handler writes to LabelPosition,
    // which is still null at this point. LEDMeter2 needs no such handler, as it is given the same
    // positions.
    LEDMeter1->OnChange = [this](rtl::TObject* s) { LEDMeter1Change(s); };

    LabelPosition = PlainLabel(form, page, "LabelPosition", "0", 380, 37);
    LabelPosition->Font()->SetStyle({vcl::TFontStyle::fsBold});

    TBPosition = form.CreateStored<vcl::TScrollBar>(page, "TBPosition", 188, 76, 182, 17);
    TBPosition->OnChange = [this](rtl::TObject* s) { TBPositionChange(s); };

    RGDirection = form.CreateStored<vcl::TRadioGroup>(page, "RGDirection", 188, 108, 183, 61);
    RGDirection->SetCaption("Direction");
    RGDirection->Items()->Add("mdRight / mdUp");
    RGDirection->Items()->Add("mdLeft / mdDown");
    // Entry 0 matches the directions the meters are created with, mdRight for LEDMeter1 and mdUp
    // for LEDMeter2.
    RGDirection->SetItemIndex(0);
    RGDirection->OnClick = [this](rtl::TObject* s) { RGDirectionClick(s); };

    CBSingleLED = form.CreateStored<vcl::TCheckBox>(page, "CBSingleLED", 188, 184, 73, 17);
    CBSingleLED->SetCaption("SingleLED");
    CBSingleLED->OnClick = [this](rtl::TObject* s) { CBSingleLEDClick(s); };

    SpinEditStartColor2 = Spin(form, page, "SpinEditStartColor2", 104, 76, 1, 100, 60);
    SpinEditStartColor2->OnChange = [this](rtl::TObject* s) { SpinEditStartColor2Change(s); };
    SpinEditStartColor3 = Spin(form, page, "SpinEditStartColor3", 104, 124, 1, 100, 80);
    SpinEditStartColor3->OnChange = [this](rtl::TObject* s) { SpinEditStartColor3Change(s); };
    SpinLEDMeterContrast = Spin(form, page, "SpinLEDMeterContrast", 104, 174, 0, 9, 6);
    SpinLEDMeterContrast->OnChange = [this](rtl::TObject* s) { SpinLEDMeterContrastChange(s); };

    LEDMeter2 = form.CreateStored<TLEDMeter>(page, "LEDMeter2", 404, 35, 16, 162);
    StoreMeter(LEDMeter2);
    LEDMeter2->SetDirection(TMeterDirection::mdUp);

    Label11 = PlainLabel(form, page, "Label11", "Position:", 188, 59);
    Label10 = PlainLabel(form, page, "Label10", "StartColor2:", 104, 60);
    Label12 = PlainLabel(form, page, "Label12", "StartColor3:", 104, 108);
    Label38 = PlainLabel(form, page, "Label38", "LEDContrast:", 104, 158);
}

void TRackMeterPage::TBPositionChange(rtl::TObject*) {
    // The label is not written here: it follows through the change event of LEDMeter1.
    const int16_t p = To16(TBPosition->Position());
    LEDMeter1->SetPosition(p);
    LEDMeter2->SetPosition(p);
}

// Shows the position read back from the meter, not the scroll bar's, so the label tells what the
// meter really holds.
void TRackMeterPage::LEDMeter1Change(rtl::TObject*) { LabelPosition->SetCaption(rtl::IntToStr(LEDMeter1->Position())); }

void TRackMeterPage::RGDirectionClick(rtl::TObject*) {
    // One choice serves both orientations: entry 1 turns the horizontal meter to mdLeft and the
    // vertical one to mdDown.
    const bool first = RGDirection->ItemIndex() == 0;
    LEDMeter1->SetDirection(first ? TMeterDirection::mdRight : TMeterDirection::mdLeft);
    LEDMeter2->SetDirection(first ? TMeterDirection::mdUp : TMeterDirection::mdDown);
}

void TRackMeterPage::CBSingleLEDClick(rtl::TObject*) {
    LEDMeter1->SetSingleLED(CBSingleLED->Checked());
    LEDMeter2->SetSingleLED(CBSingleLED->Checked());
}

void TRackMeterPage::SpinLEDMeterContrastChange(rtl::TObject*) {
    const int16_t c = To16(SpinLEDMeterContrast->Value());
    LEDMeter1->SetLEDContrast(c);
    LEDMeter2->SetLEDContrast(c);
}

// The spin edits show the value the meter kept after its limiting.
void TRackMeterPage::SpinEditStartColor2Change(rtl::TObject*) {
    const int16_t v = To16(SpinEditStartColor2->Value());
    LEDMeter1->SetStartColor2(v);
    LEDMeter2->SetStartColor2(v);
    // Reading back from LEDMeter1 alone is enough, since both meters are sent the same values.
    // Should SetValue raise OnChange again, the nested call offers the meter a value it has
    // already accepted.
    SpinEditStartColor2->SetValue(LEDMeter1->StartColor2());
}

void TRackMeterPage::SpinEditStartColor3Change(rtl::TObject*) {
    const int16_t v = To16(SpinEditStartColor3->Value());
    LEDMeter1->SetStartColor3(v);
    LEDMeter2->SetStartColor3(v);
    // Same write-back as for the second colour; it must follow the setters, or the spin edit would
    // show the value from before the change.
    SpinEditStartColor3->SetValue(LEDMeter1->StartColor3());
}
