// Astronomy routines: angle and date helpers, positions against the worked
// examples of Meeus' "Astronomical Algorithms", seasons, rise/transit/set.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/SysUtils.h"
#include "ZelCal/AstroCalc.h"

using namespace AstroCalc;
using rtl::EncodeDate;
using rtl::EncodeTime;

namespace {
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The date/time of a Julian Day, counted by hand: JD 2451544.5 is 1 January 2000 0:00.
double DateOfJD(long double jd) { return static_cast<double>(EncodeDate(2000, 1, 1) + (jd - 2451544.5L)); }
}  // namespace

TEST(AstroAngles, PutIn360ReducesIntoOneTurn) {
    struct { long double in, out; } cases[] = {
        {-30, 330}, {720, 0}, {0, 0}, {359.5L, 359.5L}, {-720, 0}, {540, 180}, {-180, 180}, {1000.25L, 280.25L},
    };
    for (auto c : cases) EXPECT_NEAR(PutIn360(c.in), c.out, 1e-12L) << c.in;
    // Huge and non-finite arguments end (no endless loop) and stay in range or NaN.
    const long double big = PutIn360(1e30L);
    EXPECT_TRUE(big >= 0 && big < 360) << static_cast<double>(big);
    EXPECT_TRUE(std::isnan(PutIn360(kNaN)));
    EXPECT_TRUE(std::isnan(PutIn360(std::numeric_limits<long double>::infinity())) ||
                std::isinf(PutIn360(std::numeric_limits<long double>::infinity())));
}

TEST(AstroAngles, TrigonometryInDegrees) {
    EXPECT_NEAR(SinD(30), 0.5L, 1e-15L);
    EXPECT_NEAR(CosD(-300), 0.5L, 1e-15L);
    EXPECT_NEAR(TanD(45), 1.0L, 1e-15L);
    EXPECT_NEAR(ArcSinD(0.5L), 30.0L, 1e-13L);
    EXPECT_NEAR(ArcCosD(0.5L), 60.0L, 1e-13L);
    EXPECT_NEAR(ArcTanD(-1), -45.0L, 1e-13L);
    // ArcTan2D lies in -90..270.
    EXPECT_NEAR(ArcTan2D(1, 1), 45.0L, 1e-13L);
    EXPECT_NEAR(ArcTan2D(1, -1), 135.0L, 1e-13L);
    EXPECT_NEAR(ArcTan2D(-1, -1), 225.0L, 1e-13L);
    EXPECT_NEAR(ArcTan2D(-1, 1), -45.0L, 1e-13L);
}

TEST(AstroAngles, ZeroDenominatorsRaiseFloatingPointErrors) {
    EXPECT_THROW(ArcTan2D(1, 0), rtl::EZeroDivide);
    EXPECT_THROW(ArcSinD(1), rtl::EZeroDivide);
    EXPECT_THROW(ArcCosD(-1), rtl::EZeroDivide);
    EXPECT_THROW(ArcSinD(1.5L), rtl::EInvalidOp);
    EXPECT_THROW(ArcSinD(kNaN), rtl::EInvalidOp);
}

TEST(AstroDates, JulianDayConversion) {
    EXPECT_EQ(DateToJulian(EncodeDate(2000, 1, 1)), 2451544.5L);
    EXPECT_EQ(JulianToDate(2451545.0L), EncodeDate(2000, 1, 1) + 0.5);
    // First Gregorian day and the day before it.
    EXPECT_EQ(DateToJulian(EncodeDate(1582, 10, 15)), 2299160.5L);
    EXPECT_EQ(DateToJulian(EncodeDate(1582, 10, 14) + 0.75), 0.0L);
    EXPECT_EQ(DateToJulian(EncodeDate(1, 1, 1)), 0.0L);
    EXPECT_EQ(JulianToDate(2299160.4L), 0.0);
    EXPECT_EQ(JulianToDate(2299160.5L), EncodeDate(1582, 10, 15));
}

TEST(AstroDates, NonFiniteDatesAreOutOfRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double d : {nan, kInf, -kInf}) {
        EXPECT_THROW(DateToJulian(d), E_OutOfAlgorithRange);
        EXPECT_THROW(SunPosition(d), E_OutOfAlgorithRange);
        EXPECT_THROW(MoonPosition(d), E_OutOfAlgorithRange);
        EXPECT_THROW(CalcMoonRise(d, 50, -10), E_OutOfAlgorithRange);
    }
    EXPECT_THROW(JulianToDate(kNaN), E_OutOfAlgorithRange);
    try {
        DateToJulian(nan);
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Out of range of the algorithm");
    }
}

