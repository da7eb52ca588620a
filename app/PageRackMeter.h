/*
 * Declares the part of the main form that holds the LED meter page's controls and the handlers
 * wired to them. The pointers are null until CreateRackMeterPage fills them, so no handler may run
 * before that call.
 */
#pragma once
// The "TLEDMeter" notebook page: two LED bar meters driven by a scroll bar.
// Mixed into TMainForm.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TLabel;
class TScrollBar;
class TRadioGroup;
class TCheckBox;
class TSpinEdit;
}  // namespace vcl
namespace RackCtls { class TLEDMeter; }

class TMainForm;

class TRackMeterPage {
public:
    RackCtls::TLEDMeter* LEDMeter1 = nullptr;
    // Follows the position of LEDMeter1 through LEDMeter1Change.
    vcl::TLabel* LabelPosition = nullptr;
    vcl::TScrollBar* TBPosition = nullptr;
    vcl::TRadioGroup* RGDirection = nullptr;
    vcl::TCheckBox* CBSingleLED = nullptr;
    // Its handler and the one for the third colour write back into the spin edit, so the number
    // shown can differ from the one entered.
    vcl::TSpinEdit* SpinEditStartColor2 = nullptr;
    vcl::TSpinEdit* SpinEditStartColor3 = nullptr;
    vcl::TSpinEdit* SpinLEDMeterContrast = nullptr;
    RackCtls::TLEDMeter* LEDMeter2 = nullptr;
    vcl::TLabel* Label11 = nullptr;
    vcl::TLabel* Label10 = nullptr;
    vcl::TLabel* Label12 = nullptr;
    vcl::TLabel* Label38 = nullptr;

    void TBPositionChange(rtl::TObject* Sender);
    void LEDMeter1Change(rtl::TObject* Sender);
    void RGDirectionClick(rtl::TObject* Sender);
    void CBSingleLEDClick(rtl::TObject* Sender);
    void SpinLEDMeterContrastChange(rtl::TObject* Sender);
    void SpinEditStartColor2Change(rtl::TObject* Sender);
    void SpinEditStartColor3Change(rtl::TObject* Sender);

protected:
    // Protected, so it is reached through the form class that inherits this page; call it once,
    // before any handler can fire.
    void CreateRackMeterPage(TMainForm& form, vcl::TWinControl* page);
};
