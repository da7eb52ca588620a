#pragma once
// The "TButtonPanel + TLEDButton" notebook page: button panels, LED buttons and
// the controls that recolour and restyle TestButton. Mixed into TMainForm.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TBevel;
class TLabel;
class TColorGrid;
class TComboBox;
class TCheckBox;
class TBitmap;
}  // namespace vcl
namespace RackCtls {
class TButtonPanel;
class TLEDButton;
}  // namespace RackCtls

class TMainForm;

class TRackButtonPage {
public:
    RackCtls::TButtonPanel* ButtonPanel3 = nullptr;
    RackCtls::TLEDButton* LEDButton2 = nullptr;
    RackCtls::TButtonPanel* ButtonPanel4 = nullptr;
    vcl::TBevel* Bevel1 = nullptr;
    RackCtls::TLEDButton* TestButton = nullptr;
    vcl::TLabel* LabelClick = nullptr;
    vcl::TColorGrid* ColorGrid = nullptr;
    vcl::TComboBox* ComboBoxBD = nullptr;
    vcl::TComboBox* ComboBoxTP = nullptr;
    vcl::TCheckBox* CBShowLED = nullptr;
    vcl::TCheckBox* CBBeveled = nullptr;
    vcl::TCheckBox* CBSwitching = nullptr;
    RackCtls::TButtonPanel* ButtonPanel2 = nullptr;
    RackCtls::TLEDButton* LEDButton1 = nullptr;
    RackCtls::TButtonPanel* ButtonPanel1 = nullptr;
    vcl::TLabel* Label7 = nullptr;
    vcl::TLabel* Label8 = nullptr;
    vcl::TLabel* Label9 = nullptr;

    void TestButtonClick(rtl::TObject* Sender);
    void ColorGridChange(rtl::TObject* Sender);
    void ComboBoxBDChange(rtl::TObject* Sender);
    void ComboBoxTPChange(rtl::TObject* Sender);
    void CBShowLEDClick(rtl::TObject* Sender);
    void CBBeveledClick(rtl::TObject* Sender);
    void CBSwitchingClick(rtl::TObject* Sender);

    // The stored glyph strips: two frames (normal, disabled), the bottom-left
    // pixel in the transparent colour.
    static void DrawLampGlyph(vcl::TBitmap& strip, int size);   // a lamp, two size x size frames
    static void DrawPowerGlyph(vcl::TBitmap& strip, int size);  // a power sign

protected:
    void CreateRackButtonPage(TMainForm& form, vcl::TWinControl* page);
    void FormCreateRackButtonPage(TMainForm& form);
};
