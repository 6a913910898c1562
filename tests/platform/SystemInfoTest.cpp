/*
 * Checks the system queries against answers taken straight from libc and /proc, and checks
 * ShellOpen with a shell script that stands in for the real opener. Several tests steer the code
 * through environment variables, which belong to the whole process, so a TEnvGuard saves the old
 * values before the first change. In the ShellOpen tests, SetUp writes the script and points
 * KVT_SHELL_OPEN at it, ShellOpen runs it, and the script leaves its arguments in a file that
 * RecordedArgs reads back. That reading has no wait or retry, so it relies on ShellOpen returning
 * only after the opener has ended.
 */
#include "platform/SystemInfo.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/support/TempDir.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class TEnvGuard {
public:
    // Saves the values at construction, so a guard must exist before the first Set of the names it
    // covers.
    explicit TEnvGuard(std::vector<std::string> names) {
        for (auto& n : names) {
            const char* v = std::getenv(n.c_str());
            // The text is copied because a later setenv or unsetenv may invalidate the pointer
            // getenv returned.
            FSaved[n] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    ~TEnvGuard() {
        for (const auto& [n, v] : FSaved) Set(n.c_str(), v ? v->c_str() : nullptr);
    }
    // Null removes the variable while "" sets it to an empty value; the tests treat these as
    // separate cases.
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    // nullopt marks a variable that was not set, so the destructor removes it again instead of
    // leaving it empty.
    std::map<std::string, std::optional<std::string>> FSaved;
};

// Each test's own folder.
class TempDir : public test::TempDir {
public:
    TempDir() : test::TempDir("kvt-sys") {}
};

TEST(SystemInfoTest, ComputerNameIsShortHostName) {
    // The zero fill and the size less one keep a terminator at the end, since gethostname need not
    // write one when it truncates.
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    std::string expected(host);
    // Without a dot, find gives npos and the minimum becomes 15. For "build-server-0012.lan" the
    // dot is at 17, so 15 wins and "build-server-00" is expected.
    expected = expected.substr(0, std::min<std::size_t>(expected.find('.'), 15));
    const std::string name = GetComputerName();
    EXPECT_EQ(name, expected);
    EXPECT_LE(name.size(), 15u);
    EXPECT_EQ(name.find('.'), std::string::npos);
}

TEST(SystemInfoTest, UserNameOfEffectiveUser) {
    // The effective user counts here, not the real one or a USER variable. Some containers run
    // under an id without a password entry, hence the skip.
    const passwd* pw = ::getpwuid(::geteuid());
    if (pw == nullptr) GTEST_SKIP() << "no password entry for this user";
    EXPECT_EQ(GetUserName(), pw->pw_name);
}

TEST(SystemInfoTest, TempPathFromTmpDirEndsInSeparator) {
    TEnvGuard env({"TMPDIR"});
    TempDir dir;
    const std::string d = dir.Path().string();
    const std::string file = d + "/plain-file";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // cases run.
    std::ofstream(file) << "x";
    // An existing folder comes back with exactly one trailing slash, whether or not the value had
    // one. A missing path, a plain file, an empty value and an unset variable fall back to /tmp/.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {d, d + "/"},    {d + "/", d + "/"}, {d + "/missing", "/tmp/"},
        {file, "/tmp/"}, {"", "/tmp/"},      {std::nullopt, "/tmp/"},
    };
    for (const auto& [value, expected] : cases) {
        TEnvGuard::Set("TMPDIR", value ? value->c_str() : nullptr);
        EXPECT_EQ(GetLongTempPath(), expected) << value.value_or("(unset)");
    }
}

TEST(SystemInfoTest, ProgramAndModuleFileNames) {
    const std::string host = GetHostProgramFileName();
    EXPECT_EQ(host, fs::canonical("/proc/self/exe").string());
    // This code is linked into the test program, so its module is the program itself.
    EXPECT_EQ(GetModuleFileName(), host);

    // libm is a shared object apart from the test program, so an address inside it must give
    // another path. The lookup has to come before dlclose, which may unmap that address.
    void* libm = ::dlopen("libm.so.6", RTLD_NOW);
    ASSERT_NE(libm, nullptr);
    void* cosine = ::dlsym(libm, "cos");
    ASSERT_NE(cosine, nullptr);
    const std::string module = GetModuleFileName(cosine);
    EXPECT_TRUE(fs::path(module).is_absolute()) << module;
    EXPECT_NE(fs::path(module).filename().string().find("libm"), std::string::npos) << module;
    EXPECT_TRUE(fs::exists(module)) << module;
    ::dlclose(libm);

    // A stack address lies in no loaded module; the answer is then an empty string, not an
    // exception.
    int onStack = 0;
    EXPECT_EQ(GetModuleFileName(&onStack), "");
}

