#pragma once
// The "TZelValueEdit" notebook page: three value editors with very different
// colours, ranges, digits, ruler directions, tick styles, screws and value
// histories, and a label inviting the user to try them. No handlers.
namespace vcl {
class TWinControl;
class TPanel;
class TLabel;
}  // namespace vcl
namespace ZelValEdt { class TZelValueEdit; }

class TMainForm;

class TValueEditPage {
public:
    ZelValEdt::TZelValueEdit* ZelValueEdit1 = nullptr;
    ZelValEdt::TZelValueEdit* ZelValueEdit3 = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    ZelValEdt::TZelValueEdit* ZelValueEdit2 = nullptr;
    vcl::TLabel* Label50 = nullptr;

protected:
    void CreateValueEditPage(TMainForm& form, vcl::TWinControl* page);
};
