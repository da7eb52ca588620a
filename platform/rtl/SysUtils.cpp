// Locale settings, integer and float parsing, string and file-name helpers.
#include "rtl/SysUtils.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

// ---- Locale -----------------------------------------------------------------
TFormatSettings& FormatSettings() {
    // The settings are built on first use, so static initializers elsewhere can call this too.
    // Callers share one object through the reference, and a change affects later calls such as
    // StrToFloat.
    static TFormatSettings settings;
    return settings;
}

void ResetFormatSettings() { FormatSettings() = TFormatSettings{}; }

// ---- Numbers ----------------------------------------------------------------
std::string IntToStr(int64_t value) { return std::to_string(value); }

namespace {

// The number parsers skip only spaces and tabs. Trim removes all codes up to 32, so a trailing
// line break passes Trim but is an error here.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void floatError(const std::string& s) {
    throw EConvertError("'" + s + "' ist kein gültiger Gleitkommawert");
}

[[noreturn]] void intError(const std::string& s) {
    throw EConvertError("'" + s + "' ist kein gültiger Integerwert");
}

// Parses an integer with optional blanks around, a sign and either decimal digits or
// hexadecimal digits after '$' or "0x". Decimal values must lie in [minValue, maxValue];
// hexadecimal values may use the full unsigned width (two's complement, as is classic).
int64_t parseInteger(const std::string& s, int bits) {
    std::size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    while (n > i && isBlank(s[n - 1])) --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // This catches empty text, a lone sign, and a "$" or "0x" without digits after it.
    if (i >= n) intError(s);
    // 64 bits need their own case because shifting a 64-bit value by 64 is undefined. For 32 bits
    // this gives 4294967295, and positiveMax becomes 2147483647.
    const uint64_t unsignedMax = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
    const uint64_t positiveMax = unsignedMax >> 1;
    uint64_t value = 0;
    for (; i < n; ++i) {
        char c = s[i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = unsigned(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
        else intError(s);
        const uint64_t base = hex ? 16 : 10;
        // A negative decimal may be one larger in magnitude than a positive one: 2147483648 is
        // accepted only after a minus sign.
        const uint64_t limit = hex ? unsignedMax : positiveMax + (negative ? 1 : 0);
        // The test comes before the multiplication, so value never overflows. With 32 bits, value
        // 214748364 and digit 8, the positive bound is (2147483647 - 8) / 10 = 214748363 and the
        // input is refused; with a minus sign the bound is 214748364 and it passes.
        if (value > (limit - digit) / base) intError(s);
        value = value * base + digit;
    }
    // With 32 bits, "$FFFFFFFF" becomes -1 and "$80000000" becomes -2147483648.
    if (hex && value > positiveMax) {
        // Reinterpret the bit pattern as a negative number of the given width.
        int64_t v = static_cast<int64_t>(value - unsignedMax - 1);
        if (negative) {
            // The smallest value has no positive counterpart in this width, so "-$80000000" is an
            // error for 32 bits, while "-$FFFFFFFF" gives 1.
            if (v == (bits == 64 ? INT64_MIN : -int64_t(positiveMax) - 1)) intError(s);
            v = -v;
        }
        return v;
    }
    // The smallest 64-bit value is returned as a constant because its magnitude does not fit into
    // int64_t and could not be negated there.
    if (negative) return value == positiveMax + 1 ? (bits == 64 ? INT64_MIN : -int64_t(value)) : -int64_t(value);
    return int64_t(value);
}

}  // namespace

// The cast loses nothing, since parseInteger with 32 bits returns only values in the range of a
// 32-bit int.
int StrToInt(const std::string& s) { return static_cast<int>(parseInteger(s, 32)); }

int64_t StrToInt64(const std::string& s) { return parseInteger(s, 64); }

Extended StrToFloat(const std::string& s) {
    const char dec = FormatSettings().DecimalSeparator;
    std::size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    while (n > i && isBlank(s[n - 1])) --n;
    // from_chars takes no leading '+' and knows only '.' as separator, so the sign is kept apart
    // and the local separator is replaced. Thousands separators are not skipped: with ',' as
    // decimal separator, "1.234,5" fails at the check for leftover characters.
    std::string plain;  // the number in the form from_chars expects
    plain.reserve(n - i + 2);
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int digits = 0;
    // Leading zeros do not count, so "0012" gives 2. The number is needed only to tell overflow
    // from underflow.
    int64_t intDigits = 0;  // significant digits before the separator
    bool leading = true;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        if (s[i] != '0') leading = false;
        if (!leading) ++intDigits;
        plain += s[i++];
        ++digits;
    }
    if (i < n && s[i] == dec) {
        plain += '.';
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            plain += s[i++];
            ++digits;
        }
    }
    // One digit on either side of the separator is enough: ",5" and "5," pass, "," alone does not.
    if (digits == 0) floatError(s);
    int64_t exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        plain += 'e';
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            plain += s[i++];
        }
        int expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            // The exponent stops growing once it reaches a million, so a long row of digits cannot
            // overflow it. The text in plain still receives all the digits.
            if (exponent < 1000000) exponent = exponent * 10 + (s[i] - '0');
            plain += s[i++];
            ++expDigits;
        }
        if (expDigits == 0) floatError(s);
        if (expNegative) exponent = -exponent;
    }
    if (i != n) floatError(s);
    long double value = 0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports both directions with the same code, so the decimal magnitude decides.
    // "1e5000" gives 1 + 5000 > 0 and is an error; "1e-5000" gives 1 - 5000 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Too large is an error; too small becomes zero.
        if (intDigits + exponent > 0) floatError(s);
        value = 0;
    } else if (ec != std::errc() || ptr != plain.data() + plain.size()) {
        floatError(s);
    }
    if (!std::isfinite(value)) floatError(s);
    return negative ? -value : value;
}

