// Astronomy of the calendar: positions, distances, phase, seasons, rise and set.
#include "ZelCal/AstroCalc.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "ZelCal/AstroCalcCache.h"

namespace AstroCalc {

namespace {

// Callers work in degrees and the trigonometric primitives below in radians; these factors are the
// only bridge between the two.
constexpr Extended Pi = 3.141592653589793238462643383279502884L;
constexpr Extended DegToRad = Pi / 180.0L;
constexpr Extended RadToDeg = 180.0L / Pi;

// TDateTime of 1 January 2000 0:00 (1.0 = 1 January of the year 1) and of
// 15 October 1582, the first day of the Gregorian calendar.
constexpr Extended Date2000 = 730120.0L;
// Names the same instant as Date2000, so the difference, 2451544.5 - 730120 = 1721424.5 days, is
// the fixed offset between a TDateTime and a Julian day. Changing one constant without the other
// shifts every result.
constexpr Extended JD2000 = 2451544.5L;
constexpr Extended DateGregorianStart = 577736.0L;
// Works out at 577736 + 1721424.5 = 2299160.5.
constexpr Extended JDGregorianStart = DateGregorianStart + (JD2000 - Date2000);

// The floating-point primitives. On x86 these are the FPU's own 80-bit
// instructions (the C library's long double sine is several times slower); the
// arguments here are reduced to one turn, well inside the instructions' range.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && (defined(__GNUC__) || defined(__clang__))
inline Extended FSin(Extended x) { Extended r; __asm__("fsin" : "=t"(r) : "0"(x)); return r; }
inline Extended FCos(Extended x) { Extended r; __asm__("fcos" : "=t"(r) : "0"(x)); return r; }
// fsincos leaves the cosine on top of the FPU stack and the sine below it, hence c bound to "t"
// and s to "u".
inline void FSinCos(Extended x, Extended& s, Extended& c) { __asm__("fsincos" : "=t"(c), "=u"(s) : "0"(x)); }
// Rounds to the nearest integer, ties to even (the FPU's default rounding).
inline Extended FRound(Extended x) { Extended r; __asm__("frndint" : "=t"(r) : "0"(x)); return r; }
// fpatan computes arctan(st1 / st0), so with 1.0 on top the result is arctan(x). It also pops one
// register, which is why st(1) has to be declared clobbered.
inline Extended FArcTan(Extended x) {
    Extended r;
    __asm__("fpatan" : "=t"(r) : "0"(1.0L), "u"(x) : "st(1)");
    return r;
}
#else
// Library versions for the other platforms and compilers. Their last digits need not agree with
// the FPU instructions, so results may differ slightly between builds.
inline Extended FSin(Extended x) { return std::sin(x); }
inline Extended FCos(Extended x) { return std::cos(x); }
inline void FSinCos(Extended x, Extended& s, Extended& c) { s = std::sin(x); c = std::cos(x); }
inline Extended FRound(Extended x) { return std::nearbyint(x); }
inline Extended FArcTan(Extended x) { return std::atan(x); }
#endif

// Reduction to 0 <= x < 360: x - 360 * round(x / 360), then up by whole turns.
inline Extended Reduce360(Extended x) {
    if (!std::isfinite(x)) return x;  // NaN stays NaN; no endless loop below
    // For 725 the quotient rounds to 2 and r is 5. For 350 it rounds to 1 and r is -10, which the
    // loop below lifts back to 350.
    Extended r = x - 360.0L * FRound(x / 360.0L);
    // Exact arithmetic leaves -180..180; with huge arguments the rounding of the
    // product can leave more, so fall back to the exact remainder there.
    if (r < -360.0L || r > 360.0L) r = std::fmod(x, 360.0L);
    while (r < 0.0L) r += 360.0L;
    // A tiny negative r plus 360 can round to exactly 360; this brings it back to 0 so that the
    // upper bound stays exclusive.
    if (r >= 360.0L) r -= 360.0L;
    return r;
}

// One row of the nutation series. The order of Arg has to match the order of arg[] in
// ComputeNutation, as the two are multiplied index by index.
struct TNutationTerm {
    int8_t Arg[5];  // multiples of D, M, M', F, Omega
    // In the first row Psi1 = -1742 means -174.2 per century, so one century after the epoch the
    // sine coefficient is -171996 - 174.2 = -172170.2.
    int32_t Psi0, Psi1;  // constant and ten times the T coefficient of the sine term
    int32_t Eps0, Eps1;  // the same for the cosine term
};

// One row feeds two sums with the same argument: SigmaL times its sine for the longitude, SigmaR
// times its cosine for the distance. A zero means the term is absent from that sum. Arg[1], the
// multiple of M, also decides the power of E applied in MoonPosition.
struct TMoonLRTerm {
    int8_t Arg[4];  // multiples of D, M, M', F
    int32_t SigmaL;
    int32_t SigmaR;
};

// Same argument layout as TMoonLRTerm, including the role of Arg[1], but with a single sine
// coefficient.
struct TMoonBTerm {
    int8_t Arg[4];
    int32_t SigmaB;
};

// Periodic terms for the nutation in longitude and obliquity, first 31 rows,
// units of 0.0001". The T coefficients are stored times ten.
const TNutationTerm NutationTerms[31] = {
    {{  0,  0,  0,  0,  1}, -171996, -1742,  92025,   89},
    {{ -2,  0,  0,  2,  2},  -13187,   -16,   5736,  -31},
    {{  0,  0,  0,  2,  2},   -2274,    -2,    977,   -5},
    {{  0,  0,  0,  0,  2},    2062,     2,   -895,    5},
    {{  0,  1,  0,  0,  0},    1426,   -34,     54,   -1},
    {{  0,  0,  1,  0,  0},     712,     1,     -7,    0},
    {{ -2,  1,  0,  2,  2},    -517,    12,    224,   -6},
    {{  0,  0,  0,  2,  1},    -386,    -4,    200,    0},
    {{  0,  0,  1,  2,  2},    -301,     0,    129,   -1},
    {{ -2, -1,  0,  2,  2},     217,    -5,    -95,    3},
    {{ -2,  0,  1,  0,  0},    -158,     0,      0,    0},
    {{ -2,  0,  0,  2,  1},     129,     1,    -70,    0},
    {{  0,  0, -1,  2,  2},     123,     0,    -53,    0},
    {{  2,  0,  0,  0,  0},      63,     0,      0,    0},
    {{  0,  0,  1,  0,  1},      63,     1,    -33,    0},
    {{  2,  0, -1,  2,  2},     -59,     0,     26,    0},
    {{  0,  0, -1,  0,  1},     -58,    -1,     32,    0},
    {{  0,  0,  1,  2,  1},     -51,     0,     27,    0},
    {{ -2,  0,  2,  0,  0},      48,     0,      0,    0},
    {{  0,  0, -2,  2,  1},      46,     0,    -24,    0},
    {{  2,  0,  0,  2,  2},     -38,     0,     16,    0},
    {{  0,  0,  2,  2,  2},     -31,     0,     13,    0},
    {{  0,  0,  2,  0,  0},      29,     0,      0,    0},
    {{ -2,  0,  1,  2,  2},      29,     0,    -12,    0},
    {{  0,  0,  0,  2,  0},      26,     0,      0,    0},
    {{ -2,  0,  0,  2,  0},     -22,     0,      0,    0},
    {{  0,  0, -1,  2,  1},      21,     0,    -10,    0},
    {{  0,  2,  0,  0,  0},      17,    -1,      0,    0},
    {{  2,  0, -1,  0,  1},      16,     0,     -8,    0},
    {{ -2,  2,  0,  2,  2},     -16,     1,      7,    0},
    {{  0,  1,  0,  0,  1},     -15,     0,      9,    0},
};

// Periodic terms for the Moon's longitude (sine, 0.000001 degree) and
// distance (cosine, 0.001 km).
const TMoonLRTerm MoonLRTerms[60] = {
    {{ 0,  0,  1,  0},  6288774, -20905355},
    {{ 2,  0, -1,  0},  1274027,  -3699111},
    {{ 2,  0,  0,  0},   658314,  -2955968},
    {{ 0,  0,  2,  0},   213618,   -569925},
    {{ 0,  1,  0,  0},  -185116,     48888},
    {{ 0,  0,  0,  2},  -114332,     -3149},
    {{ 2,  0, -2,  0},    58793,    246158},
    {{ 2, -1, -1,  0},    57066,   -152138},
    {{ 2,  0,  1,  0},    53322,   -170733},
    {{ 2, -1,  0,  0},    45758,   -204586},
    {{ 0,  1, -1,  0},   -40923,   -129620},
    {{ 1,  0,  0,  0},   -34720,    108743},
    {{ 0,  1,  1,  0},   -30383,    104755},
    {{ 2,  0,  0, -2},    15327,     10321},
    {{ 0,  0,  1,  2},   -12528,         0},
    {{ 0,  0,  1, -2},    10980,     79661},
    {{ 4,  0, -1,  0},    10675,    -34782},
    {{ 0,  0,  3,  0},    10034,    -23210},
    {{ 4,  0, -2,  0},     8548,    -21636},
    {{ 2,  1, -1,  0},    -7888,     24208},
    {{ 2,  1,  0,  0},    -6766,     30824},
    {{ 1,  0, -1,  0},    -5163,     -8379},
    {{ 1,  1,  0,  0},     4987,    -16675},
    {{ 2, -1,  1,  0},     4036,    -12831},
    {{ 2,  0,  2,  0},     3994,    -10445},
    {{ 4,  0,  0,  0},     3861,    -11650},
    {{ 2,  0, -3,  0},     3665,     14403},
    {{ 0,  1, -2,  0},    -2689,     -7003},
    {{ 2,  0, -1,  2},    -2602,         0},
    {{ 2, -1, -2,  0},     2390,     10056},
    {{ 1,  0,  1,  0},    -2348,      6322},
    {{ 2, -2,  0,  0},     2236,     -9884},
    {{ 0,  1,  2,  0},    -2120,      5751},
    {{ 0,  2,  0,  0},    -2069,         0},
    {{ 2, -2, -1,  0},     2048,     -4950},
    {{ 2,  0,  1, -2},    -1773,      4130},
    {{ 2,  0,  0,  2},    -1595,         0},
    {{ 4, -1, -1,  0},     1215,     -3958},
    {{ 0,  0,  2,  2},    -1110,         0},
    {{ 3,  0, -1,  0},     -892,      3258},
    {{ 2,  1,  1,  0},     -810,      2616},
    {{ 4, -1, -2,  0},      759,     -1897},
    {{ 0,  2, -1,  0},     -713,     -2117},
    {{ 2,  2, -1,  0},     -700,      2354},
    {{ 2,  1, -2,  0},      691,         0},
    {{ 2, -1,  0, -2},      596,         0},
    {{ 4,  0,  1,  0},      549,     -1423},
    {{ 0,  0,  4,  0},      537,     -1117},
    {{ 4, -1,  0,  0},      520,     -1571},
    {{ 1,  0, -2,  0},     -487,     -1739},
    {{ 2,  1,  0, -2},     -399,         0},
    {{ 0,  0,  2, -2},     -381,     -4421},
    {{ 1,  1,  1,  0},      351,         0},
    {{ 3,  0, -2,  0},     -340,         0},
    {{ 4,  0, -3,  0},      330,         0},
    {{ 2, -1,  2,  0},      327,         0},
    {{ 0,  2,  1,  0},     -323,      1165},
    {{ 1,  1, -1,  0},      299,         0},
    {{ 2,  0,  3,  0},      294,         0},
    {{ 2,  0, -1, -2},        0,      8752},
};

// Periodic terms for the Moon's latitude (sine, 0.000001 degree).
const TMoonBTerm MoonBTerms[60] = {
    {{ 0,  0,  0,  1},  5128122},
    {{ 0,  0,  1,  1},   280602},
    {{ 0,  0,  1, -1},   277693},
    {{ 2,  0,  0, -1},   173237},
    {{ 2,  0, -1,  1},    55413},
    {{ 2,  0, -1, -1},    46271},
    {{ 2,  0,  0,  1},    32573},
    {{ 0,  0,  2,  1},    17198},
    {{ 2,  0,  1, -1},     9266},
    {{ 0,  0,  2, -1},     8822},
    {{ 2, -1,  0, -1},     8216},
    {{ 2,  0, -2, -1},     4324},
    {{ 2,  0,  1,  1},     4200},
    {{ 2,  1,  0, -1},    -3359},
    {{ 2, -1, -1,  1},     2463},
    {{ 2, -1,  0,  1},     2211},
    {{ 2, -1, -1, -1},     2065},
    {{ 0,  1, -1, -1},    -1870},
    {{ 4,  0, -1, -1},     1828},
    {{ 0,  1,  0,  1},    -1794},
    {{ 0,  0,  0,  3},    -1749},
    {{ 0,  1, -1,  1},    -1565},
    {{ 1,  0,  0,  1},    -1491},
    {{ 0,  1,  1,  1},    -1475},
    {{ 0,  1,  1, -1},    -1410},
    {{ 0,  1,  0, -1},    -1344},
    {{ 1,  0,  0, -1},    -1335},
    {{ 0,  0,  3,  1},     1107},
    {{ 4,  0,  0, -1},     1021},
    {{ 4,  0, -1,  1},      833},
    {{ 0,  0,  1, -3},      777},
    {{ 4,  0, -2,  1},      671},
    {{ 2,  0,  0, -3},      607},
    {{ 2,  0,  2, -1},      596},
    {{ 2, -1,  1, -1},      491},
    {{ 2,  0, -2,  1},     -451},
    {{ 0,  0,  3, -1},      439},
    {{ 2,  0,  2,  1},      422},
    {{ 2,  0, -3, -1},      421},
    {{ 2,  1, -1,  1},     -366},
    {{ 2,  1,  0,  1},     -351},
    {{ 4,  0,  0,  1},      331},
    {{ 2, -1,  1,  1},      315},
    {{ 2, -2,  0, -1},      302},
    {{ 0,  0,  1,  3},     -283},
    {{ 2,  1,  1, -1},     -229},
    {{ 1,  1,  0, -1},      223},
    {{ 1,  1,  0,  1},      223},
    {{ 0,  1, -2, -1},     -220},
    {{ 2,  1, -1, -1},     -220},
    {{ 1,  0,  1,  1},     -185},
    {{ 2, -1, -2, -1},      181},
    {{ 0,  1,  2,  1},     -177},
    {{ 4,  0, -2, -1},      176},
    {{ 4, -1, -1, -1},      166},
    {{ 1,  0,  1, -1},     -164},
    {{ 4,  0,  1, -1},      132},
    {{ 1,  0, -1, -1},     -119},
    {{ 4, -1,  0, -1},      115},
    {{ 2, -2,  0,  1},      107},
};

// Mean instants of the seasons, JDE0 = c0 + c1*Y + c2*Y^2 + c3*Y^3 + c4*Y^4:
// rows 0..3 for the years -1000..999 (Y = year/1000), rows 4..7 for the years
// 1000..3000 (Y = (year - 2000)/1000); March equinox, June solstice,
// September equinox, December solstice.
const Extended SeasonMean[8][5] = {
    {1721139.29189L, 365242.13740L, 0.06134L, 0.00111L, -0.00071L},  // -1000..1000 march_equinox
    {1721233.25401L, 365241.72562L, -0.05323L, 0.00907L, 0.00025L},  // -1000..1000 june_solstice
    {1721325.70455L, 365242.49558L, -0.11677L, -0.00297L, 0.00074L},  // -1000..1000 september_equinox
    {1721414.39987L, 365242.88257L, -0.00769L, -0.00933L, -0.00006L},  // -1000..1000 december_solstice
    {2451623.80984L, 365242.37404L, 0.05169L, -0.00411L, -0.00057L},  // 1000..3000 march_equinox
    {2451716.56767L, 365241.62603L, 0.00325L, 0.00888L, -0.00030L},  // 1000..3000 june_solstice
    {2451810.21715L, 365242.01767L, -0.11575L, 0.00337L, 0.00078L},  // 1000..3000 september_equinox
    {2451900.05952L, 365242.74049L, -0.06223L, -0.00823L, 0.00032L},  // 1000..3000 december_solstice
};

// Periodic terms S = sum A*cos(B + C*T) of the season instants.
const int16_t SeasonA[24] = {485, 203, 199, 182, 156, 136, 77, 74, 70, 58, 52, 50, 45, 44, 29, 18, 17, 16, 14, 12, 12, 12, 9, 8};
// Row i holds B in degrees and C in degrees per Julian century for the amplitude SeasonA[i], so
// the two tables must keep the same order.
const Extended SeasonBC[24][2] = {
    {324.96L, 1934.136L},
    {337.23L, 32964.467L},
    {342.08L, 20.186L},
    {27.85L, 445267.112L},
    {73.14L, 45036.886L},
    {171.52L, 22518.443L},
    {222.54L, 65928.934L},
    {296.72L, 3034.906L},
    {243.58L, 9037.513L},
    {119.81L, 33718.147L},
    {297.17L, 150.678L},
    {21.02L, 2281.226L},
    {247.54L, 29929.562L},
    {325.15L, 31555.956L},
    {60.93L, 4443.417L},
    {155.12L, 67555.328L},
    {288.79L, 4562.452L},
    {198.04L, 62894.029L},
    {199.76L, 31436.921L},
    {95.39L, 14577.848L},
    {287.11L, 31931.756L},
    {320.81L, 34777.259L},
    {227.73L, 1222.114L},
    {15.45L, 16859.074L},
};

}  // namespace

// ---- Cache -------------------------------------------------------------------

namespace detail {

namespace {
// The cache compares dates by bit pattern, not by value: a hit needs exactly the same double, and
// 0.0 and -0.0 are different keys.
uint64_t KeyOf(TDateTime d) {
    uint64_t k;
    static_assert(sizeof k == sizeof d);
    // Copying the bytes avoids reading a double through an integer pointer, which the language
    // forbids; the assertion above makes sure that no byte is left out.
    __builtin_memcpy(&k, &d, sizeof k);
    return k;
}
}  // namespace

// Linear search through the filled slots only. On a miss n is left untouched and the caller has to
// compute the value and store it.
bool TAstroCache::FindNutation(TDateTime d, TNutation& n) const {
    const uint64_t k = KeyOf(d);
    for (int i = 0; i < nutCount_; ++i)
        if (nut_[i].Key == k) { n = nut_[i].Value; return true; }
    return false;
}

// The slots form a ring: once all are filled, the next store overwrites the oldest entry. There is
// no check for an existing key, because the callers store only after a failed lookup for the same
// date.
void TAstroCache::StoreNutation(TDateTime d, const TNutation& n) {
    nut_[nutNext_] = {KeyOf(d), n};
    nutNext_ = (nutNext_ + 1) % Size;
    // The count stops at Size, while nutNext_ keeps going round.
    if (nutCount_ < Size) ++nutCount_;
}

// body indexes the arrays directly and is not range-checked; the callers here pass 0 for the Moon
// and 1 for the Sun.
bool TAstroCache::FindPosition(int body, TDateTime d, TAstroPosition& p) const {
    const uint64_t k = KeyOf(d);
    for (int i = 0; i < posCount_[body]; ++i)
        if (pos_[body][i].Key == k) { p = pos_[body][i].Value; return true; }
    return false;
}

// Each body has its own ring, so storing Moon positions never pushes out those of the Sun.
void TAstroCache::StorePosition(int body, TDateTime d, const TAstroPosition& p) {
    pos_[body][posNext_[body]] = {KeyOf(d), p};
    posNext_[body] = (posNext_[body] + 1) % Size;
    if (posCount_[body] < Size) ++posCount_[body];
}

}  // namespace detail

// ---- Angles ------------------------------------------------------------------

Extended PutIn360(Extended x) { return Reduce360(x); }

// Reducing in degrees, before the conversion, takes off whole turns of exactly 360 instead of
// multiples of a rounded 2 pi, and keeps the argument in the range the primitives expect.
Extended SinD(Extended x) { return FSin(Reduce360(x) * DegToRad); }
Extended CosD(Extended x) { return FCos(Reduce360(x) * DegToRad); }
// Takes sine and cosine from one reduced angle and divides them, without a check for a zero
// cosine.
Extended TanD(Extended x) {
    Extended s, c;
    FSinCos(Reduce360(x) * DegToRad, s, c);
    return s / c;
}

namespace {
// SinD and CosD of one angle at once (same values as the two calls).
inline void SinCosD(Extended x, Extended& s, Extended& c) { FSinCos(Reduce360(x) * DegToRad, s, c); }
// Same formula as SinD, kept local to this file for the latitude loop in MoonPosition.
inline Extended SinDI(Extended x) { return FSin(Reduce360(x) * DegToRad); }
}  // namespace

namespace {

// Arc sine in radians as arctan(x / sqrt(1 - x^2)).
Extended ArcSinR(Extended x) {
    const Extended q = 1.0L - x * x;
    // Written as a negation so that NaN is refused as well as |x| > 1.
    if (!(q >= 0.0L)) throw rtl::EInvalidOp("Ungültige Gleitkommaoperation");
    const Extended s = std::sqrt(q);
    // An x of exactly 1 or -1 ends here, so the function raises an exception there instead of
    // returning a right angle. ArcCosR, ArcSinD and ArcCosD inherit this.
    if (s == 0.0L) throw rtl::EZeroDivide("Gleitkommadivision durch Null");
    // For x = 0.5, s is 0.8660 and the quotient 0.5774, whose arctangent is 30 degrees in radians.
    return FArcTan(x / s);
}

// The complement of the arc sine, so results lie between 0 and Pi: 0.5 gives 90 - 30 = 60 degrees,
// -0.5 gives 120.
Extended ArcCosR(Extended x) { return Pi / 2.0L - ArcSinR(x); }

}  // namespace

Extended ArcSinD(Extended x) { return ArcSinR(x) * RadToDeg; }
Extended ArcCosD(Extended x) { return ArcCosR(x) * RadToDeg; }
Extended ArcTanD(Extended x) { return FArcTan(x) * RadToDeg; }

// Quadrant-aware arctangent whose result runs from -90 to 270 degrees and is not reduced to
// 0..360. (1, -1) gives -45 + 180 = 135, (-1, -1) gives 45 + 180 = 225, and (-1, 1) stays at -45.
// Unlike std::atan2 it raises an exception when x is zero.
Extended ArcTan2D(Extended y, Extended x) {
    if (x == 0.0L) throw rtl::EZeroDivide("Gleitkommadivision durch Null");
    Extended a = FArcTan(y / x);
    if (x < 0.0L) a += Pi;
    return a * RadToDeg;
}

// ---- Dates -------------------------------------------------------------------

Extended DateToJulian(TDateTime d) {
    // Infinity and NaN raise an exception, whereas a date before the Gregorian calendar gives the
    // plain value 0.0 two lines below.
    if (!std::isfinite(d)) throw E_OutOfAlgorithRange();
    const Extended x = d;
    if (x < DateGregorianStart) return 0.0L;
    // 730120.0, midnight on 1 January 2000, becomes 2451544.5.
    return x + (JD2000 - Date2000);
}

TDateTime JulianToDate(Extended j) {
    if (!std::isfinite(j)) throw E_OutOfAlgorithRange();
    // Mirrors DateToJulian: instants before the Gregorian calendar become 0.0. SeasonStart
    // therefore returns 0.0 for a year such as 1500, although its tables cover it.
    if (j < JDGregorianStart) return 0.0;
    // The whole sum is done in Extended and narrowed once at the end, so the time of day is
    // rounded only once.
    return static_cast<TDateTime>(Date2000 + (j - JD2000));
}

namespace {

// Julian centuries since noon of 1 January 2000, the time variable of the series here: 2451545
// gives 0 and 2488070 gives 1. It is negative before the epoch.
Extended CenturiesOf(Extended jd) { return (jd - 2451545.0L) / 36525.0L; }

}  // namespace

// Mean sidereal time at Greenwich in degrees, without nutation. The linear term is one full turn
// plus about 0.9856 degrees a day and is applied to the full jd, so any time of day may be passed,
// not only midnight.
Extended SiderealTime(TDateTime d) {
    const Extended jd = DateToJulian(d);
    const Extended T = CenturiesOf(jd);
    return PutIn360(280.46061837L + 360.98564736629L * (jd - 2451545.0L) + 0.000387933L * T * T -
                    T * T * T / 38710000.0L);
}

// ---- Nutation and equatorial coordinates -------------------------------------

namespace detail {

namespace {

// Sums the series for a time T in Julian centuries. Both results stay in units of 0.0001", and
// that is how they are cached; the callers convert them to degrees.
TAstroCache::TNutation ComputeNutation(Extended T) {
    const Extended T2 = T * T, T3 = T2 * T;
    // Order D, M, M', F, Omega, as in TNutationTerm::Arg.
    const Extended arg[5] = {
        PutIn360(297.85036L + 445267.111480L * T - 0.0019142L * T2 + T3 / 189474.0L),
        PutIn360(357.52772L + 35999.050340L * T - 0.0001603L * T2 - T3 / 300000.0L),
        PutIn360(134.96298L + 477198.867398L * T + 0.0086972L * T2 + T3 / 56250.0L),
        PutIn360(93.27191L + 483202.017538L * T - 0.0036825L * T2 + T3 / 327270.0L),
        PutIn360(125.04452L - 1934.136261L * T + 0.0020708L * T2 + T3 / 450000.0L),
    };
    TAstroCache::TNutation n{0.0L, 0.0L};
    for (const TNutationTerm& t : NutationTerms) {
        Extended A = 0.0L;
        // The row {-2, 0, 0, 2, 2}, for example, gives A = -2D + 2F + 2 Omega. SinCosD reduces the
        // sum again.
        for (int i = 0; i < 5; ++i) A += t.Arg[i] * arg[i];
        Extended sinA, cosA;
        SinCosD(A, sinA, cosA);
        // The factor 0.1 undoes the times ten with which the T coefficients are stored.
        n.DeltaPsi += (t.Psi0 + 0.1L * t.Psi1 * T) * sinA;
        n.DeltaEps += (t.Eps0 + 0.1L * t.Eps1 * T) * cosA;
    }
    return n;
}

}  // namespace

// Returns the nutation in longitude and the true obliquity, both in degrees. cache may be null, in
// which case the series is summed on each call.
void NutationAndObliquity(TDateTime date, Extended& deltaPsi, Extended& eps, TAstroCache* cache) {
    const Extended T = CenturiesOf(DateToJulian(date));
    TAstroCache::TNutation n;
    if (!cache || !cache->FindNutation(date, n)) {
        n = ComputeNutation(T);
        if (cache) cache->StoreNutation(date, n);
    }
    // From 0.0001" to degrees: -171996 is -17.1996" or about -0.00478 degrees.
    deltaPsi = n.DeltaPsi * 0.0001L / 3600.0L;
    // Mean obliquity, 84381.448" or about 23.4393 degrees at T = 0, plus the nutation in
    // obliquity.
    eps = (84381.448L - 46.8150L * T - 0.00059L * T * T + 0.001813L * T * T * T) / 3600.0L +
          n.DeltaEps * 0.0001L / 3600.0L;
}

// Expects ecliptic longitude and latitude in P, in degrees, and fills in right ascension and
// declination. P.Longitude itself is changed, since the nutation is added to it, so a second call
// on the same P would add it twice.
void EclipticToEquatorial(TDateTime date, TAstroPosition& P, TAstroCache* cache) {
    const Extended T = CenturiesOf(DateToJulian(date));
    TAstroCache::TNutation n;
    // Uses the same cache entries as NutationAndObliquity, so Sun and Moon at one date sum the
    // series only once when they share a cache.
    if (!cache || !cache->FindNutation(date, n)) {
        n = ComputeNutation(T);
        if (cache) cache->StoreNutation(date, n);
    }
    const Extended eps = (84381.448L - 46.8150L * T - 0.00059L * T * T + 0.001813L * T * T * T) / 3600.0L +
                         n.DeltaEps * 0.0001L / 3600.0L;
    // Has to come before lambda is read, so that both equatorial coordinates are based on the
    // corrected longitude.
    P.Longitude = PutIn360(P.Longitude + n.DeltaPsi * 0.0001L / 3600.0L);
    const Extended lambda = P.Longitude, beta = P.Latitude;
    // In degrees and, coming from ArcTan2D, between -90 and 270. Code that compares right
    // ascensions of different days has to allow for the jump; Interpolate3 does.
    P.RightAscension = ArcTan2D(SinD(lambda) * CosD(eps) - TanD(beta) * SinD(eps), CosD(lambda));
    P.Declination = ArcSinD(SinD(beta) * CosD(eps) + CosD(beta) * SinD(eps) * SinD(lambda));
}

// ---- Sun ---------------------------------------------------------------------

TAstroPosition SunPosition(TDateTime date, TAstroCache* cache) {
    TAstroPosition P;
    // A hit is returned as it is, because entries are stored only after the equatorial coordinates
    // have been filled in.
    if (cache && cache->FindPosition(1, date, P)) return P;
    const Extended T = CenturiesOf(DateToJulian(date));
    const Extended T2 = T * T;
    // L0 and M may grow to many turns; SinD, CosD and PutIn360 reduce them where they are used.
    const Extended L0 = 280.46645L + 36000.76983L * T + 0.0003032L * T2;
    const Extended e = 0.016708617L - 0.000042037L * T - 0.0000001236L * T2;
    const Extended M = 357.52910L + 35999.05030L * T - 0.0001559L * T2 - 0.00000048L * T2 * T;
    // Equation of the centre: the difference between the Sun's true and mean place caused by the
    // elliptical orbit, at most about 1.9 degrees.
    const Extended EqC = (1.914600L - 0.004817L * T - 0.000014L * T2) * SinD(M) +
                         (0.019993L - 0.000101L * T) * SinD(2.0L * M) + 0.000290L * SinD(3.0L * M);
    const Extended Theta = PutIn360(L0 + EqC);
    const Extended v = M + EqC;
    // Radius of the ellipse at true anomaly v, in astronomical units. With v = 0 and e = 0.0167 it
    // is about 0.983, the smallest distance of the year.
    const Extended R = 1.000001018L * (1.0L - e * e) / (1.0L + e * CosD(v));
    P.Distance = R * AstronomicalUnitKm;
    const Extended Omega = 125.04452L - 1934.136261L * T + 0.0020708L * T2 + T2 * T / 450000.0L;
    P.Longitude = PutIn360(Theta - 0.00569L - 0.00478L * SinD(Omega) -
                           0.0056916111L / (P.Distance / AstronomicalUnitKm));
    // The Sun's latitude is taken as exactly zero, so the beta terms in EclipticToEquatorial drop
    // out.
    P.Latitude = 0.0L;
    EclipticToEquatorial(date, P, cache);
    // Storing must stay after the conversion above; otherwise a later hit would lack right
    // ascension and declination.
    if (cache) cache->StorePosition(1, date, P);
    return P;
}

// ---- Moon --------------------------------------------------------------------

TAstroPosition MoonPosition(TDateTime date, TAstroCache* cache) {
    TAstroPosition P;
    // The Moon's entries are geocentric. TopocentricCorrection works on the caller's copy and its
    // result is not stored.
    if (cache && cache->FindPosition(0, date, P)) return P;
    const Extended T = CenturiesOf(DateToJulian(date));
    const Extended T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    const Extended Lp = 218.3164591L + 481267.88134236L * T - 0.0013268L * T2 + T3 / 538841.0L - T4 / 65194000.0L;
    const Extended D = 297.8502042L + 445267.1115168L * T - 0.0016300L * T2 + T3 / 545868.0L - T4 / 113065000.0L;
    const Extended M = 357.5291092L + 35999.0502909L * T - 0.0001536L * T2 + T3 / 24490000.0L;
    const Extended Mp = 134.9634114L + 477198.8676313L * T + 0.0089970L * T2 + T3 / 69699.0L - T4 / 14712000.0L;
    const Extended F = 93.2720993L + 483202.0175273L * T - 0.0034029L * T2 - T3 / 3526000.0L + T4 / 863310000.0L;
    const Extended A1 = 119.75L + 131.849L * T;
    const Extended A2 = 53.09L + 479264.290L * T;
    const Extended A3 = 313.45L + 481266.484L * T;
    // Scales the terms that contain the Sun's anomaly M, following the slowly changing
    // eccentricity of the Earth's orbit. It is 1 at T = 0 and about 0.99748 a century later.
    const Extended E = 1.0L - 0.002516L * T - 0.0000074L * T2;
    const Extended E2 = E * E;

    // sl and sb are collected in 0.000001 degree, sr in 0.001 km; they are scaled only after all
    // terms are in.
    Extended sl = 0.0L, sr = 0.0L, sb = 0.0L;
    for (const TMoonLRTerm& t : MoonLRTerms) {
        // The row {2, 0, -1, 0}, for example, gives A = 2D - M'.
        const Extended A = t.Arg[0] * D + t.Arg[1] * M + t.Arg[2] * Mp + t.Arg[3] * F;
        Extended sinA, cosA;
        SinCosD(A, sinA, cosA);
        Extended l = t.SigmaL * sinA;
        Extended r = t.SigmaR * cosA;
        // Only the size of the multiple of M matters: 1 or -1 brings in E, 2 or -2 brings in E
        // squared, and 0 leaves the term alone.
        const int m = t.Arg[1] < 0 ? -t.Arg[1] : t.Arg[1];
        if (m == 1) { l *= E; r *= E; }
        else if (m == 2) { l *= E2; r *= E2; }
        sl += l;
        sr += r;
    }
    for (const TMoonBTerm& t : MoonBTerms) {
        const Extended A = t.Arg[0] * D + t.Arg[1] * M + t.Arg[2] * Mp + t.Arg[3] * F;
        Extended b = t.SigmaB * SinDI(A);
        const int m = t.Arg[1] < 0 ? -t.Arg[1] : t.Arg[1];
        if (m == 1) b *= E;
        else if (m == 2) b *= E2;
        sb += b;
    }
    // Additive terms outside the tables. They are in the same units as the sums, so they have to
    // be added before the division below.
    sl += 3958.0L * SinD(A1) + 1962.0L * SinD(Lp - F) + 318.0L * SinD(A2);
    sb += -2235.0L * SinD(Lp) + 382.0L * SinD(A3) + 175.0L * SinD(A1 - F) + 175.0L * SinD(A1 + F) +
          127.0L * SinD(Lp - Mp) - 115.0L * SinD(Lp + Mp);
    // Not reduced here; EclipticToEquatorial brings the longitude into 0..360 when it adds the
    // nutation.
    P.Longitude = Lp + sl / 1000000.0L;
    P.Latitude = sb / 1000000.0L;
    // The first table row alone, with M' = 0, takes 20905.355 km off the mean distance and leaves
    // about 364095 km.
    P.Distance = 385000.56L + sr / 1000.0L;
    EclipticToEquatorial(date, P, cache);
    if (cache) cache->StorePosition(0, date, P);
    return P;
}

// ---- Topocentric correction ----------------------------------------------------

void TopocentricCorrection(TAstroPosition& P, TDateTime date, Extended phi, Extended L, Extended H,
                           TAstroCache* cache) {
    const Extended u = ArcTanD(0.9933056213348961L * TanD(phi));
    // H is in metres and is turned into Earth radii: 1000 m adds about 0.000157 times the sine or
    // cosine of the latitude.
    const Extended rhoSin = 0.99664719L * SinD(u) + (H / 6378140.0L) * SinD(phi);
    const Extended rhoCos = CosD(u) + (H / 6378140.0L) * CosD(phi);
    // The distance is that of the Moon at date, whatever P holds, so P must be the Moon's position
    // for the same date. With a cache this call normally finds the entry the caller has just
    // created.
    const Extended delta = MoonPosition(date, cache).Distance;
    // Sine of the horizontal parallax: 8.794" at one astronomical unit, growing as the distance
    // shrinks. At 385000 km the parallax is about 0.95 degrees.
    const Extended sinPi = SinD(8.794L / 3600.0L) / (delta / AstronomicalUnitKm);
    P.Parallax = ArcSinD(sinPi);
    // Local hour angle. L is subtracted from the Greenwich sidereal time, so longitudes count
    // positive to the west.
    const Extended Hh = SiderealTime(date) - L - P.RightAscension;
    // Copies of the geocentric values; both corrections are computed from these, not from the
    // fields overwritten below. A second call on the same P would apply the parallax again.
    const Extended alpha = P.RightAscension, dec = P.Declination;
    const Extended den = CosD(dec) - rhoCos * sinPi * CosD(Hh);
    const Extended dAlpha = ArcTanD(-rhoCos * sinPi * SinD(Hh) / den);
    P.RightAscension = alpha + dAlpha;
    // Uses dAlpha, so the correction in right ascension has to be computed first.
    P.Declination = ArcTanD((SinD(dec) - rhoSin * sinPi) * CosD(dAlpha) / den);
}

// ---- Illumination --------------------------------------------------------------

namespace {

Extended PhaseAngle(TDateTime date, TAstroCache* cache) {
    const TAstroPosition S = SunPosition(date, cache);
    const TAstroPosition Mo = MoonPosition(date, cache);
    // Angular distance between Moon and Sun, 0 to 180 degrees. Only the Moon's latitude appears
    // because SunPosition sets the Sun's to zero.
    const Extended psi = ArcCosR(CosD(Mo.Latitude) * CosD(Mo.Longitude - S.Longitude));
    const Extended R = S.Distance, Delta = Mo.Distance;
    Extended sinPsi, cosPsi;
    FSinCos(psi, sinPsi, cosPsi);
    Extended i = FArcTan(R * sinPsi / (Delta - R * cosPsi));
    // sinPsi is not negative, so a negative arctangent means a negative denominator and an angle
    // beyond 90 degrees. With the Sun 389 times as far as the Moon and psi = 10 degrees, the
    // arctangent is about -10 and the phase angle about 170.
    if (i < 0.0L) i = i * RadToDeg + 180.0L;
    else i = i * RadToDeg;
    // The sign tells the two halves of the month apart: positive while the Moon is less than half
    // a turn ahead of the Sun (waxing), negative after that (waning).
    return PutIn360(Mo.Longitude - S.Longitude) > 180.0L ? -i : i;
}

}  // namespace

Extended MoonIllumination(TDateTime date, TAstroCache* cache) {
    // Lit fraction of the disc: phase angle 0 gives 1, 90 gives 0.5, 180 gives 0. The cosine
    // ignores the sign, so waxing and waning give the same value.
    return (1.0L + CosD(PhaseAngle(date, cache))) / 2.0L;
}

// ---- Rise, transit and set -----------------------------------------------------

TDateTime RiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event,
                         TAstroCache* cache) {
    // Unknown bodies yield 0.0 and no exception; the body number later also serves as cache index.
    if (body != 0 && body != 1) return 0.0;
    const bool moon = body == 0;
    // The Sun is used as seen from the Earth's centre, the Moon as seen from the observer's place
    // at sea level (H = 0).
    auto position = [&](TDateTime d) {
        if (!moon) return SunPosition(d, cache);
        TAstroPosition P = MoonPosition(d, cache);
        TopocentricCorrection(P, d, phi, L, 0.0L, cache);
        return P;
    };

    Extended h0 = -0.8333L;
    // The altitude that counts as rise or set depends on the Moon's distance through the parallax,
    // which TopocentricCorrection fills in: 0.95 degrees gives about 0.124. For the Sun it is the
    // fixed -0.8333, or 50 arc minutes below the horizon.
    if (moon) h0 = 0.7275L * position(date).Parallax - 0.5666666666666667L;

    // Everything from here on refers to midnight of the given day; m below is the fraction of that
    // day.
    const Extended D0 = std::trunc(static_cast<Extended>(date));
    const TDateTime d0 = static_cast<TDateTime>(D0);
    const Extended Theta0 = SiderealTime(d0);
    // The day before, the day itself and the day after are the three support points for
    // Interpolate3.
    const TAstroPosition P1 = position(d0 - 1.0), P2 = position(d0), P3 = position(d0 + 1.0);

    const Extended cosH0 = (SinD(h0) - SinD(phi) * SinD(P2.Declination)) / (CosD(phi) * CosD(P2.Declination));
    // Outside -1..1 the body stays above or below h0 all day; NaN is refused too. The test comes
    // before event is looked at, so a transit is not reported on such a day either.
    if (!(cosH0 >= -1.0L && cosH0 <= 1.0L)) throw E_NoRiseSet();
    const Extended H0 = ArcCosD(cosH0);

    Extended m;
    // Transit as a fraction of the day. If right ascension + L - Theta0 is 180 degrees, m0 is 0.5;
    // with H0 = 90 degrees the rise is then at 0.25 and the set at 0.75.
    const Extended m0 = (P2.RightAscension + L - Theta0) / 360.0L;
    switch (event) {
        case 0: m = m0 - H0 / 360.0L; break;
        case 1: m = m0 + H0 / 360.0L; break;
        case 2: m = m0; break;
        default: return 0.0;
    }
    // Moves the estimate into the day asked for: 1.2 becomes 0.2, and -0.3 stays -0.3 until the
    // next line makes it 0.7.
    m = m - std::trunc(m);
    if (m < 0.0L) m += 1.0L;

    // Position at the estimated moment instead of at midnight; this matters most for the Moon,
    // which moves by roughly 13 degrees a day.
    const Extended alpha = Interpolate3(P1.RightAscension, P2.RightAscension, P3.RightAscension, m);
    const Extended delta = Interpolate3(P1.Declination, P2.Declination, P3.Declination, m);
    const Extended theta = Theta0 + 360.985647L * m;
    Extended Hh = PutIn360(theta - L - alpha);
    // Brings the hour angle into -180..180. Without it a body one degree short of the meridian
    // would read 359, and the transit would be moved back by almost a day.
    if (Hh > 180.0L) Hh -= 360.0L;
    const Extended h = ArcSinD(SinD(phi) * SinD(delta) + CosD(phi) * CosD(delta) * CosD(Hh));
    Extended dm;
    if (event == 2) {
        // An hour angle of -1 degree means the transit is still to come, so m grows by 1/360 day,
        // about 4 minutes.
        dm = -Hh / 360.0L;
    } else {
        // The divisor is the body's rate of altitude change at m, in turns of
        // 360 degrees a day. Near zero (rise and set about to merge, as near the
        // polar circles) the step throws the event days away.
        const Extended rate = CosD(delta) * CosD(phi) * SinD(Hh);
        // The negated comparison also refuses a NaN rate.
        if (!(std::fabs(rate) >= RiseSetMinAltitudeRate)) throw E_NoRiseSet();
        // At the equator with declination 0 and an hour angle of -90 degrees the rate is -1. If
        // the altitude is 0.36 degrees above h0, dm is -0.001: the rise was about 86 seconds
        // earlier.
        dm = (h - h0) / (360.0L * rate);
    }
    m = m + dm;
    // The estimate lies in the day; one correction step may carry it a little
    // past midnight, never more than half a day.
    if (!(m >= -RiseSetMaxOutsideDay && m <= 1.0L + RiseSetMaxOutsideDay)) throw E_NoRiseSet();
    // Since m may lie slightly below 0 or above 1, the result can carry the date of the
    // neighbouring day. No time zone is applied.
    return static_cast<TDateTime>(D0 + m);
}

}  // namespace detail

