/*
 * Converts between TDateTime, a count of days from 1899-12-30 with the time of day as fraction,
 * and calendar fields, and turns such values into text and back. Decoding goes through a whole day
 * number and a millisecond count, which keeps rounding in one place; encoding builds the day
 * number and subtracts the same base. Formatting decodes the value once and then walks a pattern,
 * and reading scans numbers in the order that the short date format implies. The format settings
 * are one shared object used by both directions. The current time comes from a replaceable clock
 * function guarded by a mutex.
 */
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/SysUtils.h"

namespace kvt {

namespace {

constexpr std::int64_t MSecsPerDay = 86'400'000;
// Day number of 1899-12-30 counted from 0001-01-01 as day 1.
constexpr std::int64_t DateDelta = 693'594;
// Days in 1, 4, 100 and 400 years: 365, 1461, 36524 and 146097. The century loses one leap day and
// the 400-year cycle gets one back.
constexpr std::int64_t D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;

const std::array<const char*, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<const char*, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};
// Sunday comes first to match DayOfWeek, whose result minus one is the index.
const std::array<const char*, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char*, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

// Day number (1 = 0001-01-01) and milliseconds of the day. The whole value is rounded to the
// millisecond first, so 23:59:59.9999 becomes the next day's midnight, never a 60th second. For
// a negative value the fraction still counts forward from the start of its day.
struct TTimeStamp {
    std::int64_t Date = 0;
    // Stays within 0 to 86399999, for values before the base date too.
    std::int64_t Time = 0;
};

bool ToTimeStamp(TDateTime dt, TTimeStamp& ts) {
    // Beyond ten million days the millisecond count no longer fits a safe range.
    if (!std::isfinite(dt) || std::fabs(dt) > 1e7) return false;
    const std::int64_t ms = std::llround(dt * MSecsPerDay);
    // The division truncates toward zero, which suits the way negative values are written. For
    // -1.25, ms is -108000000: the quotient -1 gives 1899-12-29, and the remainder of the absolute
    // value, 21600000, gives 06:00.
    ts.Date = DateDelta + ms / MSecsPerDay;
    ts.Time = (ms < 0 ? -ms : ms) % MSecsPerDay;
    return true;
}

// Adds the days of the finished months, then 365 for each finished year plus its leap days. For
// 1899-12-30, n is 334 + 30 = 364 and y is 1898, so 692770 + 474 - 18 + 4 + 364 = 693594, which is
// DateDelta.
std::int64_t DayNumber(int year, int month, int day) {
    std::int64_t n = day;
    for (int m = 1; m < month; ++m) n += MonthDays(year, m);
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + n;
}

// Splits the day number into 400-year, 100-year, 4-year and single-year blocks, then walks the
// months. Days before 0001-01-01 give zeros in all three fields, which callers take as no date.
void DecodeDayNumber(std::int64_t date, int& year, int& month, int& day) {
    year = month = day = 0;
    if (date <= 0) return;
    // From here on n counts from zero, so that the divisions put the first day of a block into
    // that block.
    std::int64_t n = date - 1;
    std::int64_t y = 1 + n / D400 * 400;
    n %= D400;
    std::int64_t k = n / D100;
    n %= D100;
    // The last day of a 400-year cycle gives 146096 / 36524 = 4, a fifth century that does not
    // exist. It belongs to the fourth, which is one day longer, so the century's days go back into
    // n. 2000-12-31 is such a day.
    if (k == 4) {
        k = 3;
        n += D100;
    }
    y += k * 100 + n / D4 * 4;
    n %= D4;
    k = n / D1;
    n %= D1;
    // The same correction for the last day of a leap year: 1460 / 365 is 4, so the day is put back
    // as day 365, counted from zero, of the fourth year.
    if (k == 4) {
        k = 3;
        n += D1;
    }
    year = static_cast<int>(y + k);
    // n is now the zero-based day of the year, less than the year's length, so the loop below
    // stops by December.
    month = 1;
    while (n >= MonthDays(year, month)) n -= MonthDays(year, month++);
    day = static_cast<int>(n) + 1;
}

// A local static is built on first use, so the clock can be used or set while other static objects
// are still being initialised.
std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}

// The returned reference may be read or changed while ClockMutex is held, and not otherwise.
std::function<TDateTime()>& ClockFunction() {
    static std::function<TDateTime()> clock;
    return clock;
}

