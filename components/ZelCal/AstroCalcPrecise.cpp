// Precise rise, transit and set, season starts, the Sun from VSOP87 and Delta T.
#include <cmath>
#include <cstdint>

#include "ZelCal/AstroCalc.h"
#include "ZelCal/AstroCalcCache.h"

namespace AstroCalc {

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
constexpr Extended RadToDeg = 180.0L / Pi;
constexpr Extended JD2000 = 2451544.5L;  // Julian Day of 1 January 2000 0:00
constexpr Extended Date2000 = 730120.0L;  // its TDateTime

// One periodic term A cos(B + C tau) of the Earth's heliocentric coordinates
// (VSOP87, ecliptic and equinox of date, truncated): A in 1e-8 rad or AU, B in
// radians, C in radians per millennium.
struct TVsopTerm {
    // The tables below fill these by position, so the order A, B, C must stay. A term with B = C =
    // 0 is a plain constant, since its cosine is 1.
    Extended A, B, C;
};

const TVsopTerm EarthL0[] = {
    {175347046, 0, 0}, {3341656, 4.6692568L, 6283.07585L}, {34894, 4.6261L, 12566.1517L},
    {3497, 2.7441L, 5753.3849L}, {3418, 2.8289L, 3.5231L}, {3136, 3.6277L, 77713.7715L},
    {2676, 4.4181L, 7860.4194L}, {2343, 6.1352L, 3930.2097L}, {1324, 0.7425L, 11506.7698L},
    {1273, 2.0371L, 529.691L}, {1199, 1.1096L, 1577.3435L}, {990, 5.233L, 5884.927L},
    {902, 2.045L, 26.298L}, {857, 3.508L, 398.149L}, {780, 1.179L, 5223.694L},
    {753, 2.533L, 5507.553L}, {505, 4.583L, 18849.228L}, {492, 4.205L, 775.523L},
    {357, 2.92L, 0.067L}, {317, 5.849L, 11790.629L}, {284, 1.899L, 796.298L},
    {271, 0.315L, 10977.079L}, {243, 0.345L, 5486.778L}, {206, 4.806L, 2544.314L},
    {205, 1.869L, 5573.143L}, {202, 2.458L, 6069.777L}, {156, 0.833L, 213.299L},
    {132, 3.411L, 2942.463L}, {126, 1.083L, 20.775L}, {115, 0.645L, 0.98L},
    {103, 0.636L, 4694.003L}, {102, 0.976L, 15720.839L}, {102, 4.267L, 7.114L},
    {99, 6.21L, 2146.17L}, {98, 0.68L, 155.42L}, {86, 5.98L, 161000.69L},
    {85, 1.3L, 6275.96L}, {85, 3.67L, 71430.7L}, {80, 1.81L, 17260.15L},
    {79, 3.04L, 12036.46L}, {75, 1.76L, 5088.63L}, {74, 3.5L, 3154.69L},
    {74, 4.68L, 801.82L}, {70, 0.83L, 9437.76L}, {62, 3.98L, 8827.39L},
    {61, 1.82L, 7084.9L}, {57, 2.78L, 6286.6L}, {56, 4.39L, 14143.5L},
    {56, 3.47L, 6279.55L}, {52, 0.19L, 12139.55L}, {52, 1.33L, 1748.02L},
    {51, 0.28L, 5856.48L}, {49, 0.49L, 1194.45L}, {41, 5.37L, 8429.24L},
    {41, 2.4L, 19651.05L}, {39, 6.17L, 10447.39L}, {37, 6.04L, 10213.29L},
    {37, 2.57L, 1059.38L}, {36, 1.71L, 2352.87L}, {36, 1.78L, 6812.77L},
    {33, 0.59L, 17789.85L}, {30, 0.44L, 83996.85L}, {30, 2.74L, 1349.87L},
    {25, 3.16L, 4690.48L},
};
// The number in a table's name is the power of tau its sum is multiplied by. The first term here
// comes to about 6283.32 rad per millennium, a little over 1000 turns, so the longitude can lie
// far outside 0..360 until it is reduced at the end.
const TVsopTerm EarthL1[] = {
    {628331966747.0L, 0, 0}, {206059, 2.678235L, 6283.07585L}, {4303, 2.6351L, 12566.1517L},
    {425, 1.59L, 3.523L}, {119, 5.796L, 26.298L}, {109, 2.966L, 1577.344L},
    {93, 2.59L, 18849.23L}, {72, 1.14L, 529.69L}, {68, 1.87L, 398.15L},
    {67, 4.41L, 5507.55L}, {59, 2.89L, 5223.69L}, {56, 2.17L, 155.42L},
    {45, 0.4L, 796.3L}, {36, 0.47L, 775.52L}, {29, 2.65L, 7.11L},
    {21, 5.34L, 0.98L}, {19, 1.85L, 5486.78L}, {19, 4.97L, 213.3L},
    {17, 2.99L, 6275.96L}, {16, 0.03L, 2544.31L}, {16, 1.43L, 2146.17L},
    {15, 1.21L, 10977.08L}, {12, 2.83L, 1748.02L}, {12, 3.26L, 5088.63L},
    {12, 5.27L, 1194.45L}, {12, 2.08L, 4694.0L}, {11, 0.77L, 553.57L},
    {10, 1.3L, 6286.6L}, {10, 4.24L, 1349.87L}, {9, 2.7L, 242.73L},
    {9, 5.64L, 951.72L}, {8, 5.3L, 2352.87L}, {6, 2.65L, 9437.76L},
    {6, 4.67L, 4690.48L},
};
const TVsopTerm EarthL2[] = {
    {52919, 0, 0}, {8720, 1.0721L, 6283.0758L}, {309, 0.867L, 12566.152L},
    {27, 0.05L, 3.52L}, {16, 5.19L, 26.3L}, {16, 3.68L, 155.42L},
    {10, 0.76L, 18849.23L}, {9, 2.06L, 77713.77L}, {7, 0.83L, 775.52L},
    {5, 4.66L, 1577.34L}, {4, 1.03L, 7.11L}, {4, 3.44L, 5573.14L},
    {3, 5.14L, 796.3L}, {3, 6.05L, 5507.55L}, {3, 1.19L, 242.73L},
    {3, 6.12L, 529.69L}, {3, 0.31L, 398.15L}, {3, 2.28L, 553.57L},
    {2, 4.38L, 5223.69L}, {2, 3.75L, 0.98L},
};
const TVsopTerm EarthL3[] = {
    {289, 5.844L, 6283.076L}, {35, 0, 0}, {17, 5.49L, 12566.15L}, {3, 5.2L, 155.42L},
    {1, 4.72L, 3.52L}, {1, 5.3L, 18849.23L}, {1, 5.97L, 242.73L},
};
// A phase of about pi with C = 0 is a negative constant: cos(3.142) is -1, so the first term adds
// -114.
const TVsopTerm EarthL4[] = {{114, 3.142L, 0}, {8, 4.13L, 6283.08L}, {1, 3.84L, 12566.15L}};
const TVsopTerm EarthL5[] = {{1, 3.14L, 0}};
const TVsopTerm EarthB0[] = {
    {280, 3.199L, 84334.662L}, {102, 5.422L, 5507.553L}, {80, 3.88L, 5223.69L},
    {44, 3.7L, 2352.87L}, {32, 4.0L, 1577.34L},
};
const TVsopTerm EarthB1[] = {{9, 3.9L, 5507.55L}, {6, 1.73L, 5223.69L}};
const TVsopTerm EarthR0[] = {
    {100013989, 0, 0}, {1670700, 3.0984635L, 6283.07585L}, {13956, 3.05525L, 12566.1517L},
    {3084, 5.1985L, 77713.7715L}, {1628, 1.1739L, 5753.3849L}, {1576, 2.8469L, 7860.4194L},
    {925, 5.453L, 11506.77L}, {542, 4.564L, 3930.21L}, {472, 3.661L, 5884.927L},
    {346, 0.964L, 5507.553L}, {329, 5.9L, 5223.694L}, {307, 0.299L, 5573.143L},
    {243, 4.273L, 11790.629L}, {212, 5.847L, 1577.344L}, {186, 5.022L, 10977.079L},
    {175, 3.012L, 18849.228L}, {110, 5.055L, 5486.778L}, {98, 0.89L, 6069.78L},
    {86, 5.69L, 15720.84L}, {86, 1.27L, 161000.69L}, {65, 0.27L, 17260.15L},
    {63, 0.92L, 529.69L}, {57, 2.01L, 83996.85L}, {56, 5.24L, 71430.7L},
    {49, 3.25L, 2544.31L}, {47, 2.58L, 775.52L}, {45, 5.54L, 9437.76L},
    {43, 6.01L, 6275.96L}, {39, 5.36L, 4694.0L}, {38, 2.39L, 8827.39L},
    {37, 0.83L, 19651.05L}, {37, 4.9L, 12139.55L}, {36, 1.67L, 12036.46L},
    {35, 1.84L, 2942.46L}, {33, 0.24L, 7084.9L}, {32, 0.18L, 5088.63L},
    {32, 1.78L, 398.15L}, {28, 1.21L, 6286.6L}, {28, 1.9L, 6279.55L},
    {26, 4.59L, 10447.39L},
};
const TVsopTerm EarthR1[] = {
    {103019, 1.10749L, 6283.07585L}, {1721, 1.0644L, 12566.1517L}, {702, 3.142L, 0},
    {32, 1.02L, 18849.23L}, {31, 2.84L, 5507.55L}, {25, 1.32L, 5223.69L},
    {18, 1.42L, 1577.34L}, {10, 5.91L, 10977.08L}, {9, 1.42L, 6275.96L},
    {9, 0.27L, 5486.78L},
};
const TVsopTerm EarthR2[] = {
    {4359, 5.7846L, 6283.0758L}, {124, 5.579L, 12566.152L}, {12, 3.14L, 0},
    {9, 3.63L, 77713.77L}, {6, 1.87L, 5573.14L}, {3, 5.47L, 18849.23L},
};
const TVsopTerm EarthR3[] = {{145, 4.273L, 6283.076L}, {7, 3.92L, 12566.15L}};
const TVsopTerm EarthR4[] = {{4, 2.56L, 6283.08L}};

// N is deduced from the table, so terms can be added without touching a count. The phase is in
// radians but CosD takes degrees, hence the factor. The sum stays in units of 1e-8, which Poly
// scales.
template <size_t N>
Extended Series(const TVsopTerm (&terms)[N], Extended tau) {
    Extended sum = 0.0L;
    for (const TVsopTerm& t : terms) sum += t.A * CosD((t.B + t.C * tau) * RadToDeg);
    return sum;
}

// Horner sum of the series s0 + s1 tau + s2 tau^2 + ..., scaled from 1e-8.
Extended Poly(const Extended* s, int n, Extended tau) {
    Extended r = 0.0L;
    for (int i = n - 1; i >= 0; --i) r = r * tau + s[i];
    return r / 1e8L;
}

// Apparent right ascension and declination, the standard altitude of the body's
// centre at rise and set, and the equation of the equinoxes, all in degrees.
struct TPlace {
    Extended RightAscension, Declination, Altitude0, SiderealShift;
};

constexpr Extended SecondsPerDay = 86400.0L;

}  // namespace

