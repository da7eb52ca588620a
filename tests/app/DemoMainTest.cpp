// The main form: window settings, notebook, start state and the read-me version.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "ZelCal/ZelCalendar.h"
#include "ZelLabel/ZelLabel.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder with the program in <root>/bin/demo and the read-me, when
// written, in <root>/Liesmich.txt. The program path is overridden while it lives.
class ProgramFolder {
public:
    // No file called demo is created; only its path matters. It has to be set before a form is
    // made, because the form reads the read-me while it is being created.
    ProgramFolder() : dir_("qw-demo"), root_(dir_.Path()) {
        fs::create_directories(root_ / "bin");
        rtl::SetProgramFileNameOverride((root_ / "bin" / "demo").string());
    }
    // The body runs before the members are destroyed, so the override is gone before dir_ is.
    ~ProgramFolder() {
        rtl::SetProgramFileNameOverride("");
    }
    // Binary mode keeps line ends, lone CRs and NUL bytes exactly as given. Opening the file
    // truncates it, so a further call replaces the read-me instead of extending it.
    void WriteReadme(const std::string& bytes) const {
        std::ofstream f(root_ / "Liesmich.txt", std::ios::binary);
        f << bytes;
    }
    const fs::path& Root() const { return root_; }

private:
    // Must stay declared before root_, which is initialised from its path.
    qw_test_support::TempDir dir_;
    fs::path root_;
};

// Collects what the framework's error box would show.
class ErrorBoxCatcher {
public:
    // The handler captures this, so the catcher must stay in place while it is installed. Create
    // it before the form whose creation errors it should collect.
    ErrorBoxCatcher() {
        vcl::Application()->OnException = [this](const std::string& m) { messages.push_back(m); };
    }
    // Leaves no handler installed rather than an earlier one, so two catchers must not overlap.
    ~ErrorBoxCatcher() { vcl::Application()->OnException = nullptr; }
    std::vector<std::string> messages;
};

std::unique_ptr<TMainForm> NewForm() { return std::make_unique<TMainForm>(nullptr); }

TEST(MainForm, WindowAndNotebookAsStored) {
    // Declared before the form, so the form is destroyed first, while the folder and the path
    // override still exist.
    ProgramFolder folder;
    auto form = NewForm();
    EXPECT_EQ(form->Name(), "MainForm");
    EXPECT_EQ(form->Caption(), "Quellwerk Komponenten - Demo");
    EXPECT_EQ(form->ClientWidth(), 567);
    EXPECT_EQ(form->ClientHeight(), 453);
    EXPECT_EQ(form->BorderStyle(), vcl::TFormBorderStyle::bsSingle);
    EXPECT_EQ(form->BorderIcons(), (vcl::TBorderIcons{vcl::TBorderIcon::biSystemMenu, vcl::TBorderIcon::biMinimize}));
    EXPECT_EQ(form->Position(), vcl::TPosition::poScreenCenter);
    EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
    // A negative height measures the characters without internal leading, as in the VCL: 8 point
    // at 96 dpi is 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    EXPECT_EQ(form->Font()->Height(), -11);
    EXPECT_EQ(form->Font()->Color(), vcl::clWindowText);
    // The program icon is stored with the form.
    EXPECT_EQ(form->Icon()->Width(), 32);
    EXPECT_EQ(form->Icon()->Height(), 32);

    ASSERT_NE(form->TN, nullptr);
    EXPECT_EQ(form->TN->Align(), vcl::TAlign::alClient);
    const char* captions[] = {"TEnhancedEdit", "TScrewPanel + TLEDDisplay", "TButtonPanel + TLEDButton",
                              "TLEDMeter", "TOvalButton", "TZelGradient", "TZelCalendar",
                              "TZelWavePlayer + TZelCheckBox", "TZelColorButton", "TZelLabel", "TIniList",
                              "TZelValueEdit", "Info"};
    // An ASSERT, since the loop below reads exactly 13 entries. Their order fixes the page
    // numbers: "Info" is last and therefore page 12.
    ASSERT_EQ(form->TN->Pages()->Count(), 13);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(form->TN->Pages()->Get(i), captions[i]) << i;
}

TEST(MainForm, StartsOnTheInfoPageWithTheVersion) {
    ProgramFolder folder;
    folder.WriteReadme("Quellwerk Komponenten\r\nVersion: 2.1 \r\n");
    auto form = NewForm();
    EXPECT_EQ(form->TN->PageIndex(), 12);
    // The line "Version: 2.1 " loses everything up to the colon and the blanks around the rest;
    // the caption then puts "Version " in front again.
    EXPECT_EQ(form->PanelVersion->Caption(), "Version 2.1");
    // A caption equal to the component's own name would mean that the creation handler never
    // filled it in, which is the state the read error test expects.
    EXPECT_NE(form->LblInfo->Caption(), "LblInfo");
    // The label's page has no controls until it is built, so this must come before ZelLabel3 is
    // used.
    form->EnsurePage(TMainForm::pgLabel);
    // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
    // and the c of "chen" is one.
    EXPECT_EQ(form->ZelLabel3->Caption(), "ZelLabel3:\r\nBeispieltext\r\nmit Zeilenumbr\xC3\xBC" "chen");
}