TDateTime SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm lt{};
    // localtime_r writes to the caller's structure, so threads do not share a result buffer.
    localtime_r(&t, &lt);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0. A leap second can arrive as 60, which
    // EncodeTime would reject with an exception, so it is held at 59.
    return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                          std::min(lt.tm_sec, 59), static_cast<int>(ms < 0 ? 0 : ms));
}

}  // namespace

// Hands out the shared object itself, so a change through the reference affects later formatting
// and reading alike.
TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Gives 0 for a month outside 1 to 12 instead of indexing past the table.
int MonthDays(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Accepts years 1 to 9999 and leaves out untouched on failure. The month is checked before
// MonthDays is asked for the last day. 1900-01-01 gives 2, as 1899-12-30 is day 0.
bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthDays(year, month))
        return false;
    out = static_cast<TDateTime>(DayNumber(year, month, day) - DateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime dt;
    if (!TryEncodeDate(year, month, day, dt)) throw EConvertError("Invalid argument to date encode");
    return dt;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // The cast applies to the milliseconds before the division; an integer division would yield 0
    // for each time of day. 06:00 is 21600000 / 86400000 = 0.25.
    out = static_cast<TDateTime>(((hour * 60 + min) * 60 + sec) * 1000LL + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime dt;
    if (!TryEncodeTime(hour, min, sec, msec, dt)) throw EConvertError("Invalid argument to time encode");
    return dt;
}

// Throws EConvertError when either the date or the time is out of range.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, min, sec, msec);
    // Before 1899-12-30 the time of day is written away from zero: -1.25 is 1899-12-29 06:00.
    return date >= 0 ? date + time : date - time;
}

// A value that is not finite or lies beyond ten million days gives zeros, the same mark as a day
// before year 1.
void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    TTimeStamp ts;
    if (!ToTimeStamp(dt, ts)) {
        year = month = day = 0;
        return;
    }
    DecodeDayNumber(ts.Date, year, month, day);
}

// A value that cannot be decoded reads as midnight. The hour needs no remainder because Time is
// less than one day.
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    TTimeStamp ts;
    if (!ToTimeStamp(dt, ts)) ts.Time = 0;
    hour = static_cast<int>(ts.Time / 3'600'000);
    min = static_cast<int>(ts.Time / 60'000 % 60);
    sec = static_cast<int>(ts.Time / 1000 % 60);
    msec = static_cast<int>(ts.Time % 1000);
}

int DayOfWeek(TDateTime dt) {
    TTimeStamp ts;
    if (!ToTimeStamp(dt, ts)) return 0;
    // Adding 7 keeps the remainder in 0 to 6 for day numbers below zero. Day 693594, 1899-12-30,
    // leaves 6 and gives 7, a Saturday. 0 is kept for values that cannot be decoded.
    return static_cast<int>((ts.Date % 7 + 7) % 7) + 1;
}

// Moves by calendar months and shortens the day where the target month is too short: January 31
// plus one month is February 28 or 29.
TDateTime IncMonth(TDateTime dt, int months) {
    int year, month, day;
    DecodeDate(dt, year, month, day);
    if (year == 0) throw EConvertError("Invalid argument to date encode");
    // Months are counted in one running number, so year changes need no special case. January 2024
    // minus one is 24287, which splits into year 2023 and remainder 11, December.
    const std::int64_t total = static_cast<std::int64_t>(year) * 12 + (month - 1) + months;
    // Rounds down for negative totals as well, so the remainder stays in 0 to 11; years outside 1
    // to 9999 are then refused.
    const std::int64_t newYear = total >= 0 ? total / 12 : (total - 11) / 12;
    if (newYear < 1 || newYear > 9999) throw EConvertError("Invalid argument to date encode");
    const int newMonth = static_cast<int>(total - newYear * 12) + 1;
    const int y = static_cast<int>(newYear);
    TDateTime result = EncodeDate(y, newMonth, std::min(day, MonthDays(y, newMonth)));
    // Keep the time of day, written the same way as EncodeDateTime does.
    const double time = std::fabs(dt - std::trunc(dt));
    return result >= 0 ? result + time : result - time;
}

