// The INI list page: loading through the dialog, picking lines, the separator,
// writing and deleting, the button rules and the event indicators.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "IniList/IniList.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
namespace ts = qw_test_support;

namespace {

// The file of most cases; its first comment line gives way to the title line.
const char* const kSample =
    "; Kommentar\r\n"
    "[General]\r\n"
    "Color=Red\r\n"
    "Path=C:\\A=B\r\n"
    "\r\n"
    "[Other]\r\n"
    "Name=x\r\n";
// What the list shows after loading kSample; the line end after "Name=x" adds no eighth line.
// ClickLine() counts in these positions: 1 is a section, 2 and 3 are its keys, 4 is the empty
// line.
const Lines kSampleLoaded = {"; Test-IniList", "[General]", "Color=Red", "Path=C:\\A=B", "", "[Other]", "Name=x"};

// Each case gets its own form and temporary directory. The helpers click and type like a user, and
// a hook answers the file dialog. ListLines() reads what the page shows and IniLines() what the
// component holds, so comparing both tells whether the page has followed a change.
class IniListPage : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetProgramFileNameOverride("/demo");  // no read-me
        temp = std::make_unique<qw_test_support::TempDir>("qw-inipage");
        dir = temp->Path();
        form = std::make_unique<TMainForm>(nullptr);
        form->Show();
        form->TN->SetPageIndex(TMainForm::pgIniList);
        ts::ProcessEvents();
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture and must not outlive it.
        vcl::TOpenDialog::SetExecuteHook(nullptr);
        form.reset();
        rtl::SetProgramFileNameOverride("");
        temp.reset();
    }

    // Writes the bytes unchanged: binary mode keeps "\r\n" and NUL as they are on every platform.
    // The stream closes on return, so the file is complete when the caller gets its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const fs::path p = dir / name;
        std::ofstream f(p, std::ios::binary);
        f << bytes;
        return p.string();
    }
    // The user picks `path` in the dialog (or cancels it).
    void LoadThroughDialog(const std::string& path, bool confirm = true) {
        // Runs in place of the dialog. It first notes what the page had set up, then enters `path`
        // and returns whether the user confirmed. `path` is captured by value because the hook
        // stays installed after this function returns.
        vcl::TOpenDialog::SetExecuteHook([this, path, confirm](vcl::TOpenDialog& d) {
            seenFileName = d.FileName();
            seenFilter = d.Filter();
            seenTitle = d.Title();
            if (confirm) d.SetFileName(path);
            return confirm;
        });
        ClickButton(*form->BtnLoadFromFile);
    }
    void LoadSample() {
        LoadThroughDialog(WriteFile("sample.ini", kSample));
        // On a mismatch this ASSERT ends only LoadSample(); the test that called it goes on.
        ASSERT_EQ(ListLines(), kSampleLoaded);
    }

    // Clicks the middle of the control, then handles pending events so that the checks after it
    // see the result.
    void ClickButton(vcl::TControl& b) {
        ts::Click(b, b.Width() / 2, b.Height() / 2);
        ts::ProcessEvents();
    }
    void ClickLine(int index) {
        const rtl::TRect r = form->ListBox->ItemRect(index);
        ASSERT_GT(r.Bottom, r.Top) << "line " << index << " not visible";
        // The list's items live in its viewport.
        QWidget* vp = form->ListBox->ListWidget()->viewport();
        // The item's rectangle is in list box coordinates, while the click goes to the viewport,
        // so the point is converted. It lies 5 pixels from the left edge, at half the line's
        // height.
        const QPoint at = vp->mapFrom(form->ListBox->Widget(), QPoint(r.Left + 5, (r.Top + r.Bottom) / 2));
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
        ts::ProcessEvents();
    }
    // Sends one key press per byte, so the text must be ASCII; a letter such as "ä" would arrive
    // as two separate keys.
    static void Type(vcl::TEdit& e, const std::string& text) {
        for (char c : text) ts::KeyPress(e, c);
        ts::ProcessEvents();
    }
    static void Retype(vcl::TEdit& e, const std::string& text) {
        e.SelectAll();
        // Typing nothing would leave the selected text in place, so an empty text needs a
        // backspace (8) to delete it.
        if (text.empty()) ts::KeyPress(e, 8);
        Type(e, text);
    }
    static void PressEnter(vcl::TEdit& e) { Type(e, "\r"); }

    Lines ListLines() const {
        Lines out;
        for (int i = 0; i < form->ListBox->Items()->Count(); ++i) out.push_back(form->ListBox->Items()->Get(i));
        return out;
    }
    Lines IniLines() const { return form->IniList->Lines()->Lines(); }
    bool AnyIndicatorLit() const {
        return form->CBOnSectionChange->Checked() || form->CBOnKeyChange->Checked() ||
               form->CBOnValueChange->Checked();
    }

    // Declared before `form`, so that even plain member destruction would remove the form before
    // its directory.
    std::unique_ptr<qw_test_support::TempDir> temp;
    fs::path dir;
    std::unique_ptr<TMainForm> form;
    // What the dialog held when the hook last ran, before any file was picked.
    std::string seenFileName, seenFilter, seenTitle;
};

