/*
 * Runs the kvtool program as a separate process and checks its exit code, standard output and
 * standard error. Tables of arguments and expected text drive the two larger tests, and each row
 * starts a new process, so no state carries over between rows. Together the tests pin the exit
 * codes: 0 for a result, 1 for a date that leaves the calendar, 2 for wrong usage. Failures print
 * nothing on standard output, so a caller can trust whatever arrives there.
 */
#include <gtest/gtest.h>

#include "tests/tools/support/RunProgram.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kvt::test::TRun;

// KVTOOL_PATH is a macro that the build has to define as the program's path.
TRun RunKvtool(const std::vector<std::string>& args) { return kvt::test::RunProgram(KVTOOL_PATH, args); }

struct TCase {
    std::vector<std::string> Args;
    std::string Out;
};

TEST(Kvtool, PrintsOneResultLine) {
    // Types 4 and 5 count years from 1911, so 2000 prints as 089 and 2024 as 113. Parsing rolls a
    // day past the month's end forward (2024/02/30 becomes 20240301), but month 13 gives an empty
    // line. Adding months or years clamps instead: 20240131 plus one month is 20240229. A missing
    // field and unparsable text still count as results, with exit code 0.
    const TCase cases[] = {
        {{"date", "format", "5", "/", "20000305"}, "089/03/05\n"},
        {{"date", "format", "4", "/", "20240305"}, "113/03/05\n"},
        {{"date", "format", "1", "-.", "20240305"}, "2024-03-05\n"},
        {{"date", "format", "2", "", "20240305"}, "03052024\n"},
        {{"date", "format", "3", "年", "20240305"}, "05年03年2024\n"},
        {{"date", "format-ym", "3", "/", "20240305"}, "03/2024\n"},
        {{"date", "format-ym", "5", "/", "20000305"}, "089/03\n"},
        {{"date", "parse", "1", "/", "2024/02/30"}, "20240301\n"},
        {{"date", "parse", "4", "/", "113/03/05"}, "20240305\n"},
        {{"date", "parse", "1", "/", "2024/13/01"}, "\n"},
        {{"date", "parse", "1", "/", "2024/03"}, "\n"},
        {{"date", "add", "20240131", "m", "1"}, "20240229\n"},
        {{"date", "add", "20241215", "M", "1"}, "20250115\n"},
        {{"date", "add", "20240229", "Y", "1"}, "20250228\n"},
        {{"date", "add", "20240301", "D", "-1"}, "20240229\n"},
        {{"date", "valid", "17521231"}, "false\n"},
        {{"date", "valid", ""}, "true\n"},
        {{"date", "valid", "20240229"}, "true\n"},
        {{"date", "valid", "20230229"}, "false\n"},
        {{"field", "a;b;c", ";", "3"}, "c\n"},
        {{"field", "a;b;c", ";", "4"}, "\n"},
        {{"field", "甲、乙、丙", "、", "2"}, "乙\n"},
        {{"count-fields", "a;b;", ";"}, "3\n"},
        {{"count-fields", "", ";"}, "0\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunKvtool(c.Args);
        std::string shown;
        // The quotes keep an empty argument visible in a failure message, as ''.
        for (const std::string& a : c.Args) shown += "'" + a + "' ";
        EXPECT_EQ(run.Exit, 0) << shown << run.Err;
        EXPECT_EQ(run.Out, c.Out) << shown;
        EXPECT_EQ(run.Err, "") << shown;
    }
}

TEST(Kvtool, UsageErrorsExitTwoWithOneLine) {
    struct TUsage {
        std::vector<std::string> Args;
        std::string ErrPart;
    };
    // Unlike the text given to "date parse", a YYYYMMDD argument must be a real day: 20240230 is
    // refused here, not rolled into March.
    const TUsage cases[] = {
        {{}, "kvtool help"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"date"}, "unknown command 'date'"},
        {{"date", "format", "5", "/"}, "usage: kvtool date format TYPE SEP YYYYMMDD"},
        {{"date", "format", "5", "/", "20000305", "extra"}, "usage: kvtool date format TYPE SEP YYYYMMDD"},
        {{"date", "format", "6", "/", "20000305"}, "TYPE must be 1 to 5"},
        {{"date", "format", "x", "/", "20000305"}, "TYPE must be an integer, got 'x'"},
        {{"date", "format", "1", "/", "20240230"}, "must be a date as YYYYMMDD, got '20240230'"},
        {{"date", "parse", "0", "/", "2024/01/01"}, "TYPE must be 1 to 5"},
        {{"date", "add", "20240305", "W", "1"}, "UNIT must be Y, M or D, got 'W'"},
        {{"date", "add", "2024035", "D", "1"}, "VALUE must be a date as YYYYMMDD"},
        {{"date", "add", "20240305", "D", "1.5"}, "N must be an integer, got '1.5'"},
        {{"field", "a;b", ";", "+-1"}, "N must be an integer"},
        {{"count-fields", "a"}, "usage: kvtool count-fields TEXT SEP"},
    };
    for (const TUsage& c : cases) {
        const TRun run = RunKvtool(c.Args);
        std::string shown;
        for (const std::string& a : c.Args) shown += "'" + a + "' ";
        EXPECT_EQ(run.Exit, 2) << shown;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_NE(run.Err.find(c.ErrPart), std::string::npos) << shown << run.Err;
        // Exactly one newline means that the message is a single finished line, without the whole
        // help text after it.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << shown << run.Err;
    }
}

TEST(Kvtool, AResultOutsideTheCalendarIsAFailure) {
    // The day after 99991231 would need a five-digit year. The arguments themselves are well
    // formed, hence exit code 1 and not 2.
    const TRun run = RunKvtool({"date", "add", "99991231", "D", "1"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("outside"), std::string::npos) << run.Err;
}

TEST(Kvtool, HelpListsTheCommands) {
    const TRun run = RunKvtool({"help"});
    EXPECT_EQ(run.Exit, 0);
    // Only the presence of each usage line is checked, so the help text may reorder or add lines.
    for (const char* usage :
         {"kvtool date format TYPE SEP YYYYMMDD", "kvtool date format-ym TYPE SEP YYYYMMDD",
          "kvtool date parse TYPE SEP TEXT", "kvtool date add VALUE UNIT N", "kvtool date valid TEXT",
          "kvtool field TEXT SEP N", "kvtool count-fields TEXT SEP", "kvtool help"}) {
        EXPECT_NE(run.Out.find(usage), std::string::npos) << usage;
    }
}

}  // namespace
