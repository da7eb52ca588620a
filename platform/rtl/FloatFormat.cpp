// Float to text in the classic formats: general, exponent, fixed, number, currency.
//
// Digits come from the C library's exact conversion of the long double value ("%.*Le"
// for significant digits, "%.*Lf" for decimals), never from our own floating-point
// arithmetic, so every result is the exact decimal rounding of the stored value.
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cfenv>
#include <cstdlib>
#include <string>

namespace rtl {

namespace {

// A non-negative decimal number: 0.d1d2d3... x 10^(exponent + 1), i.e. `exponent` is the
// power of ten of the first digit. An empty digit string is zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// printf of |value| in the given rounding mode ('e': `precision` digits after the first,
// 'f': `precision` decimals). glibc converts exactly and honours the rounding mode.
std::string printAbs(long double value, char conversion, int precision, int mode) {
    const int saved = std::fegetround();
    std::fesetround(mode);
    char buf[128];
    if (conversion == 'e') std::snprintf(buf, sizeof buf, "%.*Le", precision, std::fabs(value));
    else std::snprintf(buf, sizeof buf, "%.*Lf", precision, std::fabs(value));
    std::fesetround(saved);
    return buf;
}

// The digits of |value| rounded to nearest at the given position, an exact tie going
// away from zero (as the classic formatting does: 2.5 gives 3, 0.125 gives 0.13).
std::string printRounded(long double value, char conversion, int precision) {
    const std::string down = printAbs(value, conversion, precision + 1, FE_TOWARDZERO);
    const std::string up = printAbs(value, conversion, precision + 1, FE_UPWARD);
    const std::size_t e = down.find_first_of("eE");
    const char last = down[(e == std::string::npos ? down.size() : e) - 1];
    if (down == up && last == '5') return printAbs(value, conversion, precision, FE_UPWARD);
    return printAbs(value, conversion, precision, FE_TONEAREST);
}

// Rounds |value| to `significant` significant digits.
Decimal roundSignificant(long double value, int significant) {
    const std::string text = printRounded(value, 'e', significant - 1);
    Decimal d;
    const char* p = text.c_str();
    for (; *p && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (*p) d.exponent = std::atoi(p + 1);
    if (d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
    }
    return d;
}

// Rounds |value| (below 10^19) to `decimals` digits after the point.
Decimal roundDecimals(long double value, int decimals) {
    const std::string text = printRounded(value, 'f', decimals);
    std::string all;
    int intDigits = 0;
    bool afterPoint = false;
    for (const char* p = text.c_str(); *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            all += *p;
            if (!afterPoint) ++intDigits;
        } else {
            afterPoint = true;
        }
    }
    Decimal d;
    std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return d;
    d.digits = all.substr(first);
    d.exponent = intDigits - 1 - static_cast<int>(first);
    return d;
}

void stripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::string exponentText(int exponent, int minDigits, bool alwaysSign) {
    std::string e = std::to_string(std::abs(exponent));
    if (static_cast<int>(e.size()) < minDigits) e.insert(0, minDigits - e.size(), '0');
    if (exponent < 0) return "-" + e;
    return alwaysSign ? "+" + e : e;
}

// Mantissa d[,ddd] followed by E and the exponent.
std::string scientific(const Decimal& d, int minExpDigits, bool alwaysSign, char dec) {
    std::string digits = d.digits.empty() ? std::string("0") : d.digits;
    std::string r(1, digits[0]);
    if (digits.size() > 1) {
        r += dec;
        r.append(digits, 1, std::string::npos);
    }
    return r + "E" + exponentText(d.digits.empty() ? 0 : d.exponent, minExpDigits, alwaysSign);
}

std::string generalText(const Decimal& rounded, int precision, int minExpDigits, char dec) {
    Decimal d = rounded;
    stripTrailingZeros(d.digits);
    if (d.digits.empty()) return "0";
    if (d.exponent >= precision || d.exponent < -4) return scientific(d, minExpDigits, false, dec);
    std::string r;
    if (d.exponent < 0) {
        r = "0";
        r += dec;
        r.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        r += d.digits;
        return r;
    }
    const std::size_t intDigits = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= intDigits) {
        r = d.digits;
        r.append(intDigits - d.digits.size(), '0');
    } else {
        r = d.digits.substr(0, intDigits);
        r += dec;
        r.append(d.digits, intDigits, std::string::npos);
    }
    return r;
}

// Integer part and `decimals` decimals of d, with an optional thousands separator.
std::string fixedText(const Decimal& d, int decimals, char dec, char thousands) {
    std::string intPart;
    std::string fracPart;
    if (d.digits.empty() || d.exponent < 0) {
        intPart = "0";
        if (!d.digits.empty()) {
            fracPart.assign(static_cast<std::size_t>(-d.exponent - 1), '0');
            fracPart += d.digits;
        }
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(d.exponent) + 1;
        if (d.digits.size() <= intDigits) {
            intPart = d.digits;
            intPart.append(intDigits - d.digits.size(), '0');
        } else {
            intPart = d.digits.substr(0, intDigits);
            fracPart = d.digits.substr(intDigits);
        }
    }
    if (static_cast<int>(fracPart.size()) < decimals) fracPart.append(decimals - fracPart.size(), '0');
    fracPart.resize(static_cast<std::size_t>(decimals));
    if (thousands != '\0' && intPart.size() > 3) {
        std::string grouped;
        grouped.reserve(intPart.size() + intPart.size() / 3);
        std::size_t lead = intPart.size() % 3;
        if (lead == 0) lead = 3;
        grouped = intPart.substr(0, lead);
        for (std::size_t i = lead; i < intPart.size(); i += 3) {
            grouped += thousands;
            grouped.append(intPart, i, 3);
        }
        intPart = grouped;
    }
    if (decimals > 0) return intPart + dec + fracPart;
    return intPart;
}

std::string currencyText(const std::string& amount, bool negative, const TFormatSettings& fs) {
    const std::string& c = fs.CurrencyString;
    if (!negative) {
        switch (fs.CurrencyFormat) {
            case 0: return c + amount;
            case 1: return amount + c;
            case 2: return c + " " + amount;
            default: return amount + " " + c;
        }
    }
    switch (fs.NegCurrFormat) {
        case 0: return "(" + c + amount + ")";
        case 1: return "-" + c + amount;
        case 2: return c + "-" + amount;
        case 3: return c + amount + "-";
        case 4: return "(" + amount + c + ")";
        case 5: return "-" + amount + c;
        case 6: return amount + "-" + c;
        case 7: return amount + c + "-";
        case 8: return "-" + amount + " " + c;
        case 9: return "-" + c + " " + amount;
        case 10: return amount + " " + c + "-";
        case 11: return c + " " + amount + "-";
        case 12: return c + " -" + amount;
        case 13: return amount + "- " + c;
        case 14: return "(" + c + " " + amount + ")";
        default: return "(" + amount + " " + c + ")";
    }
}

}  // namespace