TEST(SystemInfoTest, OsVersionText) {
    // regex_match must cover the whole text, so extra words before or after the pattern fail the
    // test.
    EXPECT_TRUE(std::regex_match(GetOSVersionText(), std::regex(R"(Linux \S+ \(\S+\))")))
        << GetOSVersionText();
}

TEST(SystemInfoTest, SystemCodePageFromEnvironment) {
    // All four variables are guarded because each row sets or removes all four.
    TEnvGuard env({"KVT_SYSTEM_CODEPAGE", "LC_ALL", "LC_CTYPE", "LANG"});
    struct TCase {
        const char* Override;
        const char* LcAll;
        const char* LcCtype;
        const char* Lang;
        int Expected;
    };
    // A known number in the override wins. Otherwise the first non-empty value of LC_ALL, LC_CTYPE
    // and LANG decides: zh_CN and zh_SG give 936, zh_TW and zh_HK give 950, the rest 437. In the
    // row with an empty LC_ALL, LC_CTYPE therefore beats LANG and gives 950.
    const TCase cases[] = {
        {"950", nullptr, nullptr, "en_US.UTF-8", 950},
        {"437", "zh_CN.UTF-8", nullptr, nullptr, 437},
        {"65001", nullptr, nullptr, nullptr, 65001},
        {"1234", nullptr, nullptr, "zh_CN.UTF-8", 936},  // unknown numbers are ignored
        {"big5", nullptr, nullptr, "zh_TW.UTF-8", 950},
        {nullptr, "zh_CN.UTF-8", nullptr, nullptr, 936},
        {nullptr, nullptr, nullptr, "zh_SG.GBK", 936},
        {nullptr, nullptr, nullptr, "zh_TW.Big5", 950},
        {nullptr, nullptr, nullptr, "zh_HK.UTF-8", 950},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", 437},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", 437},
        {nullptr, "C", nullptr, "zh_CN.UTF-8", 437},  // LC_ALL rules over LANG
        {nullptr, "", "zh_TW.UTF-8", "zh_CN.UTF-8", 950},
        {nullptr, nullptr, nullptr, nullptr, 437},
    };
    for (const TCase& c : cases) {
        TEnvGuard::Set("KVT_SYSTEM_CODEPAGE", c.Override);
        TEnvGuard::Set("LC_ALL", c.LcAll);
        TEnvGuard::Set("LC_CTYPE", c.LcCtype);
        TEnvGuard::Set("LANG", c.Lang);
        // The environment changes between rows, so a result remembered from an earlier call would
        // fail here.
        EXPECT_EQ(SystemCodePage(), c.Expected)
            << (c.Override ? c.Override : "-") << " " << (c.LcAll ? c.LcAll : "-") << " "
            << (c.LcCtype ? c.LcCtype : "-") << " " << (c.Lang ? c.Lang : "-");
    }
}

// A stand-in for the desktop's opener that records its arguments, separated by NUL bytes.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        FScript = FDir.Path() / "opener";
        WriteScript(FScript, 0);
        TEnvGuard::Set("KVT_SHELL_OPEN", FScript.c_str());
    }

    // The redirection creates the record file even when there are no arguments, so the file's
    // existence alone shows that the script ran.
    void WriteScript(const fs::path& p, int exitCode) {
        std::ofstream(p) << "#!/bin/sh\n"
                         << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << Recorded().string()
                         << "'\n"
                         << "exit " << exitCode << "\n";
        // A newly created stream file is not executable, and the script cannot be started without
        // this.
        fs::permissions(p, fs::perms::owner_all);
    }

    fs::path Recorded() const { return FDir.Path() / "args"; }

    // nullopt means the opener never ran; an empty vector means it ran without arguments. NUL is
    // the separator because an argument may contain newlines but never a NUL.
    std::optional<std::vector<std::string>> RecordedArgs() const {
        std::ifstream in(Recorded(), std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<std::string> args;
        std::string arg;
        while (std::getline(in, arg, '\0')) args.push_back(arg);
        return args;
    }

    // Built before SetUp runs, so it holds the value from before the fixture's own change.
    TEnvGuard FEnv{{"KVT_SHELL_OPEN"}};
    TempDir FDir;
    fs::path FScript;
};

