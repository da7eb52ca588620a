#pragma once
// The text rules of the numeric edit, free of any windowing: the typing filter,
// the text-to-number conversion, the integer part and the paste text. Separators
// and the currency string are the current rtl::FormatSettings().
#include <cstdint>
#include <string>
#include "rtl/Types.h"

namespace EnhEdit {

using rtl::Extended;

// Keeps digits, "-", the thousands separator and the last decimal separator (earlier
// decimal separators go); with `exponent` also "E", "e" and "+". Outside the exponent
// format a positive `digits` cuts the text after that many characters following the
// last decimal separator (in the exponent format Digits counts exponent digits).
std::string FilterNumericText(const std::string& s, int digits, bool exponent);

// The number the text shows: thousands separators are dropped and, with `currency`,
// the currency string and blanks too; text that is no number gives 0.
Extended NumericTextValue(const std::string& s, bool currency);

// The integer part of `value` truncated toward zero in 16 bits (the low 16 bits of
// the 32-bit truncation: 70000 gives 4464); 0 when the truncation leaves the 32-bit
// range or the value is not finite.
int16_t IntegerPart(Extended value);

// What a paste inserts: the source text up to its first character below code 32,
// at most 255 characters (code points, not bytes).
std::string PastableText(const std::string& source);

}  // namespace EnhEdit
