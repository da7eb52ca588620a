/*
 * Turns a floating-point value into the digits a fixed-width read-out shows and back, and maps
 * values to slider pixels and dial degrees. ShownInteger scales, cuts and wraps a value to the
 * visible cells; DigitOf and WithDigit then pick or replace one decimal place in that integer. The
 * slider and dial functions scale linearly and round through Nearest. No function keeps state, so
 * calls may come in any order.
 */
#include "ZelValEdt/ZelValEdtCore.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace ZelValEdt {

unsigned __int128 Pow10(int n) {
    unsigned __int128 p = 1;
    // The loop stops at 38 because 10^39 no longer fits in 128 bits; a negative n gives 1.
    for (int i = 0; i < n && i < 38; ++i) p *= 10;
    return p;
}

namespace {
Extended Pow10L(int n) {
    Extended p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
}  // namespace

Extended MaxMagnitude(int digits, int decimals) {
    return static_cast<Extended>(Pow10(digits) - 1) / Pow10L(decimals);
}

unsigned __int128 ShownInteger(Extended value, int digits, int decimals) {
    if (std::isnan(value)) return 0;
    Extended x = std::trunc(std::fabs(value) * Pow10L(decimals));
    if (std::isinf(x)) return 0;
    const Extended m = static_cast<Extended>(Pow10(digits));
    // Digits left of the cells fall away before the integer cast: 1234.5 with 4 digits and 1
    // decimal scales to 12345 and wraps to 2345.
    if (x >= m) x = std::fmod(x, m);
    return static_cast<unsigned __int128>(x);
}

int DigitOf(Extended value, int digits, int decimals, int i) {
    if (i < 0 || i >= digits) return 0;
    const unsigned __int128 d = ShownInteger(value, digits, decimals);
    return static_cast<int>((d / Pow10(digits - 1 - i)) % 10);
}

Extended WithDigit(Extended value, int digits, int decimals, int i, int v) {
    if (i < 0 || i >= digits || v < 0 || v > 9) return value;
    const unsigned __int128 d = ShownInteger(value, digits, decimals);
    const unsigned __int128 p = Pow10(digits - 1 - i);
    const unsigned __int128 old = (d / p) % 10;
    // Subtracting first cannot underflow, as old * p is part of d. With d = 2345, i = 1 and v = 9,
    // p is 100 and nd is 2345 - 300 + 900 = 2945.
    const unsigned __int128 nd = d - old * p + static_cast<unsigned __int128>(v) * p;
    const Extended x = static_cast<Extended>(nd) / Pow10L(decimals);
    return value < 0 ? -x : x;
}

int64_t Nearest(double x) {
    if (std::isnan(x)) return 0;
    // The limits lie just inside the 64-bit range, so the cast below cannot overflow.
    if (x >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (x <= -9.2e18) return std::numeric_limits<int64_t>::min();
    const double r = std::nearbyint(x);  // the default rounding: halves to even
    return static_cast<int64_t>(r);
}

int32_t TruncToInt32(Extended x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<Extended>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (x <= static_cast<Extended>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(x));
}

bool SameHistoryEntry(Extended a, Extended b) {
    // A NaN equals nothing here, not even another NaN.
    return std::trunc(a * 10000.0L) == std::trunc(b * 10000.0L);
}

int ValueToPixel(int trackLength, int32_t minValue, int32_t maxValue, int64_t v) {
    if (maxValue == minValue) return 0;
    // Widening before the subtraction keeps a full 32-bit span from overflowing.
    const double range = static_cast<double>(static_cast<int64_t>(maxValue) - minValue);
    const double p = static_cast<double>(trackLength) / range * static_cast<double>(v - minValue);
    const int64_t n = Nearest(p);
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

bool PixelToValue(int trackLength, int32_t minValue, int32_t maxValue, int64_t e, int32_t& value) {
    if (trackLength <= 0 || maxValue == minValue || e < 0 || e > trackLength) return false;
    const double range = static_cast<double>(static_cast<int64_t>(maxValue) - minValue);
    // On a 200 pixel travel over 0..10, offset 50 gives 2.5, which rounds to 2.
    int64_t v = minValue + Nearest(static_cast<double>(e) / trackLength * range);
    if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) v = std::numeric_limits<int32_t>::min();
    value = static_cast<int32_t>(v);
    return true;
}

int DialAngle(Extended value, Extended minValue, Extended maxValue) {
    if (maxValue == minValue) return 0;
    const double factor = 240.0 / static_cast<double>(maxValue - minValue);
    // A value outside the range is not clamped and gives an angle below 0 or above 240.
    const double a = static_cast<double>(value - minValue) * factor;
    if (std::isnan(a)) return 0;
    return static_cast<int>(Nearest(a));
}

}  // namespace ZelValEdt
