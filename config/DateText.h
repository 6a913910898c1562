#pragma once
// Dates in the user's date style (types 1 to 5, the Minguo year being the Gregorian year - 1911)
// and arithmetic on YYYYMMDD texts. Date 0 stands for a missing date.

#include <string>
#include <string_view>

#include "platform/SysUtils.h"
#include "platform/Variant.h"

namespace kvt {

// Type 1 y/m/d, 2 m/d/y, 3 d/m/y, 4 Minguo yy/m/d, 5 Minguo yyy/m/d, with the first character of
// separator between the parts (none when it is empty); empty for date 0 and other types.
std::string FormatDateByType(int dateType, std::string_view separator, TDateTime date);
// Year and month only (types 2 and 3 both give m/y); empty for date 0 and other types.
std::string FormatYearMonthByType(int dateType, std::string_view separator, TDateTime date);
// Reads three parts cut at separator in the type's order; a day past the month's end runs on into
// the next month. 0 when a part is not a positive number, the year and month form no date, or the
// type is not 1 to 5.
TDateTime ParseDateByType(std::string_view text, int dateType, std::string_view separator);
// Eight characters yyyymmdd; 0 for any other length or when they form no date.
TDateTime ParseYYYYMMDD(std::string_view text);
// True for the empty text and for eight digits forming a date from 17530101 to 99991231.
bool IsValidYYYYMMDD(std::string_view text);
// value is a YYYYMMDD text or a date; unit "Y", "M" or "D" in either case. The new date as
// yyyymmdd, a missing day lowered to the month's last; empty for other values, date 0, another
// unit, or a result outside the calendar.
std::string AddToDate(const Variant& value, std::string_view unit, int n);
// 28 to 31 by the Gregorian rule; 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

}  // namespace kvt