TEST_F(IniListPage, StartState) {
    EXPECT_TRUE(form->ListBox->Items()->Count() == 0);
    EXPECT_EQ(form->LblSectionCount->Caption(), "0");
    EXPECT_EQ(form->LblKeyCount->Caption(), "0");
    // The stored caption ends without a space; the one set after a section change ends with one,
    // as in "KeyCount(General): ".
    EXPECT_EQ(form->LblDescrKeyCount->Caption(), "KeyCount(Section1):");
    EXPECT_EQ(form->LblKeyCount->Left(), 386);
    // Until a file is loaded, the label shows its stored caption.
    EXPECT_EQ(form->LblIniFilename->Caption(), "LblIniFilename");
    EXPECT_EQ(form->LblIniFilename->BoundsRect(), rtl::Bounds(80, 40, 201, 13));
    EXPECT_FALSE(form->SBSeparator->Enabled());
    EXPECT_TRUE(form->BtnEraseSection->Enabled());
    EXPECT_TRUE(form->BtnDeleteKey->Enabled());
    EXPECT_TRUE(form->BtnWriteString->Enabled());
    EXPECT_EQ(form->EditSection->Text(), "Section1");
    EXPECT_EQ(form->EditKey->Text(), "Key1");
    EXPECT_EQ(form->Edit1->Text(), "Value1");
    EXPECT_EQ(form->EditSeparator->Text(), "=");
    EXPECT_EQ(form->EditSeparator->MaxLength(), 1);
    // The component already holds its title line while the list box is still empty; the list fills
    // with the first load or write.
    EXPECT_EQ(IniLines(), (Lines{"; Test-IniList"}));
    EXPECT_EQ(form->IniList->Separator(), '=');
    EXPECT_FALSE(form->IniList->CaseSensitive());
    EXPECT_FALSE(form->Timer->Enabled());
    // Ten ticks of 100 ms keep an indicator lit for about a second.
    EXPECT_EQ(form->Timer->Interval(), 100u);
    // The indicators sit on this disabled panel, so a user cannot switch them by clicking.
    EXPECT_FALSE(form->Panel1->Enabled());
    EXPECT_EQ(form->Panel1->BevelOuter(), vcl::TPanelBevel::bvLowered);
    EXPECT_EQ(form->CBOnKeyChange->Parent(), form->Panel1);
    EXPECT_EQ(form->CBOnValueChange->BoundsRect(), rtl::Bounds(250, 4, 101, 17));
    EXPECT_EQ(form->ListBox->BoundsRect(), rtl::Bounds(80, 164, 357, 121));
    EXPECT_EQ(form->ListBox->ItemHeight(), 13);
    EXPECT_FALSE(AnyIndicatorLit());
}

