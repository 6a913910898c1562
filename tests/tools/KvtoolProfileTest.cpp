/*
 * Runs kvtool's password and profile commands against an installation built in a temporary folder.
 * TInstallation holds that folder and the environment handed to every run, so a test first places
 * the registry and profile files, then calls Run and compares exit code, output and error output.
 * Problems in a profile are expected in two places: in the printed fields and, when the read is
 * incomplete, as a reason on the error output.
 */
#include <gtest/gtest.h>

#include "tests/config/support/InstallationFolder.h"
#include "tests/tools/support/RunProgram.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using kvt::test::Spit;
using kvt::test::TRun;

// An installation in a temporary folder, and kvtool run on it with the variables the module reads.
class TInstallation {
  public:
    // Registry and temporary files are directed into the test's own folder, and the code page is
    // fixed at 936, so results do not depend on the machine. The registry variable is set even
    // when no test writes that file, which is how a missing registry is simulated.
    TInstallation() {
        FEnv["KVT_REGISTRY"] = Root() + "/registry.ini";
        FEnv["KVT_SYSTEM_CODEPAGE"] = "936";
        FEnv["TMPDIR"] = Root();
    }
    const std::string& Root() const { return FFolder.Root(); }
    void UseRegistry(const std::string& fixture) { FFolder.WriteRegistry("profiles/registry/" + fixture); }
    void Install(const std::string& fixture, const std::string& target) {
        FFolder.Install("profiles/" + fixture, target);
    }
    // Replaces a value set by the constructor when the name is the same, and takes effect from the
    // next Run.
    void SetEnv(const std::string& name, const std::string& value) { FEnv[name] = value; }

    TRun Run(const std::vector<std::string>& args) const {
        return kvt::test::RunProgram(KVTOOL_PATH, args, FEnv);
    }

  private:
    kvt::test::TInstallationFolder FFolder{"kvtool-profile"};
    std::map<std::string, std::string> FEnv;
};

// Ends every line with a line break, the last included, so that a comparison covers the complete
// output and its order.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(KvtoolPassword, EncodesAndDecodesTheStoredForm) {
    TInstallation box;
    struct TCase {
        std::string Text;
        std::string Encoded;
    };
    // Each pair is checked in both directions, so encoding and decoding have to agree with the
    // fixed stored form and not merely with each other.
    const TCase cases[] = {
        {"sa", "B958"},
        {"临时密码", "722E966EBCDACBAF43F91418"},
        {"", "A595EB350BE5BE4EB7142C379B5DDE7232D78A862B41C273B9D5ED272325E645B61C8E97"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TRun encoded = box.Run({"password", "encode", c.Text});
        EXPECT_EQ(encoded.Exit, 0) << encoded.Err;
        EXPECT_EQ(encoded.Out, c.Encoded + "\n");
        const TRun decoded = box.Run({"password", "decode", c.Encoded});
        EXPECT_EQ(decoded.Exit, 0) << decoded.Err;
        EXPECT_EQ(decoded.Out, c.Text + "\n");
    }
}