// Only the shown page has its controls at start; another page gets them, loaded
// like stored ones, and its part of the creation handler the first time it is
// shown, and only then.
TEST(MainForm, HiddenPagesAreBuiltWhenFirstShown) {
    ProgramFolder folder;
    auto form = NewForm();
    for (int i = 0; i < TMainForm::PageCount; ++i) {
        EXPECT_EQ(form->PageBuilt(i), i == TMainForm::pgInfo) << i;
        if (i != TMainForm::pgInfo) {
            EXPECT_EQ(form->TN->Page(i)->ControlCount(), 0) << i;
        }
    }
    EXPECT_EQ(form->Kalender, nullptr);
    EXPECT_EQ(form->ComboBundesland, nullptr);
    EXPECT_EQ(form->ComboEnhFormat, nullptr);

    form->TN->SetPageIndex(TMainForm::pgCalendar);
    ASSERT_TRUE(form->PageBuilt(TMainForm::pgCalendar));
    ASSERT_NE(form->Kalender, nullptr);
    EXPECT_EQ(form->Kalender->Parent(), form->TN->Page(TMainForm::pgCalendar));
    EXPECT_EQ(form->ComboBundesland->Items()->Count(), 16);
    EXPECT_EQ(form->ComboBundesland->Items()->Get(0), "Baden-W\xC3\xBCrttemberg");
    // The state's enum value serves directly as list index, so the entries must keep the order of
    // TBundesland.
    EXPECT_EQ(form->ComboBundesland->ItemIndex(), static_cast<int>(form->Kalender->Bundesland()));
    EXPECT_EQ(form->ComboStartTag->Items()->Count(), 7);
    // Dates are day numbers with the time of day as fraction; trunc leaves the day alone for the
    // comparison.
    EXPECT_EQ(std::trunc(form->Kalender->Date()), rtl::Date());
    // Covers the components of all pages built so far: those created after the form itself must
    // have left the loading state too.
    for (int i = 0; i < form->ComponentCount(); ++i)
        EXPECT_FALSE(form->Components(i)->IsLoading()) << form->Components(i)->Name();
    EXPECT_FALSE(form->PageBuilt(TMainForm::pgEnhancedEdit));
    EXPECT_EQ(form->ComboEnhFormat, nullptr);

    // Shown again or asked for again: no new controls, no second run of its part.
    const int count = form->ComponentCount();
    // A marker value: the page's start code sets today's date, so a second run of it would
    // overwrite 3 February 2001 and fail the check below.
    form->Kalender->SetDate(rtl::EncodeDate(2001, 2, 3));
    form->TN->SetPageIndex(TMainForm::pgInfo);
    form->TN->SetPageIndex(TMainForm::pgCalendar);
    form->EnsurePage(TMainForm::pgCalendar);
    EXPECT_EQ(form->ComponentCount(), count);
    EXPECT_EQ(form->ComboBundesland->Items()->Count(), 16);
    EXPECT_EQ(std::trunc(form->Kalender->Date()), rtl::EncodeDate(2001, 2, 3));

    // A click on a tab builds its page before it is shown.
    const rtl::TRect tab = form->TN->TabRect(TMainForm::pgEnhancedEdit);
    qw_test_support::Click(*form->TN, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    EXPECT_EQ(form->TN->PageIndex(), TMainForm::pgEnhancedEdit);
    ASSERT_NE(form->ComboEnhFormat, nullptr);
    EXPECT_EQ(form->ComboEnhFormat->ItemIndex(), 4);

    // Info, calendar and enhanced edit are already built here, so this call has to skip those and
    // build the rest.
    form->BuildAllPages();
    for (int i = 0; i < TMainForm::PageCount; ++i) {
        EXPECT_TRUE(form->PageBuilt(i)) << i;
        EXPECT_GT(form->TN->Page(i)->ControlCount(), 0) << i;
    }
    EXPECT_EQ(form->ComboBoxTP->ItemIndex(), 1);
    EXPECT_EQ(form->ZelLabel3->Caption(), "ZelLabel3:\r\nBeispieltext\r\nmit Zeilenumbr\xC3\xBC" "chen");
    EXPECT_EQ(form->ComboBundesland->Items()->Count(), 16);
    const int all = form->ComponentCount();
    form->BuildAllPages();
    EXPECT_EQ(form->ComponentCount(), all);
}

TEST(MainForm, InfoPageLabels) {
    ProgramFolder folder;
    auto form = NewForm();
    // No read-me was written, so the version falls back to "Unbekannt".
    EXPECT_EQ(form->PanelVersion->Caption(), "Version Unbekannt");
    EXPECT_EQ(form->LblTitel->Caption(), "Quellwerk Komponenten");
    EXPECT_EQ(form->LblTitel->Font()->Height(), -27);
    EXPECT_TRUE(form->LblTitel->ShowHighlight());
    EXPECT_EQ(form->LblTitel->HighlightColor(), vcl::clBlue);
    EXPECT_EQ(form->LbleMail->LinkType(), ZelLabel::TLinkType::ltEMail);
    EXPECT_TRUE(form->LbleMail->LinkActive());
    EXPECT_EQ(form->LbleMail->Caption(), "eMail: " + form->LbleMail->LinkedAdress());
    EXPECT_EQ(form->LblInternet->LinkType(), ZelLabel::TLinkType::ltWWW);
    EXPECT_EQ(form->LblInternet->Caption(), "Internet: " + form->LblInternet->LinkedAdress());
    EXPECT_EQ(form->LblInfo->Alignment(), vcl::TAlignment::taCenter);
    EXPECT_EQ(form->LblAutor->BoundsRect(), rtl::Bounds(200, 124, 132, 13));
    EXPECT_FALSE(form->LblAutor->AutoSize());
}

TEST(MainForm, MailLinkOpensMailto) {
    ProgramFolder folder;
    auto form = NewForm();
    form->Show();
    form->TN->SetPageIndex(12);
    qw_test_support::ProcessEvents();
    // Installed only now, right before the click, so the recorded calls are those of the click and
    // not of showing the form.
    qw_test_support::ScopedRecordingServices services;
    qw_test_support::Click(*form->LbleMail, 60, 6);
    const auto calls = services.Get().CallsOf("ShellOpen");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Text, "mailto:" + form->LbleMail->LinkedAdress());
}