TEST(AstroDates, SiderealTimeAtGreenwich) {
    // 1987 April 10, 0h UT: mean sidereal time 13h10m46.3668s.
    const long double expected = (13 + 10 / 60.0L + 46.3668L / 3600) * 15;
    EXPECT_NEAR(SiderealTime(EncodeDate(1987, 4, 10)), expected, 0.0001L / 240);  // 0.0001 s
}

TEST(AstroPositions, SunOn1992October13) {
    // Worked example: apparent longitude 199.90895 deg (aberration and nutation
    // already in the low-accuracy formula), R = 0.99766 AU, alpha 198.38083,
    // delta -7.78507. This routine subtracts the aberration 20.4898"/R and adds
    // the nutation in longitude (about +16.1" that day) once more.
    const TAstroPosition s = SunPosition(EncodeDate(1992, 10, 13));
    const long double R = s.Distance / AstronomicalUnitKm;
    EXPECT_NEAR(R, 0.99766L, 0.000005L);
    EXPECT_NEAR(SunDistanceAU(EncodeDate(1992, 10, 13)), R, 1e-15L);
    EXPECT_NEAR(s.Longitude, 199.90895L - 0.0056916111L / 0.99766L + 16.1L / 3600, 0.0002L);
    EXPECT_EQ(s.Latitude, 0.0L);
    EXPECT_NEAR(s.RightAscension, 198.38083L, 0.003L);
    EXPECT_NEAR(s.Declination, -7.78507L, 0.002L);
}

TEST(AstroPositions, MoonOn1992April12) {
    // Worked example: geometric lambda 133.162655, beta -3.229126,
    // distance 368409.7 km; nutation in longitude +0.004610 deg; apparent
    // alpha 134.688470, delta 13.768368. Only 31 nutation rows are summed here.
    const TAstroPosition m = MoonPosition(EncodeDate(1992, 4, 12));
    EXPECT_NEAR(m.Longitude, 133.162655L + 0.004610L, 0.00002L);
    EXPECT_NEAR(m.Latitude, -3.229126L, 0.000003L);
    EXPECT_NEAR(m.Distance, 368409.7L, 0.1L);
    EXPECT_NEAR(MoonDistanceKm(EncodeDate(1992, 4, 12)), m.Distance, 1e-9L);
    EXPECT_NEAR(m.RightAscension, 134.688470L, 0.0001L);
    EXPECT_NEAR(m.Declination, 13.768368L, 0.0001L);
}

TEST(AstroPositions, TopocentricCorrectionShiftsTheMoonDown) {
    // Seen from latitude 50 N, the Moon near the meridian is displaced south by
    // about its parallax times sin(zenith distance); the parallax is
    // asin(sin(8.794") * AU / distance).
    const double d = EncodeDate(1992, 4, 12);
    TAstroPosition p = MoonPosition(d);
    const long double dist = p.Distance;
    const TAstroPosition geo = p;
    TopocentricCorrection(p, d, 50, 0, 0);
    EXPECT_NEAR(p.Parallax, std::asin(std::sin(8.794L / 3600 * 3.14159265358979323846L / 180) *
                                      AstronomicalUnitKm / dist) * 180 / 3.14159265358979323846L, 1e-12L);
    EXPECT_NEAR(p.Parallax, 0.9920L, 0.001L);
    EXPECT_LT(p.Declination, geo.Declination);
    EXPECT_LT(std::fabs(p.Declination - geo.Declination), p.Parallax);
    EXPECT_LT(std::fabs(p.RightAscension - geo.RightAscension), 1.5L);
}

TEST(AstroSeasons, EquinoxesAndSolstices) {
    // June solstice 1962: JDE 2437837.39245.
    EXPECT_NEAR(SeasonStart(1962, 2), DateOfJD(2437837.39245L), 0.00002);
    // March equinox 1995 falls on 21 March.
    EXPECT_EQ(std::trunc(SeasonStart(1995, 1)), EncodeDate(1995, 3, 21));
    EXPECT_EQ(std::trunc(SeasonStart(3000, 3)), EncodeDate(3000, 9, 22));
    // Instants before 15 October 1582 convert to the date 0.0 (the years are
    // accepted, so no exception); the December solstice of 1582 is the first.
    EXPECT_EQ(SeasonStart(-1000, 1), 0.0);
    EXPECT_EQ(SeasonStart(999, 0), 0.0);
    EXPECT_EQ(SeasonStart(1582, 3), 0.0);
    EXPECT_GE(SeasonStart(1582, 0), EncodeDate(1582, 12, 20));
    EXPECT_LT(SeasonStart(1582, 0), EncodeDate(1582, 12, 23));
    // A season outside 0..3 gives 0 too.
    EXPECT_EQ(SeasonStart(2000, 4), 0.0);
    EXPECT_EQ(SeasonStart(2000, -1), 0.0);
}

