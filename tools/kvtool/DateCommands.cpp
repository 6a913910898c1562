// kvtool date ...: the date style and YYYYMMDD routines as the forms use them.

#include <ostream>

#include "config/DateText.h"
#include "tools/kvtool/Commands.h"

namespace kvt::kvtool {

namespace {

// Text that is no integer already fails in IntegerArgument with its own message; the range test
// sees numbers only.
int DateTypeArgument(const std::string& value) {
    const int dateType = IntegerArgument("TYPE", value);
    if (dateType < 1 || dateType > 5) throw EUsageError("TYPE must be 1 to 5, got '" + value + "'");
    return dateType;
}

// A parse result of 0 stands for "no date" and becomes a usage error, so callers always receive a
// nonzero date.
TDateTime YYYYMMDDArgument(std::string_view name, const std::string& value) {
    const TDateTime date = ParseYYYYMMDD(value);
    if (date == 0) throw EUsageError(std::string(name) + " must be a date as YYYYMMDD, got '" + value + "'");
    return date;
}

std::string AsYYYYMMDD(TDateTime date) {
    return date == 0 ? std::string() : FormatDateTime("yyyymmdd", date);
}

int RunFormat(TCommandCall& call) {
    // Checked in a statement of its own, so a bad TYPE is reported before a bad date.
    const int dateType = DateTypeArgument(call.Args[0]);
    call.Out << FormatDateByType(dateType, call.Args[1], YYYYMMDDArgument("YYYYMMDD", call.Args[2])) << '\n';
    return ExitOk;
}

int RunFormatYearMonth(TCommandCall& call) {
    const int dateType = DateTypeArgument(call.Args[0]);
    call.Out << FormatYearMonthByType(dateType, call.Args[1], YYYYMMDDArgument("YYYYMMDD", call.Args[2]))
             << '\n';
    return ExitOk;
}

int RunParse(TCommandCall& call) {
    const int dateType = DateTypeArgument(call.Args[0]);
    // The text is the last argument on the command line but the first parameter here. Text that
    // yields no date prints an empty line and still exits with 0.
    call.Out << AsYYYYMMDD(ParseDateByType(call.Args[2], dateType, call.Args[1])) << '\n';
    return ExitOk;
}

int RunAdd(TCommandCall& call) {
    // Called only for its exception; the original text, not the parsed date, goes to AddToDate.
    YYYYMMDDArgument("VALUE", call.Args[0]);
    const std::string& unit = call.Args[1];
    // SameText ignores case, so "m" works as well as "M".
    if (!SameText(unit, "Y") && !SameText(unit, "M") && !SameText(unit, "D")) {
        throw EUsageError("UNIT must be Y, M or D, got '" + unit + "'");
    }
    const int n = IntegerArgument("N", call.Args[2]);
    const std::string result = AddToDate(Variant(call.Args[0]), unit, n);
    // Value, unit and number have been checked by now, so an empty result is reported as out of
    // range: one day added to 99991231, for instance. That is a failed operation, not a usage
    // error.
    if (result.empty()) {
        call.Err << "kvtool date add: the result lies outside the years 1 to 9999\n";
        return ExitFailure;
    }
    call.Out << result << '\n';
    return ExitOk;
}

int RunValid(TCommandCall& call) {
    // The answer is in the output alone; "false" also exits with 0.
    call.Out << (IsValidYYYYMMDD(call.Args[0]) ? "true" : "false") << '\n';
    return ExitOk;
}

// The initialiser registers the commands before they are looked up. Equal minimum and maximum
// counts are what let the functions above index Args without checking its size.
[[maybe_unused]] const bool registered = RegisterCommands({
    {"date format", "TYPE SEP YYYYMMDD", "show a date in date style TYPE (1 to 5) with separator SEP", 3, 3,
     RunFormat},
    {"date format-ym", "TYPE SEP YYYYMMDD", "show the year and month of a date in date style TYPE", 3, 3,
     RunFormatYearMonth},
    {"date parse", "TYPE SEP TEXT", "read a date in date style TYPE; prints YYYYMMDD, an empty line for none",
     3, 3, RunParse},
    {"date add", "VALUE UNIT N", "add N years (Y), months (M) or days (D) to a YYYYMMDD date", 3, 3, RunAdd},
    {"date valid", "TEXT", "true when TEXT is empty or a YYYYMMDD date from 17530101 on", 1, 1, RunValid},
});

}  // namespace

}  // namespace kvt::kvtool
