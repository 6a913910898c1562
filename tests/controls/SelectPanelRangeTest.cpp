/*
 * Checks the rules that decide whether the two ends of a range must change places. ReadDateText
 * turns a text into a date, or zero if it cannot; RangeNeedsSwap compares the two ends by value
 * type and exempts some pairs; NormaliseFloatText rewrites a number part by part. The tests are
 * mostly tables of inputs with the expected result, and need neither a form nor an application.
 */
#include "controls/RangeOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace kvt {
namespace {

TDateTime Date(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

// One text with the order and separator to read it by. An Expected of 0 stands for a text that
// cannot be read.
struct DateCase {
    const char* Text;
    TDateType Type;
    const char* Sign;
    TDateTime Expected;
};

TEST(SelectPanelDateTextTest, ReadsEachOrderAndFillsAMissingDay) {
    // A year of two or three digits counts from 1911, so 94 and 094 both mean 2005. A missing day
    // becomes the 1st. An empty separator gives nothing to split at, so even a well-formed date
    // reads as zero.
    const DateCase cases[] = {
        {"2005/03/01", dt_YYYYMMDD, "/", Date(2005, 3, 1)},
        {" 2005/03 ", dt_YYYYMMDD, "/", Date(2005, 3, 1)},
        {"03/15/2005", dt_MMDDYYYY, "/", Date(2005, 3, 15)},
        {"03/2005", dt_MMDDYYYY, "/", Date(2005, 3, 1)},
        {"15-03-2005", dt_DDMMYYYY, "-", Date(2005, 3, 15)},
        {"03-2005", dt_DDMMYYYY, "-", Date(2005, 3, 1)},
        {"94/03/01", dt_YYMMDD, "/", Date(2005, 3, 1)},
        {"094/03", dt_YYYMMDD, "/", Date(2005, 3, 1)},
        {"2005.03.01", dt_YYYYMMDD, ".", Date(2005, 3, 1)},
        // unreadable texts are the zero date
        {"2005/02/30", dt_YYYYMMDD, "/", 0},
        {"20050301", dt_YYYYMMDD, "/", 0},
        {"2005/03/01/02", dt_YYYYMMDD, "/", 0},
        {"2005/xx/01", dt_YYYYMMDD, "/", 0},
        {"", dt_YYYYMMDD, "/", 0},
        {"2005/03/01", dt_YYYYMMDD, "", 0},
    };
    for (const DateCase& c : cases)
        EXPECT_DOUBLE_EQ(ReadDateText(c.Text, c.Type, c.Sign, ""), c.Expected) << c.Text;
}

TEST(SelectPanelDateTextTest, TheMaskBlankFormIsTheZeroDate) {
    // The text equals the blank form passed last, so it is taken as no date at all.
    EXPECT_DOUBLE_EQ(ReadDateText("    /  /  ", dt_YYYYMMDD, "/", "    /  /  "), 0);
    EXPECT_DOUBLE_EQ(ReadDateText("  /  ", dt_YYYYMMDD, "/", "    /  /  "), 0);  // unreadable anyway
}

// Begin and End are given in the order typed; Swap says whether they must change places.
struct SwapCase {
    const char* Name;
    TValueType Value;
    TDateType Date;
    const char* Begin;
    const char* End;
    bool Swap;
};

TEST(SelectPanelRangeOrderTest, DecidesTheSwapByValueType) {
    // An unreadable date or number counts as 0 and therefore belongs first: "2005/02/30" as the
    // end forces a swap, as the begin it does not. Text goes by bytes, so "2005/3/1" stands after
    // "2005/10/1" because '3' is above '1', and 'a' (97) stands after 'B' (66).
    const SwapCase cases[] = {
        {"later date first", vt_Date, dt_YYYYMMDD, "2005/03/01", "2005/01/31", true},
        {"dates in order", vt_Date, dt_YYYYMMDD, "2005/01/31", "2005/03/01", false},
        {"year-month begin", vt_Date, dt_YYYYMMDD, "2005/03", "2005/02/28", true},
        {"invalid end date", vt_Date, dt_YYYYMMDD, "2005/01/01", "2005/02/30", true},
        {"invalid begin date", vt_Date, dt_YYYYMMDD, "2005/02/30", "2005/01/01", false},
        {"no-care dates compare as text", vt_Date, dt_NoneCare, "2005/3/1", "2005/10/1", true},
        {"strings by bytes", vt_String, dt_NoneCare, "b", "a", true},
        {"strings are case sensitive", vt_String, dt_NoneCare, "a", "B", true},
        {"strings in order", vt_String, dt_NoneCare, "A", "B", false},
        {"bytes are unsigned", vt_String, dt_NoneCare, "中", "z", true},
        {"time like a string", vt_Time, dt_NoneCare, "12:00", "09:30", true},
        {"numbers", vt_Number, dt_NoneCare, "12", "9", true},
        {"unreadable end number is 0", vt_Number, dt_NoneCare, "5", "abc", true},
        {"negative numbers", vt_Number, dt_NoneCare, "-5", "3", false},
        {"floats", vt_Float, dt_NoneCare, "10.5", "9.75", true},
        {"floats in order", vt_Float, dt_NoneCare, "1.05", "1.5", false},
        {"other mask never", vt_OtherMask, dt_NoneCare, "z", "a", false},
    };
    for (const SwapCase& c : cases) {
        TRangeRules rules;
        rules.ValueType = c.Value;
        rules.DateType = c.Date;
        EXPECT_EQ(RangeNeedsSwap(c.Begin, c.End, rules), c.Swap) << c.Name;
    }
}

TEST(SelectPanelRangeOrderTest, BlankDiscardAndTheDateSwitchExemptThePair) {
    TRangeRules rules;
    rules.ValueType = vt_Date;
    rules.DateType = dt_YYYYMMDD;
    rules.BlankText = "    /  /  ";
    EXPECT_FALSE(RangeNeedsSwap("    /  /  ", "2005/01/01", rules));
    EXPECT_TRUE(RangeNeedsSwap("2005/03/01", "2005/01/01", rules));
    // With the switch off, the same pair that was swapped a line earlier is left alone.
    rules.AutoChangeDateSite = false;
    EXPECT_FALSE(RangeNeedsSwap("2005/03/01", "2005/01/01", rules));

    TRangeRules strings;
    strings.Discard = "*";
    // Default rules compare as text, and 'z' (122) is above '*' (42).
    EXPECT_TRUE(RangeNeedsSwap("z", "*", strings));  // Discard counts only with UseDiscard
    strings.UseDiscard = true;
    // The same pair is now exempt because one of its ends is the discard text.
    EXPECT_FALSE(RangeNeedsSwap("z", "*", strings));
    EXPECT_FALSE(RangeNeedsSwap(" * ", "a", strings));
}

TEST(SelectPanelRangeOrderTest, FloatTextsAreRewrittenPartByPart) {
    EXPECT_EQ(NormaliseFloatText("0012.50"), "12.50");
    // The whole part and the fraction are trimmed separately, so the blank after the point goes as
    // well.
    EXPECT_EQ(NormaliseFloatText(" 12. 5"), "12.5");
    // A part that is not a number becomes 0, and so does a missing one, as in ".5" below.
    EXPECT_EQ(NormaliseFloatText("abc.x"), "0.0");
    EXPECT_EQ(NormaliseFloatText(".5"), "0.5");
    // The fraction keeps its leading zeros and a negative value its sign.
    EXPECT_EQ(NormaliseFloatText("12.05"), "12.05");
    EXPECT_EQ(NormaliseFloatText("-0.5"), "-0.5");
    // Without a point the text is its whole number.
    EXPECT_EQ(NormaliseFloatText("012"), "12");
}

}  // namespace
}  // namespace kvt
