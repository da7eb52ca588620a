#pragma once
// Positions of the Sun and the Moon, their distances, the Moon's phase, the
// instants of the equinoxes and solstices, and the times of rise, transit and
// set for an observer on the Earth.
//
// Conventions of the whole unit:
//  - every real computation runs in 80-bit extended precision (Extended);
//  - angles are in degrees;
//  - geographic longitude is counted positive towards the WEST (east longitudes
//    are negative), latitude positive towards the north, heights in metres;
//  - a TDateTime is turned into a Julian Day and used as the instant for every
//    formula; no difference is made between Universal and Dynamical Time.
//
// The routines are pure and keep no state.
//
// Errors:
//  - E_NoRiseSet ("No rises or sets calculable"): the body stays above or below
//    the horizon all day, or the time cannot be trusted (see RiseTransitSet;
//    only far from Germany) (also raised for a latitude that is not a number, and
//    for the Moon for a longitude that is not a number; the Sun's rise, set and
//    transit at such a longitude raise rtl::EInvalidOp from the arc sine);
//  - E_OutOfAlgorithRange ("Out of range of the algorithm"): SeasonStart for a
//    year outside -1000..3000, and any date or Julian Day that is NaN or
//    infinite;
//  - rtl::EZeroDivide: ArcTan2D with x = 0, ArcSinD/ArcCosD with |x| = 1 at the
//    zero denominator of their formula; rtl::EInvalidOp: ArcSinD/ArcCosD with
//    |x| > 1 or NaN.
//  Dates on or before 14 October 1582 convert to Julian Day 0 without a report.
#include <cstdint>
#include "rtl/SysUtils.h"
#include "rtl/Types.h"

namespace AstroCalc {

using rtl::Extended;
using rtl::TDateTime;

class E_NoRiseSet : public rtl::Exception {
public:
    E_NoRiseSet() : rtl::Exception("No rises or sets calculable") {}
};

class E_OutOfAlgorithRange : public rtl::Exception {
public:
    E_OutOfAlgorithRange() : rtl::Exception("Out of range of the algorithm") {}
};

struct TAstroPosition {
    Extended Longitude = 0;       // apparent ecliptic longitude, 0 <= x < 360 after nutation
    Extended Latitude = 0;        // ecliptic latitude
    Extended Distance = 0;        // from the centre of the Earth, km
    Extended RightAscension = 0;  // degrees, -90 < x < 270 (not reduced to 0..360)
    Extended Declination = 0;
    Extended Parallax = 0;        // equatorial horizontal parallax; set by TopocentricCorrection only
};

// Astronomical unit in kilometres, as used throughout the unit.
inline constexpr Extended AstronomicalUnitKm = 149597869.0L;

// ---- Angles ------------------------------------------------------------------
Extended PutIn360(Extended x);  // 0 <= result < 360
Extended SinD(Extended x);
Extended CosD(Extended x);
Extended TanD(Extended x);
Extended ArcSinD(Extended x);
Extended ArcCosD(Extended x);
Extended ArcTanD(Extended x);              // -90..90
Extended ArcTan2D(Extended y, Extended x); // -90..270

// ---- Dates -------------------------------------------------------------------
// Julian Day of a date; 0.0 on or before 14 October 1582.
Extended DateToJulian(TDateTime d);
// Date of a Julian Day; 0.0 below the Julian Day of 15 October 1582.
TDateTime JulianToDate(Extended j);
// Mean sidereal time at Greenwich, degrees.
Extended SiderealTime(TDateTime d);

// ---- Positions ---------------------------------------------------------------
// Adds the nutation in longitude to P.Longitude and fills RightAscension and Declination.
void EclipticToEquatorial(TDateTime date, TAstroPosition& P);
TAstroPosition SunPosition(TDateTime date);
TAstroPosition MoonPosition(TDateTime date);
// Topocentric RightAscension, Declination and Parallax of the Moon's position P
// for an observer at latitude phi, longitude L (west positive), height H metres.
void TopocentricCorrection(TAstroPosition& P, TDateTime date, Extended phi, Extended L, Extended H);

// ---- Moon phase and distances ------------------------------------------------
Extended MoonPhaseAngle(TDateTime date);    // signed phase angle i, degrees
Extended MoonIllumination(TDateTime date);  // illuminated fraction 0..1
Extended SunDistanceAU(TDateTime date);
Extended MoonDistanceKm(TDateTime date);

// ---- Seasons -----------------------------------------------------------------
// season 1 = March equinox, 2 = June solstice, 3 = September equinox,
// 0 = December solstice. Years -1000..3000, else E_OutOfAlgorithRange.
// A season outside 0..3 gives the date of Julian Day 0 (that is 0.0).
TDateTime SeasonStart(int year, int season);

// ---- Rise, transit and set ---------------------------------------------------
Extended Interpolate3(Extended y1, Extended y2, Extended y3, Extended n);

// body: 0 = Moon, 1 = Sun; event: 0 = rise, 1 = set, 2 = transit (other: 0.0).
// Result in Universal Time (day of `date` plus time of day, not reduced to that day).
// Besides a body that stays above or below the horizon all day, E_NoRiseSet is
// raised where the single correction step cannot be trusted (only far north or
// south; every German position and day gives a time):
//  - for a rise or set, when the altitude changes slower than
//    RiseSetMinAltitudeRate (cos(decl) cos(lat) sin(hour angle) at the
//    estimate, in turns a day), as where rise and set are about to merge;
//  - when the corrected time lies more than RiseSetMaxOutsideDay days before
//    or after the requested (Universal Time) day.
inline constexpr Extended RiseSetMinAltitudeRate = 0.001L;
inline constexpr Extended RiseSetMaxOutsideDay = 0.5L;
TDateTime RiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event);
TDateTime CalcSunRise(TDateTime date, Extended phi, Extended L);
TDateTime CalcSunSet(TDateTime date, Extended phi, Extended L);
TDateTime CalcSunTransit(TDateTime date, Extended phi, Extended L);
TDateTime CalcMoonRise(TDateTime date, Extended phi, Extended L);
TDateTime CalcMoonSet(TDateTime date, Extended phi, Extended L);
TDateTime CalcMoonTransit(TDateTime date, Extended phi, Extended L);

}  // namespace AstroCalc

