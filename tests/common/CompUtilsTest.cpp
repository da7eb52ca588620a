/*
 * Checks helpers for paths, object release, calendar dates and strings, mostly through tables of
 * input and expected result. The week functions read two global parameters, FirstWeekDay and
 * FirstWeekDate. The test that changes them must put the ISO values back, since other tests in the
 * same process rely on them. Functions differ in how they treat impossible dates: some return 0 or
 * false, others raise EConvertError, and both behaviours are pinned here.
 */
#include <gtest/gtest.h>

#include "common/CompUtils.h"
#include "rtl/SysUtils.h"

using namespace CompUtils;
using rtl::EncodeDate;
using rtl::EncodeTime;

namespace {

// Both kinds of slash count as separators, and just one is removed, so a doubled separator leaves
// one behind.
TEST(CompUtilsPaths, RemoveBackslashRemovesOneTrailingSeparator) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"", ""},
        {"\\", ""},
        {"C:\\Demo\\\\", "C:\\Demo\\"},
        {"C:\\Demo", "C:\\Demo"},
        {"/home/user/", "/home/user"},
        {"/home/user//", "/home/user/"},
        {"a\\b/", "a\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveBackslash(c.in), c.out) << c.in;
}

// The cut is at the last separator of either kind or at the drive colon. The separator is dropped
// but the colon stays, and a bare file name gives an empty folder.
TEST(CompUtilsPaths, ExtractFolder) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"C:\\Demo\\Prog.exe", "C:\\Demo"},
        {"C:\\Prog.exe", "C:"},
        {"C:Prog.exe", "C:"},
        {"Prog.exe", ""},
        {"", ""},
        {"/opt/quellwerk/bin/demo", "/opt/quellwerk/bin"},
        {"/opt/quellwerk/bin/", "/opt/quellwerk/bin"},
        {"relative/dir\\file.ini", "relative/dir"},
        {"/demo", "/"},  // the root keeps its separator
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractFolder(c.in), c.out) << c.in;
}

TEST(CompUtilsFreeObject, EmptiesTheVariableBeforeTheDestructorRuns) {
    // The destructor reports through pointers to the test's locals, because the object itself is
    // gone when the checks run.
    struct Obj {
        Obj** var = nullptr;
        bool* done = nullptr;
        bool* sawEmpty = nullptr;
        ~Obj() {
            *done = true;
            *sawEmpty = (*var == nullptr);
        }
    };
    bool sawEmpty = false;
    bool done = false;
    Obj* p = new Obj;
    // Points at the variable p itself, not at the object, so the destructor can see whether p was
    // already cleared.
    p->var = &p;
    p->done = &done;
    p->sawEmpty = &sawEmpty;
    FreeObject(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(done);
    EXPECT_TRUE(sawEmpty);

    Obj* none = nullptr;
    FreeObject(none);  // nothing happens
    EXPECT_EQ(none, nullptr);
}

// Days count from Sunday = 1, so 2 is Monday. The 4 means that the week holding 4 January is week
// 1.
TEST(CompUtilsDates, InitialWeekParametersAreIso) {
    EXPECT_EQ(FirstWeekDay, 2);
    EXPECT_EQ(FirstWeekDate, 4);
}

TEST(CompUtilsDates, DayOfYear) {
    EXPECT_EQ(GetDayOfYear(EncodeDate(2000, 12, 31)), 366);
    EXPECT_EQ(GetDayOfYear(EncodeDate(2001, 12, 31)), 365);
    // 31 + 29 + 1 = 61 in a leap year.
    EXPECT_EQ(GetDayOfYear(EncodeDate(2004, 3, 1)), 61);
    EXPECT_EQ(GetDayOfYear(EncodeDate(2004, 1, 1) + EncodeTime(23, 59, 0, 0)), 1);
    EXPECT_EQ(GetDayOfYear(EncodeDate(1, 1, 1)), 1);
    EXPECT_EQ(GetDayOfYear(EncodeDate(9999, 12, 31)), 365);
    // Dates whose year cannot be encoded give 0.
    EXPECT_EQ(GetDayOfYear(0.0), 0);
    EXPECT_EQ(GetDayOfYear(-5.0), 0);
    // Lands beyond year 9999, the last one that can be encoded.
    EXPECT_EQ(GetDayOfYear(EncodeDate(9999, 12, 31) + 400.0), 0);
}

TEST(CompUtilsDates, DaysInMonthAndLeapYears) {
    EXPECT_EQ(GetDaysInMonth(2000, 2), 29);
    // Divisible by 100 but not by 400, so not a leap year.
    EXPECT_EQ(GetDaysInMonth(1900, 2), 28);
    EXPECT_EQ(GetDaysInMonth(2004, 2), 29);
    EXPECT_EQ(GetDaysInMonth(2001, 4), 30);
    EXPECT_EQ(GetDaysInMonth(2001, 1), 31);
    EXPECT_EQ(GetDaysInMonth(2001, 12), 31);
    EXPECT_THROW(GetDaysInMonth(2001, 0), rtl::EConvertError);
    EXPECT_THROW(GetDaysInMonth(2001, 13), rtl::EConvertError);

    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(1996));
    EXPECT_FALSE(IsLeapYear(2001));
    EXPECT_TRUE(IsLeapYear(0));
    EXPECT_TRUE(IsLeapYear(-4));     // signed remainders
    EXPECT_FALSE(IsLeapYear(-100));
    EXPECT_TRUE(IsLeapYear(-400));
}