// ---- the read-me version -----------------------------------------------------------

struct ReadmeCase {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // and, for GoogleTest, made of letters and digits only.
    const char* name;
    const char* readme;  // nullptr: no file
    // The bare version in UTF-8, without the "Version " that the panel puts in front.
    const char* version;
};

class ReadmeVersion : public ::testing::TestWithParam<ReadmeCase> {};

TEST_P(ReadmeVersion, FromTheParentFolder) {
    const ReadmeCase& c = GetParam();
    ProgramFolder folder;
    if (c.readme) folder.WriteReadme(c.readme);
    auto form = NewForm();
    // Reads the file again, while the caption below shows what the creation handler had read; both
    // must agree.
    EXPECT_EQ(form->GetReadmeVersion(), c.version);
    EXPECT_EQ(form->PanelVersion->Caption(), std::string("Version ") + c.version);
}

// The version is the text behind the first colon of the first line holding "Version", without
// surrounding blanks. Without a colon the whole line counts, so "Version 2.1" comes back entire.
// If nothing remains, or no line matches, the result is "Unbekannt". The word is matched with its
// case, a lone CR ends a line, and the byte DF, which is not valid UTF-8 here, is read as
// Windows-1252 and returned as C3 9F.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadmeVersion,
    ::testing::Values(ReadmeCase{"Colon", "Version: 2.1 \r\n", "2.1"},
                      ReadmeCase{"NoColon", "Version 2.1\r\n", "Version 2.1"},
                      ReadmeCase{"OnlyBlanks", "Version:   \t \r\n", "Unbekannt"},
                      ReadmeCase{"FirstLineWins", "Komponenten\nVersion: 3.0\nVersion: 4.0\n", "3.0"},
                      ReadmeCase{"LastLine", "Zeile 1\r\nZeile 2\r\nVersion: 1.5b", "1.5b"},
                      ReadmeCase{"ColonBeforeTheWord", "Stand: Version 1.5\r\n", "Version 1.5"},
                      ReadmeCase{"UpToTheFirstColon", "Version: 2.1: Beta\r\n", "2.1: Beta"},
                      ReadmeCase{"EmptyFile", "", "Unbekannt"},
                      ReadmeCase{"LowerCase", "version: 2.1\r\n", "Unbekannt"},
                      ReadmeCase{"LoneCR", "Zeile 1\rVersion: 1.2\rZeile 3", "1.2"},
                      ReadmeCase{"ByteOrderMark", "\xEF\xBB\xBFVersion 2.1\r\n", "Version 2.1"},
                      ReadmeCase{"Windows1252", "Version: 2.1 \xDF\r\n", "2.1 \xC3\x9F"},
                      ReadmeCase{"Missing", nullptr, "Unbekannt"}),
    [](const ::testing::TestParamInfo<ReadmeCase>& info) { return std::string(info.param.name); });

