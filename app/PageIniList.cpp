/*
 * Lets the user edit an IniList through edits and buttons and shows its text in a list box. Button
 * handlers change IniList and then call RefreshListBox; a click on a listed line goes the other
 * way and fills the edits. Events from IniList tick the indicator check boxes, whose click handler
 * starts a countdown that the timer uses to clear them together. CreateIniListPage must have run
 * before any handler, as they share its control pointers.
 */
#include "app/PageIniList.h"

#include <string>

#include "IniList/IniList.h"
#include "app/DemoMain.h"
#include "common/CompUtils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

using vcl::TFontStyle;

namespace {

// The carriage return character that the Enter key delivers to OnKeyPress.
constexpr char kEnter = 13;

vcl::TLabel* PlainLabel(TMainForm& form, vcl::TWinControl* parent, const char* name, const char* caption,
                        int left, int top) {
    auto* l = form.CreateStored<vcl::TLabel>(parent, name, left, top, 0, 0);
    l->SetCaption(caption);
    return l;
}

vcl::TLabel* BoldLabel(TMainForm& form, vcl::TWinControl* parent, const char* name, const char* caption,
                       int left, int top) {
    vcl::TLabel* l = PlainLabel(form, parent, name, caption, left, top);
    l->Font()->SetStyle({TFontStyle::fsBold});
    return l;
}

}  // namespace

