#pragma once
// The "TScrewPanel + TLEDDisplay" notebook page: two LED displays on a screw
// panel and the controls that set their value, digits and look. Mixed into TMainForm.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TEdit;
class TSpinEdit;
class TCheckBox;
class TComboBox;
class TLabel;
}  // namespace vcl
namespace RackCtls {
class TScrewPanel;
class TLEDDisplay;
}  // namespace RackCtls

class TMainForm;

class TRackDisplayPage {
public:
    RackCtls::TScrewPanel* ScrewPanel1 = nullptr;
    RackCtls::TLEDDisplay* LEDDisplay1 = nullptr;
    RackCtls::TLEDDisplay* LEDDisplay2 = nullptr;
    vcl::TEdit* EditValue = nullptr;
    vcl::TSpinEdit* SpinLEDDisplayContrast = nullptr;
    vcl::TSpinEdit* SpinEditNumDigits = nullptr;
    vcl::TSpinEdit* SpinEditFractionDigits = nullptr;
    vcl::TCheckBox* CBLeadingZeros = nullptr;
    vcl::TComboBox* ComboBoxDecSeperator = nullptr;
    vcl::TComboBox* ComboBoxSS = nullptr;
    vcl::TComboBox* ComboBoxBevel = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label37 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TLabel* Label6 = nullptr;
    vcl::TLabel* Label4 = nullptr;
    vcl::TLabel* Label5 = nullptr;

    void EditValueChange(rtl::TObject* Sender);
    void SpinEditNumDigitsChange(rtl::TObject* Sender);
    void SpinEditFractionDigitsChange(rtl::TObject* Sender);
    void CBLeadingZerosClick(rtl::TObject* Sender);
    void ComboBoxSSChange(rtl::TObject* Sender);
    void ComboBoxBevelChange(rtl::TObject* Sender);
    void ComboBoxDecSeperatorChange(rtl::TObject* Sender);
    void SpinLEDDisplayContrastChange(rtl::TObject* Sender);

protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateRackDisplayPage(TMainForm& form, vcl::TWinControl* page);
    // This page's part of the form creation handler's combo-box selections.
    void FormCreateRackDisplayPage(TMainForm& form);
};
