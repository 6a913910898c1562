/*
 * Converts dates to and from five user display styles and the fixed yyyymmdd form, and moves a
 * date by days, months or years. The formatters split the day number into year, month and day and
 * choose a pattern by type, while ParseDateByType assigns three cut-out fields by the same type
 * numbers, so a change to a type's order has to be made on both sides. Failure shows in the
 * result, as an empty text, false or date 0. No state is kept between calls.
 */
#include "config/DateText.h"

#include <algorithm>

#include "config/DelimitedText.h"

namespace kvt {

namespace {

// Day numbers count from 1899-12-30, so earlier dates are negative. That day itself is number 0
// and therefore reads as a missing date here.
constexpr TDateTime FirstCalendarDay = -693593;  // 0001-01-01
constexpr TDateTime LastCalendarDay = 2958465;   // 9999-12-31

// The first character, which in UTF-8 may take several bytes; cutting it to its lead byte would
// leave a broken character in the date text.
std::string SeparatorOf(std::string_view separator) {
    if (separator.empty()) return {};
    const auto lead = static_cast<unsigned char>(separator.front());
    // The lead byte gives the length of the character: "/" (0x2F) gives 1, while 0xE5, the first
    // byte of "年" (E5 B9 B4), gives 3.
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A text that ends inside a character has fewer bytes than its lead byte announces.
    length = std::min(length, separator.size());
    for (std::size_t i = 1; i < length; ++i) {
        // A following byte that is no continuation byte (10xxxxxx) belongs to another character,
        // so only the first byte is kept.
        if ((static_cast<unsigned char>(separator[i]) & 0xC0) != 0x80)
            return std::string(1, separator.front());
    }
    return std::string(separator.substr(0, length));
}

// Blanks around a part are accepted, as in "2024 / 5 / 1". The -1 lets the caller refuse
// non-numbers, zero and negative numbers with a single test.
int PartOrMinusOne(std::string_view part) {
    int value = 0;
    return TryStrToInt(Trim(part), value) ? value : -1;
}

// Zero can serve as the failure value because no year, month or day of a yyyymmdd text may be 0.
int DigitsOrZero(std::string_view part) {
    int value = 0;
    return TryStrToInt(part, value) ? value : 0;
}

// Zero padding keeps each part at its fixed width, so 2024, 3, 5 gives "20240305" and
// ParseYYYYMMDD can cut it by position.
std::string YYYYMMDD(int year, int month, int day) {
    return Format("%.4d%.2d%.2d", {year, month, day});
}

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which would otherwise read outside the twelve entries.
    if (month < 1 || month > 12) return 0;
    // A century year is a leap year only when 400 divides it: 2000 has a 29 February, 1900 has
    // none.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string FormatDateByType(int dateType, std::string_view separator, TDateTime date) {
    // With the types limited to 1 to 5 here, the default branch below stands for type 5 alone.
    if (date == 0 || dateType < 1 || dateType > 5) return {};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    const std::string sep = SeparatorOf(separator);
    switch (dateType) {
        case 1:
            return Format("%.4d%s%.2d%s%.2d", {year, sep, month, sep, day});
        case 2:
            return Format("%.2d%s%.2d%s%.4d", {month, sep, day, sep, year});
        case 3:
            return Format("%.2d%s%.2d%s%.4d", {day, sep, month, sep, year});
        // The precision is a minimum width, so types 4 and 5 differ only for Minguo years below
        // 100: 2010 gives "99" here and "099" in type 5, but 2024 gives "113" in both.
        case 4:
            return Format("%.2d%s%.2d%s%.2d", {year - 1911, sep, month, sep, day});
        default:
            return Format("%.3d%s%.2d%s%.2d", {year - 1911, sep, month, sep, day});
    }
}

std::string FormatYearMonthByType(int dateType, std::string_view separator, TDateTime date) {
    if (date == 0 || dateType < 1 || dateType > 5) return {};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    const std::string sep = SeparatorOf(separator);
    switch (dateType) {
        case 1:
            return Format("%.4d%s%.2d", {year, sep, month});
        // Types 2 and 3 differ only in where the day stands, so they coincide once it is left out.
        case 2:
        case 3:
            return Format("%.2d%s%.4d", {month, sep, year});
        case 4:
            return Format("%.2d%s%.2d", {year - 1911, sep, month});
        default:
            return Format("%.3d%s%.2d", {year - 1911, sep, month});
    }
}

// The separator is matched whole, and fields after the third are ignored. An empty separator
// leaves a single field, so the second part is missing and the result is 0.
TDateTime ParseDateByType(std::string_view text, int dateType, std::string_view separator) {
    const int first = PartOrMinusOne(ExtractField(text, separator, 1));
    const int second = PartOrMinusOne(ExtractField(text, separator, 2));
    const int third = PartOrMinusOne(ExtractField(text, separator, 3));
    if (first <= 0 || second <= 0 || third <= 0) return 0;
    int year = 0, month = 0, day = 0;
    switch (dateType) {
        case 1:
            year = first, month = second, day = third;
            break;
        case 2:
            month = first, day = second, year = third;
            break;
        case 3:
            day = first, month = second, year = third;
            break;
        case 4:
        case 5:
            // A Minguo year of 113 becomes 2024. Both types read alike because leading zeros do
            // not change the number.
            year = first + 1911, month = second, day = third;
            break;
        default:
            return 0;
    }
    TDateTime monthStart = 0;
    if (!TryEncodeDate(year, month, 1, monthStart)) return 0;
    // Only the year and month have to be valid, as the day is added as an offset: 2024/2/30 is 1
    // February plus 29 days, which is 1 March 2024.
    const TDateTime result = monthStart + (day - 1);
    // Running on from a late month can leave the calendar, for example from 9999/12/32.
    return result > LastCalendarDay ? 0 : result;
}

TDateTime ParseYYYYMMDD(std::string_view text) {
    // The length test also keeps the substr calls below within the text.
    if (text.size() != 8) return 0;
    const int year = DigitsOrZero(text.substr(0, 4));
    const int month = DigitsOrZero(text.substr(4, 2));
    const int day = DigitsOrZero(text.substr(6, 2));
    TDateTime result = 0;
    // Here the day has to exist in its month, unlike in ParseDateByType: "20240230" gives 0.
    if (year == 0 || month == 0 || day == 0 || !TryEncodeDate(year, month, day, result)) return 0;
    return result;
}

bool IsValidYYYYMMDD(std::string_view text) {
    // An empty text means that no date was entered, which counts as valid.
    if (text.empty()) return true;
    // Only eight digits are a YYYYMMDD text; a shorter or longer text must not pass on the
    // strength of its first characters.
    if (text.size() != 8) return false;
    // Keeps signs and blanks away from the number conversion, whatever that would accept.
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // Comparing as text equals comparing as dates, because both sides are eight digits with the
    // year first.
    return ParseYYYYMMDD(text) != 0 && text >= "17530101" && text <= "99991231";
}

std::string AddToDate(const Variant& value, std::string_view unit, int n) {
    TDateTime date = 0;
    try {
        if (value.IsText()) {
            date = ParseYYYYMMDD(value.AsString());
        } else if (value.VarType() == varDate) {
            date = value.AsDateTime();
        } else {
            // Numbers and other kinds of values are not taken as day numbers, even though a date
            // is stored as one.
            return {};
        }
    } catch (const EVariantError&) {
        return {};
    }
    if (date == 0 || date < FirstCalendarDay || date > LastCalendarDay + 1) return {};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    if (SameText(unit, "D")) {
        const TDateTime moved = date + n;
        // The upper limit is the start of the following day, so a date with a time on the last
        // day, such as 2958465.5, still counts as 9999-12-31.
        if (moved < FirstCalendarDay || moved >= LastCalendarDay + 1) return {};
        DecodeDate(moved, year, month, day);
    } else if (SameText(unit, "M")) {
        // Year and month become one running month number, in long long so that a large n cannot
        // overflow.
        const long long m = static_cast<long long>(year) * 12 + month + n;
        long long newYear = m / 12;
        long long newMonth = m % 12;
        // December leaves remainder 0 and would land in the next year: January 2024 minus 1 gives
        // 24288, which divides into 2024 remainder 0 and is corrected to December 2023.
        if (newMonth == 0) {
            newMonth = 12;
            newYear -= 1;
        }
        if (newYear < 1 || newYear > 9999 || newMonth < 1) return {};
        year = static_cast<int>(newYear);
        month = static_cast<int>(newMonth);
    } else if (SameText(unit, "Y")) {
        const long long newYear = static_cast<long long>(year) + n;
        if (newYear < 1 || newYear > 9999) return {};
        year = static_cast<int>(newYear);
    } else {
        return {};
    }
    // Matters after a month or year step: 20240131 plus one month gives 20240229, and 20240229
    // plus one year gives 20250228. After a day step the day already fits.
    if (day > DaysInMonth(year, month)) day = DaysInMonth(year, month);
    return YYYYMMDD(year, month, day);
}

}  // namespace kvt