// The clock is copied under the lock and called after it is released. A clock function that itself
// calls Now or SetClock would otherwise lock the same non-recursive mutex twice.
TDateTime Now() {
    std::function<TDateTime()> clock;
    {
        std::lock_guard<std::mutex> lock(ClockMutex());
        clock = ClockFunction();
    }
    return clock ? clock() : SystemNow();
}

TDateTime Date() {
    // Truncation toward zero finds the day before the base date too, because the time is written
    // away from zero there: -1.25 becomes -1.
    return std::trunc(Now());
}

// An empty function brings back the system time, as Now tests for it.
void SetClock(std::function<TDateTime()> clock) {
    std::lock_guard<std::mutex> lock(ClockMutex());
    ClockFunction() = std::move(clock);
}

// ---- FormatDateTime -------------------------------------------------------------------------

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// at must not exceed the size of s: the subtraction is unsigned and would wrap to a huge length.
bool StartsNoCase(std::string_view s, std::size_t at, std::string_view what) {
    if (s.size() - at < what.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i)
        if (Upper(s[at + i]) != Upper(what[i])) return false;
    return true;
}

// digits is a minimum width: longer numbers are kept whole. The sign stands before the padding, so
// -5 with two digits is "-05".
void AppendNumber(std::string& out, int value, int digits) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
    if (value < 0) out += '-';
    out += s;
}

// Decodes the value once in the constructor; nested formats then run Append again on the same
// fields, so all parts of the text come from one reading.
class TDateFormatter {
  public:
    explicit TDateFormatter(TDateTime dt) {
        DecodeDate(dt, FYear, FMonth, FDay);
        DecodeTime(dt, FHour, FMin, FSec, FMSec);
        FWeekDay = DayOfWeek(dt);
    }

