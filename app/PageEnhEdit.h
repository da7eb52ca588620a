#pragma once
// The "TEnhancedEdit" notebook page: its controls and handlers, mixed into TMainForm.
#include <cstdint>

namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TCheckBox;
class TRadioGroup;
class TEdit;
class TComboBox;
class TSpinEdit;
class TLabel;
}  // namespace vcl
namespace EnhEdit { class TEnhancedEdit; }

class TMainForm;

class TEnhEditPage {
public:
    EnhEdit::TEnhancedEdit* EnhEdit = nullptr;
    vcl::TCheckBox* CBEnhAcceptChars = nullptr;
    vcl::TRadioGroup* RGEnhAlignment = nullptr;
    vcl::TEdit* EditEnhValue = nullptr;
    vcl::TEdit* EditEnhValueInt = nullptr;
    vcl::TComboBox* ComboEnhFormat = nullptr;
    vcl::TSpinEdit* SpinEnhDigits = nullptr;
    vcl::TLabel* Label16 = nullptr;
    vcl::TLabel* Label15 = nullptr;
    vcl::TLabel* Label14 = nullptr;
    vcl::TLabel* Label17 = nullptr;
    vcl::TLabel* Label13 = nullptr;

    // The key-up handlers stop silently at text that is no number (or no 16-bit
    // integer for ValueInt).
    void EnhEditKeyUp(rtl::TObject* Sender);
    void EditEnhValueKeyUp(rtl::TObject* Sender);
    void EditEnhValueIntKeyUp(rtl::TObject* Sender);
    void RGEnhAlignmentClick(rtl::TObject* Sender);
    void SpinEnhDigitsChange(rtl::TObject* Sender);
    void CBEnhAcceptCharsClick(rtl::TObject* Sender);
    void ComboEnhFormatChange(rtl::TObject* Sender);

    // The combo box's width: 73 pixels left a text field too narrow for "ffCurrency"
    // and "ffExponent" beside the arrow; 79 is the least that shows them whole.
    static constexpr int ComboEnhFormatWidth = 79;

protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateEnhEditPage(TMainForm& form, vcl::TWinControl* page);
    // This page's steps of the form's creation handler.
    void FormCreateEnhEditPage(TMainForm& form);
};