// ---- Delta T ---------------------------------------------------------------------

Extended DeltaT(TDateTime ut) {
    // DateToJulian gives 0 for dates up to 14 October 1582, which would put y thousands of years
    // off; the plain day count takes over there. A date that is not finite has already thrown
    // inside DateToJulian.
    const Extended jd = DateToJulian(ut) != 0.0L ? DateToJulian(ut) : (static_cast<Extended>(ut) - Date2000) + JD2000;
    const Extended y = 2000.0L + (jd - JD2000) / 365.2425L;
    Extended t;
    // Outside the fits a parabola with its lowest value, -20 s, in 1820 is used: 2200 gives u =
    // 3.8 and about 442 s. After this return y lies in 1600..2150, so the tests below need only an
    // upper bound and must stay in rising order.
    if (y < 1600.0L || y >= 2150.0L) {
        const Extended u = (y - 1820.0L) / 100.0L;
        return -20.0L + 32.0L * u * u;
    }
    if (y < 1700.0L) { t = y - 1600.0L; return 120.0L - 0.9808L * t - 0.01532L * t * t + t * t * t / 7129.0L; }
    if (y < 1800.0L) {
        t = y - 1700.0L;
        return 8.83L + 0.1603L * t - 0.0059285L * t * t + 0.00013336L * t * t * t - t * t * t * t / 1174000.0L;
    }
    if (y < 1860.0L) {
        t = y - 1800.0L;
        const Extended t2 = t * t, t3 = t2 * t, t4 = t3 * t;
        return 13.72L - 0.332447L * t + 0.0068612L * t2 + 0.0041116L * t3 - 0.00037436L * t4 +
               0.0000121272L * t4 * t - 0.0000001699L * t4 * t2 + 0.000000000875L * t4 * t3;
    }
    if (y < 1900.0L) {
        t = y - 1860.0L;
        const Extended t2 = t * t, t3 = t2 * t, t4 = t3 * t;
        return 7.62L + 0.5737L * t - 0.251754L * t2 + 0.01680668L * t3 - 0.0004473624L * t4 + t4 * t / 233174.0L;
    }
    if (y < 1920.0L) {
        t = y - 1900.0L;
        return -2.79L + 1.494119L * t - 0.0598939L * t * t + 0.0061966L * t * t * t - 0.000197L * t * t * t * t;
    }
    if (y < 1941.0L) {
        t = y - 1920.0L;
        return 21.20L + 0.84493L * t - 0.076100L * t * t + 0.0020936L * t * t * t;
    }
    if (y < 1950.0L) {
        t = y - 1950.0L;
        return 29.07L + 0.407L * t - t * t / 233.0L + t * t * t / 2547.0L;
    }
    if (y < 2025.0L) {
        // Observed values at the start of every fifth year (IERS).
        static constexpr Extended observed[16] = {29.15L, 31.07L, 33.15L, 35.73L, 40.18L, 45.48L, 50.54L, 54.34L,
                                                  56.86L, 60.78L, 63.83L, 64.69L, 66.07L, 67.64L, 69.36L, 69.10L};
        // Five-year steps since 1950. As y is below 2025, x is below 15, i is at most 14 and
        // observed[i + 1] stays inside the 16 entries. For 2022.5, x is 14.5 and the result lies
        // halfway between 69.36 and 69.10, at 69.23 s.
        const Extended x = (y - 1950.0L) / 5.0L;
        const int i = static_cast<int>(x);
        return observed[i] + (x - i) * (observed[i + 1] - observed[i]);
    }
    // A straight line from 69.10 s in 2025 to 93.0 s in 2050, where the fit below gives 149.28 -
    // 56.28, the same 93.0. If the last table value changes, it must change here as well, or a
    // jump appears at 2025.
    if (y < 2050.0L) return 69.10L + (y - 2025.0L) / 25.0L * (93.0L - 69.10L);  // joins the fit below
    const Extended u = (y - 1820.0L) / 100.0L;
    return -20.0L + 32.0L * u * u - 0.5628L * (2150.0L - y);
}

