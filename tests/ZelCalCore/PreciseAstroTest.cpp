// The precise routines: Delta T, the Sun from VSOP87, season starts in
// Universal Time, and iterated rise, transit and set.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/SysUtils.h"
#include "ZelCal/AstroCalc.h"
#include "ZelCal/ZelCalCore.h"

using namespace AstroCalc;
using rtl::EncodeDate;
using rtl::EncodeTime;

namespace {
double At(int y, int mo, int d, int h, int mi) { return EncodeDate(y, mo, d) + EncodeTime(h, mi, 0, 0); }
}  // namespace

TEST(PreciseDeltaT, ObservedValuesAndNoJumps) {
    // Observed: 29.2 s in 1950, 45.5 s in 1975, 63.8 s in 2000, 69.4 s in 2020;
    // about -2.7 s in 1900 and 13.7 s in 1800.
    struct { int year; double dt; } known[] = {{1800, 13.7}, {1900, -2.7}, {1950, 29.2}, {1975, 45.5},
                                               {2000, 63.8}, {2020, 69.4}};
    for (auto k : known) EXPECT_NEAR(DeltaT(EncodeDate(k.year, 1, 1)), k.dt, 0.6) << k.year;
    // The pieces join: no step of more than a second between neighbouring months.
    for (int y = 1600; y < 2200; ++y)
        for (int m = 1; m <= 12; ++m) {
            const double a = EncodeDate(y, m, 1), b = a + 30.5;
            ASSERT_LT(std::fabs(DeltaT(b) - DeltaT(a)), 1.0) << y << "-" << m;
        }
}

TEST(PreciseSun, WorkedExampleOf1992October13) {
    // 13 October 1992, 0h dynamical time, computed with the full VSOP87:
    // apparent longitude 199 deg 54' 21.818", latitude +0.72", R 0.99760775 AU,
    // right ascension 13h 13m 30.749s, declination -7 deg 47' 01.74".
    const TAstroPosition s = PreciseSunPosition(EncodeDate(1992, 10, 13));
    const long double arcsec = 1.0L / 3600;
    EXPECT_NEAR(s.Longitude, 199 + 54 / 60.0L + 21.818L / 3600, 1.5L * arcsec);
    EXPECT_NEAR(s.Latitude, 0.72L * arcsec, 0.5L * arcsec);
    EXPECT_NEAR(s.Distance / AstronomicalUnitKm, 0.99760775L, 0.0000005L);
    EXPECT_NEAR(s.RightAscension, (13 + 13 / 60.0L + 30.749L / 3600) * 15, 1.5L * arcsec);
    EXPECT_NEAR(s.Declination, -(7 + 47 / 60.0L + 1.74L / 3600), 1.5L * arcsec);
}

TEST(PreciseSeasons, EquinoxesAndSolsticesInUniversalTime) {
    // Published instants, to the minute (UT).
    struct { int year, season; double ut; } cases[] = {
        {2000, 1, At(2000, 3, 20, 7, 35)}, {2000, 2, At(2000, 6, 21, 1, 48)},
        {2000, 3, At(2000, 9, 22, 17, 28)}, {2000, 0, At(2000, 12, 21, 13, 37)},
        {2024, 1, At(2024, 3, 20, 3, 6)},   {2024, 2, At(2024, 6, 20, 20, 51)},
        {2024, 3, At(2024, 9, 22, 12, 44)}, {2024, 0, At(2024, 12, 21, 9, 20)},
    };
    for (auto c : cases) EXPECT_NEAR(PreciseSeasonStart(c.year, c.season), c.ut, 60.0 / 86400) << c.year << " " << c.season;
    // The classic routine gives dynamical time; the precise one is Delta T (about
    // 64 s in 2000) earlier, give or take the classic routine's own error.
    EXPECT_NEAR((SeasonStart(2000, 1) - PreciseSeasonStart(2000, 1)) * 86400, 64, 40);
    // Same range and out-of-range results as SeasonStart.
    EXPECT_THROW(PreciseSeasonStart(3001, 1), E_OutOfAlgorithRange);
    EXPECT_EQ(PreciseSeasonStart(2000, 4), 0.0);
    EXPECT_EQ(PreciseSeasonStart(1500, 1), 0.0);
}

TEST(PreciseRiseSet, SunOnTheMeridianAndOnTheEquator) {
    // Greenwich, 11 February 2000: the equation of time is -14m13s, so the Sun
    // culminates at 12:14:13 UT (to a few seconds).
    const double feb = EncodeDate(2000, 2, 11);
    EXPECT_NEAR((PreciseRiseTransitSet(feb, 51.48L, 0, 1, 2) - feb) * 86400, 12 * 3600 + 14 * 60 + 13, 4);
    // On the equator at the March equinox the Sun's centre is above -0.8333
    // degrees for 2 x 90.8333 degrees of hour angle. The hour angle grows by
    // 360.9856 degrees a day less the Sun's motion in right ascension, which at
    // the equinox is its motion in longitude (0.991 degrees a day in March)
    // times cos 23.44: 181.6667 / 360.0767 days = 12 h 6 min 30.4 s.
    const double mar = EncodeDate(2000, 3, 20);
    const double len = (PreciseRiseTransitSet(mar, 0, 0, 1, 1) - PreciseRiseTransitSet(mar, 0, 0, 1, 0)) * 86400;
    EXPECT_NEAR(len, 181.6667 / 360.0767 * 86400, 2);
    // The transit lies halfway between rise and set, to a few seconds.
    const double rise = PreciseRiseTransitSet(mar, 0, 0, 1, 0), set = PreciseRiseTransitSet(mar, 0, 0, 1, 1);
    EXPECT_NEAR((PreciseRiseTransitSet(mar, 0, 0, 1, 2) - (rise + set) / 2) * 86400, 0, 5);
}

