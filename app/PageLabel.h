/*
 * Declares the page as a base class that holds a pointer to each of its controls and the handlers
 * that work on them. The pointers are null until CreateLabelPage has run, and FormCreateLabelPage
 * comes after it. Both are protected, so the deriving form decides when they run.
 */
#pragma once
// The "TZelLabel" notebook page: its controls and handlers, mixed into TMainForm.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TCheckBox;
class TSpinEdit;
class TRadioGroup;
class TBevel;
class TSpinButton;
class TLabel;
}  // namespace vcl
namespace ZelLabel { class TZelLabel; }

// Passed by reference only, so this declaration is enough and the header need not include the form
// that mixes the page in.
class TMainForm;

class TLabelPage {
public:
    // Like the pointers below, this one does not own its control; never delete through it.
    ZelLabel::TZelLabel* ZelLabel1 = nullptr;
    vcl::TCheckBox* CBLblShowHighlight = nullptr;
    vcl::TSpinEdit* SpinLblHighlightOffset = nullptr;
    vcl::TCheckBox* CBLblShowShadow = nullptr;
    vcl::TSpinEdit* SpinLblShadowOffset = nullptr;
    vcl::TRadioGroup* RGHighlightPos = nullptr;
    vcl::TCheckBox* CBLblEnabled = nullptr;
    vcl::TBevel* Bevel2 = nullptr;
    ZelLabel::TZelLabel* ZelLabel2 = nullptr;
    vcl::TCheckBox* CBLblLinkActive = nullptr;
    vcl::TCheckBox* CBLblHighlightOnEnter = nullptr;
    vcl::TCheckBox* CBLblUnderlineOnEnter = nullptr;
    vcl::TCheckBox* CBLblUnderlined = nullptr;
    vcl::TBevel* Bevel3 = nullptr;
    ZelLabel::TZelLabel* ZelLabel3 = nullptr;
    vcl::TRadioGroup* RGLblAlignment = nullptr;
    vcl::TRadioGroup* RGLblLayout = nullptr;
    ZelLabel::TZelLabel* ZelLabel4 = nullptr;
    vcl::TSpinButton* SpinLabelWidth = nullptr;
    vcl::TLabel* Label35 = nullptr;
    vcl::TLabel* Label36 = nullptr;
    vcl::TLabel* Label25 = nullptr;

    // The handlers do not use Sender. Each reads the control's state through its field, so that
    // field must be set before a call.
    void CBLblShowHighlightClick(rtl::TObject* Sender);
    void SpinLblHighlightOffsetChange(rtl::TObject* Sender);
    void CBLblShowShadowClick(rtl::TObject* Sender);
    void SpinLblShadowOffsetChange(rtl::TObject* Sender);
    void RGHighlightPosClick(rtl::TObject* Sender);
    void CBLblEnabledClick(rtl::TObject* Sender);
    void CBLblLinkActiveClick(rtl::TObject* Sender);
    void CBLblHighlightOnEnterClick(rtl::TObject* Sender);
    void CBLblUnderlineOnEnterClick(rtl::TObject* Sender);
    void CBLblUnderlinedClick(rtl::TObject* Sender);
    void RGLblAlignmentClick(rtl::TObject* Sender);
    void RGLblLayoutClick(rtl::TObject* Sender);
    void SpinLabelWidthUpClick(rtl::TObject* Sender);
    void SpinLabelWidthDownClick(rtl::TObject* Sender);

protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateLabelPage(TMainForm& form, vcl::TWinControl* page);
    // This page's steps of the form's creation handler.
    void FormCreateLabelPage(TMainForm& form);
};