namespace detail {

// ---- The Sun from VSOP87 -----------------------------------------------------------

TAstroPosition PreciseSunPosition(TDateTime tt, TAstroCache* cache) {
    TAstroPosition P;
    // Slot 2 keeps this Sun apart from the one of SunPosition: CalcDayData can ask for both
    // through the same cache, and the two theories give different values for one instant.
    if (cache && cache->FindPosition(2, tt, P)) return P;
    // Counted directly rather than by DateToJulian, which would turn instants before 15 October
    // 1582 into 0.
    const Extended jde = static_cast<Extended>(tt) - Date2000 + JD2000;
    if (!std::isfinite(jde)) throw E_OutOfAlgorithRange();
    const Extended tau = (jde - 2451545.0L) / 365250.0L;
    const Extended Ls[6] = {Series(EarthL0, tau), Series(EarthL1, tau), Series(EarthL2, tau),
                            Series(EarthL3, tau), Series(EarthL4, tau), Series(EarthL5, tau)};
    const Extended Bs[2] = {Series(EarthB0, tau), Series(EarthB1, tau)};
    const Extended Rs[5] = {Series(EarthR0, tau), Series(EarthR1, tau), Series(EarthR2, tau),
                            Series(EarthR3, tau), Series(EarthR4, tau)};
    const Extended L = Poly(Ls, 6, tau) * RadToDeg;
    const Extended B = Poly(Bs, 2, tau) * RadToDeg;
    const Extended R = Poly(Rs, 5, tau);
    // Geocentric, then from the VSOP87 frame to FK5.
    const Extended T = tau * 10.0L;
    const Extended theta = L + 180.0L, beta = -B;
    const Extended lp = theta - 1.397L * T - 0.00031L * T * T;
    P.Distance = R * AstronomicalUnitKm;
    // R must still be in astronomical units for the aberration, which is why P.Distance is
    // converted separately. At R = 1 the two corrections take about 20.58 arc seconds, or 0.0057
    // degrees, off the longitude.
    P.Longitude = PutIn360(theta - 0.09033L / 3600.0L - 20.4898L / 3600.0L / R);  // FK5, aberration
    P.Latitude = beta + 0.03916L / 3600.0L * (CosD(lp) - SinD(lp));
    // This call adds the nutation to P.Longitude, so it must run exactly once for a place. Storing
    // comes after it, so a cache hit returns the finished place and nothing is added a second
    // time.
    EclipticToEquatorial(tt, P, cache);  // nutation, right ascension and declination
    if (cache) cache->StorePosition(2, tt, P);
    return P;
}

// ---- Rise, transit and set -----------------------------------------------------------

namespace {

// Geocentric apparent place at the Universal Time instant t (dynamical time
// t + Delta T), the standard altitude, and the equation of the equinoxes.
TPlace PlaceAt(Extended t, bool moon, TAstroCache* cache) {
    // Delta T is in seconds and t in days. The positions need dynamical time, while hourAngle uses
    // the unshifted t, because the Earth's rotation follows Universal Time.
    const TDateTime tt = static_cast<TDateTime>(t + DeltaT(static_cast<TDateTime>(t)) / SecondsPerDay);
    TAstroPosition P;
    Extended h0;
    if (moon) {
        P = MoonPosition(tt, cache);
        // The position is geocentric, so the observer's parallax goes into the altitude instead.
        // At 384400 km the parallax is about 0.951 degrees and h0 about +0.125: at rise the Moon's
        // centre is geocentrically just above the horizon.
        h0 = 0.7275L * std::asin(6378.14L / P.Distance) * RadToDeg - 34.0L / 60.0L;
    } else {
        P = PreciseSunPosition(tt, cache);
        h0 = -0.8333L;
    }
    Extended dpsi, eps;
    // The right ascension already contains the nutation, so the mean sidereal time has to be moved
    // by its share along the equator, dpsi cos(eps); without it the hour angle would be off by
    // that amount.
    NutationAndObliquity(tt, dpsi, eps, cache);
    return {P.RightAscension, P.Declination, h0, dpsi * CosD(eps)};
}

// Angle reduced to -180 < x <= 180.
Extended Signed180(Extended x) {
    // 350 becomes -10 and 180 stays 180, so a difference of angles is taken the short way round
    // and the search heads for the nearest crossing, not one a turn away.
    x = PutIn360(x);
    return x > 180.0L ? x - 360.0L : x;
}

}  // namespace

TDateTime PreciseRiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event,
                                TAstroCache* cache) {
    if (body != 0 && body != 1) return 0.0;
    if (event < 0 || event > 2) return 0.0;
    if (!std::isfinite(phi) || !std::isfinite(L)) throw E_NoRiseSet();
    const bool moon = body == 0;
    const Extended D0 = std::trunc(static_cast<Extended>(date));
    DateToJulian(static_cast<TDateTime>(D0));  // E_OutOfAlgorithRange for a date that is not finite
    // Hour angle per day: the Earth's turn less the body's own motion.
    const Extended rate = moon ? 347.81L : 359.99L;

    auto hourAngle = [&](Extended t, const TPlace& p) {
        return SiderealTime(static_cast<TDateTime>(t)) + p.SiderealShift - L - p.RightAscension;
    };
    auto halfArc = [&](const TPlace& p, Extended& H0) {
        // Cosine of the hour angle at which the body stands at Altitude0. On the equator, with
        // declination 0 and an altitude of -0.8333, it is about -0.0145, so H0 is 90.83 degrees.
        const Extended c = (SinD(p.Altitude0) - SinD(phi) * SinD(p.Declination)) / (CosD(phi) * CosD(p.Declination));
        // Written as a negated range so that a quotient that is not a number also counts as no
        // rise or set.
        if (!(c >= -1.0L && c <= 1.0L)) return false;
        H0 = std::acos(c) * RadToDeg;
        return true;
    };

    // First estimate: the place at the start of the day, as in RiseTransitSet.
    const TPlace p0 = PlaceAt(D0, moon, cache);
    // The body transits when its hour angle is 0, so an angle of -90 at the start of the day puts
    // the transit at m = 0.25.
    Extended m = -Signed180(hourAngle(D0, p0)) / 360.0L;  // transit
    if (event != 2) {
        Extended H0;
        if (!halfArc(p0, H0)) {
            // Maybe it rises or sets later in the day.
            const TPlace p1 = PlaceAt(D0 + 0.5L, moon, cache);
            if (!halfArc(p1, H0)) throw E_NoRiseSet();
        }
        m += (event == 0 ? -H0 : H0) / 360.0L;
    }
    // Puts the estimate inside the requested day, -0.1 becoming 0.9; the search below may still
    // carry it over midnight.
    m -= std::floor(m);

    // Root of f(t) = wanted hour angle - hour angle: the first step with the
    // mean rate, then secant steps, which also follow the change of the wanted
    // hour angle with the declination.
    Extended t = D0 + m, tPrev = 0.0L, fPrev = 0.0L;
    bool settled = false;
    for (int i = 0; i < 30 && !settled; ++i) {
        const TPlace p = PlaceAt(t, moon, cache);
        Extended target = 0.0L;
        if (event != 2) {
            Extended H0;
            // At the refined instant the body may no longer reach the horizon, although it did for
            // the estimate. A transit skips this test and keeps target 0.
            if (!halfArc(p, H0)) throw E_NoRiseSet();
            target = event == 0 ? -H0 : H0;
        }
        const Extended f = Signed180(target - hourAngle(t, p));
        Extended slope = rate;
        // The first pass has no earlier point, tPrev and fPrev being placeholders. Later slopes
        // count only between half and twice the mean rate, roughly 180 to 720 degrees a day for
        // the Sun, so a poor secant cannot throw t far away.
        if (i > 0 && f != fPrev) {
            const Extended s = (fPrev - f) / (t - tPrev);
            if (s > rate / 2 && s < rate * 2) slope = s;  // a sane secant only
        }
        const Extended dt = f / slope;
        tPrev = t;
        fPrev = f;
        t += dt;
        settled = std::fabs(dt) < 1e-6L;  // 0.09 s, and the secant step before it was far larger
    }
    if (!settled) throw E_NoRiseSet();
    // The window runs from noon of the day before to noon of the day after; the negated form also
    // turns away a t that is not a number.
    if (!(t >= D0 - RiseSetMaxOutsideDay && t <= D0 + 1.0L + RiseSetMaxOutsideDay)) throw E_NoRiseSet();
    return static_cast<TDateTime>(t);
}

}  // namespace detail

