// kvshell driven as a user drives it: a script on standard input, JSON lines on standard output.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The outcome of one shell run. ExitCode stays -1 when the pipe cannot be opened or the command
// does not exit normally. Lines keeps the output order, which the event checks depend on.
struct TRun {
    int ExitCode = -1;
    std::vector<json> Lines;

    // Keeps the output order and skips lines without an "event" key, so comparing the whole vector
    // checks order and completeness at once.
    std::vector<int> Events() const {
        std::vector<int> out;
        for (const json& j : Lines)
            if (j.contains("event")) out.push_back(j["event"].get<int>());
        return out;
    }
    // The first line answering the controller call of that name.
    json Call(const std::string& name) const {
        for (const json& j : Lines)
            if (j.value("call", "") == name) return j;
        // Becomes a JSON null. Indexing that temporary yields null again instead of throwing, so a
        // missing call shows up as a failed comparison, and is_null() can prove that a call was
        // never made.
        return nullptr;
    }
    // Gathers the values stored under the key, not the lines holding them. Sibling keys are lost,
    // so a test that needs them has to walk Lines itself.
    std::vector<json> Of(const std::string& key) const {
        std::vector<json> out;
        for (const json& j : Lines)
            if (j.contains(key)) out.push_back(j[key]);
        return out;
    }
};

// Gives each test its own temporary directory. Several Run calls within one test share the same
// home, so a later run finds what an earlier one left there.
class KvshellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be a writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/kvt-e2e-XXXXXX";
        FDir = mkdtemp(pattern);
    }
    void TearDown() override {
        // Selects the overload that reports through the code instead of throwing, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(FDir, ignored);
    }

    TRun Run(const std::string& script, const std::string& options = "run BNKR07 --script -") {
        const std::string scriptFile = FDir + "/script.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the command reads it.
        std::ofstream(scriptFile) << script;
        // The paths are quoted but the options are not, so the command shell splits them into
        // separate arguments.
        const std::string command = std::string("'") + KVSHELL_PATH + "' --home '" + Home() + "' " + options +
                                    " < '" + scriptFile + "' 2>/dev/null";
        TRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::string line;
        // An int is needed to tell EOF from a byte of value 0xFF.
        for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
            if (ch != '\n') {
                line.push_back(static_cast<char>(ch));
                continue;
            }
            run.Lines.push_back(json::parse(line));  // every line must be one JSON object
            line.clear();
        }
        // pclose waits for the command and returns a wait status, not the exit code; on Linux exit
        // code 2 arrives as 512, hence the macros.
        const int status = pclose(pipe);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    std::string Home() const { return FDir + "/home"; }

    std::string FDir;
};

TEST_F(KvshellTest, MainJobOnAFreshInstallation) {
    const TRun run = Run("create\nshow\ninfo\nversion\nfree\n");
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Events(), (std::vector<int>{256, 272, 304}));
    EXPECT_EQ(run.Call("CreateForm")["result"], 0);
    EXPECT_EQ(run.Call("CreateForm")["params"], json::parse(R"(["DS","01","DEMO",0,""])"));
    EXPECT_EQ(run.Call("GetInfo")["info"], json::parse(R"(["DS","01","BNKR07","银行存款明细表"])"));
    EXPECT_EQ(run.Call("GetVersion")["result"], "890908-1.4.1.0");
    EXPECT_EQ(run.Call("FreeForm")["freed"], true);
    // The module asked the host for its service objects and the program master.
    bool askedMaster = false;
    // One matching call is enough. The member is tested first, so the arguments are read only for
    // QueryData.
    for (const json& call : run.Of("host"))
        if (call["member"] == "QueryData" && call["args"][0] == "ADMMB") askedMaster = true;
    EXPECT_TRUE(askedMaster);
    // First run made the installation.
    EXPECT_TRUE(fs::exists(Home() + "/client/CorvaneC.ini"));
    EXPECT_TRUE(fs::exists(Home() + "/registry.ini"));
    EXPECT_FALSE(fs::is_empty(Home() + "/company"));
}

TEST_F(KvshellTest, OptionsAndShortParametersReachTheForm) {
    const TRun run = Run("create A1 B2\nwait\ninfo\n", "--user ann --company 07 run BNKR07 --script -");
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Call("CreateForm")["params"], json::parse(R"(["A1","B2"])"));
    // A failed create is a result, not a script error: the later commands still run and the exit
    // code stays 0.
    EXPECT_EQ(run.Call("CreateForm")["result"], -1);
    const auto dialogs = run.Of("dialog");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.front()["type"], "error");
    EXPECT_EQ(dialogs.front()["buttons"], json::parse(R"(["OK"])"));
    // The form closed itself; the controller has no form any more.
    EXPECT_EQ(run.Events(), (std::vector<int>{256, 304}));
    EXPECT_EQ(run.Call("GetInfo")["result"], -1);

    // With no parameters after create, the options replace the defaults: "DS" becomes "ann" and
    // "01" becomes "07".
    const TRun withOptions = Run("create\ninfo\nfree\n", "--user ann --company 07 run BNKR07 --script -");
    EXPECT_EQ(withOptions.Call("GetInfo")["info"][0], "ann");
    EXPECT_EQ(withOptions.Call("GetInfo")["info"][1], "07");
}

