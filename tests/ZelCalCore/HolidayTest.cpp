// Federal states, Easter, the holiday rules and the zodiac sign.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <utility>

#include "rtl/SysUtils.h"
#include "ZelCal/ZelCalCore.h"

using namespace ZelCal;
using rtl::EncodeDate;
using B = TBundesland;

namespace {

// Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
std::pair<int, int> ButcherEaster(int Y) {
    const int a = Y % 19, b = Y / 100, c = Y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
    const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    return {(h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1};
}

// Gauss's rule with its general exceptions for the Gregorian calendar.
std::pair<int, int> GaussEaster(int Y) {
    const int k = Y / 100, p = (13 + 8 * k) / 25, q = k / 4;
    const int M = ((15 - p + k - q) % 30 + 30) % 30, N = (4 + k - q) % 7;
    const int a = Y % 19, b = Y % 4, c = Y % 7;
    const int d = (19 * a + M) % 30, e = (2 * b + 4 * c + 6 * d + N) % 7;
    if (d == 29 && e == 6) return {4, 19};
    if (d == 28 && e == 6 && (11 * M + 11) % 30 < 19) return {4, 18};
    const int day = 22 + d + e;
    return day > 31 ? std::pair{4, day - 31} : std::pair{3, day};
}

double D(int y, int m, int d) { return EncodeDate(y, m, d); }

}  // namespace

TEST(ZelCalTables, NamesAndPositions) {
    ASSERT_EQ(BundeslandNames.size(), 16u);
    EXPECT_EQ(BundeslandNames[0], "Baden-Württemberg");
    EXPECT_EQ(BundeslandNames[9], "Nordrhein-Westfalen");
    EXPECT_EQ(BundeslandNames[15], "Thüringen");
    EXPECT_EQ(BundeslandName(B::Mecklenburg_Vorpommern), "Mecklenburg-Vorpommern");
    EXPECT_EQ(static_cast<int>(B::Schleswig_Holstein), 14);
    // East longitudes are stored negative; shared positions.
    EXPECT_EQ(BundeslandLongitude(B::Sachsen), -14.0L);
    EXPECT_EQ(BundeslandLatitude(B::Schleswig_Holstein), 54.3L);
    EXPECT_EQ(BundeslandLongitude(B::Berlin), BundeslandLongitude(B::Brandenburg));
    EXPECT_EQ(BundeslandLatitude(B::Bremen), BundeslandLatitude(B::Niedersachsen));
    EXPECT_EQ(BundeslandLongitudes[11], -7.0L);
    EXPECT_EQ(BundeslandLatitudes[11], 49.2L);
    ASSERT_EQ(HolidayNames.size(), 46u);
    EXPECT_EQ(HolidayNames[40], "Sommmeranfang");
    EXPECT_EQ(HolidayNames[42], "Winteranfang");
    EXPECT_EQ(HolidayNames[43], "Internationaler Frauentag");
    EXPECT_EQ(HolidayNames[45], "Tag der Befreiung");
    ASSERT_EQ(ZodiacNames.size(), 12u);
    EXPECT_EQ(ZodiacNames[6], "Löwe");
}

TEST(ZelCalEaster, DatesAcrossCenturies) {
    struct { int y, m, d; } cases[] = {
        {1900, 4, 15}, {1954, 4, 18}, {1981, 4, 19}, {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24},
        {2038, 4, 25}, {2049, 4, 18}, {2076, 4, 19}, {2100, 3, 28}, {2200, 4, 6},  {2500, 4, 18},
        {3000, 4, 13}, {1583, 4, 10}, {1818, 3, 22}, {2285, 3, 22}, {1943, 4, 25},
    };
    for (auto c : cases) {
        EXPECT_EQ(ButcherEaster(c.y), std::pair(c.m, c.d)) << c.y;  // the table itself is right
        EXPECT_EQ(EasterSunday(static_cast<uint16_t>(c.y)), D(c.y, c.m, c.d)) << c.y;
    }
}

TEST(ZelCalEaster, AgreesWithBothOraclesFrom1583To4099) {
    for (int y = 1583; y <= 4099; ++y) {
        const auto [m, d] = ButcherEaster(y);
        ASSERT_EQ(GaussEaster(y), std::pair(m, d)) << y;
        ASSERT_EQ(EasterSunday(static_cast<uint16_t>(y)), D(y, m, d)) << y;
    }
}

TEST(ZelCalEaster, CenturyConstantsFixLaterCenturies) {
    // The constants of 1900..2099 (M = 24, N = 5) would give 27 March 2100,
    // 16 April 2101, 21 April 2999 and 12 April 3000.
    EXPECT_EQ(EasterSunday(2100), D(2100, 3, 28));
    EXPECT_EQ(EasterSunday(2101), D(2101, 4, 17));
    EXPECT_EQ(EasterSunday(2999), D(2999, 3, 24));
    EXPECT_EQ(EasterSunday(3000), D(3000, 4, 13));
    EXPECT_EQ(EasterSunday(0), 0.0);  // year 0 cannot be encoded
}

TEST(ZelCalHolidays, PublicHolidaysPerState2008) {
    const std::map<int, int> common = {
        {1, 1}, {81, 9}, {83, 10}, {84, 11}, {122, 12}, {132, 13}, {133, 14},
        {277, 3}, {321, 6}, {328, 5}, {360, 7}, {361, 8},
    };
    // Day of year 2008 (leap year): 6 Jan = 6, 22 May = 143, 15 Aug = 228,
    // 31 Oct = 305, 1 Nov = 306, 19 Nov = 324.
    const std::map<B, std::map<int, int>> extra = {
        {B::Baden_Wuerttemberg, {{6, 16}, {143, 15}, {306, 4}}},
        {B::Bayern, {{6, 16}, {143, 15}, {228, 17}, {306, 4}}},
        {B::Berlin, {}},
        {B::Brandenburg, {{305, 18}}},
        {B::Bremen, {}},
        {B::Hamburg, {}},
        {B::Hessen, {{143, 15}}},
        {B::Mecklenburg_Vorpommern, {{305, 18}}},
        {B::Niedersachsen, {}},
        {B::Nordrhein_Westfalen, {{143, 15}, {306, 4}}},
        {B::Rheinland_Pfalz, {{143, 15}, {306, 4}}},
        {B::Saarland, {{143, 15}, {228, 17}, {306, 4}}},
        {B::Sachsen, {{143, 15}, {305, 18}, {324, 19}}},
        {B::Sachsen_Anhalt, {{6, 16}, {305, 18}}},
        {B::Schleswig_Holstein, {}},
        {B::Thueringen, {{143, 15}, {305, 18}}},
    };
    const double jan1 = D(2008, 1, 1);
    for (const auto& [state, more] : extra) {
        std::map<int, int> expected = common;
        expected.insert(more.begin(), more.end());
        std::map<int, int> got;
        for (int i = 0; i < 366; ++i) {
            const int16_t c = GetHoliday(jan1 + i + 0.5, state);
            if (c > 0) got[i + 1] = c;
        }
        EXPECT_EQ(got, expected) << BundeslandName(state);
    }
}

TEST(ZelCalHolidays, NamedDays2008) {
    // Schleswig-Holstein has no state holidays, so every code is a common one.
    // 2008: Easter 23 March, Rosenmontag 4 February, 4. Advent 21 December,
    // which is also the December solstice (12:04 UT) and wins as the later row.
    auto doy = [](int m, int d) { return static_cast<int>(D(2008, m, d) - D(2008, 1, 1)) + 1; };
    std::map<int, int> want = {
        {doy(1, 1), 1},    {doy(1, 31), -3},   {doy(2, 2), -1},    {doy(2, 4), -4},    {doy(2, 5), -5},
        {doy(2, 6), -6},   {doy(2, 14), -2},   {doy(3, 16), -8},   {doy(3, 20), -9},   {doy(3, 21), 9},
        {doy(3, 23), 10},  {doy(3, 24), 11},   {doy(3, 25), -7},   {doy(5, 1), 12},    {doy(5, 4), -10},
        {doy(5, 11), 13},  {doy(5, 12), 14},   {doy(6, 29), -11},  {doy(9, 8), -12},   {doy(9, 22), -23},
        {doy(10, 3), 3},   {doy(10, 5), -13},  {doy(11, 16), 6},   {doy(11, 23), 5},   {doy(11, 30), -16},
        {doy(12, 7), -17}, {doy(12, 8), -14},  {doy(12, 14), -18}, {doy(12, 21), -24}, {doy(12, 24), -20},
        {doy(12, 25), 7},  {doy(12, 26), 8},   {doy(12, 31), -15},
    };
    std::map<int, int> got;
    for (int i = 0; i < 366; ++i) {
        const int16_t c = GetHoliday(D(2008, 1, 1) + i, B::Schleswig_Holstein);
        if (c != 0) got[i + 1] = c;
    }
    // The March equinox (20 March 5:48 UT) falls on Gründonnerstag; the later
    // row, "Frühlingsanfang", wins.
    want[doy(3, 20)] = -21;
    // June solstice 2008 lies at midnight (20/21 June); not asserted here.
    got.erase(doy(6, 20));
    got.erase(doy(6, 21));
    EXPECT_EQ(got, want);
}

TEST(ZelCalHolidays, EdgeCases) {
    struct { double date; B state; int16_t code; } cases[] = {
        {D(2008, 5, 1), B::Bayern, 12},              // Christi Himmelfahrt over Maifeiertag
        {D(2006, 12, 24), B::Berlin, -20},           // Heiligabend over 4. Advent
        {D(2006, 12, 17), B::Berlin, -18},           // 3. Advent
        {D(2008, 5, 11), B::Hessen, 13},             // Pfingstsonntag; Muttertag moved
        {D(2008, 5, 4), B::Hessen, -10},             // Muttertag a week earlier
        {D(2009, 5, 10), B::Hessen, -10},            // ordinary second Sunday in May
        {D(1995, 11, 22), B::Sachsen, 19},           // Buß- und Bettag
        {D(1995, 11, 22), B::Bayern, 0},
        {D(2007, 1, 6), B::Sachsen_Anhalt, 16},
        {D(2007, 1, 6), B::Berlin, 0},
        {D(1899, 12, 31), B::Bayern, 0},             // before 1900: nothing
        {D(1899, 12, 25), B::Bayern, 0},
        {D(1900, 1, 1), B::Bayern, 1},
        {D(2018, 3, 25), B::Bayern, -8},             // Palmsonntag over Mariä Verkündigung
        {D(2000, 12, 31), B::Bayern, -15},
    };
    for (auto c : cases) EXPECT_EQ(GetHoliday(c.date, c.state), c.code) << rtl::DateToStr(c.date);
}

TEST(ZelCalHolidays, AllerheiligenOnlyInItsFiveStates) {
    const rtl::TSet<B> withHoliday = {B::Baden_Wuerttemberg, B::Bayern, B::Nordrhein_Westfalen,
                                      B::Rheinland_Pfalz, B::Saarland};
    for (int s = 0; s < BundeslandCount; ++s) {
        const B state = static_cast<B>(s);
        EXPECT_EQ(GetHoliday(D(2021, 11, 1), state), withHoliday.Contains(state) ? 4 : 0) << BundeslandName(state);
    }
}

TEST(ZelCalHolidays, FronleichnamIncludesHessen) {
    // 2021: Easter 4 April, Fronleichnam 3 June.
    const rtl::TSet<B> withHoliday = {B::Baden_Wuerttemberg, B::Bayern, B::Hessen, B::Nordrhein_Westfalen,
                                      B::Rheinland_Pfalz, B::Saarland, B::Sachsen, B::Thueringen};
    for (int s = 0; s < BundeslandCount; ++s) {
        const B state = static_cast<B>(s);
        EXPECT_EQ(GetHoliday(D(2021, 6, 3), state), withHoliday.Contains(state) ? 15 : 0) << BundeslandName(state);
    }
}

// The holidays whose law changed since 1990, per year and state. Each string has
// one character per state in ordinal order (BW BY BE BB HB HH HE MV NI NW RP SL
// SN ST SH TH): 'H' the column's holiday code, 'm' Muttertag (-10), '.' no code.
TEST(ZelCalHolidays, LawChangesPerYearAndState) {
    struct {
        int year;
        int bussDay;  // Buß- und Bettag: the Wednesday before Totensonntag, in November
        const char *oct31, *mar8, *sep20, *may8, *buss;
    } rows[] = {
        //        31 Oct (18)          8 Mar (20)          20 Sep (21)         8 May (22)          Buß (19)
        {1989, 22, "...H...H....HH.H", "................", "................", "................", "............H..."},
        {1994, 16, "...H...H....HH.H", "................", "................", "mmmmmmmmmmmmmmmm", "HHHHHHHHHHHHHHHH"},
        {1995, 22, "...H...H....HH.H", "................", "................", "................", "............H..."},
        {2016, 16, "...H...H....HH.H", "................", "................", "mmmmmmmmmmmmmmmm", "............H..."},
        {2017, 22, "HHHHHHHHHHHHHHHH", "................", "................", "................", "............H..."},
        {2018, 21, "...HHH.HH...HHHH", "................", "................", "................", "............H..."},
        {2019, 20, "...HHH.HH...HHHH", "..H.............", "...............H", "................", "............H..."},
        {2020, 18, "...HHH.HH...HHHH", "..H.............", "...............H", "..H.............", "............H..."},
        {2023, 22, "...HHH.HH...HHHH", "..H....H........", "...............H", "................", "............H..."},
        {2025, 19, "...HHH.HH...HHHH", "..H....H........", "...............H", "..H.............", "............H..."},
        {2026, 18, "...HHH.HH...HHHH", "..H....H........", "...............H", "................", "............H..."},
    };
    auto expected = [](char c, int16_t holiday) -> int16_t { return c == 'H' ? holiday : c == 'm' ? -10 : 0; };
    for (const auto& r : rows) {
        const struct { int m, d; int16_t code; const char* mask; } days[] = {
            {10, 31, 18, r.oct31}, {3, 8, 20, r.mar8}, {9, 20, 21, r.sep20}, {5, 8, 22, r.may8},
            {11, r.bussDay, 19, r.buss},
        };
        for (const auto& day : days)
            for (int s = 0; s < BundeslandCount; ++s) {
                const B state = static_cast<B>(s);
                EXPECT_EQ(GetHoliday(D(r.year, day.m, day.d) + 0.5, state), expected(day.mask[s], day.code))
                    << r.year << "-" << day.m << "-" << day.d << " " << BundeslandName(state);
            }
    }
}

// Every public holiday of 2026 (Easter 5 April; 25 December a Friday, so the
// fourth Sunday of Advent is 20 December), one column per state as above.
TEST(ZelCalHolidays, AllHolidaysOf2026PerState) {
    const struct { int m, d; int16_t code; const char* mask; } table[] = {
        {1, 1, 1, "xxxxxxxxxxxxxxxx"},    // Neujahr
        {1, 6, 16, "xx...........x.."},   // Heilige 3 Könige
        {3, 8, 20, "..x....x........"},   // Internationaler Frauentag
        {4, 3, 9, "xxxxxxxxxxxxxxxx"},    // Karfreitag
        {4, 5, 10, "xxxxxxxxxxxxxxxx"},   // Ostersonntag
        {4, 6, 11, "xxxxxxxxxxxxxxxx"},   // Ostermontag
        {5, 1, 2, "xxxxxxxxxxxxxxxx"},    // Maifeiertag
        {5, 14, 12, "xxxxxxxxxxxxxxxx"},  // Christi Himmelfahrt
        {5, 24, 13, "xxxxxxxxxxxxxxxx"},  // Pfingstsonntag
        {5, 25, 14, "xxxxxxxxxxxxxxxx"},  // Pfingstmontag
        {6, 4, 15, "xx....x..xxxx..x"},   // Fronleichnam
        {8, 15, 17, ".x.........x...."},  // Mariä Himmelfahrt
        {9, 20, 21, "...............x"},  // Weltkindertag
        {10, 3, 3, "xxxxxxxxxxxxxxxx"},   // Tag der deutschen Einheit
        {10, 31, 18, "...xxx.xx...xxxx"}, // Reformationstag
        {11, 1, 4, "xx.......xxx...."},   // Allerheiligen
        {11, 15, 6, "xxxxxxxxxxxxxxxx"},  // Volkstrauertag
        {11, 18, 19, "............x..."}, // Buß- und Bettag
        {11, 22, 5, "xxxxxxxxxxxxxxxx"},  // Totensonntag
        {12, 25, 7, "xxxxxxxxxxxxxxxx"},  // 1. Weihnachtstag
        {12, 26, 8, "xxxxxxxxxxxxxxxx"},  // 2. Weihnachtstag
    };
    const double jan1 = D(2026, 1, 1);
    for (int s = 0; s < BundeslandCount; ++s) {
        const B state = static_cast<B>(s);
        std::map<int, int> expected, got;
        for (const auto& row : table)
            if (row.mask[s] == 'x') expected[static_cast<int>(D(2026, row.m, row.d) - jan1) + 1] = row.code;
        for (int i = 0; i < 365; ++i) {
            const int16_t c = GetHoliday(jan1 + i + 0.25, state);
            if (c > 0) got[i + 1] = c;
        }
        EXPECT_EQ(got, expected) << BundeslandName(state);
    }
}

TEST(ZelCalHolidays, EasterHolidaysFollowTheFixedEasterAfter2099) {
    // 2100: Easter 28 March, so Karfreitag 26 March and Ostermontag 29 March.
    EXPECT_EQ(GetHoliday(D(2100, 3, 26), B::Berlin), 9);
    EXPECT_EQ(GetHoliday(D(2100, 3, 28), B::Berlin), 10);
    EXPECT_EQ(GetHoliday(D(2100, 3, 29), B::Berlin), 11);
}

TEST(ZelCalHolidays, YearsAfter3000Raise) {
    EXPECT_NO_THROW(GetHoliday(D(3000, 12, 31), B::Bayern));
    EXPECT_THROW(GetHoliday(D(3001, 1, 1), B::Bayern), AstroCalc::E_OutOfAlgorithRange);
    // Dates that do not decode have no holidays.
    EXPECT_EQ(GetHoliday(-5.0, B::Bayern), 0);
    EXPECT_EQ(GetHoliday(std::numeric_limits<double>::quiet_NaN(), B::Bayern), 0);
    EXPECT_EQ(GetHoliday(std::numeric_limits<double>::infinity(), B::Bayern), 0);
}

TEST(ZelCalHolidays, NameOfACode) {
    struct { int16_t code; const char* name; } cases[] = {
        {0, ""}, {1, "Neujahr"}, {4, "Allerheiligen"}, {19, "Buß- und Bettag"}, {-1, "Mariä Lichtmeß"},
        {-22, "Sommmeranfang"}, {-24, "Winteranfang"}, {20, "Internationaler Frauentag"},
        {21, "Weltkindertag"}, {22, "Tag der Befreiung"}, {23, ""}, {-25, ""},
    };
    for (auto c : cases) EXPECT_EQ(GetHolidayName(c.code), c.name) << c.code;
}

TEST(ZelCalZodiac, SignBoundaries) {
    struct { double date; int sign; } cases[] = {
        {D(2007, 1, 20), 11}, {D(2007, 1, 21), 0},  {D(2007, 2, 18), 0},  {D(2007, 2, 19), 1},
        {D(2007, 3, 21), 2},  {D(2007, 6, 21), 4},  {D(2007, 6, 22), 5},  {D(2007, 7, 24), 6},
        {D(2007, 10, 23), 8}, {D(2007, 10, 24), 9}, {D(2007, 12, 20), 10}, {D(2007, 12, 21), 11},
        {D(2008, 12, 20), 11},  // leap year: D = 355
        {D(2008, 3, 20), 2},    // leap year: D = 80
        {D(2007, 12, 31), 11},  {D(2008, 12, 31), 11},
    };
    for (auto c : cases) EXPECT_EQ(GetZodiacSign(c.date), c.sign) << rtl::DateToStr(c.date);
    EXPECT_THROW(GetZodiacSign(-1.0), rtl::EConvertError);
}
