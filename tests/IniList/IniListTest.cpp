/*
 * Checks an INI text held as a list of lines: which events an edit fires and in which order, what
 * the lines look like afterwards, and how files and streams are read and written. Tests mostly put
 * a known text into the list with setLines, attach an EventLog, run one operation and compare both
 * the events and a copy of the lines. The order matters, because the log is meant to hold the
 * events of the operation and not those of the preparation. TProbeList opens the inner searches,
 * so that the indexes they return can be compared with positions in the text. The file tests share
 * a fixture that writes raw bytes into a temporary folder and loads them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "IniList/IniList.h"
#include "rtl/Classes.h"
#include "support/TempDir.h"

using IniList::TIniList;
using Lines = std::vector<std::string>;

namespace {

// Opens the internal searches for the tests.
class TProbeList : public TIniList {
public:
    TProbeList() : TIniList(nullptr) {}
    using TIniList::FindKey;
    using TIniList::FindKeyInSection;
    using TIniList::FindSection;
    using TIniList::GetKeyName;
};

// Returns a copy, so a snapshot taken before an operation does not change with the list and can be
// compared afterwards.
Lines linesOf(const TIniList& ini) { return ini.Lines()->Lines(); }

// Works on the line list directly and bypasses the checks and layout rules of WriteString and
// SetTitle, so a test can set up text that those would not produce. The Clear is needed because a
// new list already holds its title line "; NoTitle".
void setLines(TIniList& ini, const Lines& lines) {
    ini.Lines()->Clear();
    for (const auto& l : lines) ini.Lines()->Add(l);
}

// Records the events of a list in the order they fire.
struct EventLog {
    std::vector<std::string> events;
    // The handlers capture this log by address, so it must stay where it is while operations run
    // on the list. Each assignment replaces the handler that was there; a test that needs its own
    // OnChanging sets it after this call and records the event itself.
    void attach(TIniList& ini) {
        ini.OnChanging = [this](rtl::TObject*) { events.push_back("Changing"); };
        ini.OnChange = [this](rtl::TObject*) { events.push_back("Change"); };
        ini.OnSectionChange = [this](rtl::TObject*) { events.push_back("Section"); };
        ini.OnKeyChange = [this](rtl::TObject*) { events.push_back("Key"); };
        ini.OnValueChange = [this](rtl::TObject*) { events.push_back("Value"); };
    }
};

// The shared temporary folder, under the names this file uses.
struct TempDir : qw_test_support::TempDir {
    TempDir() : qw_test_support::TempDir("inilist") {}
    std::string write(const std::string& name, const std::string& bytes) const { return Write(name, bytes); }
    const std::string& path() const { return Path(); }
};

// ---- Events ------------------------------------------------------------------

struct EventCase {
    // One row: the lines before, the operation, the exact event sequence and the lines after. An
    // empty event list is a requirement too: the operation must stay silent.
    const char* name;
    Lines before;
    std::function<void(TIniList&, const TempDir&)> op;
    std::vector<std::string> events;
    Lines after;
};

TEST(IniListEvents, SequencesPerOperation) {
    const Lines oneKey = {"; T", "", "[A]", "x=1"};
    const Lines twoSections = {"; T", "", "[A]", "x=1", "", "[B]", "z=3"};
    // A write into a missing section runs two full rounds, one for the header and one for the key.
    // Deleting the last key nests the section's round inside the key's: Changing, Key, then
    // Changing, Section, Change, and the outer Change last. Writing the same value still fires,
    // while deleting something that is missing fires nothing.
    const std::vector<EventCase> cases = {
        {"WriteString, new section", {"; NoTitle"},
         [](TIniList& l, const TempDir&) { l.WriteString("A", "x", "1"); },
         {"Changing", "Section", "Change", "Changing", "Key", "Change"},
         {"; NoTitle", "", "[A]", "x=1"}},
        {"WriteString, new section, empty list", {},
         [](TIniList& l, const TempDir&) { l.WriteString("A", "x", "1"); },
         {"Changing", "Section", "Change", "Changing", "Key", "Change"},
         {"", "[A]", "x=1"}},
        {"WriteString, new key", oneKey,
         [](TIniList& l, const TempDir&) { l.WriteString("A", "y", "2"); },
         {"Changing", "Key", "Change"},
         {"; T", "", "[A]", "y=2", "x=1"}},
        {"WriteString, existing key (other case)", oneKey,
         [](TIniList& l, const TempDir&) { l.WriteString("a", "X", "9"); },
         {"Changing", "Value", "Change"},
         {"; T", "", "[A]", "X=9"}},
        {"WriteString, existing key, same value", oneKey,
         [](TIniList& l, const TempDir&) { l.WriteString("A", "x", "1"); },
         {"Changing", "Value", "Change"},
         oneKey},
        {"DeleteKey, other keys remain", {"; T", "", "[A]", "y=2", "x=1"},
         [](TIniList& l, const TempDir&) { l.DeleteKey("A", "x"); },
         {"Changing", "Key", "Change"},
         {"; T", "", "[A]", "y=2"}},
        {"DeleteKey, last key of the section", twoSections,
         [](TIniList& l, const TempDir&) { l.DeleteKey("A", "x"); },
         {"Changing", "Key", "Changing", "Section", "Change", "Change"},
         {"; T", "", "[B]", "z=3"}},
        {"DeleteKey, missing key", twoSections,
         [](TIniList& l, const TempDir&) { l.DeleteKey("B", "q"); },
         {},
         twoSections},
        {"EraseSection", {"; T", "", "[A]", "x=1", "y=2", "", "[B]"},
         [](TIniList& l, const TempDir&) { l.EraseSection("A"); },
         {"Changing", "Section", "Change"},
         {"; T", "", "[B]"}},
        {"EraseSection, missing", twoSections,
         [](TIniList& l, const TempDir&) { l.EraseSection("C"); },
         {},
         twoSections},
        {"Separator change, lines change", oneKey,
         [](TIniList& l, const TempDir&) { l.SetSeparator(':'); },
         {"Changing", "Change"},
         {"; T", "", "[A]", "x:1"}},
        {"Separator change, no line changes", {"; T", "", "[A]", "x"},
         [](TIniList& l, const TempDir&) { l.SetSeparator(':'); },
         {"Changing"},
         {"; T", "", "[A]", "x"}},
        {"Separator change, empty list", {},
         [](TIniList& l, const TempDir&) { l.SetSeparator(':'); },
         {},
         {}},
        {"Separator unchanged", oneKey,
         [](TIniList& l, const TempDir&) { l.SetSeparator('='); },
         {},
         oneKey},
        {"Title change", oneKey,
         [](TIniList& l, const TempDir&) { l.SetTitle("Neu"); },
         {},
         {"; Neu", "", "[A]", "x=1"}},
        {"LoadFromFile, no file name", oneKey,
         [](TIniList& l, const TempDir&) { EXPECT_FALSE(l.LoadFromFile()); },
         {},
         oneKey},
        {"LoadFromFile", oneKey,
         [](TIniList& l, const TempDir& d) {
             // The file does not begin with a comment, so the title line and an empty line are put
             // before its text. The title reads NoTitle although the old lines began with "; T":
             // that line was set as plain text and never stored through SetTitle.
             l.SetIniFilename(d.write("ok.ini", "[S]\r\nk=v\r\n"));
             EXPECT_TRUE(l.LoadFromFile());
         },
         {"Changing", "Change"},
         {"; NoTitle", "", "[S]", "k=v"}},
        {"LoadFromFile, missing file", oneKey,
         [](TIniList& l, const TempDir& d) {
             // Changing fires before the load is known to fail, so a handler may see a Changing
             // that no Change follows.
             l.SetIniFilename(d.path() + "/missing.ini");
             EXPECT_FALSE(l.LoadFromFile());
         },
         {"Changing"},
         oneKey},
        {"SaveToStream and counts", oneKey,
         [](TIniList& l, const TempDir&) {
             // Saving and counting must not fire anything, since they leave the text alone.
             rtl::TMemoryStream s;
             EXPECT_TRUE(l.SaveToStream(&s));
             EXPECT_EQ(l.SectionCount(), 1);
             EXPECT_EQ(l.KeyCount("A"), 1);
         },
         {},
         oneKey},
    };
    TempDir dir;
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        TIniList ini(nullptr);
        setLines(ini, c.before);
        // The log is attached after setLines, so filling the list leaves no entries in it.
        EventLog log;
        log.attach(ini);
        c.op(ini, dir);
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(linesOf(ini), c.after);
    }
}

// An OnChanging handler that edits the list once: the running edit must still hit its
// own lines, found after the handler has returned, with the events in their order.
TEST(IniListEvents, ChangingHandlerThatEditsTheList) {
    const Lines base = {"; T", "", "[A]", "a=1", "", "[S]", "s=1"};
    struct Case {
        const char* name;
        Lines before;
        std::function<void(TIniList&)> handler;
        std::function<void(TIniList&)> op;
        std::vector<std::string> events;
        Lines after;
    };
    // Inserts "x=1" below [A], which moves section S down by one line. An index that the running
    // edit had worked out before calling the handler would now point one line too high.
    auto writeAx = [](TIniList& l) { l.WriteString("A", "x", "1"); };
    const std::vector<std::string> inner = {"Changing", "Key", "Change"};
    // Takes head by value, so it can append to its own copy. It puts the handler's three events
    // between the outer Changing and the outer rest, because the handler runs inside the outer
    // OnChanging.
    auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
        head.insert(head.end(), inner.begin(), inner.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // In the last two rows the handler takes away what the outer edit was aimed at. WriteString
    // then creates section and key again within its one round, so Section and Key share a single
    // Change. DeleteKey finds nothing left to delete and adds no Key event of its own, but still
    // closes its round with Change.
    const std::vector<Case> cases = {
        {"WriteString, new key", base, writeAx,
         [](TIniList& l) { l.WriteString("S", "k", "v"); },
         with({"Changing"}, {"Key", "Change"}),
         {"; T", "", "[A]", "x=1", "a=1", "", "[S]", "k=v", "s=1"}},
        {"WriteString, existing key", base, writeAx,
         [](TIniList& l) { l.WriteString("S", "s", "2"); },
         with({"Changing"}, {"Value", "Change"}),
         {"; T", "", "[A]", "x=1", "a=1", "", "[S]", "s=2"}},
        {"DeleteKey", {"; T", "", "[A]", "a=1", "", "[S]", "t=2", "s=1"}, writeAx,
         [](TIniList& l) { l.DeleteKey("S", "t"); },
         with({"Changing"}, {"Key", "Change"}),
         {"; T", "", "[A]", "x=1", "a=1", "", "[S]", "s=1"}},
        {"EraseSection", base, writeAx,
         [](TIniList& l) { l.EraseSection("S"); },
         with({"Changing"}, {"Section", "Change"}),
         {"; T", "", "[A]", "x=1", "a=1"}},
        {"DeleteKey, last key: the section's own erase", base, writeAx,
         [](TIniList& l) { l.DeleteKey("S", "s"); },
         with({"Changing"}, {"Key", "Changing", "Section", "Change", "Change"}),
         {"; T", "", "[A]", "x=1", "a=1"}},
        {"WriteString, the handler removes the section", base,
         [](TIniList& l) { l.EraseSection("S"); },
         [](TIniList& l) { l.WriteString("S", "k", "v"); },
         {"Changing", "Changing", "Section", "Change", "Section", "Key", "Change"},
         {"; T", "", "[A]", "a=1", "", "[S]", "k=v"}},
        {"DeleteKey, the handler deletes the key", base,
         [](TIniList& l) { l.DeleteKey("S", "s"); },
         [](TIniList& l) { l.DeleteKey("S", "s"); },
         {"Changing", "Changing", "Key", "Changing", "Section", "Change", "Change", "Change"},
         {"; T", "", "[A]", "a=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIniList ini(nullptr);
        setLines(ini, c.before);
        EventLog log;
        log.attach(ini);
        bool done = false;
        // Replaces the OnChanging handler that attach has set, so it has to record the event
        // itself.
        ini.OnChanging = [&](rtl::TObject*) {
            log.events.push_back("Changing");
            if (done) return;
            // Must be set before the handler runs: the handler's own edit fires OnChanging again,
            // and without the flag the two would call each other without end.
            done = true;
            c.handler(ini);
        };
        c.op(ini);
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(linesOf(ini), c.after);
    }
}

// ---- Text model ----------------------------------------------------------------

TEST(IniListModel, NewListAndFirstWrites) {
    TIniList ini(nullptr);
    EXPECT_EQ(linesOf(ini), (Lines{"; NoTitle"}));
    EXPECT_EQ(ini.SectionCount(), 0);
    EXPECT_EQ(ini.Separator(), '=');
    EXPECT_FALSE(ini.CaseSensitive());
    EXPECT_FALSE(ini.DateTimeAsFloat());
    EXPECT_EQ(ini.Title(), "");
    EXPECT_EQ(ini.IniFilename(), "");
    ini.WriteString("A", "x", "1");
    ini.WriteString("A", "y", "2");
    // A new key goes directly below the header, not at the end of the section, so the key written
    // last stands first.
    EXPECT_EQ(linesOf(ini), (Lines{"; NoTitle", "", "[A]", "y=2", "x=1"}));
    EXPECT_EQ(ini.SectionCount(), 1);
    EXPECT_EQ(ini.KeyCount("A"), 2);
}

TEST(IniListModel, CaseRulesForSectionsAndKeys) {
    TProbeList ini;
    // The literal is split before "e=1" because a hex escape takes in as many hex digits as
    // follow; without the split the "e" would become part of the escape.
    setLines(ini, {"; T", "[Sect]", "Key=1", "", "[\xC3\xA4rger]", "Stra\xC3\x9F" "e=1"});
    EXPECT_EQ(ini.FindSection("SECT"), 1);
    EXPECT_EQ(ini.FindKeyInSection("sect", "kEy"), 2);
    EXPECT_EQ(ini.FindSection("\xC3\xA4RGER"), 4);
    // Only a to z are upper-cased: the umlaut and sharp s compare exactly.
    EXPECT_EQ(ini.FindSection("\xC3\x84RGER"), -1);
    EXPECT_EQ(ini.FindKeyInSection("\xC3\xA4rger", "STRASSE"), -1);
    ini.SetCaseSensitive(true);
    EXPECT_EQ(ini.FindSection("SECT"), -1);
    EXPECT_EQ(ini.FindKeyInSection("Sect", "kEy"), -1);
    EXPECT_EQ(ini.FindKeyInSection("Sect", "Key"), 2);
}

// A key name is the text before the first separator, with its blanks kept: "Key = 1" has the name
// "Key " and is not found as "Key". A line without a separator gives the same empty name as
// "=abc".
TEST(IniListModel, KeyNames) {
    TProbeList ini;
    EXPECT_EQ(ini.GetKeyName("a=b=c"), "a");
    EXPECT_EQ(ini.GetKeyName("=abc"), "");
    EXPECT_EQ(ini.GetKeyName("abc"), "");
    EXPECT_EQ(ini.GetKeyName("Key = 1"), "Key ");
    setLines(ini, {"[S]", "Key = 1", "=v"});
    EXPECT_EQ(ini.FindKeyInSection("S", "Key"), -1);
    EXPECT_EQ(ini.FindKeyInSection("S", "Key "), 1);
    EXPECT_EQ(ini.FindKeyInSection("S", ""), 2);
    EXPECT_EQ(ini.FindKey(5, "x"), -1);  // past the end
    // A start before the first line searches from the first line.
    setLines(ini, {"a=1", "[S]"});
    EXPECT_EQ(ini.FindKey(-1, "a"), 0);
    EXPECT_EQ(ini.FindKey(-5, "a"), 0);
}

TEST(IniListModel, BodyEndsAtTheFirstEmptyLine) {
    TProbeList ini;
    // "y=2" stands behind the empty line that ends the body of [A] and above [B], so it belongs to
    // neither section and is not counted for either.
    setLines(ini, {"; T", "", "[A]", "x=1", "", "y=2", "[B]", "z=1"});
    EXPECT_EQ(ini.FindKeyInSection("A", "y"), -1);
    EXPECT_EQ(ini.FindKeyInSection("A", "x"), 3);
    EXPECT_EQ(ini.KeyCount("A"), 1);
    EXPECT_EQ(ini.KeyCount("B"), 1);
    EXPECT_EQ(ini.KeyCount("C"), 0);
}

TEST(IniListModel, KeyCountCountsWhatTheBodyHolds) {
    TIniList ini(nullptr);
    // Comments, blank-only lines and indented brackets are not keys; a line without
    // separator is; a blank-only line does not end the body.
    setLines(ini, {"[A]", "x=1", ";c=1", "  ", "plain", "  [no]", "\ty=2", "", "w=1"});
    // The three are "x=1", "plain" and the indented "y=2"; "w=1" comes after the empty line and so
    // lies outside the body.
    EXPECT_EQ(ini.KeyCount("A"), 3);
}

TEST(IniListModel, DeleteKeyKeepsKeysBehindABlankOnlyLine) {
    TIniList ini(nullptr);
    setLines(ini, {"[A]", "x=1", "  ", "y=2"});
    // The section must survive here. "y=2" behind the blank-only line is still one of its keys, so
    // "x" was not the last one.
    ini.DeleteKey("A", "x");
    EXPECT_EQ(linesOf(ini), (Lines{"[A]", "  ", "y=2"}));
    EXPECT_EQ(ini.KeyCount("A"), 1);
}

TEST(IniListModel, DeletingTheOnlyKeyRemovesTheSection) {
    TIniList ini(nullptr);
    setLines(ini, {"; T", "", "[A]", "x=1", "", "[B]", "k=1"});
    // The header goes together with the key and the empty line above it. The empty line below
    // "x=1" stays and now separates the title from [B], so one empty line remains and not two.
    ini.DeleteKey("A", "x");
    EXPECT_EQ(linesOf(ini), (Lines{"; T", "", "[B]", "k=1"}));
    // The last section, whose last line is a key line: a missing key does nothing.
    ini.DeleteKey("B", "missing");
    EXPECT_EQ(linesOf(ini), (Lines{"; T", "", "[B]", "k=1"}));
    // A blank-only line before the header is removed with it; the first section of
    // the list has no empty line before it to lose.
    setLines(ini, {"[A]", "a=1", " \t", "[B]", "b=1", "c=2"});
    ini.EraseSection("B");
    EXPECT_EQ(linesOf(ini), (Lines{"[A]", "a=1"}));
    ini.EraseSection("A");
    EXPECT_EQ(linesOf(ini), Lines{});
}

TEST(IniListModel, EraseSectionOfALargeSection) {
    TIniList ini(nullptr);
    // Two hundred keys make the body long enough to check an erase of many lines at once. Header,
    // keys and the empty line before the header go, 202 lines in all, and 4 of the 206 remain.
    Lines lines = {"; T", "", "[A]"};
    for (int i = 0; i < 200; ++i) lines.push_back("k" + std::to_string(i) + "=v");
    lines.insert(lines.end(), {"", "[B]", "b=1"});
    setLines(ini, lines);
    ini.EraseSection("a");
    EXPECT_EQ(linesOf(ini), (Lines{"; T", "", "[B]", "b=1"}));
}

// Counting ignores blanks around a header, but searching wants the bracket at the start of the
// line. WriteString therefore does not see " [S]", appends a section of its own at the end, and
// the count rises to 2.
TEST(IniListModel, IndentedHeaderIsCountedButNotFound) {
    TIniList ini(nullptr);
    setLines(ini, {"; T", " [S]", "k=1"});
    EXPECT_EQ(ini.SectionCount(), 1);
    EXPECT_EQ(ini.KeyCount("S"), 0);
    ini.WriteString("S", "k", "2");
    EXPECT_EQ(linesOf(ini), (Lines{"; T", " [S]", "k=1", "", "[S]", "k=2"}));
    EXPECT_EQ(ini.SectionCount(), 2);
}

TEST(IniListModel, SectionCountNeedsBothBrackets) {
    TIniList ini(nullptr);
    // "[B" lacks the closing bracket, a single "[" or "]" is not a pair, and "x=[y]" does not
    // begin with one. Blanks around "[C]" do not matter, and an empty name still counts as a
    // section.
    setLines(ini, {"[A]", "[B", "\t[C]  ", "[", "]", "x=[y]", "", "[]"});
    EXPECT_EQ(ini.SectionCount(), 3);  // [A], [C], []
}

TEST(IniListModel, SeparatorChangeRewritesKeyLines) {
    TIniList ini(nullptr);
    setLines(ini, {"; T=1", "a=b", ";c=d", "[S]", "e=f[1]", "g=h=i", "", "nosep"});
    ini.SetSeparator(':');
    // Just the first separator of a line is exchanged, so "g=h=i" becomes "g:h=i". Comments,
    // headers and lines without a separator stay, as does "e=f[1]", while "a=b" changes although
    // it stands above every section.
    EXPECT_EQ(linesOf(ini), (Lines{"; T=1", "a:b", ";c=d", "[S]", "e=f[1]", "g:h=i", "", "nosep"}));
    EXPECT_EQ(ini.Separator(), ':');
    ini.WriteString("S", "n", "1");
    EXPECT_EQ(ini.Lines()->Get(4), "n:1");
    EXPECT_THROW(ini.SetSeparator('\n'), rtl::EConvertError);
    EXPECT_EQ(ini.Separator(), ':');
}

TEST(IniListModel, TitleLine) {
    TIniList ini(nullptr);
    ini.SetTitle("Test-IniList");
    EXPECT_EQ(linesOf(ini), (Lines{"; Test-IniList"}));
    // An empty title is shown as NoTitle in the text, while Title() itself stays empty.
    ini.SetTitle("");
    EXPECT_EQ(linesOf(ini), (Lines{"; NoTitle"}));
    setLines(ini, {});
    ini.SetTitle("X");
    EXPECT_EQ(linesOf(ini), (Lines{"; X", ""}));
    // Re-applying the unchanged title still writes the line.
    setLines(ini, {"[S]"});
    ini.SetTitle("X");
    EXPECT_EQ(linesOf(ini), (Lines{"; X", "", "[S]"}));
    // The title replaces a first line that is a comment; any other first line, even an empty one,
    // gets the title and an empty line put before it. That is why two empty lines follow the title
    // here.
    setLines(ini, {"", "[S]"});
    ini.SetTitle("X");
    EXPECT_EQ(linesOf(ini), (Lines{"; X", "", "", "[S]"}));
    // 255 characters at most (characters, not bytes).
    std::string umlauts;
    // Each character takes two bytes, so the limit of 255 characters cuts the 600 bytes to 510.
    for (int i = 0; i < 300; ++i) umlauts += "\xC3\xBC";
    ini.SetTitle(umlauts);
    EXPECT_EQ(ini.Title(), umlauts.substr(0, 510));
}

TEST(IniListModel, LineBreaksInWrittenTextAreRejected) {
    TIniList ini(nullptr);
    // Attached so that the test can show that the text is checked before anything else happens: a
    // refused write fires no Changing and adds neither header nor title line.
    EventLog log;
    log.attach(ini);
    EXPECT_THROW(ini.WriteString("A", "k", "v\n[B]"), rtl::EConvertError);
    EXPECT_THROW(ini.WriteString("A\r", "k", "v"), rtl::EConvertError);
    // The explicit length keeps the NUL in the string; built from the literal alone, it would end
    // after "k" and be a valid name.
    EXPECT_THROW(ini.WriteString("A", std::string("k\0", 2), "v"), rtl::EConvertError);
    EXPECT_THROW(ini.SetTitle("a\nb"), rtl::EConvertError);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(linesOf(ini), (Lines{"; NoTitle"}));
    EXPECT_EQ(ini.Title(), "");
}

// Names a search could never find again are refused, with nothing changed.
TEST(IniListModel, KeyNamesThatCannotBeFoundAgainAreRefused) {
    const Lines before = {"; T", "", "[S]", "; keep this comment", "a=1"};
    const std::string bad[] = {"a=b", "=b", "[k", "[k]", ";k", ""};
    for (const std::string& key : bad) {
        SCOPED_TRACE("key |" + key + "|");
        TIniList ini(nullptr);
        setLines(ini, before);
        EventLog log;
        log.attach(ini);
        EXPECT_THROW(ini.WriteString("S", key, "x"), rtl::EConvertError);
        // The section does not exist yet, so the key has to be checked before the header is
        // written. Otherwise a refused write would leave an empty section behind.
        EXPECT_THROW(ini.WriteString("Neu", key, "x"), rtl::EConvertError);
        EXPECT_THROW(ini.DeleteKey("S", key), rtl::EConvertError);
        EXPECT_EQ(linesOf(ini), before);
        EXPECT_TRUE(log.events.empty());
        EXPECT_EQ(ini.KeyCount("S"), 1);
    }
    // The rule follows the separator: with ":" a key may hold "=".
    TIniList ini(nullptr);
    setLines(ini, before);
    ini.SetSeparator(':');
    ini.WriteString("S", "a=b", "x");
    EXPECT_THROW(ini.WriteString("S", "a:b", "x"), rtl::EConvertError);
    EXPECT_EQ(linesOf(ini), (Lines{"; T", "", "[S]", "a=b:x", "; keep this comment", "a:1"}));
    // The second write must find "a=b:x" again and change its value. A further line would raise
    // the count to 3; the two keys are "a=b" and "a".
    ini.WriteString("S", "a=b", "y");
    EXPECT_EQ(ini.KeyCount("S"), 2);
}

TEST(IniListModel, TextThatIsNotUtf8IsRefused) {
    TIniList ini(nullptr);
    EventLog log;
    log.attach(ini);
    // The three names and values fail in different ways: a single Windows-1252 byte, a sequence
    // cut off after its first byte, and an overlong form.
    EXPECT_THROW(ini.WriteString("S", "k", "M\xFCller"), rtl::EConvertError);
    EXPECT_THROW(ini.WriteString("S\xC3", "k", "v"), rtl::EConvertError);
    EXPECT_THROW(ini.WriteString("S", "\xC0\xAF", "v"), rtl::EConvertError);  // overlong "/"
    EXPECT_THROW(ini.SetTitle("\xFF"), rtl::EConvertError);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(linesOf(ini), (Lines{"; NoTitle"}));
    ini.WriteString("S", "k", "M\xC3\xBCller \xE2\x82\xAC");
    EXPECT_EQ(ini.Lines()->Get(3), "k=M\xC3\xBCller \xE2\x82\xAC");
}

// Every separator either rewrites the key lines so that changing back restores the
// text exactly, or is refused with nothing changed.
TEST(IniListModel, SeparatorChangesCanBeUndone) {
    // Some lines block certain separators. With ":" the line "b:c=d" would turn into "b:c:d", and
    // changing back exchanges the first ":" and gives "b=c:d", which is not the original text.
    const Lines text = {"; T=1", "", "[S]", "a=1", "b:c=d", "e=f[1]", "g=h=i", "nosep", "f;g=1",
                        "w x=2", "", "[T]", "=z"};
    int accepted = 0;
    // Tries every printable ASCII character. Either outcome is accepted as long as it is complete:
    // a refusal leaves text, separator and events untouched, and a change can be reversed exactly.
    for (int c = 0x20; c <= 0x7E; ++c) {
        const char sep = static_cast<char>(c);
        if (sep == '=') continue;
        SCOPED_TRACE(std::string("separator ") + sep);
        TIniList ini(nullptr);
        setLines(ini, text);
        EventLog log;
        log.attach(ini);
        try {
            ini.SetSeparator(sep);
        } catch (const rtl::EConvertError&) {
            EXPECT_EQ(linesOf(ini), text);
            EXPECT_EQ(ini.Separator(), '=');
            EXPECT_TRUE(log.events.empty());
            continue;
        }
        ++accepted;
        EXPECT_EQ(ini.Lines()->Get(3), std::string("a") + sep + "1");
        ini.SetSeparator('=');
        EXPECT_EQ(linesOf(ini), text);
    }
    // Without this check the loop would also pass if every separator were refused.
    EXPECT_GT(accepted, 0);
    // Refused for this text: "[" always, ":" because of "b:c=d", ";" because "=z"
    // would become a comment, " " because of "w x=2", "a" because of "a=1".
    for (char sep : {'[', ':', ';', ' ', 'a'}) {
        TIniList ini(nullptr);
        setLines(ini, text);
        EXPECT_THROW(ini.SetSeparator(sep), rtl::EConvertError) << sep;
    }
    // Accepted where nothing stands in the way.
    TIniList ini(nullptr);
    // This text has neither "b:c=d" nor "=z", so ":" and ";" are now accepted, one after the
    // other. The refused ones that follow must leave the last accepted separator, ";", in force.
    setLines(ini, {"; T", "", "[S]", "a=1", "w x=2"});
    ini.SetSeparator(':');
    EXPECT_EQ(linesOf(ini), (Lines{"; T", "", "[S]", "a:1", "w x:2"}));
    ini.SetSeparator(';');
    EXPECT_EQ(linesOf(ini), (Lines{"; T", "", "[S]", "a;1", "w x;2"}));
    EXPECT_THROW(ini.SetSeparator('\xE4'), rtl::EConvertError);
    EXPECT_THROW(ini.SetSeparator('['), rtl::EConvertError);
    EXPECT_EQ(ini.Separator(), ';');
}

TEST(IniListModel, LongLinesAreWrittenWhole) {
    TIniList ini(nullptr);
    std::string value(1000, 'v');
    ini.WriteString("A", "k", value);
    EXPECT_EQ(ini.Lines()->Get(3), "k=" + value);
}

// ---- Streams --------------------------------------------------------------------

class FailingStream : public rtl::TStream {
public:
    int64_t Read(void*, int64_t) override { return 0; }
    // Reports that nothing was written, without throwing. SaveToStream has to notice the short
    // count and return false.
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, rtl::TSeekOrigin) override { return 0; }
};

TEST(IniListStreams, SaveToStream) {
    TIniList ini(nullptr);
    ini.WriteString("A", "x", "\xC3\xA4");
    EXPECT_FALSE(ini.SaveToStream(nullptr));
    rtl::TMemoryStream s;
    EXPECT_TRUE(ini.SaveToStream(&s));
    // Every line ends with CR LF, the last one included, and the umlaut is written as UTF-8
    // without a byte order mark in front.
    EXPECT_EQ(s.Data(), "; NoTitle\r\n\r\n[A]\r\nx=\xC3\xA4\r\n");
    FailingStream bad;
    EXPECT_FALSE(ini.SaveToStream(&bad));
}

// ---- Loading real files -------------------------------------------------------------

class IniListFiles : public ::testing::Test {
protected:
    TempDir dir;
    TIniList ini{nullptr};
    EventLog log;
    // Gives the list a stored title and a section of its own before the log is attached. Each load
    // must then show "; T" as its first line, and no trace of "Alt" may remain after a successful
    // one.
    void SetUp() override {
        ini.SetTitle("T");
        ini.WriteString("Alt", "k", "1");
        log.attach(ini);
    }
    // Writes the bytes unchanged to the same file name each time and returns the lines even if the
    // result was not the expected one, so the caller's comparison still shows what the list holds.
    Lines load(const std::string& bytes, bool expectOk = true) {
        ini.SetIniFilename(dir.write("f.ini", bytes));
        EXPECT_EQ(ini.LoadFromFile(), expectOk);
        return linesOf(ini);
    }
};

TEST_F(IniListFiles, LineEndsBomAndEncodings) {
    struct Case { const char* name; std::string bytes; Lines lines; };
    // A comment on the first line of the file gives way to the stored title, while other text gets
    // the title and an empty line before it. So "; c" disappears, and the file with two leading
    // empty lines ends up with three below the title.
    const Case cases[] = {
        {"CR LF", "; c\r\n[S]\r\nk=v\r\n", {"; T", "[S]", "k=v"}},
        {"LF", "; c\n[S]\nk=v\n", {"; T", "[S]", "k=v"}},
        {"lone CR", "; c\r[S]\rk=v\r", {"; T", "[S]", "k=v"}},
        {"no final line end", "[S]\nk=v", {"; T", "", "[S]", "k=v"}},
        {"empty file", "", {"; T", ""}},
        {"empty lines kept", "\n\n[S]\n", {"; T", "", "", "", "[S]"}},
        {"UTF-8 BOM", "\xEF\xBB\xBF[S]\nk=\xC3\xA4\n", {"; T", "", "[S]", "k=\xC3\xA4"}},
        {"BOM before a comment", "\xEF\xBB\xBF; c\nk=1\n", {"; T", "k=1"}},
        {"Windows-1252", "[S]\nk=\xE4\xF6\xFC\xDF \x80\n", {"; T", "", "[S]", "k=\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x82\xAC"}},
        // Decided per line: one Windows-1252 byte leaves the UTF-8 lines as they are.
        {"mixed", "[S]\n; comment \xFF\nname=M\xC3\xBCller\nalt=M\xFCller\n",
         {"; T", "", "[S]", "; comment \xC3\xBF", "name=M\xC3\xBCller", "alt=M\xC3\xBCller"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture keeps one list and one log for all cases, so the events of the case before
        // have to be dropped first.
        log.events.clear();
        EXPECT_EQ(load(c.bytes), c.lines);
        EXPECT_EQ(log.events, (std::vector<std::string>{"Changing", "Change"}));
    }
}

TEST_F(IniListFiles, SavedTextReadsBackAlike) {
    // The byte FF is not UTF-8 and is converted on loading, so the save writes pure UTF-8. Reading
    // that back must convert nothing a second time, and the title line must be replaced and not
    // doubled.
    load("[S]\n; \xFF\nname=M\xC3\xBCller\n");
    ini.WriteString("S", "k", "\xC3\xA4\xE2\x82\xAC");
    rtl::TMemoryStream s;
    ASSERT_TRUE(ini.SaveToStream(&s));
    const Lines saved = linesOf(ini);
    ini.SetIniFilename(dir.write("back.ini", s.Data()));
    ASSERT_TRUE(ini.LoadFromFile());
    EXPECT_EQ(linesOf(ini), saved);
}

TEST_F(IniListFiles, LongLinesAreKeptWhole) {
    std::string value(5000, 'x');
    EXPECT_EQ(load("[S]\nk=" + value + "\n"), (Lines{"; T", "", "[S]", "k=" + value}));
    EXPECT_EQ(ini.KeyCount("S"), 1);
}

TEST_F(IniListFiles, FailuresLeaveTheLinesAsTheyWere) {
    const Lines before = linesOf(ini);
    // The length of 10 is given because the text holds a NUL, at which a plain literal would end.
    std::string nul("[S]\nk=v\0w\n", 10);
    std::string folder = dir.path() + "/folder.ini";
    std::filesystem::create_directory(folder);
    std::vector<std::pair<const char*, std::string>> names = {
        {"NUL bytes", dir.write("nul.ini", nul)},
        {"missing", dir.path() + "/missing.ini"},
        {"folder", folder},
    };
    if (geteuid() != 0) {  // root reads files without permission
        std::string locked = dir.write("locked.ini", "[S]\n");
        chmod(locked.c_str(), 0);
        names.push_back({"unreadable", locked});
    }
    for (const auto& [what, name] : names) {
        SCOPED_TRACE(what);
        log.events.clear();
        ini.SetIniFilename(name);
        EXPECT_FALSE(ini.LoadFromFile());
        EXPECT_EQ(linesOf(ini), before);
        // As with a missing file name's target above, Changing has already fired when the load
        // fails, and the absent Change tells a handler that the lines are the old ones.
        EXPECT_EQ(log.events, (std::vector<std::string>{"Changing"}));
    }
}

}  // namespace

// The searches stay exact across edits of every kind: the list's own writes, deletes
// and erases, edits made directly on the lines, and a change of the case rule.
TEST(IniListModel, SearchesFollowEveryEdit) {
    TProbeList ini;
    setLines(ini, {"; NoTitle", "", "[A]", "k=1", "", "[B]", "x=1", "", "[a]", "z=1"});
    EXPECT_EQ(ini.FindSection("B"), 5);
    EXPECT_EQ(ini.FindSection("a"), 2);  // the first of the names that compare equal

    ini.WriteString("A", "n", "2");  // inserted below the header: what follows moves down
    EXPECT_EQ(ini.FindSection("B"), 6);
    EXPECT_EQ(ini.FindKeyInSection("B", "x"), 7);

    ini.DeleteKey("B", "x");  // its last key: the section and the blank line before it go
    EXPECT_EQ(linesOf(ini), (Lines{"; NoTitle", "", "[A]", "n=2", "k=1", "", "[a]", "z=1"}));
    EXPECT_EQ(ini.FindSection("B"), -1);
    EXPECT_EQ(ini.FindSection("a"), 2);
    ini.SetCaseSensitive(true);
    // The same name now leads to another line: with exact case "[a]" at 6 matches and "[A]" at 2
    // no longer does. A position remembered under the old rule would be wrong.
    EXPECT_EQ(ini.FindSection("a"), 6);

    // Goes past the methods of the list, so the searches must also notice changes made to the
    // lines themselves. Everything moves down by one, and "[a]" from 6 to 7.
    ini.Lines()->Insert(0, "[B]");  // edited directly
    EXPECT_EQ(ini.FindSection("B"), 0);
    EXPECT_EQ(ini.FindSection("a"), 7);
    ini.Lines()->Put(7, "[c]");
    EXPECT_EQ(ini.FindSection("a"), -1);
    EXPECT_EQ(ini.FindSection("c"), 7);

    ini.EraseSection("A");
    EXPECT_EQ(linesOf(ini), (Lines{"[B]", "; NoTitle", "", "[c]", "z=1"}));
    EXPECT_EQ(ini.FindSection("c"), 3);
    ini.WriteString("New", "q", "1");
    EXPECT_EQ(ini.FindSection("New"), 6);
    ini.SetSeparator(':');
    EXPECT_EQ(ini.FindKeyInSection("New", "q"), 7);

    // A section erased in one step (more lines than a line-by-line erase takes).
    for (int i = 0; i < 40; ++i) ini.WriteString("c", "k" + std::to_string(i), "v");
    ini.WriteString("After", "w", "1");
    const int after = ini.FindSection("After");
    ini.EraseSection("c");
    EXPECT_EQ(ini.FindSection("c"), -1);
    EXPECT_EQ(ini.FindSection("After"), after - 43);  // the blank line, the header and 41 keys
    EXPECT_EQ(ini.KeyCount("After"), 1);
    EXPECT_EQ(ini.FindSection("New"), 3);
}
