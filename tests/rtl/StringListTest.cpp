// String lists: bounds, change events and update suspension, text splitting, loading
// with encoding detection, saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "rtl/Classes.h"
#include "support/TempDir.h"

using namespace rtl;

namespace {

using Lines = std::vector<std::string>;

// Records the change events of a list as "<" (changing) and ">" (changed).
struct EventLog {
    std::string log;
    // The handlers hold a pointer to this object, so it must not be moved or copied and must live
    // as long as the list can fire events.
    explicit EventLog(TStringList& list) {
        list.OnChanging = [this](TObject*) { log += '<'; };
        list.OnChange = [this](TObject*) { log += '>'; };
    }
};


// Rewinds after writing, because LoadFromStream starts at the current position and would otherwise
// find nothing. The size comes from the string, so zero bytes are written too.
void fill(TMemoryStream& s, const std::string& bytes) {
    s.Clear();
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
}

TEST(StringListTest, SetTextSplitsAtEveryLineEnd) {
    // Only "\r\n" in that order counts as one line end, so "\n\r" gives an empty line in between.
    // An end after the last line adds no further line, which is why "\r\n" is one empty line while
    // "" is none.
    struct { std::string text; Lines lines; } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"x", {"x"}},
    };
    for (auto& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(list.Lines(), c.lines) << testing::PrintToString(c.text);
    }
    TStringList list;
    list.SetText("a\nb");
    // Text ends every line with "\r\n", including the last, whatever line ends came in.
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
    TMemoryStream out;
    list.SaveToStream(out);
    EXPECT_EQ(out.Data(), "a\r\nb\r\n");
}

TEST(StringListTest, BoundsAreChecked) {
    TStringList list;
    list.SetText("a\nb");
    EventLog events(list);
    // Runs an operation that must fail and checks that the message names the index that was
    // passed.
    auto expectIndexError = [](auto&& op, int index) {
        try {
            op();
            ADD_FAILURE() << "no error for index " << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
        }
    };
    expectIndexError([&] { list.Get(2); }, 2);
    expectIndexError([&] { list.Get(-1); }, -1);
    expectIndexError([&] { list.Put(2, "x"); }, 2);
    expectIndexError([&] { list.Insert(3, "x"); }, 3);
    expectIndexError([&] { list.Delete(5); }, 5);
    EXPECT_EQ(events.log, "");  // failed operations change nothing
    EXPECT_EQ(list.Lines(), (Lines{"a", "b"}));
    list.Insert(2, "c");  // inserting at Count appends
    list.Insert(0, "z");
    list.Put(1, "A");
    list.Delete(3);
    // Step by step: a b, a b c, z a b c, z A b c, and after Delete(3) z A b.
    EXPECT_EQ(list.Lines(), (Lines{"z", "A", "b"}));
    EXPECT_EQ(list.IndexOf("b"), 2);
    EXPECT_EQ(list.IndexOf("B"), -1);
    EXPECT_EQ(events.log, "<><><><>");
}

TEST(StringListTest, UpdateSuspendsEvents) {
    TStringList list;
    EventLog events(list);
    list.Add("a");
    EXPECT_EQ(events.log, "<>");
    events.log.clear();
    // Only the outermost pair fires: "<" at the first BeginUpdate and ">" when the count falls
    // back to 0. The nested pair and the changes inside stay silent.
    list.BeginUpdate();
    EXPECT_EQ(events.log, "<");
    list.BeginUpdate();
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(events.log, "<");
    EXPECT_EQ(list.UpdateCount(), 1);
    list.EndUpdate();
    EXPECT_EQ(events.log, "<>");
    list.EndUpdate();  // unbalanced: ignored
    EXPECT_EQ(list.UpdateCount(), 0);
    events.log.clear();
    list.Clear();
    list.Clear();  // already empty: no events
    EXPECT_EQ(events.log, "<>");
    events.log.clear();
    list.SetText("1\n2\n3");
    // Three lines are set, yet there is one pair of events for the whole text, not one for each
    // line.
    EXPECT_EQ(events.log, "<>");
}