    void Append(std::string& out, std::string_view pattern, int level) {
        // Nested formats (ddddd, c, t) may name each other; two levels are all the platform follows.
        if (level > 2) return;
        const TFormatSettings& fs = FormatSettings();
        // Holds the last letter token. Separators and quoted text do not change it, which is how
        // the "m" in "hh:mm" still sees the hour before it.
        char lastToken = ' ';
        bool use12Hour = false;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char starter = pattern[i];
            char token = Upper(starter);
            if (token >= 'A' && token <= 'Z') {
                // Directly after an hour, "m" means minutes. The token is renamed before it is
                // remembered, so in "hh:mm mm" the second group is the month again.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            const std::size_t count = RunLength(pattern, i);
            switch (token) {
                case 'Y':
                    i += count;
                    // One or two letters give the year within its century, 2024 as "24"; three or
                    // more give at least four digits.
                    if (count <= 2)
                        AppendNumber(out, FYear % 100, 2);
                    else
                        AppendNumber(out, FYear, 4);
                    break;
                case 'M':
                    i += count;
                    // The letter count serves as the width: March is "3" for "m" and "03" for
                    // "mm". Names need a month in 1 to 12, so an undecodable date adds nothing.
                    if (count <= 2)
                        AppendNumber(out, FMonth, static_cast<int>(count));
                    else if (FMonth >= 1 && FMonth <= 12)
                        out += count == 3 ? ShortMonthNames[FMonth - 1] : LongMonthNames[FMonth - 1];
                    break;
                // One or two letters print the day number, three or four the weekday name, five
                // the short date format, and six or more the long one.
                case 'D':
                    i += count;
                    if (count <= 2)
                        AppendNumber(out, FDay, static_cast<int>(count));
                    else if (count <= 4) {
                        if (FWeekDay >= 1)
                            out += count == 3 ? ShortDayNames[FWeekDay - 1] : LongDayNames[FWeekDay - 1];
                    } else
                        Append(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, level + 1);
                    break;
                case 'H': {
                    i += count;
                    int h = FHour;
                    // A mark already passed sets use12Hour; one still to come is found by looking
                    // ahead. On that clock 0 becomes 12, 12 stays, and 13 becomes 1.
                    if (use12Hour || TwelveHourAhead(pattern, i)) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
                    AppendNumber(out, h, count > 2 ? 2 : static_cast<int>(count));
                    break;
                }
                case 'N':
                    i += count;
                    AppendNumber(out, FMin, count > 2 ? 2 : static_cast<int>(count));
                    break;
                case 'S':
                    i += count;
                    AppendNumber(out, FSec, count > 2 ? 2 : static_cast<int>(count));
                    break;
                case 'Z':
                    i += count;
                    // One or two letters print the milliseconds unpadded, three or more pad to
                    // three digits: 7 is "7" or "007".
                    AppendNumber(out, FMSec, count < 3 ? 1 : 3);
                    break;
                case 'T':
                    i += count;
                    Append(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, level + 1);
                    break;
                case 'C':
                    i += count;
                    Append(out, fs.ShortDateFormat, level + 1);
                    // At midnight the general format shows the date alone. Milliseconds do not
                    // count here, so half a second past midnight has no time part either.
                    if (FHour != 0 || FMin != 0 || FSec != 0) {
                        out += ' ';
                        Append(out, fs.LongTimeFormat, level + 1);
                    }
                    break;
                case 'A':
                    if (StartsNoCase(pattern, i, "am/pm")) {
                        // The text is cut from the pattern itself, so its case is kept: "AM/PM"
                        // gives "PM" and "am/pm" gives "pm", found three characters further on.
                        out += pattern.substr(FHour >= 12 ? i + 3 : i, 2);
                        i += 5;
                        use12Hour = true;
                    } else if (StartsNoCase(pattern, i, "a/p")) {
                        out += pattern[FHour >= 12 ? i + 2 : i];
                        i += 3;
                        use12Hour = true;
                    } else if (StartsNoCase(pattern, i, "ampm")) {
                        // This mark takes its text from the settings instead of the pattern.
                        out += FHour < 12 ? fs.TimeAMString : fs.TimePMString;
                        i += 4;
                        use12Hour = true;
                    } else if (StartsNoCase(pattern, i, "aaaa") && FWeekDay >= 1) {
                        out += LongDayNames[FWeekDay - 1];
                        i += 4;
                    } else if (StartsNoCase(pattern, i, "aaa") && FWeekDay >= 1) {
                        out += ShortDayNames[FWeekDay - 1];
                        i += 3;
                    } else {
                        // An "a" that opens no known mark is ordinary text. One character is
                        // consumed, so the next one is examined afresh.
                        out += starter;
                        ++i;
                    }
                    break;
                case '/':
                    out += fs.DateSeparator;
                    ++i;
                    break;
                case ':':
                    out += fs.TimeSeparator;
                    ++i;
                    break;
                case '\'':
                case '"': {
                    // The text ends at the same kind of quote that opened it, so the other kind
                    // can appear inside. Without a closing quote the rest of the pattern is
                    // literal.
                    const std::size_t close = pattern.find(starter, i + 1);
                    const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
                    out += pattern.substr(i + 1, end - i - 1);
                    i = close == std::string_view::npos ? end : end + 1;
                    break;
                }
                default:
                    out += starter;
                    ++i;
                    break;
            }
        }
    }

  private:
    // Letters repeat without regard to case: "YYyy" is one four-letter year.
    static std::size_t RunLength(std::string_view pattern, std::size_t at) {
        const char c = Upper(pattern[at]);
        // Other characters are taken singly, so each "/" or ":" yields its own separator.
        if (c < 'A' || c > 'Z') return 1;
        std::size_t n = 1;
        while (at + n < pattern.size() && Upper(pattern[at + n]) == c) ++n;
        return n;
    }

    // An hour is on the 12-hour clock when the next "a" or "h" outside quotes opens an am/pm mark.
    static bool TwelveHourAhead(std::string_view pattern, std::size_t from) {
        // Holds the open quote character, or 0 outside quotes, so letters in literal text do not
        // count as an hour or a mark.
        char quote = 0;
        for (std::size_t i = from; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (quote) {
                if (c == quote) quote = 0;
                continue;
            }
            if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == 'h' || c == 'H') {
                return false;
            } else if (c == 'a' || c == 'A') {
                return StartsNoCase(pattern, i, "am/pm") || StartsNoCase(pattern, i, "a/p") ||
                       StartsNoCase(pattern, i, "ampm");
            }
        }
        return false;
    }

    int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0, FWeekDay = 0;
};

}  // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime dt) {
    std::string out;
    // An empty pattern stands for "c", the general format.
    TDateFormatter(dt).Append(out, pattern.empty() ? std::string_view("c") : pattern, 0);
    return out;
}

std::string DateToStr(TDateTime dt) {
    return FormatDateTime(FormatSettings().ShortDateFormat, dt);
}

