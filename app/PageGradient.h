#pragma once
// The "TZelGradient" notebook page: six gradients, one per style, each with a
// label naming its style. The page has no handlers.
namespace vcl {
class TWinControl;
class TLabel;
}  // namespace vcl
namespace ZelGrad { class TZelGradient; }

class TMainForm;

class TGradientPage {
public:
    ZelGrad::TZelGradient* ZelGradient1 = nullptr;
    ZelGrad::TZelGradient* ZelGradient2 = nullptr;
    ZelGrad::TZelGradient* ZelGradient5 = nullptr;
    ZelGrad::TZelGradient* ZelGradient3 = nullptr;
    ZelGrad::TZelGradient* ZelGradient4 = nullptr;
    ZelGrad::TZelGradient* ZelGradient6 = nullptr;
    vcl::TLabel* Label26 = nullptr;
    vcl::TLabel* Label27 = nullptr;
    vcl::TLabel* Label18 = nullptr;
    vcl::TLabel* Label29 = nullptr;
    vcl::TLabel* Label28 = nullptr;
    vcl::TLabel* Label24 = nullptr;

protected:
    void CreateGradientPage(TMainForm& form, vcl::TWinControl* page);
};