TEST(KvtoolPassword, RefusesWhatCannotBeDecoded) {
    TInstallation box;
    box.UseRegistry("installation.ini");
    // Letters outside the hexadecimal digits, a blank between digits and a 0x prefix are all
    // refused. Nothing may reach the normal output, so a script cannot mistake the error for a
    // password.
    for (const char* input : {"ZZ", "B9 58", "0x41"}) {
        SCOPED_TRACE(input);
        const TRun run = box.Run({"password", "decode", input});
        EXPECT_EQ(run.Exit, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(
            run.Err.find("kvtool password decode: cannot decode: the stored password is not hexadecimal"),
            std::string::npos)
            << run.Err;
    }
    // A typing error at the prompt is no failure of the installation.
    EXPECT_FALSE(std::filesystem::exists(box.Root() + "/client/Log"));
    const TRun usage = box.Run({"password", "decode"});
    EXPECT_EQ(usage.Exit, 2);
    EXPECT_NE(usage.Err.find("usage: kvtool password decode HEX"), std::string::npos) << usage.Err;
}

TEST(KvtoolProfile, PrintsEveryFieldOfTheClientProfile) {
    TInstallation box;
    box.UseRegistry("installation.ini");
    box.Install("full/CorvaneC.ini", "client/CorvaneC.ini");
    const TRun run = box.Run({"profile", "client"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The expected paths are built from the folder's root because its name differs from run to
    // run.
    EXPECT_EQ(run.Out, Lines(kvt::test::FullClientProfileFields(box.Root() + "/client/")));
}

TEST(KvtoolProfile, PrintsEveryFieldOfTheServerProfileWithoutItsPasswords) {
    TInstallation box;
    box.UseRegistry("installation.ini");
    box.Install("full/CorvaneS.ini", "server/CorvaneS.ini");
    // Overrides the 936 of the constructor. The expected list shows 950 for SystemCodePage and
    // DBCodePage, while UICodePage remains 936.
    box.SetEnv("KVT_SYSTEM_CODEPAGE", "950");
    const std::string base = box.Root() + "/server/";
    const TRun run = box.Run({"profile", "server"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // Password cells appear as a fixed row of asterisks that does not reveal their length. The two
    // control address lines are expected only when KVT_REDUCED_BUILD is not defined.
    const std::vector<std::string> expected{
        "BasePath=" + base,
        "ProfileDir=" + base,
        "ProfileType=0",
        "ProfileName=Default",
        "UICodePage=936",
        "DBCodePage=950",
        "SystemCodePage=950",
        "UIConvertKind=cckGBFontOnly",
        "DataConvertKind=cckBig5ToGB",
        "SupportCallBack=False",
        "ProfileFile=" + base + "CorvaneS.ini",
        "DBSettings[0,0]=Corp",
        "DBSettings[0,1]=erp",
        "DBSettings[0,2]=********",
        "DBSettings[0,3]=oracle",
        "DBSettings[0,4]=ERPDB",
        "DBSettings[0,5]=dbhost",
        "DBSettings[0,6]=60",
        "DBSettings[0,7]=600",
        "DBSettings[1,0]=CorpTemp",
        "DBSettings[1,1]=tmp",
        "DBSettings[1,2]=********",
        "DBSettings[1,3]=MSSQL",
        "DBSettings[1,4]=TEMPDB",
        "DBSettings[1,5]=SQLite",
        "DBSettings[1,6]=300",
        "DBSettings[1,7]=900",
        "DBSettings[2,0]=ctlhost",
        "DBSettings[2,1]=311",
        "DBSettings[2,2]=2048",
        "DBSettings[2,3]=Chinese_PRC_BIN",
        "DBSettings[3,0]=EDI",
        "DBSettings[3,1]=edi",
        "DBSettings[3,2]=********",
        "ErrorMsgId=",
        "WorkDLLPaths[0]=" + base + "Server/Bin/",
        "Version=7.2.1",
        "DBKind=1",
#ifndef KVT_REDUCED_BUILD
        "SystemControlAddress=dbhost",
        "OtherSystemControlAddress=ctl2.example",
#endif
    };
    EXPECT_EQ(run.Out, Lines(expected));
}

// A password that cannot be decoded is replaced by an error text and does not make the command
// fail. An empty one prints as empty instead of asterisks, so it can be told from one that is set.
TEST(KvtoolProfile, ShowsEmptyAndUndecodablePasswordsAsSuch) {
    TInstallation box;
    box.UseRegistry("installation.ini");
    Spit(box.Root() + "/server/CorvaneS.ini", "[DBE Setting]\nXXXXXX=ZZ\nEctPassword=\n");
    const TRun run = box.Run({"profile", "server"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // The line breaks on both sides tie the match to a whole line; without them a longer value
    // would pass as well.
    EXPECT_NE(run.Out.find("\nDBSettings[0,2]=KV_Say_Password_Error\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\nDBSettings[1,2]=\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\nDBSettings[3,2]=\n"), std::string::npos) << run.Out;
    // Cells no key fills are left out.
    EXPECT_EQ(run.Out.find("DBSettings[2,4]"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("DBSettings[3,3]"), std::string::npos) << run.Out;
}

TEST(KvtoolProfile, SaysWhyAProfileWasNotRead) {
    struct TCase {
        const char* Registry;  // nullptr: no registry file
        std::vector<std::string> Args;
        const char* ErrorMsgId;
        const char* Reason;
    };
    // A missing registry key has a message id, E;000015. An empty path entry has none, so there
    // the reason on the error output is all that tells what went wrong.
    const TCase cases[] = {
        {nullptr, {"profile", "client"}, "E;000015", "E;000015: the registry key"},
        {nullptr, {"profile", "server"}, "E;000015", "E;000015: the registry key"},
        {"empty-paths.ini", {"profile", "client"}, "", "ClientPath of HKEY_LOCAL_MACHINE"},
        {"empty-paths.ini", {"profile", "server"}, "", "ServerPath of HKEY_LOCAL_MACHINE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Registry ? c.Registry : "no registry") + " " + c.Args[1]);
        // A new installation for each case keeps the registry file of one from reaching the next.
        TInstallation box;
        if (c.Registry) box.UseRegistry(c.Registry);
        const TRun run = box.Run(c.Args);
        EXPECT_EQ(run.Exit, 1);
        // Although the exit code is 1, the fields are still printed. Matching the whole line means
        // that an empty ErrorMsgId in the table requires the field to be empty.
        EXPECT_NE(run.Out.find(std::string("\nErrorMsgId=") + c.ErrorMsgId + "\n"), std::string::npos)
            << run.Out;
        EXPECT_NE(run.Out.find("BasePath=\n"), std::string::npos) << run.Out;
        EXPECT_NE(run.Err.find("the profile was not read completely: " + std::string(c.Reason)),
                  std::string::npos)
            << run.Err;
    }
    TInstallation box;
    box.UseRegistry("installation.ini");
    // The list consists of a lone semicolon and so names no server: no ServerList line is printed
    // and the read fails with E;000016.
    Spit(box.Root() + "/client/CorvaneC.ini", "[Server Information]\nComputerName=;\n");
    const TRun run = box.Run({"profile", "client"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Out.find("ServerList["), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("E;000016"), std::string::npos) << run.Err;
}

}  // namespace
