#pragma once
// Text, number, date-time and file routines with the platform's rules, which the forms rely on
// (formatting with "%.2d", weekday 1 = Sunday, days since 1899-12-30 ...).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace kvt {

// A text that cannot be read as the asked kind, or a format whose arguments do not match.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Format ---------------------------------------------------------------------------------

// One argument of Format, as the platform's open array of constants holds it.
class TFormatArg {
public:
    enum TKind { fkInteger, fkFloat, fkString };
    // 32-bit arguments read as 32 bits with %u and %x (-1 is FFFFFFFF), 64-bit ones as 64 bits.
    TFormatArg(int v) : FKind(fkInteger), FInt(v) {}
    TFormatArg(long v) : FKind(fkInteger), FInt(v), FWide(true) {}
    TFormatArg(long long v) : FKind(fkInteger), FInt(v), FWide(true) {}
    TFormatArg(unsigned v) : FKind(fkInteger), FInt(v) {}
    // Sizes and counts; a value above the signed 64-bit range keeps its bits for %u and %x.
    TFormatArg(unsigned long v) : FKind(fkInteger), FInt(static_cast<std::int64_t>(v)), FWide(true) {}
    TFormatArg(unsigned long long v) : FKind(fkInteger), FInt(static_cast<std::int64_t>(v)), FWide(true) {}
    TFormatArg(double v) : FKind(fkFloat), FFloat(v) {}
    TFormatArg(const char* v) : FKind(fkString), FText(v ? v : "") {}
    TFormatArg(std::string v) : FKind(fkString), FText(std::move(v)) {}
    TFormatArg(std::string_view v) : FKind(fkString), FText(v) {}
    // A variant argument takes the kind of its value: integers and Booleans, floats and dates, or
    // text; Empty and Null are the empty string. A value with no text throws EConvertError.
    TFormatArg(const Variant& v);

    TKind Kind() const { return FKind; }
    std::int64_t Int() const { return FInt; }
    bool Wide() const { return FWide; }  // from a 64-bit integer type
    double Float() const { return FFloat; }
    const std::string& Text() const { return FText; }

private:
    TKind FKind;
    std::int64_t FInt = 0;
    bool FWide = false;
    double FFloat = 0;
    std::string FText;
};

// Specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, type one of d u e f g n m p s x
// (upper or lower case); "*" takes width or precision from the arguments; "%%" is a per-cent sign.
// A missing argument or one of the wrong kind throws EConvertError.
std::string Format(std::string_view format, const std::vector<TFormatArg>& args);
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);

// ---- Text -----------------------------------------------------------------------------------

std::string Trim(std::string_view s);  // blanks and control characters (<= ' ')
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperCase(std::string_view s);  // ASCII letters only, as the platform does
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
int CompareStr(std::string_view a, std::string_view b);
std::string StringOfChar(char c, int count);
bool StartsText(std::string_view prefix, std::string_view s);
// 1-based position of sub in s, 0 when absent.
int Pos(std::string_view sub, std::string_view s);
std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to);

std::string IntToStr(std::int64_t v);
std::string IntToHex(std::int64_t v, int digits);
int StrToInt(std::string_view s);  // throws EConvertError "'x' is not a valid integer value"
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& out);
double StrToFloat(std::string_view s);  // "." decimal point; throws EConvertError
bool TryStrToFloat(std::string_view s, double& out);
std::string FloatToStr(double v);  // shortest form with up to 15 significant digits

// ---- Date and time --------------------------------------------------------------------------

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

// The process-wide date and time settings (short date format, separators) live here only.
struct TFormatSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "yyyy/mm/dd";
    std::string LongDateFormat = "yyyy'年'm'月'd'日'";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    std::string TimeAMString = "AM";  // what "ampm" writes
    std::string TimePMString = "PM";
};
TFormatSettings& FormatSettings();

bool IsLeapYear(int year);
int MonthDays(int year, int month);  // 0 for a month outside 1..12
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);  // throws EConvertError
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime dt);  // 1 Sunday .. 7 Saturday
TDateTime IncMonth(TDateTime dt, int months);

// The clock: tests set "now" through SetClock; an empty function restores the system clock.
TDateTime Now();
TDateTime Date();
void SetClock(std::function<TDateTime()> clock);

// Patterns: yyyy yy m mm mmm mmmm d dd ddd dddd h hh n nn s ss z zzz am/pm ampm,
// "/" and ":" for the settings' separators, 'quoted' and "quoted" literals, c (short date + long time).
std::string FormatDateTime(std::string_view pattern, TDateTime dt);
std::string DateToStr(TDateTime dt);      // short date format
std::string TimeToStr(TDateTime dt);      // long time format
std::string DateTimeToStr(TDateTime dt);  // short date + " " + long time
// Reads a date in the short date format's field order with the date separator.
bool TryStrToDate(std::string_view s, TDateTime& out);
TDateTime StrToDate(std::string_view s);

// ---- Files and paths ------------------------------------------------------------------------

inline constexpr char PathDelim = '/';
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
std::string ExtractFilePath(std::string_view fileName);  // with the trailing separator
std::string ExtractFileDir(std::string_view fileName);   // without it
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);  // with the dot
std::string ChangeFileExt(std::string_view fileName, std::string_view ext);
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& dir);
bool ForceDirectories(const std::string& dir);  // false when it cannot be created
bool DeleteFile(const std::string& fileName);
std::string ReadTextFile(const std::string& fileName);  // throws std::runtime_error
bool WriteTextFile(const std::string& fileName, std::string_view content);
// Appends bytes at the end of the file, creating it; false on any failure.
bool AppendToFile(const std::string& fileName, std::string_view bytes);

}  // namespace kvt