std::string TimeToStr(TDateTime dt) {
    return FormatDateTime(FormatSettings().LongTimeFormat, dt);
}

// Unlike the "c" format, this writes the time at midnight too.
std::string DateTimeToStr(TDateTime dt) {
    const TFormatSettings& fs = FormatSettings();
    return FormatDateTime(fs.ShortDateFormat, dt) + " " + FormatDateTime(fs.LongTimeFormat, dt);
}

// ---- Reading dates --------------------------------------------------------------------------

namespace {

void SkipBlanks(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
}

// At most four digits, as a date field holds.
bool ScanNumber(std::string_view s, std::size_t& pos, int& value, int& length) {
    SkipBlanks(s, pos);
    const std::size_t start = pos;
    value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 4)
        value = value * 10 + (s[pos++] - '0');
    length = static_cast<int>(pos - start);
    // Fails when nothing was read or when a fifth digit follows, so "20245" is refused instead of
    // being split. The limit of four also keeps value far from overflow. pos has moved even on
    // failure.
    return length > 0 && (pos >= s.size() || s[pos] < '0' || s[pos] > '9');
}

bool ScanChar(std::string_view s, std::size_t& pos, char c) {
    SkipBlanks(s, pos);
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

enum TDateOrder { doMDY, doDMY, doYMD };

// The first y, m or d in the format decides the order: "yyyy-mm-dd" gives doYMD. A format without
// these letters counts as month first.
TDateOrder DateOrder(std::string_view format) {
    for (char c : format) {
        switch (Upper(c)) {
            case 'Y':
                return doYMD;
            case 'M':
                return doMDY;
            case 'D':
                return doDMY;
            default:
                break;
        }
    }
    return doMDY;
}

}  // namespace

// Reads two or three numbers joined by the date separator, with blanks allowed around them. On
// failure out is left as it was.
bool TryStrToDate(std::string_view s, TDateTime& out) {
    const TFormatSettings& fs = FormatSettings();
    const TDateOrder order = DateOrder(fs.ShortDateFormat);
    std::size_t pos = 0;
    int n1, n2, n3, l1, l2, l3;
    if (!ScanNumber(s, pos, n1, l1) || !ScanChar(s, pos, fs.DateSeparator) || !ScanNumber(s, pos, n2, l2))
        return false;
    int y, m, d, yearLength;
    if (ScanChar(s, pos, fs.DateSeparator)) {
        if (!ScanNumber(s, pos, n3, l3)) return false;
        switch (order) {
            case doMDY:
                y = n3, yearLength = l3, m = n1, d = n2;
                break;
            case doDMY:
                y = n3, yearLength = l3, m = n2, d = n1;
                break;
            default:
                y = n1, yearLength = l1, m = n2, d = n3;
                break;
        }
    } else {
        int cy, cm, cd;
        DecodeDate(Date(), cy, cm, cd);
        // A missing year is the current one. Its length is set to 4 so that the two-digit rule
        // below leaves it alone.
        y = cy, yearLength = 4;
        // Two numbers are read as month and day unless the format puts the day first; this covers
        // year-first formats too.
        if (order == doDMY)
            d = n1, m = n2;
        else
            m = n1, d = n2;
    }
    SkipBlanks(s, pos);
    // Anything left after the date, such as a time, makes the whole text invalid.
    if (pos != s.size()) return false;
    // The number of digits typed matters as well as the value: "24" is completed to a full year,
    // while "0024" means the year 24.
    if (y <= 99 && yearLength <= 2) {
        // Two-digit years fall in the 100 years that end 50 years after this one.
        int cy, cm, cd;
        DecodeDate(Date(), cy, cm, cd);
        const int base = cy - 50;
        // In 2024 base is 1974, so 80 becomes 1980. 24 first becomes 1924, which is below base,
        // and moves to 2024. The window runs from 1974 to 2073.
        y += base / 100 * 100;
        if (y < base) y += 100;
    }
    // The scan accepts any numbers; a month of 13 or a February 30 is refused here.
    return TryEncodeDate(y, m, d, out);
}

TDateTime StrToDate(std::string_view s) {
    TDateTime dt;
    if (!TryStrToDate(s, dt)) throw EConvertError("'" + std::string(s) + "' is not a valid date");
    return dt;
}

}  // namespace kvt
