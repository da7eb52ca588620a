/*
 * Turns UTF-8 edit text into filtered text, numbers and paste text without keeping state between
 * calls. The separators are read from the format settings on every call, so a changed locale takes
 * effect at once. Lengths are counted by stepping over whole characters, which keeps a cut from
 * splitting a multi-byte sequence. Numeric input that cannot be converted ends as 0 instead of an
 * error.
 */
#include "EnhEdit/EnhEditCore.h"

#include <cmath>
#include <cstdint>
#include "common/CompUtils.h"
#include "rtl/SysUtils.h"

namespace EnhEdit {

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The index of the character after the one starting at i.
std::size_t nextChar(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && isContinuation(s[i])) ++i;
    return i;
}

// The code point starting at i (a stray byte counts as itself).
uint32_t codePointAt(const std::string& s, std::size_t i, std::size_t& next) {
    const auto b = static_cast<unsigned char>(s[i]);
    next = nextChar(s, i);
    int extra = 0;
    uint32_t cp = b;
    if (b >= 0xF0) { cp = b & 0x07; extra = 3; }
    else if (b >= 0xE0) { cp = b & 0x0F; extra = 2; }
    else if (b >= 0xC0) { cp = b & 0x1F; extra = 1; }
    // A lead byte with too few or too many continuation bytes is not decoded: C3 A9 gives 233, a
    // lone C3 gives 195.
    if (next - i != static_cast<std::size_t>(extra) + 1) return b;
    for (std::size_t k = i + 1; k < next; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

void eraseAll(std::string& s, const std::string& what) {
    // An empty pattern matches everywhere and erases nothing, so the loop would never end.
    if (what.empty()) return;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

}  // namespace

std::string FilterNumericText(const std::string& text, int digits, bool exponent) {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    const char dec = fs.DecimalSeparator;
    const char thousands = fs.ThousandSeparator;
    std::string s = text;
    const std::size_t p = s.rfind(dec);  // the decimal separator that stays
    if (!exponent && digits > 0 && p != std::string::npos) {
        std::size_t end = p + 1;
        // The cut comes before the filter, so characters dropped later still use up digits:
        // "1.a23" with two digits becomes "1.a2", then "1.2".
        for (int n = 0; n < digits && end < s.size(); ++n) end = nextChar(s, end);
        if (end < s.size()) s.erase(end);
    }
    auto allowed = [&](char c) {
        if ((c >= '0' && c <= '9') || c == '-' || c == dec || c == thousands) return true;
        return exponent && (c == 'E' || c == 'e' || c == '+');
    };
    // Running backwards keeps the unvisited indexes, and the comparison with p, valid after each
    // erase.
    for (std::size_t i = s.size(); i-- > 0;) {
        if (p != std::string::npos && i < p && s[i] == dec) s.erase(i, 1);
        if (i < s.size() && !allowed(s[i])) s.erase(i, 1);
    }
    return s;
}

Extended NumericTextValue(const std::string& text, bool currency) {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    std::string s = text;
    eraseAll(s, std::string(1, fs.ThousandSeparator));
    if (currency) {
        // Goes before the blanks, since a currency string containing a blank would no longer match
        // once they are gone.
        eraseAll(s, fs.CurrencyString);
        eraseAll(s, " ");
        eraseAll(s, "\xC2\xA0");  // no-break space
    }
    return CompUtils::StrToFloatDef(s, 0);
}

int16_t IntegerPart(Extended value) {
    if (!std::isfinite(value)) return 0;
    const Extended t = std::trunc(value);
    // Checked before the conversion: a float outside the target's range has no int.
    if (t < static_cast<Extended>(INT32_MIN) || t > static_cast<Extended>(INT32_MAX)) return 0;
    const auto whole = static_cast<int32_t>(t);
    // Unsigned masking wraps negatives too: 40000 gives -25536, -70000 gives -4464.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(whole) & 0xFFFFu));
}

std::string PastableText(const std::string& source) {
    std::size_t i = 0;
    for (int count = 0; i < source.size() && count < 255; ++count) {
        std::size_t next = 0;
        // Stops before i advances, so the control character itself is left out.
        if (codePointAt(source, i, next) < 32) break;
        i = next;
    }
    return source.substr(0, i);
}

}  // namespace EnhEdit