TEST_F(IniListPage, LoadingThroughTheDialogShowsTheComponentsLines) {
    const std::string path = WriteFile("sample.ini", kSample);
    LoadThroughDialog(path);
    // Taken before the hook entered its path, so this is the page's own preset.
    EXPECT_EQ(seenFileName, "*.ini");
    EXPECT_EQ(seenFilter, "Inidateien (*.ini)|*.ini|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
    EXPECT_EQ(seenTitle, "IniFile.LoadFromFile");
    EXPECT_EQ(form->IniList->IniFilename(), path);
    EXPECT_EQ(IniLines(), kSampleLoaded);
    EXPECT_EQ(ListLines(), kSampleLoaded);
    EXPECT_EQ(form->LblIniFilename->Caption(), path);
    EXPECT_EQ(form->LblIniFilename->Width(), 201);  // not auto-sized
    EXPECT_EQ(form->LblSectionCount->Caption(), "2");
}

TEST_F(IniListPage, UnreadableFileKeepsTheLinesButShowsItsName) {
    LoadSample();
    // This file is never created, so loading it has to fail.
    const std::string missing = (dir / "fehlt.ini").string();
    LoadThroughDialog(missing);
    EXPECT_EQ(IniLines(), kSampleLoaded);
    EXPECT_EQ(ListLines(), kSampleLoaded);
    // The label follows the name picked in the dialog, not the success of the load.
    EXPECT_EQ(form->LblIniFilename->Caption(), missing);

    // A file with NUL bytes is no text file either.
    const std::string binary = WriteFile("binary.ini", std::string("[A]\r\nx=\0\x01", 9));
    // The string was built with its length of 9, since a plain literal would end at the NUL and
    // lose the bytes that matter here.
    LoadThroughDialog(binary);
    EXPECT_EQ(ListLines(), kSampleLoaded);
    EXPECT_EQ(form->LblIniFilename->Caption(), binary);
}

TEST_F(IniListPage, CancellingTheDialogChangesNothing) {
    LoadSample();
    const std::string before = form->LblIniFilename->Caption();
    // The file exists and could be loaded, so only the cancelled dialog keeps its lines out.
    LoadThroughDialog(WriteFile("other.ini", "[X]\r\ny=1\r\n"), /*confirm=*/false);
    EXPECT_EQ(IniLines(), kSampleLoaded);
    EXPECT_EQ(ListLines(), kSampleLoaded);
    EXPECT_EQ(form->LblIniFilename->Caption(), before);
}

TEST_F(IniListPage, ClickingASectionLine) {
    LoadSample();
    ClickLine(1);  // [General]
    EXPECT_EQ(form->EditSection->Text(), "General");
    EXPECT_EQ(form->EditKey->Text(), "Key1");
    EXPECT_EQ(form->LblDescrKeyCount->Caption(), "KeyCount(General): ");
    // Color and Path are the two keys of [General].
    EXPECT_EQ(form->LblKeyCount->Caption(), "2");
    const int shortRight = form->LblDescrKeyCount->Left() + form->LblDescrKeyCount->Width();
    // The count starts exactly where its description ends, so it moves with the length of the
    // section name.
    EXPECT_EQ(form->LblKeyCount->Left(), shortRight);

    // A long name pushes the count to the right edge of its longer description.
    Retype(*form->EditSection, "EinSehrLangerAbschnittsname");
    EXPECT_EQ(form->LblDescrKeyCount->Caption(), "KeyCount(EinSehrLangerAbschnittsname): ");
    // No section has this name, and that counts as 0 keys.
    EXPECT_EQ(form->LblKeyCount->Caption(), "0");
    EXPECT_EQ(form->LblKeyCount->Left(), form->LblDescrKeyCount->Left() + form->LblDescrKeyCount->Width());
    EXPECT_GT(form->LblKeyCount->Left(), shortRight);
}

TEST_F(IniListPage, ClickingKeyLinesSplitsAtTheFirstSeparator) {
    LoadSample();
    ClickLine(2);
    EXPECT_EQ(form->EditKey->Text(), "Color");
    EXPECT_EQ(form->Edit1->Text(), "Red");
    // Clicking a key line does not look up the section above it: the edit keeps "Section1"
    // although the line belongs to [General].
    EXPECT_EQ(form->EditSection->Text(), "Section1");
    ClickLine(3);
    EXPECT_EQ(form->EditKey->Text(), "Path");
    // Only the first "=" splits the line; the second stays in the value.
    EXPECT_EQ(form->Edit1->Text(), "C:\\A=B");
}

TEST_F(IniListPage, ClickingAnEmptyLineOnlyUpdatesTheKeyCount) {
    LoadSample();
    ClickLine(1);
    ASSERT_EQ(form->LblKeyCount->Caption(), "2");
    // Another key arrives without the page noticing; the shown lines stay as they are.
    form->IniList->WriteString("General", "Size", "3");
    ASSERT_EQ(form->LblKeyCount->Caption(), "2");
    // The list box still shows the lines as loaded, so position 4 is the empty one whatever the
    // component now holds.
    ClickLine(4);  // the empty line
    EXPECT_EQ(form->EditSection->Text(), "General");
    EXPECT_EQ(form->EditKey->Text(), "Key1");
    EXPECT_EQ(form->Edit1->Text(), "Value1");
    // Color, Path and the new Size: the click counted again although it changed none of the edits.
    EXPECT_EQ(form->LblKeyCount->Caption(), "3");
}

TEST_F(IniListPage, NewSeparatorIsTypedAndAppliedWithEnterOrTheButton) {
    LoadSample();
    Retype(*form->EditSeparator, ":");
    EXPECT_EQ(form->EditSeparator->Text(), ":");
    EXPECT_TRUE(form->SBSeparator->Enabled());
    // Typing only enables the button; the component keeps its separator until Enter or the button
    // applies the new one.
    EXPECT_EQ(form->IniList->Separator(), '=');

    // Lines are split by the separator in the edit, applied or not.
    ClickLine(2);  // "Color=Red" holds no ':'
    EXPECT_EQ(form->EditKey->Text(), "Key1");
    EXPECT_EQ(form->Edit1->Text(), "Value1");

    PressEnter(*form->EditSeparator);
    EXPECT_EQ(form->IniList->Separator(), ':');
    EXPECT_FALSE(form->SBSeparator->Enabled());
    // In each key line the first separator is exchanged and the rest is left alone, so the "="
    // inside the path survives.
    const Lines colon = {"; Test-IniList", "[General]", "Color:Red", "Path:C:\\A=B", "", "[Other]", "Name:x"};
    EXPECT_EQ(ListLines(), colon);
    // Now the first ":" splits the line, and the one after the drive letter stays in the value.
    ClickLine(3);
    EXPECT_EQ(form->EditKey->Text(), "Path");
    EXPECT_EQ(form->Edit1->Text(), "C:\\A=B");

    // Back with the button.
    Retype(*form->EditSeparator, "=");
    ASSERT_TRUE(form->SBSeparator->Enabled());
    ClickButton(*form->SBSeparator);
    EXPECT_FALSE(form->SBSeparator->Enabled());
    EXPECT_EQ(form->IniList->Separator(), '=');
    // Going back restores the sample exactly, because again only the first separator of a line
    // changes.
    EXPECT_EQ(ListLines(), kSampleLoaded);

    // An empty separator edit applies nothing and still disables the button.
    Retype(*form->EditSeparator, "");
    ASSERT_TRUE(form->SBSeparator->Enabled());
    ClickButton(*form->SBSeparator);
    EXPECT_FALSE(form->SBSeparator->Enabled());
    EXPECT_EQ(form->IniList->Separator(), '=');
    EXPECT_EQ(ListLines(), kSampleLoaded);
}

TEST_F(IniListPage, EnterWithTheButtonDisabledAppliesNothing) {
    LoadSample();
    form->EditSeparator->SetText(":");  // from code: enables the button as well
    ASSERT_TRUE(form->SBSeparator->Enabled());
    // The edit still holds ":", which leaves the disabled button as the only reason for Enter to
    // do nothing.
    form->SBSeparator->SetEnabled(false);
    PressEnter(*form->EditSeparator);
    EXPECT_EQ(form->IniList->Separator(), '=');
    EXPECT_EQ(ListLines(), kSampleLoaded);
}

TEST_F(IniListPage, ASeparatorOutsideAsciiIsRefused) {
    LoadSample();
    std::vector<std::string> errors;
    // The handler refers to the local `errors`, and TearDown() does not reset it, so it has to be
    // cleared before this test ends.
    vcl::Application()->OnException = [&errors](const std::string& m) { errors.push_back(m); };
    // Set from code because Type() works byte by byte and this letter takes two bytes in UTF-8.
    form->EditSeparator->SetText("ä");
    ClickButton(*form->SBSeparator);
    vcl::Application()->OnException = nullptr;
    EXPECT_EQ(errors.size(), 1u);
    // The button goes off even though the separator was refused.
    EXPECT_FALSE(form->SBSeparator->Enabled());
    EXPECT_EQ(form->IniList->Separator(), '=');
    EXPECT_EQ(IniLines(), kSampleLoaded);
}

TEST_F(IniListPage, ButtonRulesFollowTheEdits) {
    struct Case {
        const char* name;
        // Pointer to a member of the page class; applied to the form below, it lets one loop go
        // through three different edits.
        vcl::TEdit* TIniListPage::*edit;
        bool erase, del, write;
    };
    // Erasing needs a section, deleting needs a section and a key, and writing needs all three
    // texts. Emptying one edit therefore disables each button that depends on it.
    const Case cases[] = {
        {"section emptied", &TIniListPage::EditSection, false, false, false},
        {"key emptied", &TIniListPage::EditKey, true, false, false},
        {"value emptied", &TIniListPage::Edit1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::TEdit* e = form.get()->*c.edit;
        // Put back at the end of the round, so that each case starts with all three edits filled.
        const std::string old = e->Text();
        Retype(*e, "");
        EXPECT_EQ(form->BtnEraseSection->Enabled(), c.erase);
        EXPECT_EQ(form->BtnDeleteKey->Enabled(), c.del);
        EXPECT_EQ(form->BtnWriteString->Enabled(), c.write);
        // Enter writes nothing while WriteString is disabled.
        PressEnter(*form->Edit1);
        PressEnter(*e);
        EXPECT_EQ(IniLines(), (Lines{"; Test-IniList"}));
        Retype(*e, old);
        EXPECT_TRUE(form->BtnEraseSection->Enabled());
        EXPECT_TRUE(form->BtnDeleteKey->Enabled());
        EXPECT_TRUE(form->BtnWriteString->Enabled());
    }
}

TEST_F(IniListPage, WritingAndDeletingKeys) {
    // Enter in any of the three edits writes while WriteString is enabled.
    PressEnter(*form->EditKey);
    // A new section goes to the end, set off from the line before it by an empty line.
    const Lines one = {"; Test-IniList", "", "[Section1]", "Key1=Value1"};
    EXPECT_EQ(IniLines(), one);
    EXPECT_EQ(ListLines(), one);
    EXPECT_EQ(form->LblSectionCount->Caption(), "1");

    Retype(*form->EditKey, "Key2");
    Retype(*form->Edit1, "Value2");
    PressEnter(*form->Edit1);
    // A new key goes directly below the section line, ahead of the older ones.
    const Lines two = {"; Test-IniList", "", "[Section1]", "Key2=Value2", "Key1=Value1"};
    EXPECT_EQ(ListLines(), two);
    EXPECT_EQ(form->LblKeyCount->Caption(), "0");  // counted when the section edit changes

    Retype(*form->Edit1, "Neu");
    ClickButton(*form->BtnWriteString);
    // Writing an existing key replaces its value and keeps its place.
    EXPECT_EQ(ListLines(), (Lines{"; Test-IniList", "", "[Section1]", "Key2=Neu", "Key1=Value1"}));

    // The key edit still says "Key2", so this takes back the second write and leaves the state
    // after the first.
    ClickButton(*form->BtnDeleteKey);
    EXPECT_EQ(ListLines(), one);
    EXPECT_EQ(form->LblSectionCount->Caption(), "1");

    // Deleting the last key removes its section.
    Retype(*form->EditKey, "Key1");
    ClickButton(*form->BtnDeleteKey);
    // The empty line written along with the section goes too.
    EXPECT_EQ(ListLines(), (Lines{"; Test-IniList"}));
    EXPECT_EQ(form->LblSectionCount->Caption(), "0");
}

TEST_F(IniListPage, EraseSection) {
    LoadSample();
    Retype(*form->EditSection, "General");
    EXPECT_EQ(form->LblKeyCount->Caption(), "2");
    ClickButton(*form->BtnEraseSection);
    // The section line and its two keys are gone; the empty line in front of [Other] stays.
    EXPECT_EQ(ListLines(), (Lines{"; Test-IniList", "", "[Other]", "Name=x"}));
    EXPECT_EQ(form->LblSectionCount->Caption(), "1");
}

TEST_F(IniListPage, IndicatorsClearAfterTenTicks) {
    ClickButton(*form->BtnWriteString);  // new section and new key
    EXPECT_TRUE(form->CBOnSectionChange->Checked());
    EXPECT_TRUE(form->CBOnKeyChange->Checked());
    // A new key lights the key box and not the value box.
    EXPECT_FALSE(form->CBOnValueChange->Checked());
    EXPECT_TRUE(form->Timer->Enabled());
    // Calls the handler directly instead of waiting. No events are handled between the calls, so
    // the real timer adds no ticks of its own.
    for (int tick = 1; tick <= 9; ++tick) form->TimerTimer(form->Timer);
    EXPECT_TRUE(form->CBOnSectionChange->Checked());
    EXPECT_TRUE(form->Timer->Enabled());
    // The tenth tick clears the boxes and also stops the timer.
    form->TimerTimer(form->Timer);
    EXPECT_FALSE(AnyIndicatorLit());
    EXPECT_FALSE(form->Timer->Enabled());

    // A box that lights again restarts the countdown.
    ClickButton(*form->BtnWriteString);  // existing key
    // The key already exists, so this write counts as a value change, even though the text is the
    // same "Value1".
    EXPECT_TRUE(form->CBOnValueChange->Checked());
    EXPECT_FALSE(form->CBOnKeyChange->Checked());
    EXPECT_TRUE(form->Timer->Enabled());
    for (int tick = 1; tick <= 10; ++tick) form->TimerTimer(form->Timer);
    EXPECT_FALSE(AnyIndicatorLit());
    EXPECT_FALSE(form->Timer->Enabled());
}

// Counts ticks across three writes. The second write lights the value box after 5 ticks and starts
// the count again. The third lights nothing new, so its 5 + 4 ticks make 9 and the next one
// clears. Had the third write restarted the count, the boxes would still be lit at the end.
TEST_F(IniListPage, ALitBoxDoesNotRestartTheCountdown) {
    ClickButton(*form->BtnWriteString);
    for (int tick = 1; tick <= 5; ++tick) form->TimerTimer(form->Timer);
    ClickButton(*form->BtnWriteString);  // OnValueChange lights a new box: restart
    for (int tick = 1; tick <= 5; ++tick) form->TimerTimer(form->Timer);
    ClickButton(*form->BtnWriteString);  // all its boxes already lit: no restart
    for (int tick = 1; tick <= 4; ++tick) form->TimerTimer(form->Timer);
    // Also shows that the second write did restart: counted from the first one, the tenth tick
    // would have cleared the boxes long before.
    EXPECT_TRUE(form->CBOnValueChange->Checked());
    form->TimerTimer(form->Timer);
    EXPECT_FALSE(AnyIndicatorLit());
    EXPECT_FALSE(form->Timer->Enabled());
}

TEST_F(IniListPage, TheRealTimerClearsTheIndicators) {
    ClickButton(*form->BtnWriteString);
    ASSERT_TRUE(AnyIndicatorLit());
    // The timer was started by the click, a little before this point. The lower bound of 900 ms
    // instead of the full 1000 leaves room for that, and the 5 seconds keep a timer that never
    // fires from hanging the test.
    const auto start = std::chrono::steady_clock::now();
    while (AnyIndicatorLit() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) ts::ProcessEvents();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(AnyIndicatorLit());
    EXPECT_FALSE(form->Timer->Enabled());
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
}

TEST_F(IniListPage, EventOrderOfWriteStringWithANewSection) {
    std::vector<std::string> log;
    // Puts the page's state in one text: S and K for the lit section and key boxes, then the shown
    // section count and the number of lines in the list box.
    auto snapshot = [this] {
        return std::string(form->CBOnSectionChange->Checked() ? "S" : "-") +
               (form->CBOnKeyChange->Checked() ? "K" : "-") + " count " + form->LblSectionCount->Caption() +
               " lines " + std::to_string(form->ListBox->Items()->Count());
    };
    for (vcl::TCheckBox* box : {form->CBOnSectionChange, form->CBOnKeyChange}) {
        // Each wrapper runs the page's own handler first and logs afterwards, so an entry shows
        // the state that handler left behind.
        auto inner = box->OnClick;
        box->OnClick = [inner, box, &log, snapshot](rtl::TObject* s) {
            inner(s);
            log.push_back(box->Name() + ": " + snapshot());
        };
    }
    // Wrapped in the same way: the page's handler must still run, or the section count in the log
    // would not move.
    auto innerChange = form->IniList->OnChange;
    form->IniList->OnChange = [innerChange, &log, snapshot](rtl::TObject* s) {
        innerChange(s);
        log.push_back("change: " + snapshot());
    };

    ClickButton(*form->BtnWriteString);
    log.push_back("done: " + snapshot());
    // The section event comes before the count is updated, and the change event after it raises
    // the count to 1. The key then brings its own event and a second change. The list box stays
    // empty through all of these and has its four lines (title, empty line, section, key) only
    // once the click is done.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "CBOnSectionChange: S- count 0 lines 0",
                       "change: S- count 1 lines 0",
                       "CBOnKeyChange: SK count 1 lines 0",
                       "change: SK count 1 lines 0",
                       "done: SK count 1 lines 4",
                   }));
}

}  // namespace
