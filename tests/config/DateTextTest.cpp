/*
 * Checks the functions that turn dates into text and back, shift them and measure months. Each
 * test runs its own table of inputs and expected results, so the tests share no state. Date 0
 * stands for no date in both directions: the parsers return it for text they refuse, and the
 * formatters turn it into empty text.
 */
#include "config/DateText.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(FormatDateByType, WritesEachDateStyle) {
    struct TCase {
        int Type;
        const char* Separator;
        int Year, Month, Day;
        const char* Full;
        const char* YearMonth;
    };
    // Styles 4 and 5 count years from 1911, so 2024 is written as 113; for 2000, style 4 gives 89
    // and style 5 pads to 089. Just the first character of the separator is used: "-." gives
    // 2024-11-25, and 年月 puts 年 in both gaps, so a whole character is taken and not a byte. Styles
    // 0 and 6 lie just outside the range.
    const TCase cases[] = {
        {1, "/", 2024, 3, 5, "2024/03/05", "2024/03"},
        {2, "/", 2024, 3, 5, "03/05/2024", "03/2024"},
        {3, "/", 2024, 3, 5, "05/03/2024", "03/2024"},
        {4, "/", 2024, 3, 5, "113/03/05", "113/03"},
        {5, "/", 2024, 3, 5, "113/03/05", "113/03"},
        {4, "/", 2000, 3, 5, "89/03/05", "89/03"},
        {5, "/", 2000, 3, 5, "089/03/05", "089/03"},
        {5, ".", 1912, 12, 31, "001.12.31", "001.12"},
        {1, "-.", 2024, 11, 25, "2024-11-25", "2024-11"},
        {1, "", 2024, 3, 5, "20240305", "202403"},
        {3, "年月", 2024, 3, 5, "05年03年2024", "03年2024"},
        {0, "/", 2024, 3, 5, "", ""},
        {6, "/", 2024, 3, 5, "", ""},
    };
    for (const TCase& c : cases) {
        const TDateTime date = EncodeDate(c.Year, c.Month, c.Day);
        EXPECT_EQ(FormatDateByType(c.Type, c.Separator, date), c.Full) << c.Type << " " << c.Separator;
        EXPECT_EQ(FormatYearMonthByType(c.Type, c.Separator, date), c.YearMonth)
            << c.Type << " " << c.Separator;
    }
    EXPECT_EQ(FormatDateByType(1, "/", 0), "");
    EXPECT_EQ(FormatYearMonthByType(1, "/", 0), "");
}