TEST(PreciseRiseSet, MoonParallaxCountsOnce) {
    // The classic routine puts moonrise some minutes late and moonset some
    // minutes early on average; over a lunar month in Hamburg the precise
    // routine's rises come earlier and its sets later, by minutes.
    double riseShift = 0, setShift = 0;
    int n = 0;
    for (int k = 0; k < 30; ++k) {
        const double d = EncodeDate(2010, 5, 1) + k;
        riseShift += (CalcMoonRise(d, 53.5L, -10) - PreciseRiseTransitSet(d, 53.5L, -10, 0, 0)) * 1440;
        setShift += (PreciseRiseTransitSet(d, 53.5L, -10, 0, 1) - CalcMoonSet(d, 53.5L, -10)) * 1440;
        ++n;
    }
    EXPECT_GT(riseShift / n, 1.0);  // minutes
    EXPECT_GT(setShift / n, 1.0);
    EXPECT_LT(riseShift / n, 10.0);
    EXPECT_LT(setShift / n, 10.0);
}

TEST(PreciseRiseSet, GermanDaysAlwaysGiveTimesNearTheirDay) {
    for (int day = 0; day < 366; day += 3) {
        const double d = EncodeDate(2025, 1, 1) + day;  // a major lunar standstill year
        for (long double phi : {47.0L, 55.0L})
            for (int body = 0; body <= 1; ++body)
                for (int event = 0; event <= 2; ++event) {
                    const double t = PreciseRiseTransitSet(d + 0.5, phi, -10, body, event);
                    EXPECT_GT(t, d - 0.1) << day << " " << body << event;
                    EXPECT_LT(t, d + 1.1) << day << " " << body << event;
                }
    }
}

TEST(PreciseRiseSet, PolarDayNightAndHighLatitudes) {
    // 80 N: no sunrise or sunset at midsummer or midwinter, but a transit, near
    // 12:02 UT at Greenwich in late June (equation of time about -2 min).
    const double june = EncodeDate(2020, 6, 25);
    EXPECT_THROW(PreciseRiseTransitSet(june, 80, 0, 1, 0), E_NoRiseSet);
    EXPECT_THROW(PreciseRiseTransitSet(EncodeDate(2020, 12, 21), 80, 0, 1, 1), E_NoRiseSet);
    EXPECT_NEAR((PreciseRiseTransitSet(june, 80, 0, 1, 2) - june) * 1440, 12 * 60 + 2.5, 1.0);
    // Over 55 to 85 degrees every event given lies within half a day of its day.
    const double first = EncodeDate(2024, 1, 1);
    for (int lat = 55; lat <= 85; lat += 3)
        for (int k = 0; k < 366; k += 7)
            for (int body = 0; body <= 1; ++body)
                for (int event = 0; event <= 1; ++event) {
                    try {
                        const double t = PreciseRiseTransitSet(first + k, lat, -47.96L, body, event);
                        ASSERT_GE(t, first + k - 0.5) << lat << " " << k;
                        ASSERT_LE(t, first + k + 1.5) << lat << " " << k;
                    } catch (const E_NoRiseSet&) {
                    }
                }
}

TEST(PreciseRiseSet, BadArguments) {
    const double d = EncodeDate(2020, 3, 1);
    EXPECT_EQ(PreciseRiseTransitSet(d, 50, -10, 2, 0), 0.0);
    EXPECT_EQ(PreciseRiseTransitSet(d, 50, -10, 1, 3), 0.0);
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_THROW(PreciseRiseTransitSet(d, nan, -10, 0, 0), E_NoRiseSet);
    EXPECT_THROW(PreciseRiseTransitSet(d, 50, nan, 1, 2), E_NoRiseSet);
    EXPECT_THROW(PreciseRiseTransitSet(std::numeric_limits<double>::quiet_NaN(), 50, -10, 1, 0), E_OutOfAlgorithRange);
}

TEST(PreciseDayData, SameTimesAsTheSingleRoutine) {
    const double d = EncodeDate(2008, 7, 1) + 0.3;  // summer time: UT + 2 hours
    ZelCal::TDayData data;
    ZelCal::CalcDayData(d, ZelCal::TBundesland::Hamburg, true, true, data, true);
    EXPECT_EQ(data.MoonRise, 2.0 / 24 + PreciseRiseTransitSet(d, 53.5L, -10.0L, 0, 0));
    EXPECT_EQ(data.MoonTransit, 2.0 / 24 + PreciseRiseTransitSet(d, 53.5L, -10.0L, 0, 2));
    EXPECT_EQ(data.SunSet, 2.0 / 24 + PreciseRiseTransitSet(d, 53.5L, -10.0L, 1, 1));
    EXPECT_EQ(data.SunDistance, SunDistanceAU(d) * 149597869.0L);
    EXPECT_EQ(data.MoonPhase, ZelCal::GetMoonPhase(d));
}