TEST_F(ShellOpenTest, TargetArrivesAsOneLiteralArgument) {
    // This file appears only if some shell interprets a target instead of passing it on.
    const std::string canary = (FDir.Path() / "pwned").string();
    const std::string targets[] = {
        "/srv/reports/bank; rm -rf " + FDir.Path().string(),
        "$(touch " + canary + ")",
        "`touch " + canary + "` && touch " + canary,
        "http://127.0.0.1/Server/ReportView.aspx?Prog=BNKR07&User=ann|x",
        "報表 檔案\n'quoted' \"double\".html",
    };
    for (const std::string& target : targets) {
        // Without this, a record left by the previous target could hide an opener that did not
        // run.
        fs::remove(Recorded());
        ASSERT_TRUE(ShellOpen(target)) << target;
        EXPECT_EQ(RecordedArgs(), std::vector<std::string>{target});
    }
    EXPECT_FALSE(fs::exists(canary));
    // The first target would have deleted this folder had its text been executed.
    EXPECT_TRUE(fs::exists(FDir.Path()));
}

TEST_F(ShellOpenTest, OnlyTheOpenVerbRuns) {
    // The verb is matched without regard to case but as a whole word: "OPEN" runs, "openx" below
    // does not.
    EXPECT_TRUE(ShellOpen("/tmp/a.html", "OPEN"));
    EXPECT_TRUE(RecordedArgs().has_value());
    fs::remove(Recorded());
    for (const char* verb : {"properties", "print", "openx"}) {
        EXPECT_FALSE(ShellOpen("/tmp/a.html", verb)) << verb;
        EXPECT_FALSE(RecordedArgs().has_value()) << verb;
    }
}

TEST_F(ShellOpenTest, TargetLikeAnOptionIsPassedAsAFile) {
    ASSERT_TRUE(ShellOpen("--help"));
    // The "./" prefix still names the same relative file, but the opener can no longer read it as
    // an option.
    EXPECT_EQ(RecordedArgs(), std::vector<std::string>{"./--help"});
}

TEST_F(ShellOpenTest, FailuresAreReported) {
    EXPECT_FALSE(ShellOpen(""));

    // A non-zero exit code counts as failure, just like an opener that cannot be started at all.
    WriteScript(FScript, 3);
    EXPECT_FALSE(ShellOpen("/tmp/a.html"));
    EXPECT_TRUE(RecordedArgs().has_value());  // it ran, and said no

    TEnvGuard::Set("KVT_SHELL_OPEN", (FDir.Path() / "no-such-opener").c_str());
    EXPECT_FALSE(ShellOpen("/tmp/a.html"));
}

TEST_F(ShellOpenTest, OpenerDoesNotInheritBlockedSignals) {
    const fs::path status = FDir.Path() / "status";
    // Read the mask with builtins only: the shell blocks signals around each fork it makes.
    std::ofstream(FScript) << "#!/bin/sh\nwhile read -r l; do case \"$l\" in SigBlk*) echo \"$l\";; esac; done"
                           << " < /proc/self/status > '" << status.string() << "'\n";
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    // A child inherits the signal mask and keeps it through exec, so the opener would start with
    // SIGTERM blocked unless ShellOpen resets the mask.
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &block, &old), 0);
    // The result is kept until the mask is restored, because a failing ASSERT leaves the test at
    // once and SIGTERM would stay blocked for later tests.
    const bool opened = ShellOpen("/tmp/a.html");
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(opened);
    std::ifstream in(status);
    std::string line;
    std::getline(in, line);
    // The mask is printed in hex with signal n at bit n-1, so an inherited SIGTERM (15) would show
    // as 4000 at the end.
    EXPECT_EQ(line, "SigBlk:\t0000000000000000");
}

TEST_F(ShellOpenTest, LeavesNoChildBehind) {
    ASSERT_TRUE(ShellOpen("/tmp/a.html"));
    errno = 0;
    // With WNOHANG, a running child would give 0 and an unreaped one its process id. Only a
    // process without children gets -1 with ECHILD.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace kvt
