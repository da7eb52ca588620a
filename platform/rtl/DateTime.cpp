// Dates and times: day numbers from 1 January of the year 1 (proleptic Gregorian),
// encoding, decoding, the local clock and pattern formatting.
#include "rtl/SysUtils.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace rtl {

namespace {

// Scale between a day fraction and whole milliseconds: 0.75 of a day is 64800000, which is 18:00.
// It still fits an int, as does every time of day counted in milliseconds.
constexpr int kMsPerDay = 86400000;
constexpr int64_t kDaysPer400Years = 146097;
// Decoding stops at this day number (about the year 2 000 000 000), so years fit an int.
constexpr int64_t kMaxDecodableDay = kDaysPer400Years * 5000000;

// Row 0 holds common years, row 1 leap years; columns count months from 0, so callers index with
// month - 1.
const int kDaysInMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                 {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Days in all the years before `year`: 365 for each, plus one per leap year by the 4/100/400 rule.
// Year 1 gives 0 and year 5 gives 1461, because year 4 was a leap year.
int64_t daysBeforeYear(int64_t year) {
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Milliseconds since midnight of the time-of-day part, rounded to the nearest
// millisecond and kept inside the day.
int timeOfDayMs(TDateTime t) {
    // NaN and infinity count as midnight, which also keeps them away from the cast to int below.
    if (!std::isfinite(t)) return 0;
    // The fraction is taken without its sign, so -1.25 and 1.25 both mean 06:00.
    double frac = std::fabs(t - std::trunc(t));
    double ms = std::round(frac * kMsPerDay);
    // A fraction just below 1 can round up to a full day. It is held at 23:59:59.999, because
    // DecodeDate truncates on its own and would not move on to the next day.
    if (ms >= kMsPerDay) return kMsPerDay - 1;
    if (ms < 0) return 0;
    return static_cast<int>(ms);
}

}  // namespace

bool IsLeapYearRtl(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Returns false and leaves `result` untouched for a date that doesn't exist. Otherwise it adds up
// whole years, whole months and the day: 1 March 2024 is 738885 + 31 + 29 + 1 = 738946.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // The leap year row must be chosen before the day check, since 29 February passes only there.
    const int(&table)[12] = kDaysInMonth[IsLeapYearRtl(year) ? 1 : 0];
    if (day > table[month - 1]) return false;
    int64_t n = daysBeforeYear(year);
    for (int m = 0; m < month - 1; ++m) n += table[m];
    result = static_cast<TDateTime>(n + day);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Ungültiges Argument für Datumskodierung");
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError("Ungültiges Argument für Zeitkodierung");
    // The sum is done in whole milliseconds and divided once, so rounding happens only at the end.
    // The largest input gives 86399999 / 86400000, which stays below 1 and can be added to a day
    // number.
    return static_cast<TDateTime>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
}

// Undoes TryEncodeDate by splitting the day number into blocks of 400, 100, 4 and 1 years. For
// 738946, n starts at 738945 and the blocks are 5, 0, 5 and 3, so the year is 2024; the 60 days
// left pass January and February and give 1 March.
void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    year = month = day = 0;
    // All three results stay 0 for a value without a date, such as a bare time; formatInto relies
    // on year 0 to recognise this.
    if (!std::isfinite(date) || date < 1.0) return;
    // The limit is applied while the value is still floating point, because casting a double
    // beyond the int64_t range is undefined.
    int64_t n = date >= static_cast<double>(kMaxDecodableDay) ? kMaxDecodableDay
                                                                : static_cast<int64_t>(date);
    n -= 1;  // days since 1 January of the year 1
    const int64_t y400 = n / kDaysPer400Years;
    n %= kDaysPer400Years;
    int64_t y100 = n / 36524;
    // The last century of a 400-year block is one day longer than 36524 days. On 31 December 400,
    // n is 146096 and the division gives 4, which would start a fifth century; 3 keeps the day in
    // year 400.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const int64_t y4 = n / 1461;
    n %= 1461;
    int64_t y1 = n / 365;
    // The same correction for the 366th day of a leap year, the last day of a four-year block:
    // 1460 / 365 is 4, but the day belongs to the fourth year, index 3.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int(&table)[12] = kDaysInMonth[IsLeapYearRtl(year) ? 1 : 0];
    int m = 0;
    while (n >= table[m]) n -= table[m++];
    month = m + 1;
    day = static_cast<int>(n) + 1;
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
    // Everything is split from one rounded millisecond count, so a carry reaches all fields and
    // seconds or minutes never show 60.
    int ms = timeOfDayMs(time);
    msec = ms % 1000;
    ms /= 1000;
    sec = ms % 60;
    ms /= 60;
    min = ms % 60;
    hour = ms / 60;
}

// Returns 1 for Sunday to 7 for Saturday. Day 1 is a Monday and gives 2; 738946 leaves 5 and gives
// 6, a Friday.
int DayOfWeek(TDateTime date) {
    if (!std::isfinite(date)) return 1;
    double r = std::fmod(std::trunc(date), 7.0);
    // fmod keeps the sign of its first argument, so day numbers below zero are shifted back into 0
    // to 6.
    if (r < 0) r += 7.0;
    return static_cast<int>(r) % 7 + 1;
}

TDateTime Now() {
    struct timeval tv {};
    ::gettimeofday(&tv, nullptr);
    std::time_t secs = tv.tv_sec;
    std::tm lt {};
    ::localtime_r(&secs, &lt);
    // Seconds and milliseconds come from the same clock reading. A leap second reported as 60 is
    // lowered to 59, since EncodeTime would raise an error for it.
    return EncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday) +
           EncodeTime(lt.tm_hour, lt.tm_min, lt.tm_sec > 59 ? 59 : lt.tm_sec, static_cast<int>(tv.tv_usec / 1000));
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
    // The clock is read once; two calls could fall on either side of midnight and mix two days.
    TDateTime n = Now();
    return n - std::trunc(n);
}