// ---- Strings ----------------------------------------------------------------
std::string Trim(const std::string& s) {
    // The casts matter where char is signed: bytes of UTF-8 characters would be negative there,
    // count as <= 32 and be cut off.
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// Bytes outside a..z are left alone, so umlauts keep their case and UTF-8 sequences stay intact.
std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

std::size_t CharLength(const std::string& s) {
    // Continuation bytes (10xxxxxx) are skipped, so "Mär" has four bytes but counts as 3.
    std::size_t count = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string CharLeft(const std::string& s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The cut is made at the first byte of character n + 1, never inside a character:
            // "März" with n = 2 gives the three bytes of "Mä".
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

// ---- Files ------------------------------------------------------------------
bool FileExists(const std::string& fileName) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts. If stat fails for whatever
    // reason, the result is false.
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// ExtractFilePath and ExtractFileName both cut here, so their results joined give the original
// name.
std::size_t lastDelimiter(const std::string& fileName) {
    return fileName.find_last_of("/\\:");
}
}  // namespace

std::string ExtractFilePath(const std::string& fileName) {
    std::size_t p = lastDelimiter(fileName);
    return p == std::string::npos ? std::string() : fileName.substr(0, p + 1);
}

std::string ExtractFileName(const std::string& fileName) {
    std::size_t p = lastDelimiter(fileName);
    return p == std::string::npos ? fileName : fileName.substr(p + 1);
}

std::string ExtractFileExt(const std::string& fileName) {
    // Delimiters are searched along with the dot so that a dot in a directory name does not count:
    // "dir.d/file" has no extension. The result includes the dot, and for ".profile" it is the
    // whole name.
    std::size_t p = fileName.find_last_of("/\\:.");
    if (p == std::string::npos || fileName[p] != '.') return std::string();
    return fileName.substr(p);
}

namespace {
// This mutex guards programNameOverride(); hold it for every access to that string.
std::mutex& programNameMutex() {
    static std::mutex m;
    return m;
}
std::string& programNameOverride() {
    static std::string name;
    return name;
}
}  // namespace

std::string ProgramFileName() {
    {
        std::lock_guard<std::mutex> lock(programNameMutex());
        // The return value is copied while the lock is still held.
        if (!programNameOverride().empty()) return programNameOverride();
    }
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t len = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (len < 0) return std::string();
        // readlink adds no terminator and cuts long paths without an error. A completely filled
        // buffer may therefore hold a cut path, and the call is repeated with twice the size.
        if (static_cast<std::size_t>(len) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(len));
            return buffer;
        }
        // The last attempt uses 131072 bytes; after that the result is empty, as it is when
        // readlink fails.
        if (buffer.size() > 65536) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

void SetProgramFileNameOverride(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(programNameMutex());
    programNameOverride() = fileName;
}

}  // namespace rtl
