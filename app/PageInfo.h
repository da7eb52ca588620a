#pragma once
// The "Info" notebook page: title, version panel, author and link lines, notice.
namespace vcl {
class TWinControl;
class TPanel;
class TBevel;
}  // namespace vcl
namespace ZelLabel { class TZelLabel; }

class TMainForm;

class TInfoPage {
public:
    ZelLabel::TZelLabel* LblTitel = nullptr;
    vcl::TPanel* PanelVersion = nullptr;
    vcl::TBevel* Bevel4 = nullptr;
    ZelLabel::TZelLabel* LblAutor = nullptr;
    ZelLabel::TZelLabel* LbleMail = nullptr;
    ZelLabel::TZelLabel* LblInternet = nullptr;
    ZelLabel::TZelLabel* LblInfo = nullptr;

    // The texts of the page.
    static const char* const AuthorName;
    static const char* const MakerEMail;
    static const char* const MakerWeb;
    static const char* const InfoNotice;

protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateInfoPage(TMainForm& form, vcl::TWinControl* page);
    // This page's step of the form's creation handler (the information notice).
    void FormCreateInfoPage(TMainForm& form);
};
