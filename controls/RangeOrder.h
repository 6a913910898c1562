#pragma once
// The rules that put a begin and end value in order when the focus leaves a selection panel, and
// the reading of a typed date text. No widget is involved, so the rules are tested on their own.
// Unreadable values never raise: numbers count as 0, dates as the zero date.

#include <string>
#include <string_view>

#include "platform/SysUtils.h"

namespace kvt {

enum TValueType { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };
enum TDateType { dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD };

struct TRangeRules {
    TValueType ValueType = vt_String;
    TDateType DateType = dt_NoneCare;
    std::string DateSign = "/";
    std::string BlankText;  // the text an emptied edit reports under the mask
    bool UseDiscard = false;
    std::string Discard;
    bool AutoChangeDateSite = true;
};

// A date text in the given order and separator; 0 when empty, blank or unreadable. A year and
// month without a day reads as the first of the month.
TDateTime ReadDateText(std::string_view text, TDateType dateType, std::string_view dateSign,
                       std::string_view blankText);

// A decimal text rewritten as its whole and fraction parts, each read as a number.
std::string NormaliseFloatText(std::string_view text);

// Whether the two texts have to change places (both are already trimmed when the mask allows).
bool RangeNeedsSwap(const std::string& beginText, const std::string& endText, const TRangeRules& rules);

}  // namespace kvt