// ---- Public routines -------------------------------------------------------------

void EclipticToEquatorial(TDateTime date, TAstroPosition& P) { detail::EclipticToEquatorial(date, P, nullptr); }
// The public versions pass a null cache, so each call sums the full series again. Code that needs
// many values for the same dates can share a cache through the versions in detail.
TAstroPosition SunPosition(TDateTime date) { return detail::SunPosition(date, nullptr); }
TAstroPosition MoonPosition(TDateTime date) { return detail::MoonPosition(date, nullptr); }
void TopocentricCorrection(TAstroPosition& P, TDateTime date, Extended phi, Extended L, Extended H) {
    detail::TopocentricCorrection(P, date, phi, L, H, nullptr);
}
// Signed, see PhaseAngle: negative while the Moon is waning.
Extended MoonPhaseAngle(TDateTime date) { return detail::PhaseAngle(date, nullptr); }
Extended MoonIllumination(TDateTime date) { return detail::MoonIllumination(date, nullptr); }
Extended SunDistanceAU(TDateTime date) { return SunPosition(date).Distance / AstronomicalUnitKm; }
Extended MoonDistanceKm(TDateTime date) { return MoonPosition(date).Distance; }

// ---- Seasons -----------------------------------------------------------------------

TDateTime SeasonStart(int year, int season) {
    // The polynomials hold only for these years; outside them the powers of Y would run away.
    if (year < -1000 || year > 3000) throw E_OutOfAlgorithRange();
    Extended JDE0 = 0.0L;
    // Any other season leaves JDE0 at 0, which ends up as 0.0 because JulianToDate maps instants
    // before the Gregorian calendar to that value.
    if (season >= 0 && season <= 3) {
        // Season 0 is December, 1 March, 2 June and 3 September, while the table starts with
        // March: (0 + 3) % 4 = 3 and (1 + 3) % 4 = 0. Years from 1000 on use the second block of
        // four rows.
        const int row = (season + 3) % 4 + (year <= 999 ? 0 : 4);  // table order: March .. December
        // Each block has its own origin: 999 gives 0.999, 1000 gives -1 and 2024 gives 0.024.
        const Extended Y = year <= 999 ? year / 1000.0L : (year - 2000) / 1000.0L;
        const Extended* c = SeasonMean[row];
        JDE0 = c[0] + c[1] * Y + c[2] * Y * Y + c[3] * Y * Y * Y + c[4] * Y * Y * Y * Y;
    }
    const Extended T = (JDE0 - 2451545.0L) / 36525.0L;
    const Extended W = 35999.373L * T - 2.47L;
    const Extended dLambda = 1.0L + 0.0334L * CosD(W) + 0.0007L * CosD(2.0L * W);
    Extended S = 0.0L;
    // The amplitudes are in 0.00001 day, so the largest, 485, shifts the season by about 7 minutes
    // at most.
    for (int i = 0; i < 24; ++i) S += SeasonA[i] * CosD(SeasonBC[i][0] + SeasonBC[i][1] * T);
    // Corrects the mean instant by the periodic terms, with dLambda allowing for the Sun's uneven
    // speed over the year.
    return JulianToDate(JDE0 + 0.00001L * S / dLambda);
}

