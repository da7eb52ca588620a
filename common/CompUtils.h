#pragma once
// Small shared routines: paths, object release, calendar arithmetic, trimming.
#include <cstdint>
#include <string>
#include "rtl/Classes.h"
#include "rtl/Types.h"

namespace CompUtils {

using rtl::Extended;
using rtl::TDateTime;

// Week numbering parameters, set by the unit's initialisation (ISO 8601 with these values).
extern int16_t FirstWeekDay;   // 2 = Monday (1 = Sunday .. 7 = Saturday)
extern int16_t FirstWeekDate;  // the day of January that always lies in week 1

// S without one trailing separator ('\' or '/').
std::string RemoveBackslash(const std::string& s);
// Folder part of a file name without its trailing separator ("C:\Demo\Prog.exe" -> "C:\Demo").
std::string ExtractFolder(const std::string& fileName);
// Empties `obj`, then deletes the object it held.
template <typename T>
void FreeObject(T*& obj) {
    T* p = obj;
    obj = nullptr;
    delete p;
}
int16_t GetDayOfYear(TDateTime date);               // 0 on failure
int16_t GetDaysInMonth(int16_t year, int16_t month);
uint8_t GetWeekOfYear(TDateTime date);              // raises EConvertError outside years 1..9999
bool IsLeapYear(int16_t year);
bool IsSummerTime(TDateTime date);                  // German summer time, day resolution
int16_t LastCharPos(char ch, const std::string& s); // 1-based, 0 if none
Extended StrToFloatDef(const std::string& s, Extended def);
std::string TrimBlanks(const std::string& s);       // strips codes 0..32 at both ends

}  // namespace CompUtils
