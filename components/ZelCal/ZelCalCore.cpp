// Federal states, holiday rules, Easter, zodiac and the day data of the calendar.
#include "ZelCal/ZelCalCore.h"

#include <cmath>
#include <cstring>

#include "common/CompUtils.h"
#include "rtl/SysUtils.h"
#include "ZelCal/AstroCalcCache.h"

namespace ZelCal {

// The index is the TBundesland value, as for the two coordinate tables below: the three lists must
// keep one order, or a state gets another's name or place.
const std::array<std::string, BundeslandCount> BundeslandNames = {
    "Baden-Württemberg", "Bayern", "Berlin", "Brandenburg", "Bremen", "Hamburg", "Hessen",
    "Mecklenburg-Vorpommern", "Niedersachsen", "Nordrhein-Westfalen", "Rheinland-Pfalz",
    "Saarland", "Sachsen", "Sachsen-Anhalt", "Schleswig-Holstein", "Thüringen"};

const std::array<Extended, BundeslandCount> BundeslandLongitudes = {
    -9.0L, -11.5L, -13.4L, -13.4L, -8.8L, -10.0L, -8.7L, -12.2L,
    -8.8L, -7.5L, -7.3L, -7.0L, -14.0L, -11.7L, -10.2L, -11.0L};

const std::array<Extended, BundeslandCount> BundeslandLatitudes = {
    48.6L, 48.8L, 52.5L, 52.5L, 53.1L, 53.5L, 50.5L, 53.7L,
    53.1L, 51.6L, 50.2L, 49.2L, 51.0L, 52.0L, 54.3L, 51.0L};

// The position ties a name to its holiday code in GetHolidayName: the first 19 entries are codes
// 1..19, the next 24 are -1..-24 and the last 3 are 20..22. New names go at the end, as an
// insertion would shift the rest.
const std::array<std::string, HolidayNameCount> HolidayNames = {
    "Neujahr", "Maifeiertag", "Tag der deutschen Einheit", "Allerheiligen", "Totensonntag",
    "Volkstrauertag", "1. Weihnachtstag", "2. Weihnachtstag", "Karfreitag", "Ostersonntag",
    "Ostermontag", "Christi Himmelfahrt", "Pfingstsonntag", "Pfingstmontag", "Fronleichnam",
    "Heilige 3 Könige", "Mariä Himmelfahrt", "Reformationstag", "Buß- und Bettag",
    "Mariä Lichtmeß", "Valentinstag", "Weiberfastnacht", "Rosenmontag", "Fastnacht",
    "Aschermittwoch", "Mariä Verkündigung", "Palmsonntag", "Gründonnerstag", "Muttertag",
    "Peter und Paul", "Mariä Geburt", "Erntedankfest", "Mariä Empfängnis", "Silvester",
    "1. Advent", "2. Advent", "3. Advent", "4. Advent", "Heiligabend", "Frühlingsanfang",
    "Sommmeranfang", "Herbstanfang", "Winteranfang", "Internationaler Frauentag", "Weltkindertag",
    "Tag der Befreiung"};

const std::array<std::string, 12> ZodiacNames = {
    "Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs",
    "Löwe", "Jungfrau", "Waage", "Skorpion", "Schütze", "Steinbock"};

const std::string& BundeslandName(TBundesland b) { return BundeslandNames.at(static_cast<size_t>(b)); }
Extended BundeslandLongitude(TBundesland b) { return BundeslandLongitudes.at(static_cast<size_t>(b)); }
Extended BundeslandLatitude(TBundesland b) { return BundeslandLatitudes.at(static_cast<size_t>(b)); }

// ---- Easter ------------------------------------------------------------------

TDateTime EasterSunday(uint16_t year) {
    // Gauss's rule. The century constants M and N are derived from the year, so
    // the rule holds for every Gregorian year, not only for 1900..2099 (where
    // they are 24 and 5).
    const unsigned y = year;
    // Worked for 2024: p = 6, q = 5, M = 24, N = 5, then a = 10, b = 0, k = 1, d = 4 and e = 5, so
    // day is 31 and Easter falls on 31 March.
    const unsigned century = y / 100;
    const unsigned p = (13 + 8 * century) / 25;
    const unsigned q = century / 4;
    const unsigned M = (15 + century - p - q + 30 * 10) % 30;  // + 300 keeps it non-negative
    const unsigned N = (4 + century - q) % 7;
    const unsigned a = y % 19, b = y % 4, k = y % 7;
    const unsigned d = (19 * a + M) % 30;
    const unsigned e = (2 * b + 4 * k + 6 * d + N) % 7;
    int day = static_cast<int>(22 + d + e);
    int month = 3;
    if (day > 31) {
        day = static_cast<int>(d + e) - 9;
        month = 4;
    }
    // The plain rule can come out a week late, at most on 26 April. 1981 has d = 29 and e = 6 and
    // moves to the 19th; 1954 has d = 28, e = 6 and a = 16 and moves from the 25th to the 18th by
    // the next line.
    if (month == 4 && day == 26) day = 19;
    if (month == 4 && day == 25 && d == 28 && e == 6 && a > 10) day = 18;
    TDateTime result;
    if (!rtl::TryEncodeDate(static_cast<int>(y), month, day, result)) return 0.0;
    return result;
}

// ---- Holidays ----------------------------------------------------------------

namespace {

using State = TBundesland;
using States = rtl::TSet<TBundesland>;

// Only the day of the year is compared, so a rule date must be built for the same year as the date
// asked for.
bool SameDay(TDateTime ruleDate, int16_t D) { return CompUtils::GetDayOfYear(ruleDate) == D; }

constexpr States AllStates = [] {
    States all;
    for (int s = 0; s < BundeslandCount; ++s) all.Include(static_cast<State>(s));
    return all;
}();

}  // namespace

// Rules run one after another and a later match overwrites an earlier one, so their order is the
// priority: named days first, public holidays after them. On 1 May 2008 code 2 gives way to 12,
// Ascension Day, as Easter was on 23 March.
int16_t GetHoliday(TDateTime date, TBundesland state) {
    int year = 0, month = 0, day = 0;
    try {
        rtl::DecodeDate(date, year, month, day);
    } catch (const rtl::Exception&) {
        year = 0;
    }
    if (day < 1 || month < 1 || month > 12 || year < 1900) return 0;

    const int16_t D = CompUtils::GetDayOfYear(date);
    const TDateTime E = EasterSunday(static_cast<uint16_t>(year));
    const TDateTime X = rtl::EncodeDate(year, 12, 25);
    const int W = rtl::DayOfWeek(X);
    // DayOfWeek counts from Sunday = 1. K leads back to the last Sunday before Christmas Day: in
    // 2024, a Wednesday with W = 4, three days to 22 December; if Christmas Day is itself a
    // Sunday, a full week.
    const int K = W == 1 ? 7 : W - 1;
    const TDateTime A4 = X - K;
    // E - 45 is a Thursday, and the loop stops at the Monday before it, E - 48: 12 February for
    // Easter on 31 March 2024.
    TDateTime R = E - 45;
    while (rtl::DayOfWeek(R) != 2) R -= 1;

    int16_t code = 0;
    auto rule = [&](int16_t c, TDateTime ruleDate) {
        if (SameDay(ruleDate, D)) code = c;
    };
    auto ruleFor = [&](int16_t c, TDateTime ruleDate, States states) {
        if (states.Contains(state) && SameDay(ruleDate, D)) code = c;
    };
    auto on = [&](int m, int d) { return rtl::EncodeDate(year, m, d); };

    // Named days (no day off).
    rule(-1, on(2, 2));
    rule(-2, on(2, 14));
    rule(-3, R - 4);
    rule(-4, R);
    rule(-5, R + 1);
    rule(-6, R + 2);
    rule(-7, on(3, 25));
    rule(-8, E - 7);
    rule(-9, E - 3);
    {
        TDateTime M = on(4, 30);
        // Goes to the Sunday on or before 30 April, then two weeks on, to the second Sunday in
        // May. If that is Whit Sunday, E + 49, the rule moves a week earlier, in 2008 from 11 to 4
        // May.
        M -= rtl::DayOfWeek(M) - 1;
        M += 14;
        if (M == E + 49) M -= 7;
        rule(-10, M);
    }
    rule(-11, on(6, 29));
    rule(-12, on(9, 8));
    {
        TDateTime H = on(9, 29);
        while (rtl::DayOfWeek(H) != 1) H += 1;
        rule(-13, H);
    }
    rule(-14, on(12, 8));
    rule(-15, on(12, 31));
    {
        TDateTime S = on(12, 24);
        while (rtl::DayOfWeek(S) != 1) S -= 1;
        rule(-16, S - 21);
        rule(-17, S - 14);
        rule(-18, S - 7);
        rule(-19, S);
    }
    // Comes after the Advent rules so that 24 December keeps code -20 when it is also the fourth
    // Advent, as in 2023.
    rule(-20, on(12, 24));
    rule(-21, AstroCalc::SeasonStart(year, 1));
    rule(-22, AstroCalc::SeasonStart(year, 2));
    rule(-23, AstroCalc::SeasonStart(year, 3));
    rule(-24, AstroCalc::SeasonStart(year, 0));

    // Public holidays.
    if (D == 1) code = 1;
    rule(2, on(5, 1));
    rule(3, on(10, 3));
    // 1 November is a day off only in these five states.
    ruleFor(4, on(11, 1),
            {State::Baden_Wuerttemberg, State::Bayern, State::Nordrhein_Westfalen, State::Rheinland_Pfalz,
             State::Saarland});
    // Counted back from the fourth Advent A4: 22 December 2024 gives 24 November here and 17
    // November for code 6. A4 - 32 further down is the Wednesday between them.
    rule(5, A4 - 28);
    rule(6, A4 - 35);
    rule(7, on(12, 25));
    rule(8, on(12, 26));
    rule(9, E - 2);
    rule(10, E);
    rule(11, E + 1);
    rule(12, E + 39);
    rule(13, E + 49);
    rule(14, E + 50);
    ruleFor(15, E + 60,
            {State::Baden_Wuerttemberg, State::Bayern, State::Hessen, State::Nordrhein_Westfalen,
             State::Rheinland_Pfalz, State::Saarland, State::Sachsen, State::Thueringen});
    if (D == 6 && States{State::Baden_Wuerttemberg, State::Bayern, State::Sachsen_Anhalt}.Contains(state))
        code = 16;
    ruleFor(17, on(8, 15), {State::Bayern, State::Saarland});
    // Reformationstag and Buß- und Bettag follow the state laws of the year
    // from 1990 on (see docs/HOLIDAYS.md); earlier years keep the old table.
    const States eastern{State::Brandenburg, State::Mecklenburg_Vorpommern, State::Sachsen,
                         State::Sachsen_Anhalt, State::Thueringen};
    States reformation = eastern;
    if (year == 2017) reformation = AllStates;  // the 500th anniversary, once
    else if (year >= 2018)
        reformation = eastern + States{State::Bremen, State::Hamburg, State::Niedersachsen, State::Schleswig_Holstein};
    ruleFor(18, on(10, 31), reformation);
    ruleFor(19, A4 - 32, year >= 1990 && year <= 1994 ? AllStates : States{State::Sachsen});

    // Holidays introduced since.
    if (year >= 2019) {
        // These come last, so a state holiday wins over a named day: on 8 March 2038, also
        // Rosenmontag, Berlin gets 20 rather than -4.
        ruleFor(20, on(3, 8),
                year >= 2023 ? States{State::Berlin, State::Mecklenburg_Vorpommern} : States{State::Berlin});
        ruleFor(21, on(9, 20), {State::Thueringen});
    }
    if (year == 2020 || year == 2025) ruleFor(22, on(5, 8), {State::Berlin});
    return code;
}

std::string GetHolidayName(int16_t code) {
    if (code >= 1 && code <= 19) return HolidayNames[static_cast<size_t>(code - 1)];
    // Code -1 maps to index 19 and -24 to 42. Code 0 and codes outside the three ranges fall
    // through to the empty string.
    if (code >= -24 && code <= -1) return HolidayNames[static_cast<size_t>(19 - code - 1)];
    if (code >= 20 && code <= 22) return HolidayNames[static_cast<size_t>(code + 23)];  // entries 44..46
    return std::string();
}

// ---- Zodiac ------------------------------------------------------------------

int GetZodiacSign(TDateTime date) {
    const int D = CompUtils::GetDayOfYear(date);
    if (D < 1 || D > 366) throw rtl::EConvertError("Ungültiges Datum für das Tierkreiszeichen");
    // Day-of-year numbers on which the signs of ZodiacNames begin, so day 80 gives index 2. The
    // calendar date shifts with leap years: day 80 is 21 March in a common year and 20 March in a
    // leap year.
    static constexpr int first[12] = {21, 50, 80, 112, 142, 173, 205, 236, 267, 297, 327, 355};
    int sign = 11;  // 355..366 and 1..20
    for (int i = 0; i < 11; ++i)
        if (D >= first[i] && D < first[i + 1]) sign = i;
    return sign;
}

// ---- Moon phase and day data ---------------------------------------------------

namespace {

uint64_t DayKey(TDateTime day) {
    uint64_t k;
    static_assert(sizeof k == sizeof day);
    std::memcpy(&k, &day, sizeof k);
    return k;
}

// Smallest illuminated fraction over the full hours of the day of x.
Extended MinIllumination(TDateTime x, AstroCalc::detail::TAstroCache* cache, TMoonDayMemo* memo) {
    const TDateTime day = std::trunc(x);
    Extended kmin = 0.0L;
    if (memo != nullptr && memo->Find(day, kmin)) return kmin;
    for (int h = 0; h < 24; ++h) {
        const Extended k = AstroCalc::detail::MoonIllumination(day + h / 24.0, cache);
        if (h == 0 || k < kmin) kmin = k;
    }
    if (memo != nullptr) memo->Store(day, kmin);
    return kmin;
}

uint8_t MoonPhaseOf(TDateTime date, AstroCalc::detail::TAstroCache* cache, TMoonDayMemo* memo) {
    if (!std::isfinite(date)) throw AstroCalc::E_OutOfAlgorithRange();
    const Extended P = MinIllumination(date - 1, cache, memo);
    const Extended K0 = MinIllumination(date, cache, memo);
    const Extended N = MinIllumination(date + 1, cache, memo);
    // Yesterday above today gives 0 if tomorrow is higher again, the low point, else 3, still
    // falling. Otherwise it is 1 while rising or level and 2 at the peak. Minima of 0.03, 0.00 and
    // 0.02 give 0; 0.97, 0.99 and 0.98 give 2.
    if (P > K0) return N > K0 ? 0 : 3;
    return N >= K0 ? 1 : 2;
}

}  // namespace

bool TMoonDayMemo::Find(TDateTime day, Extended& minimum) const {
    const uint64_t k = DayKey(day);
    for (int i = 0; i < count_; ++i)
        if (entries_[static_cast<std::size_t>(i)].Key == k) {
            minimum = entries_[static_cast<std::size_t>(i)].Minimum;
            return true;
        }
    return false;
}

void TMoonDayMemo::Store(TDateTime day, Extended minimum) {
    // A ring: once full, the oldest entry is overwritten. There is no test for a duplicate, so
    // callers look with Find first, as MinIllumination does.
    entries_[static_cast<std::size_t>(next_)] = {DayKey(day), minimum};
    next_ = (next_ + 1) % Size;
    if (count_ < Size) ++count_;
}

uint8_t GetMoonPhase(TDateTime date) { return MoonPhaseOf(date, nullptr, nullptr); }

void CalcDayData(TDateTime date, TBundesland state, bool calcHolidays, bool calcAstroData, TDayData& data,
                 bool preciseAstro, TMoonDayMemo* memo) {
    data.DayOfYear = CompUtils::GetDayOfYear(date);
    data.WeekOfYear = CompUtils::GetWeekOfYear(date);
    if (calcHolidays) {
        data.HolidayCode = GetHoliday(date, state);
        data.HolidayName = GetHolidayName(data.HolidayCode);
    } else {
        data.HolidayName.clear();
    }
    data.ZodiacSign = ZodiacNames[static_cast<size_t>(GetZodiacSign(date))];
    if (!calcAstroData) return;

    using namespace AstroCalc;
    // Serves this one date only, while memo can carry the daily minima from one call to the next:
    // neighbouring days share two of the three they need.
    detail::TAstroCache cache;
    const Extended phi = BundeslandLatitude(state);
    const Extended L = BundeslandLongitude(state);
    data.MoonDistance = detail::MoonPosition(date, &cache).Distance;
    data.MoonPhase = MoonPhaseOf(date, &cache, memo);
    // One or two hours as a fraction of a day, chosen once for the date and added to the Universal
    // Time results below, which can therefore fall on the next day.
    const TDateTime Z = CompUtils::IsSummerTime(date) ? 2.0 / 24.0 : 1.0 / 24.0;
    auto event = preciseAstro ? detail::PreciseRiseTransitSet : detail::RiseTransitSet;
    // An E_NoRiseSet from one of these calls goes on to the caller, with the fields above it
    // already written and those below untouched.
    data.MoonRise = Z + event(date, phi, L, 0, 0, &cache);
    data.MoonSet = Z + event(date, phi, L, 0, 1, &cache);
    data.MoonTransit = Z + event(date, phi, L, 0, 2, &cache);
    data.SunDistance = detail::SunPosition(date, &cache).Distance / AstronomicalUnitKm * AstronomicalUnitKm;
    data.SunRise = Z + event(date, phi, L, 1, 0, &cache);
    data.SunSet = Z + event(date, phi, L, 1, 1, &cache);
    data.SunTransit = Z + event(date, phi, L, 1, 2, &cache);
}

}  // namespace ZelCal
