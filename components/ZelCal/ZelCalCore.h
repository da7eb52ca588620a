#pragma once
// Non-visual part of the calendar unit: the federal states with their
// positions, the holiday and zodiac name tables, Easter, the holiday rules,
// the zodiac sign, and the computation of everything the calendar shows for
// its selected day (CalcDayData).
#include <array>
#include <cstdint>
#include <string>
#include "rtl/Types.h"
#include "ZelCal/AstroCalc.h"

namespace ZelCal {

using rtl::Extended;
using rtl::TDateTime;

enum class TBundesland : uint8_t {
    Baden_Wuerttemberg,
    Bayern,
    Berlin,
    Brandenburg,
    Bremen,
    Hamburg,
    Hessen,
    Mecklenburg_Vorpommern,
    Niedersachsen,
    Nordrhein_Westfalen,
    Rheinland_Pfalz,
    Saarland,
    Sachsen,
    Sachsen_Anhalt,
    Schleswig_Holstein,
    Thueringen
};
inline constexpr int BundeslandCount = 16;

// Display names, indexed by the ordinal of TBundesland (combo box index = ordinal).
extern const std::array<std::string, BundeslandCount> BundeslandNames;
// Geographic position of each state, indexed by the ordinal. Longitudes are
// counted positive towards the west, so the (eastern) German ones are negative.
extern const std::array<Extended, BundeslandCount> BundeslandLongitudes;
extern const std::array<Extended, BundeslandCount> BundeslandLatitudes;

// 46 names; entry n (1-based) is HolidayNames[n - 1]. Entries 44..46 name the
// holidays introduced since 2019 (codes 20..22).
inline constexpr int HolidayNameCount = 46;
extern const std::array<std::string, HolidayNameCount> HolidayNames;
// 0 = "Wassermann" .. 11 = "Steinbock".
extern const std::array<std::string, 12> ZodiacNames;

const std::string& BundeslandName(TBundesland b);
Extended BundeslandLongitude(TBundesland b);
Extended BundeslandLatitude(TBundesland b);

// Date of Easter Sunday (Gregorian calendar, any century); 0.0 when the
// date cannot be encoded (year 0).
TDateTime EasterSunday(uint16_t year);

// Holiday code of a date for a state:
//   0        neither holiday nor named day,
//   1..19    public holiday, name HolidayNames entry c,
//   20..22   public holiday introduced since 2019, name HolidayNames entry c + 24:
//            20 "Internationaler Frauentag", 21 "Weltkindertag", 22 "Tag der Befreiung",
//   -1..-24  named day (no day off), name HolidayNames entry 19 + |c|.
// From 1990 on, Reformationstag, Buß- und Bettag and the holidays 20..22 follow
// the state laws of each year (docs/HOLIDAYS.md); earlier years keep the old table.
// Dates before 1900 and dates that cannot be decoded give 0. A date after the
// year 3000 raises AstroCalc::E_OutOfAlgorithRange (season starts).
int16_t GetHoliday(TDateTime date, TBundesland state);

// Name of a holiday code: empty for 0 and for codes outside -24..22.
std::string GetHolidayName(int16_t code);

// Zodiac number 0..11 of a date (by day of year alone). Raises
// rtl::EConvertError for a date that cannot be decoded.
int GetZodiacSign(TDateTime date);

// Moon phase of a day: 0 new moon, 1 waxing, 2 full moon, 3 waning. Compares the
// smallest illuminated fraction over the 24 full hours of the day before, the
// day itself and the day after.
uint8_t GetMoonPhase(TDateTime date);

// Everything the calendar computes for its selected day.
struct TDayData {
    int16_t DayOfYear = 0;
    int16_t WeekOfYear = 0;
    int16_t HolidayCode = 0;
    std::string HolidayName;
    std::string ZodiacSign;
    Extended MoonDistance = 0;   // km, at the instant Date
    uint8_t MoonPhase = 0;       // 0 new, 1 waxing, 2 full, 3 waning
    TDateTime MoonRise = 0;      // local time (day plus time of day)
    TDateTime MoonSet = 0;
    TDateTime MoonTransit = 0;
    Extended SunDistance = 0;    // km, at the instant Date
    TDateTime SunRise = 0;       // local time
    TDateTime SunSet = 0;
    TDateTime SunTransit = 0;
};

// Recomputes `data` for the selected date and state, in this order, writing each
// member as soon as it is known:
//  1. DayOfYear, WeekOfYear (CompUtils::GetDayOfYear / GetWeekOfYear);
//  2. if calcHolidays: HolidayCode = GetHoliday(date, state) and HolidayName its
//     name; otherwise HolidayName = "" (HolidayCode keeps its value);
//  3. ZodiacSign = ZodiacNames[GetZodiacSign(date)];
//  4. if calcAstroData: MoonDistance, MoonPhase, MoonRise, MoonSet, MoonTransit,
//     then SunDistance, SunRise, SunSet, SunTransit, at the state's position;
//     the times are Universal Time plus one hour (two hours while
//     CompUtils::IsSummerTime(date)). Without calcAstroData these members keep
//     their previous values.
// Exceptions pass through (members written before it keep their new values):
// rtl::EConvertError for an undecodable date, AstroCalc::E_OutOfAlgorithRange
// for years after 3000 or a non-finite date, AstroCalc::E_NoRiseSet.
// This is the work of the calendar's UpdateCalendar up to (not including) the
// month layout; the control calls it with its Date, Bundesland and options.
// With preciseAstro the six times come from AstroCalc::PreciseRiseTransitSet
// instead (distances and phase stay the same).
//
// A day change usually asks for days the previous one computed already (the moon
// phase compares each day with its neighbours); a memo kept from call to call
// (the control keeps one) hands those back instead of computing them again. The
// results are the same to the bit with and without it.
class TMoonDayMemo {
public:
    // Smallest illuminated fraction of the moon over the full hours of the day
    // starting at `day` (a whole number), when it is held.
    bool Find(TDateTime day, Extended& minimum) const;
    void Store(TDateTime day, Extended minimum);
    void Clear() { count_ = 0; next_ = 0; }

private:
    static constexpr int Size = 6;
    struct TEntry {
        uint64_t Key;
        Extended Minimum;
    };
    std::array<TEntry, Size> entries_{};
    int count_ = 0, next_ = 0;
};

void CalcDayData(TDateTime date, TBundesland state, bool calcHolidays, bool calcAstroData,
                 TDayData& data, bool preciseAstro = false, TMoonDayMemo* memo = nullptr);

}  // namespace ZelCal
