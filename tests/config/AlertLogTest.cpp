/*
 * Runs the alert log writers in a throwaway sandbox and compares the files they leave byte for
 * byte. The registry fixture decides the folder, the time given to SetNow decides both the stamp
 * and the dated file name, and the shared FormatSettings decide how the stamp looks. Registry and
 * time are therefore set before a writer is called.
 */
#include "config/AlertLog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/SystemInfo.h"
#include "tests/config/support/LogSandbox.h"

namespace kvt {
namespace {

// Month, day, hour, minute and second have one digit and the milliseconds two, so missing zero
// padding shows: 20240305, 09:07:03, 045.
const TDateTime March5 = EncodeDateTime(2024, 3, 5, 9, 7, 3, 45);

TEST(ReadPaths, FollowTheRegistryThenTheTemporaryFolder) {
    struct TCase {
        const char* Registry;  // nullptr: no registry file
        std::string Install;   // relative to the root, "" for empty
        std::string LogBase;   // relative to the root
    };
    // The client path wins over the server path. With neither, the install path is empty, but the
    // log base still names the temporary folder, so there is a place to log to.
    const TCase cases[] = {
        {"client-and-server.ini", "client", "client"},
        {"server-only.ini", "server", "server"},
        {"no-paths.ini", "", "tmp/"},
        {"current-user-only.ini", "", "tmp/"},
        {nullptr, "", "tmp/"},
    };
    for (const TCase& c : cases) {
        test::TLogSandbox box;
        if (c.Registry) {
            box.UseRegistry(c.Registry);
        } else {
            box.UseMissingRegistry();
        }
        SCOPED_TRACE(c.Registry ? c.Registry : "no registry");
        EXPECT_EQ(ReadInstallPath(), c.Install.empty() ? "" : box.Root() + "/" + c.Install);
        EXPECT_EQ(ReadLogBasePath(), box.Root() + "/" + c.LogBase);
    }
}

TEST(LogFolderOf, DoesNotDoubleTheSeparator) {
    // Bases come in both forms: the install path without a trailing separator, the temporary
    // folder with one.
    EXPECT_EQ(LogFolderOf("/opt/kvt"), "/opt/kvt/Log");
    EXPECT_EQ(LogFolderOf("/opt/kvt/"), "/opt/kvt/Log");
    EXPECT_EQ(LogFolderOf("/tmp/"), "/tmp/Log");
}

TEST(WriteAlertLog, AppendsStampedLinesToTheDayFile) {
    test::TLogSandbox box;
    box.UseRegistry("client-and-server.ini");
    box.SetNow(March5);
    EXPECT_TRUE(WriteAlertLog("first"));
    // TDateTime counts days, so half a day more is 21:07:03 on the same date and the line joins
    // the same file.
    box.SetNow(March5 + 0.5);
    EXPECT_TRUE(WriteAlertLog("第二行"));
    EXPECT_EQ(box.Read("client/Log/Alert_ORVALGenerator_20240305.log"),
              "[2024/03/05 09:07:03] first\r\n[2024/03/05 21:07:03] 第二行\r\n");
}

TEST(WriteAlertLog, TwoDaysGiveTwoFiles) {
    test::TLogSandbox box;
    box.UseRegistry("client-and-server.ini");
    box.SetNow(March5);
    EXPECT_TRUE(WriteAlertLog("one"));
    box.SetNow(March5 + 1);
    EXPECT_TRUE(WriteAlertLog("two"));
    // The whole listing is compared, so a stray third file fails the case too.
    EXPECT_EQ(box.FilesIn("client/Log"), (std::vector<std::string>{"Alert_ORVALGenerator_20240305.log",
                                                                   "Alert_ORVALGenerator_20240306.log"}));
    EXPECT_EQ(box.Read("client/Log/Alert_ORVALGenerator_20240306.log"), "[2024/03/06 09:07:03] two\r\n");
}

TEST(WriteAlertLog, StampFollowsTheUserDateSettings) {
    test::TLogSandbox box;
    box.UseRegistry("trailing-separator.ini");
    box.SetNow(March5);
    // FormatSettings() refers to state shared with later tests, so a copy is kept and put back
    // before the first check.
    const TFormatSettings saved = FormatSettings();
    // The slashes stand for DateSeparator, so the stamp reads 05-03-2024, while the file name
    // keeps its yyyymmdd form.
    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    FormatSettings().DateSeparator = '-';
    FormatSettings().LongTimeFormat = "hh.nn.ss";
    const bool written = WriteAlertLog("x");
    FormatSettings() = saved;
    EXPECT_TRUE(written);
    EXPECT_EQ(box.Read("client/Log/Alert_ORVALGenerator_20240305.log"), "[05-03-2024 09.07.03] x\r\n");
}

TEST(WriteAlertLog, WithoutInstallationGoesToTheTemporaryFolder) {
    test::TLogSandbox box;
    box.UseMissingRegistry();
    box.SetNow(March5);
    EXPECT_TRUE(WriteAlertLog("lost key"));
    EXPECT_EQ(box.Read("tmp/Log/Alert_ORVALGenerator_20240305.log"), "[2024/03/05 09:07:03] lost key\r\n");
}

TEST(Writers, ReturnFalseWhenTheFolderCannotBeMade) {
    test::TLogSandbox box;
    box.UseRegistry("unwritable.ini");
    box.SetNow(March5);
    // A plain file holds the name where a folder is needed. Without it a false result would prove
    // nothing, hence the ASSERT.
    ASSERT_TRUE(WriteTextFile(box.Root() + "/blocker", "a file where a folder should be"));
    EXPECT_FALSE(WriteAlertLog("nowhere"));
    EXPECT_FALSE(WriteNamedLog("libstrs", "nowhere", "D"));
}

TEST(Writers, ReturnFalseWhenTheFileCannotBeWritten) {
    test::TLogSandbox box;
    box.UseRegistry("client-and-server.ini");
    box.SetNow(March5);
    // A folder in place of the log file cannot be appended to.
    ASSERT_TRUE(ForceDirectories(box.Root() + "/client/Log/Alert_ORVALGenerator_20240305.log"));
    // The two writers use different file names, so each needs its own blocking folder.
    ASSERT_TRUE(ForceDirectories(box.Root() + "/client/Log/Alert_libstrs_20240305.log"));
    EXPECT_FALSE(WriteAlertLog("blocked"));
    EXPECT_FALSE(WriteNamedLog("libstrs", "blocked", "D"));
}

TEST(NamedLogFileName, StampByPeriodAndExtensionByName) {
    struct TCase {
        const char* Name;
        const char* Period;
        const char* Expected;
    };
    // M cuts the stamp to 202403 and Y to 2024; other periods, lower-case m and the empty one
    // included, give the full day. A name with an extension gets the stamp last and no .log.
    const TCase cases[] = {
        {"libstrs", "D", "Alert_libstrs_20240305.log"}, {"libstrs", "M", "Alert_libstrs_202403.log"},
        {"libstrs", "Y", "Alert_libstrs_2024.log"},     {"libstrs", "W", "Alert_libstrs_20240305.log"},
        {"libstrs", "", "Alert_libstrs_20240305.log"},  {"libstrs", "m", "Alert_libstrs_20240305.log"},
        {"trace.txt", "D", "Alert_trace.txt_20240305"}, {"trace.txt", "M", "Alert_trace.txt_202403"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(NamedLogFileName(c.Name, c.Period, March5), c.Expected) << c.Name << " " << c.Period;
    }
}

TEST(WriteNamedLog, WritesMillisecondStampsUnderTheInstallation) {
    test::TLogSandbox box;
    box.UseRegistry("server-only.ini");
    box.SetNow(March5);
    // The period shortens only the file name; the stamp in the line keeps the day and the
    // milliseconds.
    EXPECT_TRUE(WriteNamedLog("libstrs", "LINE[115] bad", "M"));
    EXPECT_TRUE(WriteNamedLog("trace.txt", "traced", "D"));
    EXPECT_EQ(box.Read("server/Log/Alert_libstrs_202403.log"), "[2024/03/05 09:07:03:045] LINE[115] bad\r\n");
    EXPECT_EQ(box.Read("server/Log/Alert_trace.txt_20240305"), "[2024/03/05 09:07:03:045] traced\r\n");
}

TEST(WriteNamedLog, UsesTheUserSeparators) {
    test::TLogSandbox box;
    box.UseRegistry("client-and-server.ini");
    box.SetNow(March5);
    const TFormatSettings saved = FormatSettings();
    FormatSettings().DateSeparator = '-';
    FormatSettings().TimeSeparator = '.';
    const bool written = WriteNamedLog("libstrs", "x", "D");
    FormatSettings() = saved;
    EXPECT_TRUE(written);
    EXPECT_EQ(box.Read("client/Log/Alert_libstrs_20240305.log"), "[2024-03-05 09.07.03.045] x\r\n");
}

TEST(WriteNamedLog, WithoutInstallationGoesBesideTheHostProgram) {
    test::TLogSandbox box;
    // Without an install path a named log goes beside the running program, not to the temporary
    // folder as WriteAlertLog does. That is outside the sandbox, so this case cleans up itself.
    box.UseRegistry("no-paths.ini");
    box.SetNow(EncodeDateTime(1999, 1, 2, 3, 4, 5, 6));
    const std::string folder = ExtractFilePath(GetHostProgramFileName()) + "Log";
    const std::string file = folder + "/Alert_kvt-host-test_19990102.log";
    // Noted before the write, so that only a folder made by this case is removed.
    const bool folderExisted = DirectoryExists(folder);
    EXPECT_TRUE(WriteNamedLog("kvt-host-test", "beside the host", "D"));
    // Read before the deletion and checked last, so a mismatch still leaves no file behind.
    const std::string content = FileExists(file) ? ReadTextFile(file) : "";
    DeleteFile(file);
    if (!folderExisted) std::filesystem::remove(folder);
    EXPECT_EQ(content, "[1999/01/02 03:04:05:006] beside the host\r\n");
}

TEST(WriteNamedLogIn, UsesTheGivenFolder) {
    test::TLogSandbox box;
    box.UseRegistry("client-and-server.ini");
    box.SetNow(March5);
    EXPECT_TRUE(WriteNamedLogIn(box.Root() + "/bin/", "KVDownLoadNewFileU", "checked", "D"));
    EXPECT_EQ(box.Read("bin/Log/Alert_KVDownLoadNewFileU_20240305.log"),
              "[2024/03/05 09:07:03:045] checked\r\n");
    // The given folder replaces the registered one; nothing may appear under the installation.
    EXPECT_FALSE(box.Exists("client/Log"));
}

}  // namespace
}  // namespace kvt