// The Thursday of a week decides its year. For Sunday 2 January 2005 that is 30 December 2004, day
// 365, and (365 - 1) / 7 + 1 = 53.
TEST(CompUtilsDates, WeekOfYearIso) {
    struct Case { int y, m, d; int week; };
    const Case cases[] = {
        {2001, 1, 4, 1},    // a Thursday
        {2003, 12, 29, 1},  // Monday, week 1 of 2004
        {2005, 1, 2, 53},   // Sunday, week 53 of 2004
        {2010, 1, 1, 53},   // Friday, week 53 of 2009
        {2008, 12, 31, 1},  // Wednesday, week 1 of 2009
        {2009, 12, 31, 53},
        {2024, 6, 15, 24},
        {2021, 1, 3, 53},   // Sunday ending week 53 of 2020
        {2021, 1, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWeekOfYear(EncodeDate(c.y, c.m, c.d)), c.week) << c.y << "-" << c.m << "-" << c.d;
    // The time of day does not move the week.
    EXPECT_EQ(GetWeekOfYear(EncodeDate(2005, 1, 2) + 0.99), 53);
}

TEST(CompUtilsDates, WeekOfYearFollowsTheParameters) {
    // US-style: weeks start on Sunday, week 1 holds 1 January.
    FirstWeekDay = 1;
    FirstWeekDate = 1;
    EXPECT_EQ(GetWeekOfYear(EncodeDate(2005, 1, 1)), 1);   // Saturday
    EXPECT_EQ(GetWeekOfYear(EncodeDate(2005, 1, 2)), 2);   // Sunday starts week 2
    EXPECT_EQ(GetWeekOfYear(EncodeDate(2004, 12, 31)), 1); // lies in the week of 1 Jan 2005
    // Puts the ISO values back for the tests that follow. The checks above are non-fatal, so a
    // failed one still reaches these lines.
    FirstWeekDay = 2;
    FirstWeekDate = 4;
}

TEST(CompUtilsDates, WeekOfYearRaisesOutsideTheYearRange) {
    // 1 January of year 1 is a Monday: its Thursday is in year 1. Before it the
    // reference day falls outside the encodable years.
    EXPECT_EQ(GetWeekOfYear(EncodeDate(1, 1, 1)), 1);
    // Unlike GetDayOfYear, which returns 0 for such dates, the week function raises.
    EXPECT_THROW(GetWeekOfYear(-10.0), rtl::EConvertError);
    EXPECT_THROW(GetWeekOfYear(EncodeDate(9999, 12, 31) + 30.0), rtl::EConvertError);
}

TEST(CompUtilsDates, SummerTime) {
    struct Case { double date; bool summer; const char* what; };
    // The cases sit on both sides of each change, which falls at midnight of the last Sunday.
    // Summer time ends in September up to 1995 and in October in 1996. An undecodable date gives
    // false instead of raising.
    const Case cases[] = {
        {EncodeDate(1979, 7, 1), false, "before 1980"},
        {EncodeDate(1980, 7, 1), true, "1980 summer"},
        {EncodeDate(1996, 3, 31), true, "last Sunday of March 1996, 0:00"},
        {EncodeDate(1996, 3, 30) + 0.99, false, "the Saturday before"},
        {EncodeDate(1995, 9, 23), true, "23 Sep 1995"},
        {EncodeDate(1995, 9, 23) + 0.999, true, "23 Sep 1995 late"},
        {EncodeDate(1995, 9, 24), false, "last Sunday of September 1995"},
        {EncodeDate(1996, 10, 26), true, "26 Oct 1996"},
        {EncodeDate(1996, 10, 27), false, "last Sunday of October 1996"},
        {EncodeDate(2024, 1, 15), false, "winter"},
        {0.0, false, "undecodable"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSummerTime(c.date), c.summer) << c.what;
}

TEST(CompUtilsStrings, LastCharPos) {
    // Positions count from 1, which leaves 0 free for "not found": the second backslash is the
    // fifth character.
    EXPECT_EQ(LastCharPos('\\', "C:\\A\\B"), 5);
    EXPECT_EQ(LastCharPos('x', ""), 0);
    EXPECT_EQ(LastCharPos('x', "abc"), 0);
    EXPECT_EQ(LastCharPos('a', "Abc"), 0);  // case-sensitive
    EXPECT_EQ(LastCharPos('a', "a"), 1);
}

TEST(CompUtilsStrings, StrToFloatDefFallsBack) {
    // Parsing depends on global format settings, so they are reset first; the decimal comma below
    // relies on it.
    rtl::ResetFormatSettings();
    EXPECT_EQ(StrToFloatDef("abc", 1.5L), 1.5L);
    EXPECT_EQ(StrToFloatDef("", 2.5L), 2.5L);
    EXPECT_EQ(StrToFloatDef("3,25", 0.0L), 3.25L);  // the locale's decimal separator
    EXPECT_EQ(StrToFloatDef("-12", 0.0L), -12.0L);
}

TEST(CompUtilsStrings, TrimBlanks) {
    EXPECT_EQ(TrimBlanks("\t x "), "x");
    EXPECT_EQ(TrimBlanks(""), "");
    // The length is passed because the text starts with a zero byte, which would otherwise end it
    // at once. Control characters up to the space count as blanks.
    EXPECT_EQ(TrimBlanks(std::string("\0\x01 \x1f\x20", 5)), "");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(TrimBlanks(" \xC3\xA4 "), "\xC3\xA4");   // UTF-8 bytes (128..255) stay
    // Where char is signed, 0xA0 is negative, so a plain comparison with the space would wrongly
    // trim it.
    EXPECT_EQ(TrimBlanks("\xA0x\xA0"), "\xA0x\xA0");
    EXPECT_EQ(TrimBlanks(std::string("\0x\0", 3)), "x");
}

}  // namespace
