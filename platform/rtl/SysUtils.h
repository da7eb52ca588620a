#pragma once
// Exceptions, conversions, dates and locale settings.
#include <stdexcept>
#include <string>
#include <cstdint>
#include "rtl/Types.h"

namespace rtl {

// Base of every exception the framework and the pack raise.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
private:
    std::string message_;
};

class EConvertError : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EMathError : public Exception { using Exception::Exception; };
class EInvalidOp : public EMathError { using EMathError::EMathError; };
class EZeroDivide : public EMathError { using EMathError::EMathError; };
class EOverflow : public EMathError { using EMathError::EMathError; };
class EUnderflow : public EMathError { using EMathError::EMathError; };
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};
class EStreamError : public Exception { using Exception::Exception; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };

// ---- Locale -----------------------------------------------------------------
enum class TCurrencyFormat : uint8_t { AmountSymbol, SymbolAmount, AmountSpaceSymbol, SymbolSpaceAmount };

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    std::string CurrencyString = "€";
    // 0 = "€1", 1 = "1€", 2 = "€ 1", 3 = "1 €" (the classic currency format numbers)
    uint8_t CurrencyFormat = 3;
    uint8_t NegCurrFormat = 8;  // "-1 €"
    uint8_t CurrencyDecimals = 2;
    std::string LongDayNames[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    std::string ShortDayNames[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    std::string LongMonthNames[12] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                      "Juli", "August", "September", "Oktober", "November", "Dezember"};
    std::string ShortMonthNames[12] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                       "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    char DateSeparator = '.';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd.mm.yyyy";
    std::string LongDateFormat = "dddd, d. mmmm yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "";
    std::string TimePMString = "";
};

// The process-wide settings (German defaults). Tests set what they rely on.
TFormatSettings& FormatSettings();
// Restores the German defaults.
void ResetFormatSettings();

// ---- Numbers ----------------------------------------------------------------
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// precision: significant digits (1..18); the value is rounded exactly, an exact tie away
// from zero. NaN gives "NAN", infinities "INF" and "-INF"; a result that rounds to zero
// has no minus sign.
//  ffGeneral  shortest form, trailing zeros dropped: "1234,5"; scientific when the
//             decimal exponent is >= precision or < -4: "1,5E10", "1,5E-5" (digits =
//             minimum exponent digits 0..4, no '+').
//  ffExponent precision digits in all, signed exponent of at least `digits` (0..4)
//             digits: "1,2345678E+003".
//  ffFixed    `digits` decimals (0..18): "1234,57"; ffNumber adds thousands separators:
//             "1.234,57"; ffCurrency also places CurrencyString after CurrencyFormat or
//             NegCurrFormat: "1.234,57 €", "-1.234,57 €". When the integer part needs more
//             digits than the precision, these three give the ffGeneral scientific form.
std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
std::string FloatToStr(Extended value);  // ffGeneral, precision 15, digits 0
std::string IntToStr(int64_t value);
// Accepts optional blanks around, a sign, digits with FormatSettings().DecimalSeparator,
// an exponent. Raises EConvertError ("'x' ist kein gültiger Gleitkommawert") otherwise.
Extended StrToFloat(const std::string& s);
// Decimal (or $hex) integer, raises EConvertError ("'x' ist kein gültiger Integerwert").
int StrToInt(const std::string& s);
int64_t StrToInt64(const std::string& s);

// ---- Strings ----------------------------------------------------------------
std::string Trim(const std::string& s);        // removes codes 0..32 at both ends
std::string UpperCase(const std::string& s);   // a..z only
std::string LowerCase(const std::string& s);   // A..Z only
// Number of characters (UTF-8 code points) in s.
std::size_t CharLength(const std::string& s);
// The first n characters (code points) of s.
std::string CharLeft(const std::string& s, std::size_t n);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& s);
// One line of a text file as UTF-8: kept when it is valid UTF-8, otherwise read as
// Windows-1252 (as the string lists load text).
std::string TextLineToUtf8(const std::string& line);

// ---- Dates ------------------------------------------------------------------
// Raises EConvertError "Ungültiges Argument für Datumskodierung" for an impossible date.
TDateTime EncodeDate(int year, int month, int day);
// Raises EConvertError "Ungültiges Argument für Zeitkodierung".
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// A day number of 0 or less (or not finite) decodes to 0, 0, 0.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
// The fraction is rounded to the nearest millisecond and stays inside its day (at most
// 23:59:59.999); negative values use the absolute fraction, non-finite ones give 0.
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime date);  // 1 = Sunday .. 7 = Saturday
bool IsLeapYearRtl(int year);
TDateTime Date();  // today, 0:00 (local time)
TDateTime Now();   // local date and time
TDateTime Time();  // time of day only
// Patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm,
// "quoted" and 'quoted' text, / and : separators, c, ddddd, dddddd, t, tt.
std::string FormatDateTime(const std::string& format, TDateTime dt);
std::string DateToStr(TDateTime d);   // ShortDateFormat
std::string TimeToStr(TDateTime t);   // LongTimeFormat
std::string DateTimeToStr(TDateTime dt);  // "c": date, plus LongTimeFormat unless 0:00:00

// ---- Files ------------------------------------------------------------------
bool FileExists(const std::string& fileName);  // true for an existing regular file
bool DirectoryExists(const std::string& name);
// Everything up to and including the last path separator ('/' or '\') or colon; empty if none.
std::string ExtractFilePath(const std::string& fileName);
std::string ExtractFileName(const std::string& fileName);
std::string ExtractFileExt(const std::string& fileName);
// The full path of the running program (argv[0] resolved through /proc/self/exe).
std::string ProgramFileName();
// Lets a program or a test pretend to live somewhere else (empty restores the real path).
void SetProgramFileNameOverride(const std::string& fileName);

}  // namespace rtl