std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    const TFormatSettings& fs = FormatSettings();
    precision = std::clamp(precision, 1, 18);
    const bool negative = std::signbit(value);
    const Decimal sig = roundSignificant(value, precision);
    std::string body;
    bool showSign = negative && !sig.digits.empty();
    switch (format) {
        case TFloatFormat::ffGeneral:
            body = generalText(sig, precision, std::clamp(digits, 0, 4), fs.DecimalSeparator);
            break;
        case TFloatFormat::ffExponent:
            body = scientific(sig.digits.empty() ? Decimal{std::string(precision, '0'), 0} : sig,
                              std::clamp(digits, 0, 4), true, fs.DecimalSeparator);
            break;
        case TFloatFormat::ffFixed:
        case TFloatFormat::ffNumber:
        case TFloatFormat::ffCurrency: {
            if (!sig.digits.empty() && sig.exponent >= precision) {
                // More integer digits than the precision holds: scientific form.
                body = generalText(sig, precision, 0, fs.DecimalSeparator);
                if (format == TFloatFormat::ffCurrency) return currencyText(body, showSign, fs);
                break;
            }
            digits = std::clamp(digits, 0, 18);
            // Round at the coarser of the two positions: `precision` significant digits
            // or `digits` decimals.
            Decimal d = roundDecimals(value, digits);
            if (static_cast<int>(d.digits.size()) > precision) d = sig;
            showSign = negative && !d.digits.empty();
            const char thousands = format == TFloatFormat::ffFixed ? '\0' : fs.ThousandSeparator;
            body = fixedText(d, digits, fs.DecimalSeparator, thousands);
            if (format == TFloatFormat::ffCurrency) return currencyText(body, showSign, fs);
            break;
        }
    }
    return showSign ? "-" + body : body;
}

std::string FloatToStr(Extended value) { return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0); }

}  // namespace rtl
