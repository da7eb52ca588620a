#include "app/DemoMain.h"

#include <algorithm>
#include <vector>

#include "common/CompUtils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/TabNotebook.h"

const char* const TMainForm::PageCaptions[TMainForm::PageCount] = {
    "TEnhancedEdit",
    "TScrewPanel + TLEDDisplay",
    "TButtonPanel + TLEDButton",
    "TLEDMeter",
    "TOvalButton",
    "TZelGradient",
    "TZelCalendar",
    "TZelWavePlayer + TZelCheckBox",
    "TZelColorButton",
    "TZelLabel",
    "TIniList",
    "TZelValueEdit",
    "Info",
};

namespace {

// The program icon: a small instrument front with a read-out and two screws.
void DrawProgramIcon(vcl::TBitmap& icon) {
    icon.SetSize(32, 32);
    vcl::TCanvas* c = icon.Canvas();
    c->Pen()->SetColor(vcl::clBlack);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c->Brush()->SetColor(vcl::clSilver);
    c->Rectangle(0, 4, 32, 28);
    c->Brush()->SetColor(vcl::clBlack);
    c->Rectangle(6, 9, 26, 19);
    c->Brush()->SetColor(vcl::clLime);
    c->FillRect(rtl::Rect(8, 11, 20, 17));
    c->Brush()->SetColor(vcl::clGray);
    c->Ellipse(2, 21, 6, 25);
    c->Ellipse(26, 21, 30, 25);
}

}  // namespace