// ---- Rise, transit and set ---------------------------------------------------------

Extended Interpolate3(Extended y1, Extended y2, Extended y3, Extended n) {
    // Second-order interpolation through three daily values, with n counted in days from the
    // middle one.
    Extended a = y2 - y1, b = y3 - y2;
    // Right ascension can jump by a full turn between two days: from 350 to 3 the difference is
    // -347, corrected to 13. Real daily steps are far below 100 degrees, so declinations pass
    // unchanged. The result is not reduced to 0..360.
    if (a > 100.0L) a -= 360.0L;
    else if (a < -100.0L) a += 360.0L;
    if (b > 100.0L) b -= 360.0L;
    else if (b < -100.0L) b += 360.0L;
    const Extended d2 = b - a;
    // n = 0 gives y2 and n = 1 gives y2 + b, that is y3 apart from whole turns. With a = 12, b =
    // 14 and n = 0.5 the result is y2 + 6.75.
    return y2 + (n / 2.0L) * (a + b + n * d2);
}

TDateTime RiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event) {
    return detail::RiseTransitSet(date, phi, L, body, event, nullptr);
}
// Arguments after L: body 1 is the Sun and 0 the Moon; event 0 is the rise, 1 the set and 2 the
// transit. All six shortcuts throw E_NoRiseSet when the event cannot be determined for that day.
TDateTime CalcSunRise(TDateTime date, Extended phi, Extended L) { return RiseTransitSet(date, phi, L, 1, 0); }
TDateTime CalcSunSet(TDateTime date, Extended phi, Extended L) { return RiseTransitSet(date, phi, L, 1, 1); }
TDateTime CalcSunTransit(TDateTime date, Extended phi, Extended L) { return RiseTransitSet(date, phi, L, 1, 2); }
TDateTime CalcMoonRise(TDateTime date, Extended phi, Extended L) { return RiseTransitSet(date, phi, L, 0, 0); }
TDateTime CalcMoonSet(TDateTime date, Extended phi, Extended L) { return RiseTransitSet(date, phi, L, 0, 1); }
TDateTime CalcMoonTransit(TDateTime date, Extended phi, Extended L) { return RiseTransitSet(date, phi, L, 0, 2); }

}  // namespace AstroCalc
