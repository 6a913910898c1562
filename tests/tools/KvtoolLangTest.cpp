/*
 * Starts kvtool as a separate process and checks exit code, output and error output of "lang
 * check" and "lang message". Packages come from the source tree through Fixture, while TKvtool
 * gives each test an empty folder for paths that must not exist. The tests expect exit code 0 for
 * success, 1 for a package that check cannot read and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include "tests/tools/support/RunProgram.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kvt::test::TRun;

// Throws when the variable is unset or empty, so a wrong setup shows as such and not as a package
// that cannot be found.
std::string Fixture(const std::string& name) {
    const char* dir = std::getenv("KVT_SOURCE_DIR");
    if (dir == nullptr || *dir == '\0') throw std::runtime_error("KVT_SOURCE_DIR is not set");
    return std::string(dir) + "/tests/i18n/fixtures/" + name;
}

// kvtool run with the arguments as given, no shell in between; output kept in a temporary folder.
class TKvtool {
  public:
    TKvtool() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvtool-lang-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
        FRoot = pattern;
    }
    ~TKvtool() {
        std::error_code ignored;
        std::filesystem::remove_all(FRoot, ignored);
    }
    const std::string& Root() const { return FRoot; }

    TRun Run(const std::vector<std::string>& args) const { return kvt::test::RunProgram(KVTOOL_PATH, args); }

  private:
    std::string FRoot;
};

// The whole output is compared, so the order counts too: each element is followed by the
// properties it sets.
TEST(KvtoolLang, CheckListsWhatThePackageApplies) {
    TKvtool kvtool;
    const TRun run = kvtool.Run({"lang", "check", Fixture("TfrmLangTest.GB2312.Lng")});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "TfrmLangTest (form)\n"
              "TfrmLangTest.Caption = 银行账户报表\n"
              "btnOk\n"
              "btnOk.Caption = 确定\n"
              "btnOk.Hint = 提交报表作业\n"
              "sExeVer\n"
              "sExeVer.Msg = [您现在运行的是Exe版本!]\n");
    EXPECT_EQ(run.Err, "");
}

TEST(KvtoolLang, CheckListsOnlyTheFirstElementOfAName) {
    TKvtool kvtool;
    const TRun run = kvtool.Run({"lang", "check", Fixture("TfrmLangTest.Lng")});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("btnOk.Caption = OK\n"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("Second OK"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("lvAccounts.Columns.Items_1.Caption = Currency\n"), std::string::npos);
    EXPECT_NE(run.Out.find("cboCurrency.Items.Text = RMB\\nUSD\\nHKD\n"), std::string::npos);
    EXPECT_NE(run.Out.find("\nButtons\n"), std::string::npos);  // a grouping element applies nothing
}

TEST(KvtoolLang, CheckReportsWhyAPackageFails) {
    TKvtool kvtool;
    // Nothing creates this file, so the check has to fail on opening it.
    const std::string missing = kvtool.Root() + "/TfrmNone.Lng";
    struct TCase {
        std::string File;
        std::string Reason;
    };
    // "ntit" matches both "Entity" and "entity", so the case does not depend on the capital letter
    // in the message.
    for (const TCase& c : {
             TCase{Fixture("Malformed.Lng"), "line 4"},
             TCase{Fixture("BillionLaughs.Lng"), "ntit"},
             TCase{missing, "Cannot Find File " + missing + "!"},
         }) {
        SCOPED_TRACE(c.File);
        const TRun run = kvtool.Run({"lang", "check", c.File});
        EXPECT_EQ(run.Exit, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("kvtool lang check: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.Reason), std::string::npos) << run.Err;
    }
}

TEST(KvtoolLang, MessagePrintsTheTextOrTheDefault) {
    TKvtool kvtool;
    struct TCase {
        std::vector<std::string> Args;
        std::string Out;
    };
    const std::string big5 = Fixture("TfrmLangTest.Big5.Lng");
    // The optional last argument is printed when the element or its text is missing; without it,
    // an empty line comes out. A malformed or absent package also leads to the default with exit
    // code 0, whereas check reports such files as failures.
    for (const TCase& c : {
             TCase{{big5, "sExeVer"}, "[您現在運行的是Exe版本!]\n"},
             TCase{{big5, "sMissing", "默认"}, "默认\n"},
             TCase{{big5, "sMissing"}, "\n"},
             TCase{{Fixture("TfrmLangTest.Lng"), "sNoMsg", "none"}, "none\n"},
             TCase{{Fixture("Malformed.Lng"), "sExeVer", "broken"}, "broken\n"},
             TCase{{kvtool.Root() + "/none.Lng", "sExeVer", "missing"}, "missing\n"},
         }) {
        std::vector<std::string> args{"lang", "message"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TRun run = kvtool.Run(args);
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Out) << c.Args[1];
    }
    // Without the name of a message the command prints its usage and exits with 2.
    const TRun usage = kvtool.Run({"lang", "message", big5});
    EXPECT_EQ(usage.Exit, 2);
    EXPECT_NE(usage.Err.find("usage"), std::string::npos) << usage.Err;
}

}  // namespace