TEST(AstroSeasons, YearsOutsideTheAlgorithmRaise) {
    for (int y : {3001, -1001, 9999}) EXPECT_THROW(SeasonStart(y, 1), E_OutOfAlgorithRange) << y;
    try {
        SeasonStart(3001, 1);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Out of range of the algorithm");
    }
}

TEST(AstroPhase, IlluminationAndSignOfThePhaseAngle) {
    // January 2000: new moon 6th 18:14 UT, first quarter 14th 13:34, full moon
    // 21st 4:40 (total eclipse), last quarter 28th 7:57.
    const double newMoon = EncodeDate(2000, 1, 6) + EncodeTime(18, 14, 0, 0);
    const double fullMoon = EncodeDate(2000, 1, 21) + EncodeTime(4, 40, 0, 0);
    EXPECT_LT(MoonIllumination(newMoon), 0.002L);
    EXPECT_GT(MoonIllumination(fullMoon), 0.998L);
    const double firstQuarter = EncodeDate(2000, 1, 14) + EncodeTime(13, 34, 0, 0);
    const double lastQuarter = EncodeDate(2000, 1, 28) + EncodeTime(7, 57, 0, 0);
    EXPECT_NEAR(MoonPhaseAngle(firstQuarter), 90.0L, 1.0L);
    EXPECT_NEAR(MoonPhaseAngle(lastQuarter), -90.0L, 1.0L);
    EXPECT_NEAR(MoonIllumination(firstQuarter), 0.5L, 0.02L);
    EXPECT_GT(MoonPhaseAngle(newMoon + 2), 0);
    EXPECT_LT(MoonPhaseAngle(newMoon - 2), 0);
}

TEST(AstroRiseSet, Interpolate3) {
    EXPECT_EQ(Interpolate3(358, 2, 6, 0.5L), 4.0L);
    EXPECT_EQ(Interpolate3(2, 358, 354, 0.5L), 356.0L);
    EXPECT_EQ(Interpolate3(1, 2, 3, 0.5L), 2.5L);
    // y2 + n/2 (a + b + n (b - a)) with a = 3, b = 5, n = 0.5: 10 + 0.25 * 9 = 12.25.
    EXPECT_EQ(Interpolate3(7, 10, 15, 0.5L), 12.25L);
}

TEST(AstroRiseSet, SunTransitFollowsTheEquationOfTime) {
    // Greenwich meridian: the equation of time is -14m13s on 11 February and
    // +16m25s on 3 November, so the Sun culminates at 12:14:13 and 11:43:35 UT.
    const double feb = EncodeDate(2000, 2, 11), nov = EncodeDate(2000, 11, 3);
    EXPECT_NEAR((CalcSunTransit(feb, 51.48L, 0) - feb) * 86400, 12 * 3600 + 14 * 60 + 13, 30);
    EXPECT_NEAR((CalcSunTransit(nov, 51.48L, 0) - nov) * 86400, 11 * 3600 + 43 * 60 + 35, 30);
    // At the equinox on the equator the day is 12 h plus the refraction/semi-diameter margin.
    const double mar = EncodeDate(2000, 3, 20);
    const double len = (CalcSunSet(mar, 0, 0) - CalcSunRise(mar, 0, 0)) * 24 * 60;
    EXPECT_NEAR(len, 12 * 60 + 7, 1.5);
    // East longitudes are negative: 15 degrees east culminates an hour earlier.
    EXPECT_NEAR((CalcSunTransit(feb, 51.48L, 0) - CalcSunTransit(feb, 51.48L, -15)) * 24, 1.0, 0.001);
}

TEST(AstroRiseSet, GermanLatitudesAlwaysHaveRiseAndSet) {
    for (int day = 0; day < 366; day += 5) {
        const double d = EncodeDate(2024, 1, 1) + day;
        for (long double phi : {47.0L, 55.0L}) {
            for (int body = 0; body <= 1; ++body)
                for (int event = 0; event <= 2; ++event) {
                    const double t = RiseTransitSet(d, phi, -10, body, event);
                    EXPECT_GT(t, d - 0.1) << day << " " << body << event;
                    EXPECT_LT(t, d + 1.1) << day << " " << body << event;
                }
        }
    }
}