TEST(StringListTest, ChangingSeesOldLinesChangedSeesNew) {
    TStringList list;
    list.Add("old");
    Lines seen;
    // The handlers are set after Add on purpose: with the list still empty, Get(0) in the changing
    // handler would raise EListError.
    list.OnChanging = [&](TObject* sender) { seen.push_back("before:" + static_cast<TStringList*>(sender)->Get(0)); };
    list.OnChange = [&](TObject* sender) { seen.push_back("after:" + static_cast<TStringList*>(sender)->Get(0)); };
    list.Put(0, "new");
    EXPECT_EQ(seen, (Lines{"before:old", "after:new"}));
}

TEST(StringListTest, LoadDetectsEncoding) {
    // The decision covers the whole content: one invalid sequence makes every byte Windows-1252.
    // Literals such as "\x9F" "e" are split because the compiler would otherwise read the e as
    // another hex digit.
    struct { std::string bytes; Lines lines; } cases[] = {
        {"\xEF\xBB\xBFx\r\ny", {"x", "y"}},                  // byte order mark dropped
        {"Gr\xC3\xBC\xC3\x9F" "e", {"Grüße"}},                  // valid UTF-8 kept
        {"\xE4", {"ä"}},                                          // Windows-1252
        {"Gr\xFC\xDF" "e \x80\n\x84x\x93", {"Grüße €", "„x“"}},
        {"\xC3\xA4\xE4", {"Ã¤ä"}},                              // not all UTF-8: all Windows-1252
        {"\xC0\xAF", {"À¯"}},                                    // overlong form is not UTF-8
        {"\xED\xA0\x80", {"í\xC2\xA0€"}},                        // nor is a surrogate
        {"\xEF\xBB\xBF", {}},
        {"", {}},
    };
    for (auto& c : cases) {
        TStringList list;
        TMemoryStream s;
        fill(s, c.bytes);
        list.LoadFromStream(s);
        EXPECT_EQ(list.Lines(), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(StringListTest, LoadKeepsOldLinesOnError) {
    TStringList list;
    list.SetText("keep\nme");
    EventLog events(list);
    TMemoryStream s;
    // The length 6 keeps the zero byte and the c after it; a zero byte in the data makes the load
    // fail.
    fill(s, std::string("a\r\nb\0c", 6));
    EXPECT_THROW(list.LoadFromStream(s), EReadError);
    EXPECT_THROW(list.LoadFromFile("/nonexistent/dir/file.ini"), EFOpenError);
    EXPECT_EQ(list.Lines(), (Lines{"keep", "me"}));
    EXPECT_EQ(events.log, "");
    fill(s, "skip|x\ny");
    s.SetPosition(5);  // loads from the current position on
    list.LoadFromStream(s);
    EXPECT_EQ(list.Lines(), (Lines{"x", "y"}));
    // The single pair comes from the load that worked; the two failed ones before it left no
    // trace.
    EXPECT_EQ(events.log, "<>");
}

TEST(StringListTest, FileRoundTripAndAssign) {
    const qw_test_support::TempDir dir("rtl_sl");
    const std::string file = dir.File("t.ini");
    TStringList a;
    // The umlaut and the empty line are the points at risk: the saved bytes must be recognised as
    // UTF-8 when loaded, and the blank line must survive.
    a.SetText("[Sektion]\nSchlüssel=Wert\n\nEnde");
    a.SaveToFile(file);
    TStringList b;
    b.LoadFromFile(file);
    EXPECT_EQ(b.Lines(), a.Lines());
    TStringList c;
    EventLog events(c);
    c.Assign(&b);
    EXPECT_EQ(c.Lines(), a.Lines());
    EXPECT_EQ(events.log, "<>");
    TPersistent other;
    // A source that is not a string list is refused, and the lines copied before stay in place.
    EXPECT_THROW(c.Assign(&other), EConvertError);
    EXPECT_EQ(c.Lines(), a.Lines());
}

}  // namespace
