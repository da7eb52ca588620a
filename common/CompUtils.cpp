/*
 * Implements path, calendar and text helpers on plain strings and day-count dates. The calendar
 * functions find a date's year through decodeYear and then count days from a date encoded in that
 * year. GetDayOfYear and IsSummerTime turn exceptions into 0 or false, whereas GetWeekOfYear lets
 * them reach the caller. The week numbers depend on two writable globals, so changing those
 * affects every later call.
 */
#include "common/CompUtils.h"

#include <cmath>

#include "rtl/SysUtils.h"

namespace CompUtils {

// Constant-initialised: the values hold before any dynamic initialisation runs.
int16_t FirstWeekDay = 2;
int16_t FirstWeekDate = 4;

namespace {

constexpr int16_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

int decodeYear(TDateTime date) {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(date, y, m, d);
    return y;
}

// Steps back from `start` to the nearest Sunday (day of week 1), start included.
TDateTime backToSunday(TDateTime start) {
    while (rtl::DayOfWeek(start) != 1) start -= 1.0;
    return start;
}

}  // namespace

std::string RemoveBackslash(const std::string& s) {
    if (!s.empty() && isPathSeparator(s.back())) return s.substr(0, s.size() - 1);
    return s;
}

std::string ExtractFolder(const std::string& fileName) {
    // Everything up to and including the last separator or colon.
    std::size_t end = 0;
    for (std::size_t i = fileName.size(); i > 0; --i) {
        char c = fileName[i - 1];
        if (isPathSeparator(c) || c == ':') {
            end = i;
            break;
        }
    }
    // Without any separator or colon, end is 0 and the folder is empty; "C:Prog.exe" gives "C:".
    std::string path = fileName.substr(0, end);
    // The root folder has no form without its separator; "/x" lives in "/".
    if (path == "/") return path;
    return RemoveBackslash(path);
}

int16_t GetDayOfYear(TDateTime date) {
    try {
        int y = decodeYear(date);
        // Adding 1 makes 1 January day 1. A time of day only adds a fraction, which is cut off
        // below: noon on 1 January is 1.5, so 1.
        double days = date - rtl::EncodeDate(y, 1, 1) + 1.0;
        if (!std::isfinite(days) || days < 0 || days > 400) return 0;
        return static_cast<int16_t>(std::trunc(days));
    } catch (...) {
        return 0;
    }
}

int16_t GetDaysInMonth(int16_t year, int16_t month) {
    if (month < 1 || month > 12)
        throw rtl::EConvertError("Ungültiger Monat: " + std::to_string(month));
    int16_t days = kMonthDays[month - 1];
    if (month == 2 && IsLeapYear(year)) ++days;
    return days;
}

uint8_t GetWeekOfYear(TDateTime date) {
    // k is the number of days since the week began; adding 7 keeps it from going negative on a
    // Sunday (1 - 2 + 7 = 6).
    int k = (rtl::DayOfWeek(date) - FirstWeekDay + 7) % 7;
    // Moves to the day that decides the week's year, Thursday with the default values. Friday 1
    // January 2021 has k = 4 and moves to 31 December 2020, 365 days after 1 January 2020, so the
    // week is 365 / 7 + 1 = 53.
    TDateTime d = date - k + 7 - FirstWeekDate;
    int y = decodeYear(d);
    double diff = d - rtl::EncodeDate(y, 1, 1);  // raises outside the years 1..9999
    long days = static_cast<long>(std::trunc(diff));
    return static_cast<uint8_t>(days / 7 + 1);
}

bool IsLeapYear(int16_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool IsSummerTime(TDateTime date) {
    try {
        int y = decodeYear(date);
        if (y < 1980) return false;
        TDateTime start = backToSunday(rtl::EncodeDate(y, 3, 31));
        TDateTime end = backToSunday(y <= 1995 ? rtl::EncodeDate(y, 9, 30) : rtl::EncodeDate(y, 10, 31));
        // The first day counts and the last does not: in 2024, 31 March is inside and 27 October
        // outside.
        return start <= date && date < end;
    } catch (...) {
        return false;
    }
}

int16_t LastCharPos(char ch, const std::string& s) {
    for (std::size_t i = s.size(); i > 0; --i)
        if (s[i - 1] == ch) return static_cast<int16_t>(i);
    return 0;
}

Extended StrToFloatDef(const std::string& s, Extended def) {
    try {
        return rtl::StrToFloat(s);
    } catch (...) {
        return def;
    }
}

// The unsigned casts keep bytes from 128 up, as in UTF-8 text, from comparing as negative and
// being stripped.
std::string TrimBlanks(const std::string& s) {
    std::size_t first = 0, last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32) --last;
    return s.substr(first, last - first);
}

}  // namespace CompUtils