// The order matters because handlers reach controls created late: EditSectionChange, for one, uses
// IniList, which does not exist yet when EditSection gets its text.
void TIniListPage::CreateIniListPage(TMainForm& form, vcl::TWinControl* page) {
    // Stored values first, events last: nothing fires while the form loads.
    BtnLoadFromFile = form.CreateStored<vcl::TButton>(page, "BtnLoadFromFile", 80, 12, 93, 22);
    BtnLoadFromFile->SetCaption("LoadFromFile..");

    LblSeparator = PlainLabel(form, page, "LblSeparator", "Separator:", 286, 14);

    EditSeparator = form.CreateStored<vcl::TEdit>(page, "EditSeparator", 342, 10, 35, 21);
    EditSeparator->SetMaxLength(1);
    // Must agree with the separator given to IniList below, because ListBoxClick splits lines by
    // this edit's text.
    EditSeparator->SetText("=");

    SBSeparator = form.CreateStored<vcl::TSpeedButton>(page, "SBSeparator", 380, 10, 57, 22);
    SBSeparator->SetCaption("Ändern");
    // Stays off until EditSeparatorChange reports a new text.
    SBSeparator->SetEnabled(false);

    LblIniFilename = form.CreateStored<vcl::TLabel>(page, "LblIniFilename", 80, 40, 201, 13);
    // A long path keeps to its 201 pixels and ends at 281, short of the count labels at 286.
    LblIniFilename->SetAutoSize(false);
    LblIniFilename->SetCaption("LblIniFilename");
    LblIniFilename->Font()->SetStyle({TFontStyle::fsBold});

    LblDescrSectionCount = PlainLabel(form, page, "LblDescrSectionCount", "SectionCount:", 286, 40);
    LblSectionCount = BoldLabel(form, page, "LblSectionCount", "0", 356, 40);
    LblDescrKeyCount = PlainLabel(form, page, "LblDescrKeyCount", "KeyCount(Section1):", 286, 60);
    // Just the starting position; EditSectionChange moves the number to the end of its
    // description.
    LblKeyCount = BoldLabel(form, page, "LblKeyCount", "0", 386, 60);

    Bevel5 = form.CreateStored<vcl::TBevel>(page, "Bevel5", 8, 79, 509, 2);

    EditSection = form.CreateStored<vcl::TEdit>(page, "EditSection", 80, 110, 110, 21);
    EditSection->SetText("Section1");
    EditKey = form.CreateStored<vcl::TEdit>(page, "EditKey", 203, 109, 110, 21);
    EditKey->SetText("Key1");
    Edit1 = form.CreateStored<vcl::TEdit>(page, "Edit1", 326, 109, 110, 21);
    Edit1->SetText("Value1");

    BtnEraseSection = form.CreateStored<vcl::TButton>(page, "BtnEraseSection", 80, 136, 110, 22);
    BtnEraseSection->SetCaption("EraseSection");
    BtnDeleteKey = form.CreateStored<vcl::TButton>(page, "BtnDeleteKey", 204, 136, 110, 22);
    BtnDeleteKey->SetCaption("DeleteKey");
    BtnWriteString = form.CreateStored<vcl::TButton>(page, "BtnWriteString", 327, 136, 110, 22);
    BtnWriteString->SetCaption("WriteString");

    ListBox = form.CreateStored<vcl::TListBox>(page, "ListBox", 80, 164, 357, 121);
    ListBox->SetItemHeight(13);

    Panel1 = form.CreateStored<vcl::TPanel>(page, "Panel1", 80, 298, 357, 25);
    Panel1->SetBevelOuter(vcl::TPanelBevel::bvLowered);
    Panel1->SetEnabled(false);  // the indicators take no user input
    Panel1->SetCaption("Panel1");

    // The boxes are children of Panel1, so their positions count from its corner, and the disabled
    // panel keeps the mouse from them. Code can still tick them.
    CBOnSectionChange = form.CreateStored<vcl::TCheckBox>(Panel1, "CBOnSectionChange", 6, 4, 126, 17);
    CBOnSectionChange->SetCaption("OnSectionChange");
    CBOnKeyChange = form.CreateStored<vcl::TCheckBox>(Panel1, "CBOnKeyChange", 136, 4, 89, 17);
    CBOnKeyChange->SetCaption("OnKeyChange");
    CBOnValueChange = form.CreateStored<vcl::TCheckBox>(Panel1, "CBOnValueChange", 250, 4, 101, 17);
    CBOnValueChange->SetCaption("OnValueChange");

    LblSection = PlainLabel(form, page, "LblSection", "Section:", 81, 93);
    LblKey = PlainLabel(form, page, "LblKey", "Key:", 203, 93);
    LblValue = PlainLabel(form, page, "LblValue", "Value:", 326, 93);

    // The leading :: is needed because inside this class plain IniList names the field, not the
    // namespace. Non-visual components are created with a name alone, without parent or position.
    IniList = form.CreateStored<::IniList::TIniList>("IniList");
    IniList->SetCaseSensitive(false);
    IniList->SetDateTimeAsFloat(false);
    IniList->SetSeparator('=');
    IniList->SetTitle("Test-IniList");

    OpenDlg = form.CreateStored<vcl::TOpenDialog>("OpenDlg");
    OpenDlg->SetFileName("*.ini");
    // Descriptions and patterns alternate, separated by "|".
    OpenDlg->SetFilter("Inidateien (*.ini)|*.ini|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
    OpenDlg->SetTitle("IniFile.LoadFromFile");

    Timer = form.CreateStored<vcl::TTimer>("Timer");
    Timer->SetEnabled(false);
    // Ten ticks of 100 ms, counted by FEventCountdown, keep the indicators lit for about a second.
    Timer->SetInterval(100);

    // Events.
    BtnLoadFromFile->OnClick = [this](rtl::TObject* s) { BtnLoadFromFileClick(s); };
    EditSeparator->OnChange = [this](rtl::TObject* s) { EditSeparatorChange(s); };
    EditSeparator->OnKeyPress = [this](rtl::TObject* s, char& k) { EditSeparatorKeyPress(s, k); };
    SBSeparator->OnClick = [this](rtl::TObject* s) { SBSeparatorClick(s); };
    EditSection->OnChange = [this](rtl::TObject* s) { EditSectionChange(s); };
    EditSection->OnKeyPress = [this](rtl::TObject* s, char& k) { EditSectionKeyPress(s, k); };
    EditKey->OnChange = [this](rtl::TObject* s) { EditKeyChange(s); };
    // The three edits share this key handler, so Enter in any of them writes the value.
    EditKey->OnKeyPress = [this](rtl::TObject* s, char& k) { EditSectionKeyPress(s, k); };
    Edit1->OnChange = [this](rtl::TObject* s) { EditKeyChange(s); };
    Edit1->OnKeyPress = [this](rtl::TObject* s, char& k) { EditSectionKeyPress(s, k); };
    BtnEraseSection->OnClick = [this](rtl::TObject* s) { BtnEraseSectionClick(s); };
    BtnDeleteKey->OnClick = [this](rtl::TObject* s) { BtnDeleteKeyClick(s); };
    BtnWriteString->OnClick = [this](rtl::TObject* s) { BtnWriteStringClick(s); };
    ListBox->OnClick = [this](rtl::TObject* s) { ListBoxClick(s); };
    // These handlers are meant for ticks made by code: setting Checked raises OnClick in the VCL,
    // and that starts the countdown.
    CBOnSectionChange->OnClick = [this](rtl::TObject* s) { CBOnSectionChangeClick(s); };
    CBOnKeyChange->OnClick = [this](rtl::TObject* s) { CBOnSectionChangeClick(s); };
    CBOnValueChange->OnClick = [this](rtl::TObject* s) { CBOnSectionChangeClick(s); };
    IniList->OnChange = [this](rtl::TObject* s) { IniListChange(s); };
    IniList->OnSectionChange = [this](rtl::TObject* s) { IniListSectionChange(s); };
    IniList->OnKeyChange = [this](rtl::TObject* s) { IniListKeyChange(s); };
    IniList->OnValueChange = [this](rtl::TObject* s) { IniListValueChange(s); };
    Timer->OnTimer = [this](rtl::TObject* s) { TimerTimer(s); };
}

void TIniListPage::FormCreateIniListPage(TMainForm&) {}

// ---- Page routines ----------------------------------------------------------------

void TIniListPage::RefreshListBox() {
    rtl::TMemoryStream stream;  // released on every way out
    // Going through the saved form shows the lines just as IniList writes them, current separator
    // included.
    IniList->SaveToStream(&stream);
    // Saving leaves the position at the end; without the rewind the list box would load nothing.
    stream.SetPosition(0);
    ListBox->Items()->LoadFromStream(stream);
}

// Each button needs all its inputs: with a section and a key but no value, erasing and deleting
// are on and writing is off. EditSectionKeyPress relies on this state too.
void TIniListPage::UpdateButtons() {
    const bool hasSection = !EditSection->Text().empty();
    const bool hasKey = !EditKey->Text().empty();
    const bool hasValue = !Edit1->Text().empty();
    BtnEraseSection->SetEnabled(hasSection);
    BtnDeleteKey->SetEnabled(hasSection && hasKey);
    BtnWriteString->SetEnabled(hasSection && hasKey && hasValue);
}

// ---- Loading a file and the separator ---------------------------------------------

void TIniListPage::BtnLoadFromFileClick(rtl::TObject*) {
    // Cancelling the dialog changes nothing.
    if (!OpenDlg->Execute()) return;
    const std::string fileName = OpenDlg->FileName();
    // LoadFromFile takes no argument, so the name has to be set first.
    IniList->SetIniFilename(fileName);
    IniList->LoadFromFile();  // a file that cannot be read leaves the lines as they were
    LblIniFilename->SetCaption(fileName);
    RefreshListBox();
}

// Typing alone does not change the list; the new separator waits for the button or Enter.
void TIniListPage::EditSeparatorChange(rtl::TObject*) { SBSeparator->SetEnabled(true); }

void TIniListPage::EditSeparatorKeyPress(rtl::TObject* Sender, char& Key) {
    // Tests the button's state because the handler is called directly. Once applied, the button is
    // off and a further Enter does nothing until the text changes.
    if (Key == kEnter && SBSeparator->Enabled()) SBSeparatorClick(Sender);
}

void TIniListPage::SBSeparatorClick(rtl::TObject*) {
    const std::string text = EditSeparator->Text();
    // Switched off before the checks, so an empty or refused text also leaves it off until the
    // next edit.
    SBSeparator->SetEnabled(false);
    if (text.empty()) return;
    // The list's separator is one byte: a character outside ASCII would be cut
    // into a broken byte sequence in every key line.
    const auto first = static_cast<unsigned char>(text[0]);
    // In UTF-8 each byte of a character outside ASCII is 0x80 or above, so the first byte is
    // enough: "ä" starts with 0xC3 and is refused, ";" is 0x3B and passes. The throw leaves
    // IniList's separator unchanged.
    if (first >= 0x80) throw rtl::EConvertError("Ungültiges Trennzeichen");
    IniList->SetSeparator(text[0]);
    RefreshListBox();
}

// ---- Section, key and value -------------------------------------------------------

void TIniListPage::EditSectionChange(rtl::TObject*) {
    const std::string section = EditSection->Text();
    LblDescrKeyCount->SetCaption("KeyCount(" + section + "): ");
    // The caption must be set before this, since the number is placed by the width of the new
    // text.
    LblKeyCount->SetLeft(LblDescrKeyCount->Left() + LblDescrKeyCount->Width());
    LblKeyCount->SetCaption(rtl::IntToStr(IniList->KeyCount(section)));
    UpdateButtons();
}

// Serves the value edit as well. The key count depends on the section alone, so it is not
// recomputed here.
void TIniListPage::EditKeyChange(rtl::TObject*) { UpdateButtons(); }

void TIniListPage::EditSectionKeyPress(rtl::TObject* Sender, char& Key) {
    // Calling the handler directly bypasses the button, so its enabled state is checked to avoid
    // writing with an empty section, key or value.
    if (Key == kEnter && BtnWriteString->Enabled()) BtnWriteStringClick(Sender);
}

void TIniListPage::BtnEraseSectionClick(rtl::TObject*) {
    IniList->EraseSection(EditSection->Text());
    // The list box holds a copy of the text and has to be reloaded after each change; the section
    // count is set separately in IniListChange.
    RefreshListBox();
}

void TIniListPage::BtnDeleteKeyClick(rtl::TObject*) {
    IniList->DeleteKey(EditSection->Text(), EditKey->Text());
    RefreshListBox();
}

void TIniListPage::BtnWriteStringClick(rtl::TObject*) {
    IniList->WriteString(EditSection->Text(), EditKey->Text(), Edit1->Text());
    RefreshListBox();
}

// A header fills the section edit: "[Section1]" has 10 characters, and substr(1, 8) gives
// "Section1". Any other line is split at the first separator: in "Key1=Value1" it is at 4, giving
// "Key1" and "Value1", while "a=b=c" gives "a" and "b=c". A line without a separator leaves the
// edits alone.
void TIniListPage::ListBoxClick(rtl::TObject* Sender) {
    const int index = ListBox->ItemIndex();
    // An index of -1 means no line is selected.
    if (index < 0) return;
    const std::string line = CompUtils::TrimBlanks(ListBox->Items()->Get(index));
    if (!line.empty()) {
        if (line[0] == '[') {
            // The header without its first and last character.
            EditSection->SetText(line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string());
        } else {
            // The separator as it stands in its edit, applied or not.
            const std::string separator = EditSeparator->Text();
            // Searching for an empty string would succeed at 0 and put the whole line into the
            // value, so an empty separator counts as not found.
            const std::size_t p = separator.empty() ? std::string::npos : line.find(separator);
            if (p != std::string::npos) {
                EditKey->SetText(line.substr(0, p));
                Edit1->SetText(line.substr(p + separator.size()));
            }
        }
    }
    // Runs for blank lines too, bringing the key count and the buttons up to date with the edits.
    EditSectionChange(Sender);
}

// ---- Event indicators -------------------------------------------------------------

void TIniListPage::CBOnSectionChangeClick(rtl::TObject* Sender) {
    auto* box = dynamic_cast<vcl::TCheckBox*>(Sender);
    // Unticking must stop here, or the clearing in TimerTimer would start the countdown again.
    if (!box || !box->Checked()) return;
    // A tick during a running countdown sets it back to 10, which prolongs the display of all
    // three boxes.
    FEventCountdown = 10;
    Timer->SetEnabled(true);
}

void TIniListPage::TimerTimer(rtl::TObject*) {
    --FEventCountdown;
    // The first nine ticks end here; the tenth brings the count from 1 to 0 and clears the boxes.
    if (FEventCountdown > 0) return;
    CBOnSectionChange->SetChecked(false);
    CBOnKeyChange->SetChecked(false);
    CBOnValueChange->SetChecked(false);
    // Stops the ticks until an indicator is ticked again, so the counter does not run on below 0.
    Timer->SetEnabled(false);
}

void TIniListPage::IniListChange(rtl::TObject*) {
    LblSectionCount->SetCaption(rtl::IntToStr(IniList->SectionCount()));
}

// Ticking the box is enough: its click handler starts the timer. The key and value handlers work
// the same way.
void TIniListPage::IniListSectionChange(rtl::TObject*) { CBOnSectionChange->SetChecked(true); }

void TIniListPage::IniListKeyChange(rtl::TObject*) { CBOnKeyChange->SetChecked(true); }

void TIniListPage::IniListValueChange(rtl::TObject*) { CBOnValueChange->SetChecked(true); }