TMainForm::TMainForm(rtl::TComponent* owner) : vcl::TForm(owner) {
    // The stored form.
    BeginLoading();
    SetName("MainForm");
    SetCaption("Quellwerk Komponenten - Demo");
    SetBorderStyle(vcl::TFormBorderStyle::bsSingle);
    SetBorderIcons({vcl::TBorderIcon::biSystemMenu, vcl::TBorderIcon::biMinimize});
    SetPosition(vcl::TPosition::poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(vcl::clWindowText);
    SetClientWidth(567);
    SetClientHeight(453);
    {
        vcl::TBitmap icon;
        DrawProgramIcon(icon);
        SetIcon(&icon);
    }
    OnCreate = [this](rtl::TObject* sender) { FormCreate(sender); };

    TN = CreateStored<vcl::TTabbedNotebook>(this, "TN", 0, 0, 567, 453);
    TN->SetAlign(vcl::TAlign::alClient);
    TN->TabFont()->SetColor(vcl::clBtnText);
    TN->TabFont()->SetName("MS Sans Serif");
    TN->TabFont()->SetHeight(-11);
    {
        rtl::TStringList pages;
        for (const char* caption : PageCaptions) pages.Add(caption);
        TN->Pages()->Assign(&pages);
    }
    TN->SetPageIndex(PageCount - 1);

    // Only the page shown at start is stored with the form; the others follow on demand.
    CreatePage(pgInfo);
    TN->OnPageShow = [this](rtl::TObject*, int index) { vcl::CallGuarded([this, index] { EnsurePage(index); }); };

    FinishLoading();
    DoCreate();
}

TMainForm::~TMainForm() {
    // The notebook outlives this part of the form: no page is built from here on.
    if (TN) TN->OnPageShow = nullptr;
}

namespace {

// The pages with a part in FormCreate, in FormCreate's order.
constexpr TMainForm::PageNumber kFormCreateOrder[] = {
    TMainForm::pgEnhancedEdit, TMainForm::pgButtonPanel, TMainForm::pgScrewPanel, TMainForm::pgWave,
    TMainForm::pgCalendar,     TMainForm::pgLabel,       TMainForm::pgIniList,
};

}  // namespace

void TMainForm::FormCreate(rtl::TObject*) {
    TN->SetPageIndex(static_cast<int>(TN->Pages()->Count()) - 1);
    formCreated_ = true;
    for (PageNumber page : kFormCreateOrder)
        if (built_[page]) FormCreatePage(page);
    PanelVersion->SetCaption("Version " + GetReadmeVersion());
    FormCreateInfoPage(*this);
}

void TMainForm::CreatePage(int index) {
    if (index < 0 || index >= PageCount) return;
    built_[static_cast<std::size_t>(index)] = true;
    vcl::TWinControl* page = TN->Page(index);
    switch (index) {
        case pgEnhancedEdit: CreateEnhEditPage(*this, page); break;
        case pgScrewPanel: CreateRackDisplayPage(*this, page); break;
        case pgButtonPanel: CreateRackButtonPage(*this, page); break;
        case pgLEDMeter: CreateRackMeterPage(*this, page); break;
        case pgOvalButton: CreateOvalPage(*this, page); break;
        case pgGradient: CreateGradientPage(*this, page); break;
        case pgCalendar: CreateCalendarPage(*this, page); break;
        case pgWave: CreateWavePage(*this, page); break;
        case pgColorButton: CreateColorButtonPage(*this, page); break;
        case pgLabel: CreateLabelPage(*this, page); break;
        case pgIniList: CreateIniListPage(*this, page); break;
        case pgValueEdit: CreateValueEditPage(*this, page); break;
        case pgInfo: CreateInfoPage(*this, page); break;
        default: break;
    }
}

// The page's part of FormCreate (the Info page's part stays in FormCreate itself).
void TMainForm::FormCreatePage(int index) {
    switch (index) {
        case pgEnhancedEdit: FormCreateEnhEditPage(*this); break;
        case pgButtonPanel: FormCreateRackButtonPage(*this); break;
        case pgScrewPanel: FormCreateRackDisplayPage(*this); break;
        case pgWave: FormCreateWavePage(*this); break;
        case pgCalendar: FormCreateCalendarPage(*this); break;
        case pgLabel: FormCreateLabelPage(*this); break;
        case pgIniList: FormCreateIniListPage(*this); break;
        default: break;
    }
}

bool TMainForm::PageBuilt(int index) const {
    return index >= 0 && index < PageCount && built_[static_cast<std::size_t>(index)];
}

void TMainForm::EnsurePage(int index) {
    if (index < 0 || index >= PageCount || PageBuilt(index)) return;
    BuildPages({index});
}

void TMainForm::BuildAllPages() {
    std::vector<int> missing;
    for (int i = 0; i < PageCount; ++i)
        if (!PageBuilt(i)) missing.push_back(i);
    if (!missing.empty()) BuildPages(missing);
}

// Creates the pages' controls in the loading state, ends it for each of them in
// creation order (their Loaded() as for the stored form), then carries out the
// pages' parts of FormCreate in its order, once FormCreate has run.
void TMainForm::BuildPages(const std::vector<int>& indexes) {
    const int first = ComponentCount();
    for (int index : indexes) CreatePage(index);
    for (int i = first; i < ComponentCount(); ++i) {
        rtl::TComponent* c = Components(i);
        if (c->IsLoading()) c->EndLoading();
    }
    if (!formCreated_) return;
    for (PageNumber page : kFormCreateOrder)
        if (std::find(indexes.begin(), indexes.end(), page) != indexes.end()) FormCreatePage(page);
}

namespace {

// The read-me is searched in its first megabyte only: a longer search counts as not found.
constexpr std::size_t kReadmeSearchLimit = 1u << 20;

// The first line of the file that holds "Version", read line by line up to the limit
// (CR LF, LF or CR line ends; a UTF-8 byte order mark dropped). False when there is
// none. Raises the file errors, and EReadError for NUL bytes up to that line.
bool FindVersionLine(const std::string& fileName, std::string& found) {
    rtl::TFileStream file(fileName, rtl::TFileMode::fmOpenRead);
    std::string line;
    std::size_t total = 0;
    bool first = true;
    auto check = [&]() {
        if (first) {
            first = false;
            if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        }
        if (line.find('\0') != std::string::npos)
            throw rtl::EReadError("Die Datei enthält NUL-Zeichen und ist keine Textdatei");
        if (line.find("Version") == std::string::npos) return false;
        found = rtl::TextLineToUtf8(line);
        return true;
    };
    char chunk[16384];
    for (;;) {
        const int64_t n = file.Read(chunk, sizeof chunk);
        if (n <= 0) break;
        for (int64_t i = 0; i < n; ++i) {
            const char c = chunk[i];
            if (++total > kReadmeSearchLimit) return false;
            if (c == '\r' || c == '\n') {
                if (check()) return true;
                line.clear();
            } else {
                line += c;
            }
        }
    }
    return !line.empty() && check();
}

}  // namespace

std::string TMainForm::GetReadmeVersion() {
    std::string result = "Unbekannt";

    // The program's folder without its trailing separator.
    const std::string folder = CompUtils::RemoveBackslash(rtl::ExtractFilePath(rtl::ProgramFileName()));
    const std::size_t sep = folder.find_last_of("/\\");
    if (sep == std::string::npos) return result;
    // The read-me lies in the parent of the program's folder.
    const std::string readme = folder.substr(0, sep + 1) + "Liesmich.txt";
    if (!rtl::FileExists(readme)) return result;

    std::string line;
    if (!FindVersionLine(readme, line)) return result;
    std::string rest = line;
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) rest.erase(0, colon + 1);
    rest = rtl::Trim(rest);
    if (!rest.empty()) result = rtl::CharLength(rest) > 255 ? rtl::CharLeft(rest, 255) : rest;
    return result;
}