TAstroPosition PreciseSunPosition(TDateTime tt) { return detail::PreciseSunPosition(tt, nullptr); }

TDateTime PreciseRiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event) {
    detail::TAstroCache cache;
    return detail::PreciseRiseTransitSet(date, phi, L, body, event, &cache);
}

// ---- Seasons -------------------------------------------------------------------------

TDateTime PreciseSeasonStart(int year, int season) {
    const TDateTime mean = SeasonStart(year, season);  // range check; dynamical time
    if (season < 0 || season > 3 || mean == 0.0) return mean;
    const Extended target = season == 0 ? 270.0L : (season - 1) * 90.0L;
    Extended tt = mean;
    for (int i = 0; i < 10; ++i) {
        const Extended lambda = detail::PreciseSunPosition(static_cast<TDateTime>(tt), nullptr).Longitude;
        // The Sun takes about 58 days per radian of longitude. The sine needs no reduction at
        // 0/360: a target of 0 with lambda 359.9 gives the sine of 0.1 degrees and a step of +0.1
        // day.
        const Extended step = 58.0L * SinD(target - lambda);
        tt += step;
        if (std::fabs(step) < 1e-7L) break;
    }
    // Delta T is taken at the dynamical instant; it changes far too slowly for
    // the difference to matter.
    return JulianToDate(DateToJulian(static_cast<TDateTime>(tt)) - DeltaT(static_cast<TDateTime>(tt)) / SecondsPerDay);
}

}  // namespace AstroCalc