TEST(AstroRiseSet, CircumpolarBodiesRaiseNoRiseSet) {
    const double midsummer = EncodeDate(2020, 6, 21), midwinter = EncodeDate(2020, 12, 21);
    for (int event = 0; event <= 2; ++event) {
        EXPECT_THROW(RiseTransitSet(midsummer, 80, 0, 1, event), E_NoRiseSet) << event;
        EXPECT_THROW(RiseTransitSet(midwinter, 80, 0, 1, event), E_NoRiseSet) << event;
        EXPECT_THROW(RiseTransitSet(midwinter, 90, 0, 1, event), E_NoRiseSet) << event;
        EXPECT_THROW(RiseTransitSet(midwinter, kNaN, 0, 0, event), E_NoRiseSet) << event;
    }
    try {
        CalcSunRise(midsummer, 80, 0);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "No rises or sets calculable");
    }
}

TEST(AstroRiseSet, OtherEventOrBodyGivesZero) {
    const double d = EncodeDate(2020, 3, 1);
    EXPECT_EQ(RiseTransitSet(d, 50, -10, 1, 3), 0.0);
    EXPECT_EQ(RiseTransitSet(d, 50, -10, 0, -1), 0.0);
    EXPECT_EQ(RiseTransitSet(d, 50, -10, 2, 0), 0.0);
    EXPECT_EQ(CalcSunRise(d, 50, -10), RiseTransitSet(d, 50, -10, 1, 0));
    EXPECT_EQ(CalcMoonTransit(d, 50, -10), RiseTransitSet(d, 50, -10, 0, 2));
}

TEST(AstroRiseSet, DatesBeforeTheGregorianCalendarDoNotFail) {
    // Julian Day 0 is used without a report; the result is finite.
    const double d = EncodeDate(1500, 6, 1);
    EXPECT_TRUE(std::isfinite(SunPosition(d).Longitude));
    EXPECT_TRUE(std::isfinite(MoonIllumination(d)));
}

TEST(AstroRiseSet, NearZeroAltitudeRateRaisesInsteadOfAnEventDaysAway) {
    // 713840 = 6 June 1955 (1.0 = 1 January of the year 1); latitude 65,
    // 47.96 degrees east. The Moon barely dips below the horizon there, and the
    // single correction step used to put its set nine days early (713831.07).
    EXPECT_EQ(EncodeDate(1955, 6, 6), 713840.0);
    EXPECT_THROW(CalcMoonSet(713840, 65, -47.96L), E_NoRiseSet);
    // The rise and transit of that day are still computed, inside the day.
    for (double t : {CalcMoonRise(713840, 65, -47.96L), CalcMoonTransit(713840, 65, -47.96L)}) {
        EXPECT_GE(t, 713840.0);
        EXPECT_LT(t, 713841.0);
    }
}

TEST(AstroRiseSet, HighLatitudesNeverGiveAnEventOutsideItsDaysWindow) {
    // 55 to 85 degrees north and south in steps of 2, two longitudes, every
    // tenth day of two years: an event is either reported within half a day of its
    // Universal Time day or not at all (E_NoRiseSet, nothing else).
    const double first = EncodeDate(2024, 1, 1);
    long events = 0, none = 0;
    for (int lat = 55; lat <= 85; lat += 2)
        for (long double phi : {static_cast<long double>(lat), -static_cast<long double>(lat)})
            for (long double L : {-47.96L, 120.0L})
                for (int k = 0; k < 731; k += 10)
                    for (int body = 0; body <= 1; ++body)
                        for (int event = 0; event <= 2; ++event) {
                            const double d = first + k + 0.5;
                            try {
                                const double t = RiseTransitSet(d, phi, L, body, event);
                                ++events;
                                ASSERT_GE(t, first + k - 0.5) << phi << " " << L << " " << k << " " << body << event;
                                ASSERT_LE(t, first + k + 1.5) << phi << " " << L << " " << k << " " << body << event;
                            } catch (const E_NoRiseSet&) {
                                ++none;
                            }
                        }
    // Both outcomes occur: the sweep reaches the midnight sun and the polar night.
    EXPECT_GT(events, 0);
    EXPECT_GT(none, 0);
}

TEST(AstroRiseSet, SunriseStillComputedJustSouthOfThePolarCircle) {
    // 66 N on 10 June: the Sun sets for a little over an hour around local
    // midnight, so it still rises, shortly before 1:00 local solar time.
    const double d = EncodeDate(2024, 6, 10);
    const double rise = CalcSunRise(d, 66, 0), set = CalcSunSet(d, 66, 0);
    EXPECT_GT(rise, d);
    EXPECT_LT(rise, d + 2.0 / 24);
    EXPECT_GT(set, d + 22.0 / 24);
    EXPECT_LT(set, d + 1);
}
