/*
 * Decides whether the two texts of a typed range must change places, and reads date and decimal
 * texts. RangeNeedsSwap picks a comparison by value type; for dates with a known part order it
 * goes through ReadDateText, which completes, splits and encodes the text. NormaliseFloatText
 * stands apart and gives a decimal text one regular form. The functions keep no state, and
 * unreadable input turns into zero or the zero date.
 */
#include "controls/RangeOrder.h"

#include <cstdlib>
#include <vector>

namespace kvt {

namespace {

int CountOf(std::string_view text, std::string_view sign) {
    // An empty sign counts as 0, so ReadDateText gives up before it reaches SplitAt, whose loop
    // would never advance on an empty sign.
    if (sign.empty()) return 0;
    int n = 0;
    for (std::size_t pos = text.find(sign); pos != std::string_view::npos;
         pos = text.find(sign, pos + sign.size()))
        ++n;
    return n;
}

std::vector<std::string> SplitAt(std::string_view text, std::string_view sign) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t pos = text.find(sign); pos != std::string_view::npos; pos = text.find(sign, start)) {
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + sign.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

int PartValue(const std::string& part) {
    int value = 0;
    // -1 marks a part that is no number. A typed negative gives the same result, so the caller
    // needs only one test.
    if (!TryStrToInt(Trim(part), value) || value < 0) return -1;
    return value;
}

// Blank and Discard texts exempt the pair from the order check.
bool Exempt(const std::string& b, const std::string& e, const TRangeRules& rules) {
    if (b == rules.BlankText || e == rules.BlankText) return true;
    if (rules.UseDiscard && (Trim(b) == rules.Discard || Trim(e) == rules.Discard)) return true;
    return false;
}

// Byte order as unsigned values, whatever the locale.
bool TextGreater(const std::string& a, const std::string& b) {
    return a.compare(b) > 0;
}

int WholeNumber(std::string_view text) {
    return StrToIntDef(Trim(text), 0);
}

}  // namespace

TDateTime ReadDateText(std::string_view text, TDateType dateType, std::string_view dateSign,
                       std::string_view blankText) {
    std::string t = Trim(text);
    if (t.empty() || t == Trim(blankText)) return 0;
    const int signs = CountOf(t, dateSign);
    const std::string sign(dateSign);
    // One sign means year and month only, and day 01 is put where the order expects it: 03/2024
    // becomes 03/01/2024 month first or 01/03/2024 day first, and 2024/03 becomes 2024/03/01. The
    // month-first case cuts after two characters, so it needs a two-digit month.
    if (signs == 1) {
        switch (dateType) {
            case dt_MMDDYYYY:
                t = t.substr(0, 2) + sign + "01" + (t.size() > 2 ? t.substr(2, 5) : std::string());
                break;
            case dt_DDMMYYYY:
                t = "01" + sign + t;
                break;
            default:
                t = t + sign + "01";
                break;
        }
    } else if (signs != 2) {
        return 0;
    }
    std::vector<std::string> parts = SplitAt(t, dateSign);
    if (parts.size() != 3) return 0;
    const int a = PartValue(parts[0]), b = PartValue(parts[1]), c = PartValue(parts[2]);
    if (a < 0 || b < 0 || c < 0) return 0;
    int year = 0, month = 0, day = 0;
    switch (dateType) {
        case dt_MMDDYYYY:
            year = c, month = a, day = b;
            break;
        case dt_DDMMYYYY:
            year = c, month = b, day = a;
            break;
        case dt_YYMMDD:
        case dt_YYYMMDD:
            // Years count from 1911 in these two orders: 113 is read as 2024.
            year = a + 1911, month = b, day = c;
            break;
        default:
            year = a, month = b, day = c;
            break;
    }
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) return 0;
    return date;
}

std::string NormaliseFloatText(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string wholeText = std::to_string(WholeNumber(whole));
    // "-0.5" must stay negative although its whole part reads as 0.
    if (wholeText == "0" && !Trim(whole).empty() && Trim(whole)[0] == '-') wholeText = "-0";
    if (point == std::string_view::npos) return wholeText;
    const std::string fraction = Trim(text.substr(point + 1));
    int digits = 0;
    std::string fractionText = "0";
    // A fraction that is empty or carries a sign stays 0, so "7." gives 7.0. For 12.05 the digits
    // read as 5 and one zero is put back.
    if (TryStrToInt(fraction, digits) && digits >= 0 &&
        fraction.find_first_not_of("0123456789") == std::string::npos) {
        // Leading zeros are part of the value (12.05 is not 12.5).
        fractionText = std::to_string(digits);
        if (fractionText.size() < fraction.size())
            fractionText.insert(0, fraction.size() - fractionText.size(), '0');
    }
    return wholeText + "." + fractionText;
}

// Values are compared with strictly greater, so equal ends stay in place: 20 and 5 swap, 5 and 5
// do not.
bool RangeNeedsSwap(const std::string& beginText, const std::string& endText, const TRangeRules& rules) {
    switch (rules.ValueType) {
        case vt_String:
        case vt_Time:
            // Times compare as text, which follows clock order while both are written with the
            // same number of digits, as in 08:30 and 17:00.
            if (Exempt(beginText, endText, rules)) return false;
            return TextGreater(beginText, endText);
        case vt_Number:
            return StrToIntDef(beginText, 0) > StrToIntDef(endText, 0);
        case vt_Date:
            if (!rules.AutoChangeDateSite || Exempt(beginText, endText, rules)) return false;
            if (rules.DateType == dt_NoneCare) return TextGreater(beginText, endText);
            return ReadDateText(beginText, rules.DateType, rules.DateSign, rules.BlankText) >
                   ReadDateText(endText, rules.DateType, rules.DateSign, rules.BlankText);
        case vt_Float: {
            double b = 0, e = 0;
            if (!TryStrToFloat(beginText, b)) b = 0;
            if (!TryStrToFloat(endText, e)) e = 0;
            return b > e;
        }
        case vt_OtherMask:
            return false;
    }
    return false;
}

}  // namespace kvt