// ---- Formatting ---------------------------------------------------------------
namespace {

// Fills up with zeros but never shortens: 7 at width 2 gives "07", while 2024 stays "2024". That
// is why the two-digit year is reduced with % 100 first.
std::string pad(int value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
    return s;
}

// Changes ASCII letters only, so the bytes of UTF-8 text in a pattern pass through unchanged.
char up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool startsWithNoCase(const std::string& s, std::size_t i, const char* word) {
    for (std::size_t k = 0; word[k]; ++k)
        if (i + k >= s.size() || up(s[i + k]) != up(word[k])) return false;
    return true;
}

// True when the pattern holds an am/pm marker outside quoted text (12-hour clock).
bool usesTwelveHours(const std::string& f) {
    // Holds the quote character that is open, or 0. A quote of the other kind inside it is plain
    // text, matching how formatInto skips quoted parts.
    char quote = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (up(c) == 'A' &&
                   (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") || startsWithNoCase(f, i, "ampm"))) {
            return true;
        }
    }
    return false;
}

// The decoded value, shared by all nesting levels. A year of 0 means there is no date; `dow` runs
// from 1 to 7 and is valid even then.
struct Parts {
    int year, month, day, dow, hour, minute, second, msec;
    bool hasTime;
};

// Walks through the pattern and appends to `out`; date and time shortcuts call it again with a
// configured format. With "h:mm am/pm" at 13:05, the marker turns 13 into 1, "mm" after the hour
// gives 05, and the marker gives "pm".
void formatInto(std::string& out, const std::string& f, const Parts& p, int depth) {
    const TFormatSettings& fs = FormatSettings();
    if (depth > 3) return;  // nested formats (c, ddddd, t) referring to themselves
    // Needed before the first token, as the marker usually follows the hour. Each nested format is
    // judged by its own text.
    const bool twelve = usesTwelveHours(f);
    bool lastWasHour = false;
    std::size_t i = 0;
    const std::size_t n = f.size();
    // Length of the run of one letter from the current position, in either case; `c` must be
    // passed in upper case.
    auto run = [&](char c) {
        std::size_t k = i;
        while (k < n && up(f[k]) == c) ++k;
        return k - i;
    };
    while (i < n) {
        const char c = f[i];
        const char u = up(c);
        bool hourToken = false;
        if (c == '"' || c == '\'') {
            std::size_t end = f.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (end == std::string::npos) end = n;
            out.append(f, i + 1, end - i - 1);
            i = end < n ? end + 1 : n;
            // Skips the update of lastWasHour at the loop's end, so quoted text between hour and
            // "mm" still leaves "mm" as minutes.
            continue;
        }
        switch (u) {
            case 'Y': {
                std::size_t len = run('Y');
                out += len <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
                i += len;
                break;
            }
            case 'M': {
                std::size_t len = run('M');
                // Three or more letters name a month even right after an hour.
                if (lastWasHour && len <= 2) {
                    out += len == 1 ? std::to_string(p.minute) : pad(p.minute, 2);
                } else if (len == 1) {
                    out += std::to_string(p.month);
                } else if (len == 2) {
                    // Without a date the month is 0; numbers print as zeros, but a name is left
                    // out because the index would be -1.
                    out += pad(p.month, 2);
                } else if (p.month >= 1) {
                    out += len == 3 ? fs.ShortMonthNames[p.month - 1] : fs.LongMonthNames[p.month - 1];
                }
                i += len;
                break;
            }
            case 'D': {
                std::size_t len = run('D');
                if (len == 1) out += std::to_string(p.day);
                else if (len == 2) out += pad(p.day, 2);
                else if (len == 3) out += fs.ShortDayNames[p.dow - 1];
                else if (len == 4) out += fs.LongDayNames[p.dow - 1];
                else if (len == 5) formatInto(out, fs.ShortDateFormat, p, depth + 1);
                else formatInto(out, fs.LongDateFormat, p, depth + 1);
                i += len;
                break;
            }
            case 'H': {
                std::size_t len = run('H');
                int h = p.hour;
                if (twelve) {
                    h %= 12;
                    // Midnight and noon both show as 12, and 13 shows as 1.
                    if (h == 0) h = 12;
                }
                out += len == 1 ? std::to_string(h) : pad(h, 2);
                // At most two letters are used at a time, so "hhh" prints the hour twice, first
                // padded and then plain.
                i += len > 2 ? 2 : len;
                hourToken = true;
                break;
            }
            case 'N': {
                std::size_t len = run('N');
                out += len == 1 ? std::to_string(p.minute) : pad(p.minute, 2);
                i += len > 2 ? 2 : len;
                break;
            }
            case 'S': {
                std::size_t len = run('S');
                out += len == 1 ? std::to_string(p.second) : pad(p.second, 2);
                i += len > 2 ? 2 : len;
                break;
            }
            case 'Z': {
                std::size_t len = run('Z');
                out += len < 3 ? std::to_string(p.msec) : pad(p.msec, 3);
                i += len < 3 ? len : 3;
                break;
            }
            case 'T': {
                std::size_t len = run('T');
                formatInto(out, len == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, depth + 1);
                i += len > 2 ? 2 : len;
                break;
            }
            case 'C': {
                // The date, then the time unless it is midnight; a bare time (day number
                // below 1, which is no date) shows the time only.
                if (p.year == 0) {
                    formatInto(out, fs.LongTimeFormat, p, depth + 1);
                    ++i;
                    break;
                }
                formatInto(out, fs.ShortDateFormat, p, depth + 1);
                if (p.hasTime) {
                    out += ' ';
                    formatInto(out, fs.LongTimeFormat, p, depth + 1);
                }
                ++i;
                break;
            }
            case 'A': {
                // Noon itself counts as pm, midnight as am.
                const bool pm = p.hour >= 12;
                if (startsWithNoCase(f, i, "am/pm")) {
                    // The marker keeps the case of its first letter.
                    std::string m = pm ? "pm" : "am";
                    if (f[i] == 'A') m = pm ? "PM" : "AM";
                    out += m;
                    i += 5;
                } else if (startsWithNoCase(f, i, "a/p")) {
                    char m = pm ? 'p' : 'a';
                    if (f[i] == 'A') m = up(m);
                    out += m;
                    i += 3;
                } else if (startsWithNoCase(f, i, "ampm")) {
                    out += pm ? fs.TimePMString : fs.TimeAMString;
                    i += 4;
                } else {
                    out += c;
                    ++i;
                }
                break;
            }
            case '/':
                out += fs.DateSeparator;
                ++i;
                break;
            case ':':
                out += fs.TimeSeparator;
                ++i;
                break;
            default:
                out += c;
                ++i;
                break;
        }
        // "m" after an hour with no other letter in between (separators allowed) is minutes.
        if (hourToken) lastWasHour = true;
        else if (u >= 'A' && u <= 'Z')
            lastWasHour = false;
    }
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime dt) {
    Parts p{};
    DecodeDate(dt, p.year, p.month, p.day);
    DecodeTime(dt, p.hour, p.minute, p.second, p.msec);
    p.dow = DayOfWeek(dt);
    // Milliseconds don't count here: half a second after midnight, "c" still shows the date alone.
    p.hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
    std::string out;
    formatInto(out, format.empty() ? std::string("c") : format, p, 0);
    return out;
}

std::string DateToStr(TDateTime d) { return FormatDateTime(FormatSettings().ShortDateFormat, d); }
std::string TimeToStr(TDateTime t) { return FormatDateTime(FormatSettings().LongTimeFormat, t); }
std::string DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }

}  // namespace rtl
