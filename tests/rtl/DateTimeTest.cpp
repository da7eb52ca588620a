// Dates: day numbers from 1 January of the year 1 (a Monday), encoding, decoding,
// the local clock and formatting with the German names.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <array>
#include <limits>

#include "rtl/SysUtils.h"

using namespace rtl;

namespace {

// The reset matters here because FormatPatterns leaves ShortDateFormat set to "c", which would
// spoil date output in later tests.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(DateTimeTest, EncodeKnownDays) {
    // The weekday runs from 1 for Sunday to 7 for Saturday and equals serial mod 7 plus 1: 730843
    // mod 7 is 1, which gives 2, a Monday.
    struct { int y, m, d; double serial; int dow; } cases[] = {
        {1, 1, 1, 1, 2},              // Monday
        {1, 12, 31, 365, 2},
        {2, 1, 1, 366, 3},
        {1900, 3, 1, 693655, 5},      // 1900 has no 29 February
        {2000, 2, 29, 730179, 3},     // 2000 has one
        {2001, 12, 24, 730843, 2},    // Monday
        {9999, 12, 31, 3652059, 6},   // Friday
    };
    for (auto c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(DayOfWeek(c.serial), c.dow) << c.serial;
        int y, m, d;
        // The fraction is the time of day, here 18:00. It must not move the date, so decoding has
        // to cut it off and not round to the nearest day.
        DecodeDate(c.serial + 0.75, y, m, d);
        // Packs the date into one number, such as 20011224, so one comparison covers all three
        // parts.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
    }
    EXPECT_TRUE(IsLeapYearRtl(2000));
    EXPECT_FALSE(IsLeapYearRtl(1900));
    EXPECT_TRUE(IsLeapYearRtl(2024));
    EXPECT_FALSE(IsLeapYearRtl(2023));
}

TEST_F(DateTimeTest, EveryDayDecodesToTheNext) {
    // Starts from day 1, which EncodeKnownDays pins to 1 January of year 1; each later day is
    // checked only against the one before it.
    int py = 1, pm = 1, pd = 1;
    for (int n = 2; n <= 3652059; ++n) {
        int y, m, d;
        DecodeDate(n, y, m, d);
        const bool nextDay = y == py && m == pm && d == pd + 1;
        const bool nextMonth = y == py && m == pm + 1 && d == 1;
        const bool nextYear = y == py + 1 && m == 1 && d == 1 && pm == 12 && pd == 31;
        // ASSERT stops at the first break; with EXPECT one wrong day could produce a flood of
        // messages across more than three million days.
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << n;
        if (d == 1) {
            // The day before was the last of its month.
            TDateTime probe;
            // Without this a month cut short would pass, since 1 February after 30 January also
            // satisfies nextMonth.
            ASSERT_FALSE(TryEncodeDate(py, pm, pd + 1, probe)) << n;
        }
        py = y, pm = m, pd = d;
    }
    EXPECT_EQ(py * 10000 + pm * 100 + pd, 99991231);
}

TEST_F(DateTimeTest, InvalidDatesRaise) {
    // Each entry breaks one rule at its edge. 1900 is divisible by 100 but not by 400, so it has
    // no 29 February.
    const int bad[][3] = {{0, 1, 1}, {10000, 1, 1}, {2001, 0, 1}, {2001, 13, 1}, {2001, 4, 31},
                          {2001, 1, 0}, {1900, 2, 29}, {2001, 2, 29}, {-5, 1, 1}};
    for (auto& b : bad) {
        try {
            EncodeDate(b[0], b[1], b[2]);
            ADD_FAILURE() << b[0] << "-" << b[1] << "-" << b[2];
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Ungültiges Argument für Datumskodierung");
        }
        TDateTime r = 42;
        EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], r));
    }
}

TEST_F(DateTimeTest, DecodeOutsideTheRange) {
    // Values below 1 hold no date, so 0.5, a bare time of noon, decodes to year, month and day 0,
    // just as NaN and the infinities do.
    const double values[] = {0.0, 0.5, -1.0, -1e300, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        // The nines make sure DecodeDate really writes its outputs: left untouched they would add
        // up to 27.
        int y = 9, m = 9, d = 9;
        DecodeDate(v, y, m, d);
        EXPECT_EQ(y + m + d, 0) << v;
    }
    int y, m, d;
    DecodeDate(3652060, y, m, d);
    // Decoding runs on past the last day that can be encoded: this is 1 January 10000, a year
    // EncodeDate refuses.
    EXPECT_EQ(y * 10000 + m * 100 + d, 100000101);
    DecodeDate(1e300, y, m, d);  // must not overflow
    EXPECT_GT(y, 9999);
    EXPECT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= 31);
    DecodeDate(std::numeric_limits<double>::max(), y, m, d);
    EXPECT_GT(y, 9999);
    EXPECT_EQ(DayOfWeek(0), 1);
    // Day 0 is the Sunday before day 1, and -1 the Saturday before that. C++ gives -1 % 7 as -1,
    // so a plain remainder plus 1 would yield 0 here instead of 7.
    EXPECT_EQ(DayOfWeek(-1), 7);
}

