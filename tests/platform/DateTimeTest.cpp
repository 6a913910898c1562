/*
 * Pins down date values as day numbers with a fraction for the time of day: encoding and decoding,
 * weekdays, month arithmetic, formatting by pattern and parsing by the short date format.
 * Formatting and parsing read one process-wide FormatSettings, and Now and Date read a clock that
 * can be replaced. The tests change both freely, so the DateTime fixture saves the settings before
 * each test, then restores them and the real clock afterwards. The pattern suite has its own
 * fixture, which goes back to default settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/SysUtils.h"

using namespace kvt;

namespace {

// Each test leaves the process-wide clock and settings as it found them.
class DateTime : public ::testing::Test {
  protected:
    void SetUp() override { FSaved = FormatSettings(); }
    void TearDown() override {
        FormatSettings() = FSaved;
        // An empty function brings the real clock back, whether or not the test had replaced it.
        SetClock({});
    }
    // Makes Now return one fixed moment until the clock is set again. The value is captured by
    // copy because the function lives on after this call returns.
    static void FixClock(TDateTime now) {
        SetClock([now] { return now; });
    }

  private:
    // Must be a copy, since FormatSettings() returns a reference to the live instance that the
    // tests overwrite.
    TFormatSettings FSaved;
};

TEST_F(DateTime, KnownDayNumbers) {
    struct TCase {
        int Y, M, D;
        double Value;
    };
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2 and the day before day 0 is -1. The values for
    // 0001-01-01 and 9999-12-31 are the two ends of the accepted range.
    const TCase cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},
        {1899, 12, 29, -1},  {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
        {2000, 3, 1, 36586}, {2024, 2, 29, 45351}, {1753, 1, 1, -53688},
    };
    for (const TCase& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDate(c.Y, c.M, c.D), c.Value) << c.Y << "-" << c.M << "-" << c.D;
        int y, m, d;
        DecodeDate(c.Value, y, m, d);
        // Packs the three fields into one number, such as 20240229, so that a single check
        // compares them all.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.Y * 10000 + c.M * 100 + c.D) << c.Value;
    }
}

TEST_F(DateTime, EncodeDecodeRoundTripsOverTheWholeRange) {
    // Every day of the ten thousand years, checked against the running day number.
    double expected = EncodeDate(1, 1, 1);
    for (int y = 1; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= MonthDays(y, m); ++d) {
                TDateTime dt;
                // ASSERT stops at the first wrong day; with EXPECT one slip could be reported for
                // millions of days.
                ASSERT_TRUE(TryEncodeDate(y, m, d, dt));
                ASSERT_DOUBLE_EQ(dt, expected) << y << "-" << m << "-" << d;
                int yy, mm, dd;
                // The added 18 hours show that the time never shifts the date. For 1899-12-29 the
                // value is -1.75, which must decode to day -1, so neither rounding to the nearest
                // day nor rounding down would do.
                DecodeDate(EncodeDateTime(y, m, d, 18, 0, 0, 0), yy, mm, dd);
                ASSERT_EQ(yy * 10000 + mm * 100 + dd, y * 10000 + m * 100 + d) << dt;
                // Grows by one for each valid date, so a gap or a repeated number at the end of a
                // month or year shows at once.
                expected += 1;
            }
        }
    }
}

TEST_F(DateTime, InvalidDatesAndTimesAreRefused) {
    struct TCase {
        int Y, M, D;
    };
    // 1900 has no 29 February because it divides by 100 but not by 400. The other rows step just
    // outside the ranges of year, month and day.
    const TCase bad[] = {{0, 1, 1},    {10000, 1, 1}, {2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1},
                         {2024, 0, 1}, {2024, 4, 31}, {2024, 1, 0},  {-5, 1, 1}};
    for (const TCase& c : bad) {
        // A marker value: a refused date must leave the output argument untouched.
        TDateTime dt = 123;
        EXPECT_FALSE(TryEncodeDate(c.Y, c.M, c.D, dt)) << c.Y << "-" << c.M << "-" << c.D;
        EXPECT_EQ(dt, 123);
        EXPECT_THROW(EncodeDate(c.Y, c.M, c.D), EConvertError);
    }
    TDateTime t;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, t));
    // Values past the end of a unit are refused, not carried over: 24:00 does not become midnight
    // of the next day.
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, t));
    EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, t));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, t));
    EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, t));
    EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeDateTime(2024, 2, 30, 0, 0, 0, 0), EConvertError);
}

TEST_F(DateTime, LeapYearsAndMonthDays) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(MonthDays(2024, 2), 29);
    EXPECT_EQ(MonthDays(2023, 2), 28);
    EXPECT_EQ(MonthDays(2023, 4), 30);
    EXPECT_EQ(MonthDays(2023, 12), 31);
    // A month outside 1 to 12 has zero days and raises no error.
    EXPECT_EQ(MonthDays(2023, 0), 0);
    EXPECT_EQ(MonthDays(2023, 13), 0);
}

TEST_F(DateTime, TimeOfDayRoundsToTheMillisecondWithoutASixtiethSecond) {
    int h, n, s, ms;
    DecodeTime(EncodeTime(13, 45, 30, 250), h, n, s, ms);
    EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{13, 45, 30, 250}));
    // Half a millisecond short of the next second.
    const TDateTime almost = EncodeTime(10, 59, 59, 999) + 0.6 / 86400000.0;
    // In milliseconds the second holds 999.6, which rounds to 1000. The carry has to run through
    // seconds and minutes up to the hour, giving 11:00:00.000 and not 10:59:60.
    DecodeTime(almost, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{11, 0, 0, 0}));
    // The last instant of a day becomes the next day's midnight, date and time together.
    const TDateTime midnight = EncodeDate(2024, 12, 31) + 0.99999999999;
    int y, m, d;
    // The value is less than a thousandth of a millisecond short of midnight. DecodeDate must
    // round the same way as DecodeTime, or the result would be 2024-12-31 with the time 00:00.
    DecodeDate(midnight, y, m, d);
    DecodeTime(midnight, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{2025, 1, 1, 0, 0, 0, 0}));
    // Encoded times read back exactly, for every millisecond of a sample second.
    for (int milli = 0; milli < 1000; ++milli) {
        // A double holds most day fractions only approximately, so cutting off instead of rounding
        // could return the millisecond before.
        DecodeTime(EncodeDateTime(2024, 6, 1, 23, 59, 59, milli), h, n, s, ms);
        ASSERT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{23, 59, 59, milli}));
    }
}

TEST_F(DateTime, NegativeValuesCountTheTimeFromTheStartOfTheirDay) {
    // Before day 0 the time is subtracted from the day number: day -1 at 06:00 is -1 - 0.25 =
    // -1.25, not -0.75. Within such a day a later time is therefore a smaller number, so plain
    // comparison does not follow the clock there.
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    struct TCase {
        double Value;
        int Y, M, D, H, N;
    };
    // The whole part, cut towards zero, gives the day, and the size of the fraction gives the
    // time. So -1.75 is day -1 at 18:00, and -0.5 has day part 0 and means noon on 1899-12-30,
    // just as 0.5 would.
    const TCase cases[] = {
        {-1.25, 1899, 12, 29, 6, 0}, {-1.75, 1899, 12, 29, 18, 0},   {-2.5, 1899, 12, 28, 12, 0},
        {-0.5, 1899, 12, 30, 12, 0}, {-36522.125, 1800, 1, 1, 3, 0},
    };
    for (const TCase& c : cases) {
        int y, m, d, h, n, s, ms;
        DecodeDate(c.Value, y, m, d);
        DecodeTime(c.Value, h, n, s, ms);
        EXPECT_EQ((std::vector<int>{y, m, d, h, n}), (std::vector<int>{c.Y, c.M, c.D, c.H, c.N})) << c.Value;
    }
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");
    const TDateTime early = EncodeDateTime(1066, 10, 14, 9, 30, 0, 0);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", early), "1066-10-14 09:30:00");
}

TEST_F(DateTime, WeekdaysRunFromSunday) {
    EXPECT_EQ(DayOfWeek(0), 7);  // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 31)), 1);
    // The fraction 0.9 is late evening and must not push the result on to Wednesday.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5) + 0.9), 3);  // Tuesday
    EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 1)), 7);        // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);           // Monday, proleptic
    EXPECT_EQ(DayOfWeek(-1.25), 6);                         // 1899-12-29, Friday
    // 2024-03-03 is a Sunday, so two weeks of days must run from 1 to 7 twice.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3) + i), i % 7 + 1);
}

TEST_F(DateTime, IncMonthClipsTheDayAndKeepsTheTime) {
    struct TCase {
        int Y, M, D, Months, EY, EM, ED;
    };
    // A day the target month lacks becomes its last day: 31 January plus one month is 29 February
    // in 2024 and 28 February in 2023. Negative steps must borrow from the year: 29 months before
    // May 2024 is two years and five months back, in December 2021.
    const TCase cases[] = {
        {2024, 1, 31, 1, 2024, 2, 29},  {2023, 1, 31, 1, 2023, 2, 28},    {2024, 3, 31, 1, 2024, 4, 30},
        {2024, 12, 15, 1, 2025, 1, 15}, {2024, 1, 15, -1, 2023, 12, 15},  {2024, 3, 31, -1, 2024, 2, 29},
        {2024, 2, 29, 12, 2025, 2, 28}, {2024, 5, 10, -29, 2021, 12, 10}, {2024, 5, 10, 0, 2024, 5, 10},
    };
    for (const TCase& c : cases) {
        const TDateTime result = IncMonth(EncodeDateTime(c.Y, c.M, c.D, 8, 30, 0, 0), c.Months);
        EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn", result), Format("%.4d%.2d%.2d 08:30", {c.EY, c.EM, c.ED}))
            << c.Y << "-" << c.M << "-" << c.D << " + " << c.Months;
    }
    // The step crosses day 0, so the sign of the time part has to change: -1.25 becomes 30.25,
    // still at 06:00. Adding days to the raw number would move the time.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", IncMonth(-1.25, 1)), "1900-01-29 06:00");
    // The result would fall in the year 10000, beyond the last valid date, so it is an error and
    // not clipped.
    EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
}

TEST_F(DateTime, ClockCanBeSetAndRestored) {
    FixClock(EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", Now()), "2024/03/05 14:07:09");
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 3, 5));
    SetClock({});
    const TDateTime now = Now();
    int y, m, d;
    DecodeDate(now, y, m, d);
    EXPECT_GE(y, 2024);
    EXPECT_NE(now, EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    // Date() is Now() without the time of day.
    EXPECT_DOUBLE_EQ(std::trunc(now), Date());
}

TEST_F(DateTime, FormatSettingsAreOneProcessWideInstance) {
    // Compares addresses: both calls must return the same object, so that a change made through
    // one is seen by every later reader.
    EXPECT_EQ(&FormatSettings(), &FormatSettings());
    const TFormatSettings defaults;
    EXPECT_EQ(defaults.DateSeparator, '/');
    EXPECT_EQ(defaults.TimeSeparator, ':');
    EXPECT_EQ(defaults.ShortDateFormat, "yyyy/mm/dd");
    EXPECT_EQ(defaults.LongTimeFormat, "hh:nn:ss");
}

struct TPatternCase {
    const char* Pattern;
    const char* Expected;
};

// Resets to defaults after each case, since the expected strings assume the default separators and
// formats.
class FormatDateTimePatterns : public ::testing::TestWithParam<TPatternCase> {
  protected:
    void TearDown() override { FormatSettings() = TFormatSettings(); }
};

// 2024-03-05 (a Tuesday) 14:07:09.045.
TEST_P(FormatDateTimePatterns, Formats) {
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    EXPECT_EQ(FormatDateTime(GetParam().Pattern, dt), GetParam().Expected) << GetParam().Pattern;
}

// "m" means the month unless it follows an hour token, where it means minutes. In "hh mm dd mm"
// the first is 07 minutes and the second, after the day, is month 03. An am/pm marker turns the
// hour to the 12-hour form even when it comes later in the pattern, so 14 prints as 2. Quoted text
// is copied as it is, and a missing end quote runs to the end of the pattern. An empty pattern
// acts like "c".
INSTANTIATE_TEST_SUITE_P(
    Tokens, FormatDateTimePatterns,
    ::testing::Values(TPatternCase{"yyyy", "2024"}, TPatternCase{"yy", "24"}, TPatternCase{"y", "24"},
                      TPatternCase{"YYYY", "2024"}, TPatternCase{"YYyy", "2024"}, TPatternCase{"m", "3"},
                      TPatternCase{"mm", "03"}, TPatternCase{"mmm", "Mar"}, TPatternCase{"mmmm", "March"},
                      TPatternCase{"d", "5"}, TPatternCase{"dd", "05"}, TPatternCase{"ddd", "Tue"},
                      TPatternCase{"dddd", "Tuesday"}, TPatternCase{"ddddd", "2024/03/05"},
                      TPatternCase{"dddddd", "2024年3月5日"}, TPatternCase{"h", "14"},
                      TPatternCase{"hh", "14"}, TPatternCase{"n", "7"}, TPatternCase{"nn", "07"},
                      TPatternCase{"s", "9"}, TPatternCase{"ss", "09"}, TPatternCase{"z", "45"},
                      TPatternCase{"zzz", "045"}, TPatternCase{"t", "14:07"}, TPatternCase{"tt", "14:07:09"},
                      TPatternCase{"c", "2024/03/05 14:07:09"}, TPatternCase{"", "2024/03/05 14:07:09"},
                      TPatternCase{"YYYY/MM/DD hh:nn:ss:zzz", "2024/03/05 14:07:09:045"},
                      TPatternCase{"YYYYMMDDHHMMSS", "20240305140709"},
                      TPatternCase{"YYYYMMDDHHNNSSZZZ", "20240305140709045"}, TPatternCase{"hh:mm", "14:07"},
                      TPatternCase{"hh mm dd mm", "14 07 05 03"}, TPatternCase{"h:nn am/pm", "2:07 pm"},
                      TPatternCase{"hh:nn AM/PM", "02:07 PM"}, TPatternCase{"h ampm", "2 PM"},
                      TPatternCase{"h a/p", "2 p"}, TPatternCase{"hh", "14"},
                      TPatternCase{"'yyyy' \"mm\" yyyy", "yyyy mm 2024"},
                      TPatternCase{"'unterminated", "unterminated"},
                      TPatternCase{"yyyy'年'mm'月'", "2024年03月"}, TPatternCase{"yyyy-mm-dd", "2024-03-05"},
                      TPatternCase{"[x]", "[x]"}));

TEST_F(DateTime, SeparatorsAndFormatsComeFromTheSettings) {
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    FormatSettings().DateSeparator = '-';
    FormatSettings().TimeSeparator = '.';
    // "/" and ":" in a pattern stand for the separators in the settings, whereas the "." before
    // the milliseconds is plain text.
    EXPECT_EQ(FormatDateTime("YYYY/MM/DD hh:nn:ss:zzz", dt), "2024-03-05 14.07.09.045");
    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    // The pattern is written with "/" but prints with "-", because the separator setting applies
    // inside ShortDateFormat too.
    EXPECT_EQ(DateToStr(dt), "05-03-2024");
    EXPECT_EQ(TimeToStr(dt), "14.07.09");
    EXPECT_EQ(DateTimeToStr(dt), "05-03-2024 14.07.09");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "05-03-2024 00.00.00");
    // "c" leaves out the time at exactly midnight, while DateTimeToStr above always prints it.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "05-03-2024");
    FormatSettings().TimeAMString = "上午";
    // "ampm" takes its text from the settings, even when it stands before the hour it affects.
    EXPECT_EQ(FormatDateTime("ampm h", EncodeTime(9, 0, 0, 0)), "上午 9");
    // "am/pm" prints its own letters, so the changed TimeAMString does not show here. Hour 0 reads
    // as 12 on the 12-hour clock.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(0, 5, 0, 0)), "12.05 am");
    // A format that names itself stops instead of recursing without end.
    FormatSettings().ShortDateFormat = "ddddd";
    // "ddddd" stands for ShortDateFormat, which is now "ddddd" itself, and the inner use yields
    // nothing.
    EXPECT_EQ(FormatDateTime("ddddd", dt), "");
}

TEST_F(DateTime, StrToDateFollowsTheShortDateOrder) {
    // The current year matters twice in this test: a date without a year takes it, and it decides
    // the century of a two-digit year.
    FixClock(EncodeDate(2025, 6, 15));
    struct TCase {
        const char* Format;
        char Sep;
        const char* Text;
        int Y, M, D;  // Y 0: not a date
    };
    // With 2025 as the current year, two-digit years fall in 1975 to 2074, so 75 is 1975 and 74 is
    // 2074. Four digits are taken literally, so "0099" is the year 99. Blanks around the parts are
    // allowed, but a wrong or trailing separator, an empty part, text after the date or a
    // five-digit year makes the whole string invalid.
    const TCase cases[] = {
        {"yyyy/mm/dd", '/', "2024/03/05", 2024, 3, 5},
        {"yyyy/mm/dd", '/', " 2024 / 3 / 5 ", 2024, 3, 5},
        {"yyyy/mm/dd", '/', "3/5", 2025, 3, 5},
        {"yyyy/mm/dd", '/', "99/1/2", 1999, 1, 2},
        {"yyyy/mm/dd", '/', "75/1/2", 1975, 1, 2},
        {"yyyy/mm/dd", '/', "74/1/2", 2074, 1, 2},
        {"yyyy/mm/dd", '/', "0099/1/2", 99, 1, 2},
        {"dd/mm/yyyy", '.', "05.03.2024", 2024, 3, 5},
        {"dd/mm/yyyy", '.', "05.03", 2025, 3, 5},
        {"mm/dd/yyyy", '-', "03-05-24", 2024, 3, 5},
        {"yyyy/mm/dd", '/', "2024/02/30", 0, 0, 0},
        {"yyyy/mm/dd", '/', "2024-03-05", 0, 0, 0},
        {"yyyy/mm/dd", '/', "2024/03/05/", 0, 0, 0},
        {"yyyy/mm/dd", '/', "2024/03/05x", 0, 0, 0},
        {"yyyy/mm/dd", '/', "20240/03/05", 0, 0, 0},
        {"yyyy/mm/dd", '/', "2024", 0, 0, 0},
        {"yyyy/mm/dd", '/', "", 0, 0, 0},
        {"yyyy/mm/dd", '/', "2024//05", 0, 0, 0},
    };
    for (const TCase& c : cases) {
        FormatSettings().ShortDateFormat = c.Format;
        FormatSettings().DateSeparator = c.Sep;
        TDateTime dt = -1;
        const bool ok = TryStrToDate(c.Text, dt);
        EXPECT_EQ(ok, c.Y != 0) << "'" << c.Text << "' as " << c.Format;
        // The second condition keeps a row that should have been refused away from EncodeDate,
        // which would throw for 0, 0, 0.
        if (ok && c.Y != 0) {
            EXPECT_DOUBLE_EQ(dt, EncodeDate(c.Y, c.M, c.D)) << "'" << c.Text << "'";
        }
    }
    FormatSettings() = TFormatSettings();
    EXPECT_DOUBLE_EQ(StrToDate("2024/03/05"), EncodeDate(2024, 3, 5));
    try {
        // The text has the right shape but month 13 does not exist; StrToDate reports this with
        // the same kind of error, quoting the input.
        StrToDate("2024/13/01");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'2024/13/01' is not a valid date");
    }
}

TEST_F(DateTime, DateToStrReadsBack) {
    for (const char* format : {"yyyy/mm/dd", "dd/mm/yyyy", "m/d/yyyy"}) {
        FormatSettings().ShortDateFormat = format;
        // Day and month are both 12 or less, so a mix-up of their order would give another valid
        // date, 11 July, and fail the comparison instead of being refused.
        const TDateTime dt = EncodeDate(2031, 11, 7);
        EXPECT_DOUBLE_EQ(StrToDate(DateToStr(dt)), dt) << format;
    }
}

}  // namespace
