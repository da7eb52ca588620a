#pragma once
// The "TZelColorButton" notebook page: four colour buttons with controls for
// their contrasts, bevel width and grouping.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TCheckBox;
class TSpinEdit;
class TLabel;
class TBitmap;
}  // namespace vcl
namespace ZelColBtn { class TZelColorButton; }

class TMainForm;

class TColorButtonPage {
public:
    ZelColBtn::TZelColorButton* ZelColorButton1 = nullptr;
    ZelColBtn::TZelColorButton* ZelColorButton2 = nullptr;
    ZelColBtn::TZelColorButton* ZelColorButton3 = nullptr;
    ZelColBtn::TZelColorButton* ZelColorButton4 = nullptr;
    vcl::TCheckBox* CBAllowAllUp1 = nullptr;
    vcl::TCheckBox* CBAllowAllUp2 = nullptr;
    vcl::TSpinEdit* SpinContrastHighlight = nullptr;
    vcl::TSpinEdit* SpinContrastShadow = nullptr;
    vcl::TSpinEdit* SpinBevelWidth = nullptr;
    vcl::TLabel* Label44 = nullptr;
    vcl::TLabel* Label45 = nullptr;
    vcl::TLabel* Label40 = nullptr;
    vcl::TLabel* Label41 = nullptr;
    vcl::TLabel* Label42 = nullptr;

    void CBAllowAllUp1Click(rtl::TObject* Sender);
    void CBAllowAllUp2Click(rtl::TObject* Sender);
    void SpinContrastHighlightChange(rtl::TObject* Sender);
    void SpinContrastShadowChange(rtl::TObject* Sender);
    void SpinBevelWidthChange(rtl::TObject* Sender);
    void ZelColorButton3Click(rtl::TObject* Sender);

    // The 16 x 16 glyph of button n (1..4), on a ground of its bottom-left pixel.
    static void DrawColorButtonGlyph(vcl::TBitmap& bmp, int n);

protected:
    void CreateColorButtonPage(TMainForm& form, vcl::TWinControl* page);
};
