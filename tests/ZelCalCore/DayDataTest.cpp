// The day data the calendar shows for its selected date.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "rtl/SysUtils.h"
#include "ZelCal/ZelCalCore.h"

using namespace ZelCal;
using namespace AstroCalc;
using rtl::EncodeDate;
using rtl::EncodeTime;

TEST(ZelCalMoonPhase, PhasesOfJanuary2000) {
    // New moon 6th, first quarter 14th, full moon 21st, last quarter 28th.
    EXPECT_EQ(GetMoonPhase(EncodeDate(2000, 1, 6) + 0.3), 0);
    EXPECT_EQ(GetMoonPhase(EncodeDate(2000, 1, 14)), 1);
    EXPECT_EQ(GetMoonPhase(EncodeDate(2000, 1, 21)), 2);
    EXPECT_EQ(GetMoonPhase(EncodeDate(2000, 1, 28)), 3);
    // Day before new moon is still waning, day after already waxing.
    EXPECT_EQ(GetMoonPhase(EncodeDate(2000, 1, 5)), 3);
    EXPECT_EQ(GetMoonPhase(EncodeDate(2000, 1, 7)), 1);
    EXPECT_THROW(GetMoonPhase(std::numeric_limits<double>::quiet_NaN()), E_OutOfAlgorithRange);
}

TEST(ZelCalDayData, WinterDayInBayern) {
    // 16 January 2008, 10:30: no summer time, so local time = UT + 1 h.
    const double d = EncodeDate(2008, 1, 16) + EncodeTime(10, 30, 0, 0);
    const long double phi = 48.8L, L = -11.5L;
    TDayData data;
    CalcDayData(d, TBundesland::Bayern, true, true, data);
    EXPECT_EQ(data.DayOfYear, 16);
    EXPECT_EQ(data.WeekOfYear, 3);
    EXPECT_EQ(data.HolidayCode, 0);
    EXPECT_EQ(data.HolidayName, "");
    EXPECT_EQ(data.ZodiacSign, "Steinbock");
    // Same values as the single routines, to the last bit.
    EXPECT_EQ(data.MoonDistance, MoonDistanceKm(d));
    EXPECT_EQ(data.MoonPhase, GetMoonPhase(d));
    EXPECT_EQ(data.MoonRise, 1.0 / 24 + CalcMoonRise(d, phi, L));
    EXPECT_EQ(data.MoonSet, 1.0 / 24 + CalcMoonSet(d, phi, L));
    EXPECT_EQ(data.MoonTransit, 1.0 / 24 + CalcMoonTransit(d, phi, L));
    EXPECT_EQ(data.SunDistance, SunDistanceAU(d) * 149597869.0L);
    EXPECT_EQ(data.SunRise, 1.0 / 24 + CalcSunRise(d, phi, L));
    EXPECT_EQ(data.SunSet, 1.0 / 24 + CalcSunSet(d, phi, L));
    EXPECT_EQ(data.SunTransit, 1.0 / 24 + CalcSunTransit(d, phi, L));
    // Munich-like position in January: sunrise near 8:00, sunset near 16:50 local time.
    EXPECT_NEAR((data.SunRise - EncodeDate(2008, 1, 16)) * 24, 8.0, 0.25);
    EXPECT_NEAR((data.SunSet - EncodeDate(2008, 1, 16)) * 24, 16.8, 0.25);
}

TEST(ZelCalDayData, SummerTimeAddsTwoHours) {
    const double d = EncodeDate(2008, 7, 1);
    TDayData data;
    CalcDayData(d, TBundesland::Hamburg, true, true, data);
    EXPECT_EQ(data.SunTransit, 2.0 / 24 + CalcSunTransit(d, 53.5L, -10.0L));
    EXPECT_EQ(data.MoonSet, 2.0 / 24 + CalcMoonSet(d, 53.5L, -10.0L));
}

TEST(ZelCalDayData, HolidayAndNamedDay) {
    TDayData data;
    CalcDayData(EncodeDate(2008, 5, 22), TBundesland::Hessen, true, false, data);
    EXPECT_EQ(data.HolidayCode, 15);
    EXPECT_EQ(data.HolidayName, "Fronleichnam");
    CalcDayData(EncodeDate(2008, 2, 4), TBundesland::Hessen, true, false, data);
    EXPECT_EQ(data.HolidayCode, -4);
    EXPECT_EQ(data.HolidayName, "Rosenmontag");
}

TEST(ZelCalDayData, SwitchedOffPartsKeepTheirValues) {
    TDayData data;
    data.HolidayCode = 7;
    data.HolidayName = "x";
    data.MoonRise = 123.0;
    data.SunDistance = 5.0L;
    data.MoonPhase = 9;
    CalcDayData(EncodeDate(2008, 5, 22), TBundesland::Hessen, false, false, data);
    EXPECT_EQ(data.HolidayCode, 7);       // code kept
    EXPECT_EQ(data.HolidayName, "");      // name cleared
    EXPECT_EQ(data.MoonRise, 123.0);
    EXPECT_EQ(data.SunDistance, 5.0L);
    EXPECT_EQ(data.MoonPhase, 9);
    EXPECT_EQ(data.DayOfYear, 143);
    EXPECT_EQ(data.ZodiacSign, "Zwilling");
}

TEST(ZelCalDayData, YearAfter3000RaisesFromTheHolidays) {
    TDayData data;
    const double d = EncodeDate(3001, 6, 1);
    EXPECT_THROW(CalcDayData(d, TBundesland::Bayern, true, false, data), E_OutOfAlgorithRange);
    EXPECT_EQ(data.DayOfYear, 152);  // written before the exception
    EXPECT_NO_THROW(CalcDayData(d, TBundesland::Bayern, false, true, data));
}

// Day changes that reuse the days the previous ones computed give what a computation
// from scratch gives, to the bit: forward and back by a day, across a new moon, and
// after jumps that leave the remembered days behind.
TEST(DayData, RememberedMoonDaysGiveTheSameResults) {
    const TDateTime start = EncodeDate(2001, 12, 10) + 0.5;  // new moon on the 14th
    const int offsets[] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 30, 31, -400, -399, 8, 9};
    TMoonDayMemo memo;
    for (int off : offsets) {
        const TDateTime date = start + off;
        TDayData remembered, fresh;
        CalcDayData(date, TBundesland::Bayern, true, true, remembered, false, &memo);
        CalcDayData(date, TBundesland::Bayern, true, true, fresh);
        EXPECT_EQ(remembered.MoonPhase, fresh.MoonPhase) << off;
        EXPECT_EQ(remembered.MoonPhase, GetMoonPhase(date)) << off;

        // The minimum held for each neighbouring day is the one a fresh memo computes.
        TMoonDayMemo once;
        CalcDayData(date, TBundesland::Bayern, true, true, fresh, false, &once);
        for (int d = -1; d <= 1; ++d) {
            Extended a = 0, b = 0;
            ASSERT_TRUE(memo.Find(std::trunc(date) + d, a)) << off;
            ASSERT_TRUE(once.Find(std::trunc(date) + d, b)) << off;
            EXPECT_EQ(std::memcmp(&a, &b, std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof a), 0) << off << " " << d;
        }
    }
}