TEST_F(KvshellTest, ScriptErrorsStopWithExitCode2) {
    struct TCase {
        const char* Script;
        const char* Error;
    };
    // Every script opens a form, fails on its second command and ends with version, whose missing
    // answer proves that the script stopped.
    const TCase cases[] = {
        {"create\nfly away\nversion\n", "unknown command"},
        {"create\nget edNoSuch\nversion\n", "unknown control"},
        {"create\npreset [1,\nversion\n", "not valid JSON"},
        {"create\ncheck edPrintDate maybe\nversion\n", "on or off"},
    };
    for (const TCase& c : cases) {
        const TRun run = Run(c.Script);
        EXPECT_EQ(run.ExitCode, 2) << c.Script;
        const auto errors = run.Of("error");
        // Guards errors[0] below; a failure here leaves the test, so the remaining cases are not
        // tried.
        ASSERT_EQ(errors.size(), 1u) << c.Script;
        EXPECT_NE(errors[0].get<std::string>().find(c.Error), std::string::npos) << errors[0];
        EXPECT_TRUE(run.Call("GetVersion").is_null()) << "lines after the error ran: " << c.Script;
        // The open form is still freed on the way out.
        EXPECT_EQ(run.Events().back(), 304) << c.Script;
    }
}

TEST_F(KvshellTest, ProgramCodeMustNameAModule) {
    EXPECT_EQ(Run("show\n", "run ../../etc/passwd --script -").ExitCode, 2);
    // A well-formed code without a module also exits with 2, and the error names the file looked
    // for: NOSUCH gives NOSUCHC.so.
    const TRun missing = Run("show\n", "run NOSUCH --script -");
    EXPECT_EQ(missing.ExitCode, 2);
    ASSERT_FALSE(missing.Of("error").empty());
    EXPECT_NE(missing.Of("error")[0].get<std::string>().find("NOSUCHC.so"), std::string::npos);
}

TEST_F(KvshellTest, CommentsAndPresetsAndAnswers) {
    const TRun run =
        Run("# a comment\n"
            "create\n"
            "preset [0, [true, [[[\"Caption\", \"edNoSuch\"]], [\"x\"]]]]\n"
            "notify 7 [0]\n"
            "result\n"
            "free\n");
    ASSERT_EQ(run.ExitCode, 0);
    // An unknown control does not fail the preset: the call returns 0 and the problem surfaces
    // only as a warning dialog.
    EXPECT_EQ(run.Call("ApplyPreset")["result"], 0);
    EXPECT_EQ(run.Call("NotifyForm")["result"], -1);
    const auto dialogs = run.Of("dialog");
    ASSERT_EQ(dialogs.size(), 1u);  // the unknown control of the preset
    EXPECT_EQ(dialogs[0]["type"], "warning");
    // Call lines carry a "result" key too, so this list mixes their numbers with the object
    // printed by the result command. Only the last entry is that object, which holds because the
    // line for free has no such key.
    const auto results = run.Of("result");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back()["code"], 0);
}

TEST_F(KvshellTest, ModalFormTakesTheScriptUntilItEnds) {
    // Nothing in the script closes the form, so it ends as a closed window does: Cancel.
    const TRun run = Run("create\nshow-modal\nget frmBnkr07.Caption\nversion\n");
    ASSERT_EQ(run.ExitCode, 0);
    ASSERT_EQ(run.Of("modal").size(), 1u);
    EXPECT_EQ(run.Of("modal")[0], "frmBnkr07");
    const auto got = run.Of("get");
    ASSERT_EQ(got.size(), 1u);
    bool captionSeen = false;
    // Of("get") drops the sibling "value", so the lines are searched directly. rfind with position
    // 0 matches only at the start, leaving the text after the bracket open.
    for (const json& j : run.Lines)
        if (j.contains("get")) captionSeen = j["value"].get<std::string>().rfind("银行存款明细表[", 0) == 0;
    EXPECT_TRUE(captionSeen);
    EXPECT_EQ(run.Call("GetVersion")["result"], "890908-1.4.1.0");
    EXPECT_EQ(run.Call("ShowFormModal")["result"], 2);
    // Compared with the plain show in the first test, 288 is added between 272 and 304. The final
    // 304 comes without a free command in the script.
    EXPECT_EQ(run.Events(), (std::vector<int>{256, 272, 288, 304}));
}

}  // namespace