namespace AstroCalc {

// ---- Precise routines ------------------------------------------------------------
// An opt-in alternative to the rise, transit and set and the season starts above,
// which stay as they are. These keep Universal Time (civil time) and dynamical
// time apart, take the Sun from a truncated VSOP87 theory, and find each event by
// iterating with the body's own position at the event's instant. Expect the Sun's
// times to a second or two, the Moon's to well under a minute (docs/ACCURACY.md).

// Dynamical minus Universal Time, seconds, for a date in Universal Time
// (polynomial fits to the observed values, extrapolated outside 1600..2150).
Extended DeltaT(TDateTime ut);

// Apparent place of the Sun for an instant in dynamical time: VSOP87 (truncated),
// FK5 frame, nutation and aberration once each.
TAstroPosition PreciseSunPosition(TDateTime tt);

// Equinox or solstice (season numbers as SeasonStart) in Universal Time: the
// instant at which the Sun's apparent longitude reaches 0, 90, 180 or 270
// degrees. Same years, errors and out-of-range results as SeasonStart.
TDateTime PreciseSeasonStart(int year, int season);

// Rise, transit or set (body and event as RiseTransitSet) on the Universal Time
// day of `date`, iterated until the step falls below 0.1 s (the last steps are
// secant steps, so the time is then good to a few thousandths). Geocentric places
// of date; the horizon is the standard altitude of the body at that instant:
// -0.8333 degrees for the Sun's centre, 0.7275 parallax - 34' for the Moon's,
// so the Moon's parallax counts once. On a day without the event the nearest
// one of the day before or after is given, as with RiseTransitSet.
// E_NoRiseSet: the body does not reach the horizon near that time, the
// iteration does not settle, or the event lies more than RiseSetMaxOutsideDay
// from the day. A transit is given also for a body that neither rises nor sets.
TDateTime PreciseRiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event);

}  // namespace AstroCalc