TEST(ReadmeVersionPlace, ProgramInTheRootFolderHasNone) {
    ProgramFolder folder;
    auto form = NewForm();
    // None of these paths has a folder above the program's own. The override can change under the
    // existing form because the path is looked up at each call.
    for (const char* program : {"/demo", "C:\\Demo.exe", "C:Demo.exe"}) {
        rtl::SetProgramFileNameOverride(program);
        EXPECT_EQ(form->GetReadmeVersion(), "Unbekannt") << program;
    }
}

TEST(ReadmeVersionPlace, ReadmeBesideTheProgramIsNotRead) {
    ProgramFolder folder;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // form looks for it.
    std::ofstream(folder.Root() / "bin" / "Liesmich.txt") << "Version: 9\r\n";
    auto form = NewForm();
    EXPECT_EQ(form->GetReadmeVersion(), "Unbekannt");
}

TEST(ReadmeVersionPlace, VersionIsCutTo255Characters) {
    ProgramFolder folder;
    // The limit applies to the version and not to the line: a line cut at 255 would leave only 246
    // sevens behind the 9 characters of "Version: ".
    folder.WriteReadme("Version: " + std::string(300, '7') + "\r\n");
    auto form = NewForm();
    EXPECT_EQ(form->GetReadmeVersion(), std::string(255, '7'));
}

// The search stops at the first line holding "Version": what follows is never read
// (here half a gigabyte of NUL bytes, which reading would refuse).
TEST(ReadmeVersionPlace, SearchStopsAtTheVersionLine) {
    ProgramFolder folder;
    folder.WriteReadme("Quellwerk\r\nVersion: 2.1\r\n");
    // Growing the file fills it with zero bytes. It has to follow WriteReadme, which would
    // truncate the file again.
    fs::resize_file(folder.Root() / "Liesmich.txt", std::uintmax_t{512} << 20);  // sparse
    auto form = NewForm();
    EXPECT_EQ(form->GetReadmeVersion(), "2.1");
}

// Only the first megabyte is searched; a version line behind it counts as none.
TEST(ReadmeVersionPlace, SearchEndsAfterOneMegabyte) {
    const std::string line(99, 'x');
    // Each line takes 99 + 2 = 101 bytes, and head may grow to 1048576 - 20 = 1048556. That gives
    // 10381 lines or 1048481 bytes, so the 14 bytes of the version line still end at 1048495,
    // inside the megabyte.
    std::string head;
    while (head.size() + 101 <= (1u << 20) - 20) head += line + "\r\n";
    ProgramFolder folder;
    auto form = NewForm();
    folder.WriteReadme(head + "Version: 3.0\r\n");  // ends within the first megabyte
    EXPECT_EQ(form->GetReadmeVersion(), "3.0");
    // One more line moves the start of the version line to 1048582, six bytes behind the limit.
    folder.WriteReadme(head + line + "\r\nVersion: 3.0\r\n");
    EXPECT_EQ(form->GetReadmeVersion(), "Unbekannt");
    // "Version" stands at the very start, but the line does not end within the searched part, so
    // it yields no version.
    folder.WriteReadme("Version: " + std::string(2u << 20, '7'));  // one line longer than the limit
    EXPECT_EQ(form->GetReadmeVersion(), "Unbekannt");
}

TEST(ReadmeVersionPlace, ReadErrorIsShownAndStopsTheCreationHandler) {
    ProgramFolder folder;
    // The length is given because a plain C string would end at the first NUL: 10 characters, two
    // NULs, CR and LF make 14.
    folder.WriteReadme(std::string("Version: 2\0\0\r\n", 14));  // a text file holding NUL bytes cannot be read
    // Must exist before NewForm, as the error arises during creation.
    ErrorBoxCatcher errors;
    auto form = NewForm();
    EXPECT_EQ(errors.messages.size(), 1u);
    // Both captions still equal the component names: the handler ended at the version step and
    // never reached the info text.
    EXPECT_EQ(form->PanelVersion->Caption(), "PanelVersion");
    EXPECT_EQ(form->LblInfo->Caption(), "LblInfo");
    // the steps before the failing one were done
    EXPECT_EQ(form->TN->PageIndex(), 12);
    // The failed creation handler does not block the pages: building this one still runs its own
    // part and sets the caption.
    form->EnsurePage(TMainForm::pgLabel);
    EXPECT_NE(form->ZelLabel3->Caption(), "ZelLabel3");
    // Called directly, the error reaches the caller as an exception; only the one raised during
    // creation went to the error box.
    EXPECT_THROW(form->GetReadmeVersion(), rtl::Exception);
}

}  // namespace
