#pragma once
// The "TIniList" notebook page: its controls and handlers, mixed into TMainForm.
#include <cstdint>

namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TButton;
class TLabel;
class TEdit;
class TSpeedButton;
class TBevel;
class TListBox;
class TPanel;
class TCheckBox;
class TOpenDialog;
class TTimer;
}  // namespace vcl
namespace IniList { class TIniList; }

class TMainForm;

class TIniListPage {
public:
    vcl::TButton* BtnLoadFromFile = nullptr;
    vcl::TLabel* LblSeparator = nullptr;
    vcl::TEdit* EditSeparator = nullptr;
    vcl::TSpeedButton* SBSeparator = nullptr;
    vcl::TLabel* LblIniFilename = nullptr;
    vcl::TLabel* LblDescrSectionCount = nullptr;
    vcl::TLabel* LblSectionCount = nullptr;
    vcl::TLabel* LblDescrKeyCount = nullptr;
    vcl::TLabel* LblKeyCount = nullptr;
    vcl::TBevel* Bevel5 = nullptr;
    vcl::TEdit* EditSection = nullptr;
    vcl::TEdit* EditKey = nullptr;
    vcl::TEdit* Edit1 = nullptr;  // the value
    vcl::TButton* BtnEraseSection = nullptr;
    vcl::TButton* BtnDeleteKey = nullptr;
    vcl::TButton* BtnWriteString = nullptr;
    vcl::TListBox* ListBox = nullptr;
    vcl::TPanel* Panel1 = nullptr;
    vcl::TCheckBox* CBOnSectionChange = nullptr;
    vcl::TCheckBox* CBOnKeyChange = nullptr;
    vcl::TCheckBox* CBOnValueChange = nullptr;
    vcl::TLabel* LblSection = nullptr;
    vcl::TLabel* LblKey = nullptr;
    vcl::TLabel* LblValue = nullptr;

    // Non-visual components of the form used by this page.
    ::IniList::TIniList* IniList = nullptr;
    vcl::TOpenDialog* OpenDlg = nullptr;
    vcl::TTimer* Timer = nullptr;  // clears the event indicators

    void BtnLoadFromFileClick(rtl::TObject* Sender);
    void EditSeparatorChange(rtl::TObject* Sender);
    void EditSeparatorKeyPress(rtl::TObject* Sender, char& Key);
    void SBSeparatorClick(rtl::TObject* Sender);
    void EditSectionChange(rtl::TObject* Sender);
    void EditKeyChange(rtl::TObject* Sender);
    void EditSectionKeyPress(rtl::TObject* Sender, char& Key);
    void BtnEraseSectionClick(rtl::TObject* Sender);
    void BtnDeleteKeyClick(rtl::TObject* Sender);
    void BtnWriteStringClick(rtl::TObject* Sender);
    void ListBoxClick(rtl::TObject* Sender);
    void CBOnSectionChangeClick(rtl::TObject* Sender);
    void TimerTimer(rtl::TObject* Sender);
    void IniListChange(rtl::TObject* Sender);
    void IniListSectionChange(rtl::TObject* Sender);
    void IniListKeyChange(rtl::TObject* Sender);
    void IniListValueChange(rtl::TObject* Sender);

protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateIniListPage(TMainForm& form, vcl::TWinControl* page);
    // This page's steps of the form's creation handler.
    void FormCreateIniListPage(TMainForm& form);

    // Shows every line of IniList in the list box.
    void RefreshListBox();
    // Enables the three buttons by what their edits hold.
    void UpdateButtons();

private:
    // Timer ticks left until the event indicators are cleared.
    int16_t FEventCountdown = 0;
};
