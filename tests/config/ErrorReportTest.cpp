/*
 * Checks the report that is written to the alert log when something fails. The first test builds
 * each kind of failure, writes it with a fixed clock into a log sandbox and compares the whole
 * file with the expected lines. The second makes the log impossible to write and expects the
 * reporter to stay quiet.
 */
#include "config/ErrorReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/Errors.h"
#include "tests/config/support/LogSandbox.h"

namespace kvt {
namespace {

// The heading has one run of dashes on each side of " on <location> "; with a blank location the
// two runs meet and form 68 dashes.
const std::string Dashes(34, '-');

// Overrides ClassName so that the report can print the class's own name; a std::runtime_error,
// which has no such method, is reported as "Exception".
class EProfileError : public Exception {
  public:
    using Exception::Exception;
    std::string ClassName() const override { return "EProfileError"; }
};

struct TCase {
    const char* Title;
    // A factory lets each failure be built in its own turn of the loop and keep its real class
    // behind the base pointer.
    std::function<std::unique_ptr<std::exception>()> Failure;  // empty: no failure object
    std::string Location;
    std::string Programmer;
    std::vector<std::string> Lines;
};

// Puts the time stamp before each entry, not each text line: "Exception is ...\r\nMessage 01: ..."
// is one entry and gets one stamp.
std::string LogOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "[2024/03/05 09:07:03] " + line + "\r\n";
    return text;
}

TEST(WriteErrorReport, WritesTheLinesOfEachFailureKind) {
    // Blank locations and blank programmer messages count as absent, yet a message with content
    // keeps its outer blanks. The rows with %s and %d prove that failure text is copied as it
    // stands and not used as a format. A database failure gives one numbered line per error, so an
    // empty list leaves just the count of 0.
    const TCase cases[] = {
        {"no failure", {}, "DecodeSQLSa", "", {Dashes + " on DecodeSQLSa " + Dashes}},
        {"blank location", {}, " \t ", "", {Dashes + Dashes}},
        {"programmer message kept untrimmed",
         {},
         "",
         " check the profile ",
         {Dashes + Dashes, "Programer Message:  check the profile "}},
        {"blank programmer message", {}, "x", "   ", {Dashes + " on x " + Dashes}},
        {"plain failure with a per-cent sign",
         [] { return std::make_unique<std::runtime_error>("50% done, %s %d left"); },
         "Load",
         "",
         {Dashes + " on Load " + Dashes, "讯息信息:",
          "Exception is Exception\r\nMessage 01: 50% done, %s %d left", "ErrorMessage Count: 1"}},
        {"our own failure class",
         [] { return std::make_unique<EProfileError>("bad profile"); },
         "Read",
         "while reading",
         {Dashes + " on Read " + Dashes, "讯息信息:", "Exception is EProfileError\r\nMessage 01: bad profile",
          "ErrorMessage Count: 1", "Programer Message: while reading"}},
        {"three database errors",
         [] {
             return std::make_unique<EDBEngineError>(
                 std::vector<TDBError>{{10024, "Key violation"}, {-3, "50% of %d"}, {7, "表不存在"}});
         },
         "Post",
         "",
         {Dashes + " on Post " + Dashes,
          "讯息信息:", "EDBEngineError Error 01: Code: 10024, Message: Key violation",
          "EDBEngineError Error 02: Code: -3, Message: 50% of %d",
          "EDBEngineError Error 03: Code: 7, Message: 表不存在", "ErrorMessage Count: 3"}},
        {"database error without errors",
         [] { return std::make_unique<EDBEngineError>(std::vector<TDBError>{}); },
         "",
         "",
         {Dashes + Dashes, "讯息信息:", "ErrorMessage Count: 0"}},
        {"system error",
         [] { return std::make_unique<EWin32Error>(5, "Access is denied"); },
         "",
         "",
         {Dashes + Dashes, "讯息信息:", "EWin32Error Error 01: Code: 5, Message: Access is denied",
          "ErrorMessage Count: 1"}},
        {"input/output error",
         [] { return std::make_unique<EInOutError>(103, "File not open"); },
         "",
         "",
         {Dashes + Dashes, "讯息信息:", "EInOutError Error 01: Code: 103, Message: File not open",
          "ErrorMessage Count: 1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        // Made anew for each case, because the comparison below covers the whole file and must not
        // meet an earlier report.
        test::TLogSandbox box;
        box.UseRegistry("client-and-server.ini");
        // This one value fixes both the 09:07:03 stamp expected by LogOf and the 20240305 in the
        // file name.
        box.SetNow(EncodeDateTime(2024, 3, 5, 9, 7, 3, 0));
        std::unique_ptr<std::exception> failure = c.Failure ? c.Failure() : nullptr;
        WriteErrorReport(failure.get(), c.Location, c.Programmer);
        EXPECT_EQ(box.Read("client/Log/Alert_ORVALGenerator_20240305.log"), LogOf(c.Lines));
    }
}

TEST(WriteErrorReport, AnUnwritableLogIsNoFailure) {
    test::TLogSandbox box;
    box.UseRegistry("unwritable.ini");
    // With a plain file at this name no directory can be created below it, so the later look for
    // blocker/client must find nothing.
    ASSERT_TRUE(WriteTextFile(box.Root() + "/blocker", "file"));
    const EWin32Error failure(2, "missing");
    EXPECT_NO_THROW(WriteErrorReport(&failure, "here", "note"));
    EXPECT_FALSE(box.Exists("blocker/client"));
}

}  // namespace
}  // namespace kvt