TEST_F(DateTimeTest, Times) {
    // 0.5 and 0.25 are exact in binary, so these can be compared without a tolerance.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // Each entry pushes one part just past its range, above or below; 24:00:00 and a 60th second
    // are refused as well.
    for (auto t : {std::array<int, 4>{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0},
                   {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}}) {
        try {
            EncodeTime(t[0], t[1], t[2], t[3]);
            ADD_FAILURE() << t[0] << ":" << t[1] << ":" << t[2] << "." << t[3];
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Ungültiges Argument für Zeitkodierung");
        }
    }
    // Every millisecond value survives encoding (sampled across the day) and a date part.
    for (int ms = 0; ms < 86400000; ms += 99991) {
        // Splits the sample into its parts: 99991 ms becomes 0 h, 1 min, 39 s and 991 ms.
        const int h = ms / 3600000, n = ms / 60000 % 60, s = ms / 1000 % 60, z = ms % 1000;
        int hh, nn, ss, zz;
        // Adding a day number near 730843 leaves the double a step of about 10 microseconds, so
        // the sum is rarely exact. DecodeTime must round to the millisecond; cutting off would
        // lose one now and then.
        DecodeTime(730843 + EncodeTime(h, n, s, z), hh, nn, ss, zz);
        ASSERT_EQ(((hh * 60 + nn) * 60 + ss) * 1000 + zz, ms);
    }
    int h, n, s, z;
    DecodeTime(0.5, h, n, s, z);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 120000000);
    DecodeTime(0.4 / 86400000, h, n, s, z);  // rounds to the nearest millisecond
    EXPECT_EQ(h + n + s + z, 0);
    DecodeTime(0.6 / 86400000, h, n, s, z);
    EXPECT_EQ(z, 1);
    // This is less than a microsecond before midnight. Plain rounding would give 86400000 ms, that
    // is 24:00, so the result is held at 23:59:59.999.
    DecodeTime(0.99999999999, h, n, s, z);  // stays inside the day
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 235959999);
    DecodeTime(std::numeric_limits<double>::quiet_NaN(), h, n, s, z);
    EXPECT_EQ(h + n + s + z, 0);
}

TEST_F(DateTimeTest, FormatPatterns) {
    // Every time part has a single digit, which makes the padded patterns (hh, zzz) differ from
    // the unpadded ones (h, z).
    const TDateTime dt = EncodeDate(2001, 12, 24) + EncodeTime(9, 5, 3, 7);
    const TDateTime evening = EncodeDate(2001, 12, 24) + EncodeTime(21, 30, 0, 0);
    // The "/" in a pattern stands for the date separator of the settings, hence the dots in
    // "2001.12.24". Quoted text is copied without its quotes, and on the 12-hour clock the hour 0
    // shows as 12.
    struct { const char* format; TDateTime value; const char* expected; } cases[] = {
        {"dddd, dd. mmmm yyyy", EncodeDate(2001, 12, 24), "Montag, 24. Dezember 2001"},
        {"hh:nn:ss", dt, "09:05:03"},
        {"h:n:s", dt, "9:5:3"},
        {"hh:mm", dt, "09:05"},        // m after an hour is the minute
        {"d.m.yy", dt, "24.12.01"},
        {"ddd mmm", dt, "Mo Dez"},
        {"ddddd", dt, "24.12.2001"},
        {"dddddd", dt, "Montag, 24. Dezember 2001"},
        {"c", dt, "24.12.2001 09:05:03"},
        {"c", EncodeDate(2001, 12, 24), "24.12.2001"},
        {"c", EncodeDate(2001, 12, 24) + EncodeTime(0, 0, 0, 500), "24.12.2001"},  // whole seconds count
        {"c", EncodeTime(13, 14, 15, 0), "13:14:15"},                              // a time without date
        {"yyyy/mm/dd", dt, "2001.12.24"},
        {"'Uhr' hh \"d\"", dt, "Uhr 09 d"},
        {"zzz z", dt, "007 7"},
        {"t|tt", dt, "09:05|09:05:03"},
        {"h am/pm", evening, "9 pm"},
        {"hh AM/PM", dt, "09 AM"},
        {"h a/p", EncodeTime(0, 10, 0, 0), "12 a"},
        {"yyyy-mm-dd", EncodeDate(1, 1, 1), "0001-01-01"},
        {"dd.mm.yyyy dddd", EncodeDate(2024, 3, 2), "02.03.2024 Samstag"},
        {"mmmm", EncodeDate(2024, 3, 2), "März"},
    };
    for (auto c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
    EXPECT_EQ(DateToStr(dt), "24.12.2001");
    EXPECT_EQ(TimeToStr(0.5), "12:00:00");
    EXPECT_EQ(DateTimeToStr(dt), "24.12.2001 09:05:03");
    // A format that refers to itself does not recurse without end.
    FormatSettings().ShortDateFormat = "c";
    EXPECT_NO_THROW(FormatDateTime("c", dt));
}

TEST_F(DateTimeTest, ClockMatchesLocalTime) {
    // Read before the other clock calls, so that they fall on this day or, if midnight passes in
    // between, on the next.
    const std::time_t before = std::time(nullptr);
    const TDateTime now = Now();
    const TDateTime today = Date();
    const TDateTime time = Time();
    std::tm lt {};
    localtime_r(&before, &lt);
    // tm_year counts from 1900 and tm_mon from 0, so both need shifting before encoding.
    const TDateTime expectedDay = EncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
    // Allow for the clock passing midnight between the calls.
    EXPECT_TRUE(today == expectedDay || today == expectedDay + 1);
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_GE(now, expectedDay);
    // The bound is two days because the clock may already be in the day after expectedDay.
    EXPECT_LT(now, expectedDay + 2);
    EXPECT_GE(time, 0.0);
    EXPECT_LT(time, 1.0);
}

}  // namespace