TEST(ParseDateByType, ReadsEachDateStyle) {
    struct TCase {
        const char* Text;
        int Type;
        const char* Separator;
        TDateTime Expected;
    };
    // A day past the end of its month rolls over: 02/30 becomes 1 March in 2024, where February
    // has 29 days, and 2 March in 2023. A month of 13 does not roll, and zero parts or signs are
    // refused. Blanks around a part are ignored.
    const TCase cases[] = {
        {"2024/03/05", 1, "/", EncodeDate(2024, 3, 5)},
        {"03/05/2024", 2, "/", EncodeDate(2024, 3, 5)},
        {"05/03/2024", 3, "/", EncodeDate(2024, 3, 5)},
        {"113/03/05", 4, "/", EncodeDate(2024, 3, 5)},
        {"89/03/05", 5, "/", EncodeDate(2000, 3, 5)},
        {" 2024 / 3 / 5 ", 1, "/", EncodeDate(2024, 3, 5)},
        {"2024-03-05", 1, "-", EncodeDate(2024, 3, 5)},
        {"2024/02/30", 1, "/", EncodeDate(2024, 3, 1)},
        {"2023/02/30", 1, "/", EncodeDate(2023, 3, 2)},
        {"2024/12/32", 1, "/", EncodeDate(2025, 1, 1)},
        {"2024/13/01", 1, "/", 0},
        {"2024/03", 1, "/", 0},
        {"2024/03/00", 1, "/", 0},
        {"2024/0/05", 1, "/", 0},
        {"2024/x/05", 1, "/", 0},
        {"2024/-3/05", 1, "/", 0},
        {"2024/03/05", 6, "/", 0},
        {"2024/03/05", 0, "/", 0},
        {"2024-03-05", 1, "/", 0},
        {"", 1, "/", 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseDateByType(c.Text, c.Type, c.Separator), c.Expected) << c.Text;
}

TEST(ParseYYYYMMDD, ReadsEightCharacters) {
    struct TCase {
        const char* Text;
        TDateTime Expected;
    };
    // Unlike ParseDateByType, 30 February gives 0 here instead of rolling over, and the length
    // must be exactly eight. Year 1 is accepted, year 0 is not.
    const TCase cases[] = {
        {"20240305", EncodeDate(2024, 3, 5)},
        {"20240229", EncodeDate(2024, 2, 29)},
        {"00010101", EncodeDate(1, 1, 1)},
        {"20240230", 0},
        {"20230229", 0},
        {"2024035", 0},
        {"202403051", 0},
        {"", 0},
        {"2024xx05", 0},
        {"00000305", 0},
        {"20241305", 0},
        {"20240300", 0},
    };
    for (const TCase& c : cases) EXPECT_EQ(ParseYYYYMMDD(c.Text), c.Expected) << c.Text;
}

TEST(IsValidYYYYMMDD, AcceptsEmptyAndCalendarDatesFrom1753) {
    struct TCase {
        const char* Text;
        bool Expected;
    };
    // "2024+3+5" has the right length, so a length check followed by a number reader that takes
    // signs would wrongly accept it.
    const TCase cases[] = {
        {"", true},          {"20240305", true},  {"17530101", true},  {"99991231", true},
        {"17521231", false}, {"20240230", false}, {"2024035", false},  {"202403051", false},
        {"2024+3+5", false}, {"abcdefgh", false}, {"20241301", false}, {"00000000", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(IsValidYYYYMMDD(c.Text), c.Expected) << c.Text;
}

TEST(AddToDate, MovesByYearsMonthsAndDays) {
    struct TCase {
        Variant Value;
        const char* Unit;
        int N;
        const char* Expected;
    };
    // Adding months or years keeps the day where it exists and otherwise takes the last day of the
    // target month: 31 January 2024 plus one month is 29 February. An integer 20240305 is refused
    // although its digits form a date, the 0.75 time of day is dropped, and results beyond years 1
    // to 9999 come back empty.
    const TCase cases[] = {
        {Variant("20240131"), "m", 1, "20240229"},
        {Variant("20240331"), "M", 1, "20240430"},
        {Variant("20241215"), "M", 1, "20250115"},
        {Variant("20241215"), "M", 12, "20251215"},
        {Variant("20240115"), "M", -1, "20231215"},
        {Variant("20240315"), "M", -14, "20230115"},
        {Variant("20240229"), "Y", 1, "20250228"},
        {Variant("20240229"), "y", 4, "20280229"},
        {Variant("20240301"), "D", -1, "20240229"},
        {Variant("20241231"), "d", 1, "20250101"},
        {Variant::FromAnsi("20240131"), "D", 0, "20240131"},
        {Variant::FromDate(EncodeDate(2024, 1, 31) + 0.75), "M", 1, "20240229"},
        {Variant("20240305"), "W", 1, ""},
        {Variant("20240305"), "", 1, ""},
        {Variant("20240230"), "D", 1, ""},
        {Variant("2024030"), "D", 1, ""},
        {Variant::FromDate(0), "D", 1, ""},
        {Variant(20240305), "D", 1, ""},
        {Variant(), "D", 1, ""},
        {Variant::Null(), "D", 1, ""},
        {Variant("99991231"), "D", 1, ""},
        {Variant("99991215"), "M", 1, ""},
        {Variant("00010115"), "Y", -1, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AddToDate(c.Value, c.Unit, c.N), c.Expected)
            << VarToStr(c.Value) << " " << c.Unit << " " << c.N;
    }
}

TEST(DaysInMonth, FollowsTheGregorianRule) {
    struct TCase {
        int Year, Month, Expected;
    };
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 has 29.
    const TCase cases[] = {
        {2024, 1, 31}, {2024, 2, 29},  {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29},
        {2024, 4, 30}, {2024, 12, 31}, {2024, 0, 0},  {2024, 13, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DaysInMonth(c.Year, c.Month), c.Expected) << c.Year << "-" << c.Month;
}

}  // namespace
}  // namespace kvt
