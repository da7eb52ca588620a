#pragma once
// The number model of the numeric read-out and the pixel arithmetic of the
// slider: plain value logic, no windowing.
#include <cstdint>

namespace ZelValEdt {

using Extended = long double;

// 10^n for n = 0..40 as an exact 128-bit integer.
unsigned __int128 Pow10(int n);

// The largest magnitude `digits` digits with `decimals` of them behind the
// separator can show: (10^digits - 1) / 10^decimals.
Extended MaxMagnitude(int digits, int decimals);

// The shown integer: Trunc(abs(value) * 10^decimals), only its last `digits`
// digits (what the cells can show). A NaN gives 0.
unsigned __int128 ShownInteger(Extended value, int digits, int decimals);

// Digit i (0 = leftmost) of the shown integer, 0..9.
int DigitOf(Extended value, int digits, int decimals, int i);

// The value with digit i replaced by v (0..9), keeping the sign of `value`;
// decimals beyond `decimals` places are dropped. i outside 0..digits-1 gives
// the value unchanged.
Extended WithDigit(Extended value, int digits, int decimals, int i, int v);

// Rounds to the nearest integer, halves to the even neighbour.
int64_t Nearest(double x);

// Saturating conversion of an extended value to 32 bits: cut toward zero,
// clamped to the 32-bit range, NaN gives 0.
int32_t TruncToInt32(Extended x);

// Whether two values are the same history entry: Trunc(x * 10000) equal,
// compared without integer overflow.
bool SameHistoryEntry(Extended a, Extended b);

// The slider: pixel offset of value v on a travel of trackLength pixels.
int ValueToPixel(int trackLength, int32_t minValue, int32_t maxValue, int64_t v);
// The value for an offset e along the travel, or false when the offset lies
// outside 0..trackLength, the range is empty or the travel is not positive.
bool PixelToValue(int trackLength, int32_t minValue, int32_t maxValue, int64_t e, int32_t& value);

// The dial's pointer angle in degrees: 0 at the minimum, 240 at the maximum.
int DialAngle(Extended value, Extended minValue, Extended maxValue);

}  // namespace ZelValEdt
