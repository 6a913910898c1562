/*
 * Checks how the client and server profile readers turn a registry file, a profile and the system
 * code page into fields, along with the path and code page helpers they rest on. A case fills a
 * temporary installation, points the environment at it and then constructs a reader, which does
 * its reading in the constructor, so all preparation has to come first. LoadProfile reads once
 * more and tells whether a usable profile was found. For whole-profile checks the Fields overloads
 * flatten a reader into "name=value" strings, which are compared in order with an expected list.
 */
#include "config/CorvaneINI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "config/Password.h"
#include "config/ProfilePaths.h"
#include "platform/SysUtils.h"
#include "platform/SystemInfo.h"
#include "tests/config/support/InstallationFolder.h"

namespace kvt {
namespace {

// Lends an environment variable to a test: the value found at construction comes back at
// destruction, however often Set was called in between. The environment belongs to the whole
// process, so without this one case would change the registry or code page seen by the next.
class TEnvVar {
  public:
    explicit TEnvVar(const char* name) : FName(name) {
        const char* old = std::getenv(name);
        FHad = old != nullptr;
        // The text is copied at once, because the pointer from getenv may no longer be good after
        // a later setenv.
        if (FHad) FOld = old;
    }
    ~TEnvVar() {
        if (FHad) {
            ::setenv(FName, FOld.c_str(), 1);
        } else {
            ::unsetenv(FName);
        }
    }
    // A null value removes the variable, which is not the same as setting it to an empty string.
    void Set(const char* value) {
        if (value == nullptr) {
            ::unsetenv(FName);
        } else {
            ::setenv(FName, value, 1);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* FName;
    // Tells a variable that was unset from one that was set but empty, so the destructor can
    // restore either state.
    bool FHad = false;
    std::string FOld;
};

// A temporary machine: registry file from a fixture ("@ROOT@" is the sandbox folder), profiles
// copied from fixtures or written by the test, system code page 936 unless a test says otherwise.
class TProfileSandbox {
  public:
    // Starts with no registry file, so a case that needs an installation has to call UseRegistry
    // before it constructs a reader. The tmp folder is made before TMPDIR names it.
    TProfileSandbox() {
        std::filesystem::create_directory(Root() + "/tmp");
        FTmpDir.Set((Root() + "/tmp").c_str());
        FCodePage.Set("936");
        UseMissingRegistry();
    }

    const std::string& Root() const { return FFolder.Root(); }
    void UseRegistry(const std::string& fixture) {
        // WriteRegistry's result lives until the end of the statement and setenv copies the text,
        // so the pointer only has to last for this call.
        FRegistry.Set(FFolder.WriteRegistry("profiles/registry/" + fixture).c_str());
    }
    // The variable stays set but names a file that does not exist, so the outcome does not depend
    // on what the machine running the tests has registered.
    void UseMissingRegistry() { FRegistry.Set((Root() + "/no-registry.ini").c_str()); }
    void SetSystemCodePage(const char* codePage) { FCodePage.Set(codePage); }
    void Install(const std::string& fixture, const std::string& target) {
        FFolder.Install("profiles/" + fixture, target);
    }
    void Write(const std::string& target, const std::string& text) { FFolder.Write(target, text); }
    std::string Read(const std::string& target) const { return FFolder.Read(target); }

  private:
    // Declared first and so destroyed last: the variables get their old values back while the
    // folder they named still has its owner. The constructor body also needs it ready for Root().
    test::TInstallationFolder FFolder{"kvt-profile"};
    TEnvVar FRegistry{"KVT_REGISTRY"};
    TEnvVar FCodePage{"KVT_SYSTEM_CODEPAGE"};
    TEnvVar FTmpDir{"TMPDIR"};
};

std::vector<std::string> ListOf(const TStrings& list) {
    return list.ToVector();
}

// The fields both readers share, up to the profile file, as "name=value".
std::vector<std::string> LocationFields(const TCorvaneProfile& ini) {
    // The expected lists are compared element by element, so a field added or moved here has to be
    // added or moved in each of them.
    return {
        "BasePath=" + ini.BasePath(),
        "ProfileDir=" + ini.ProfileDir(),
        "ProfileType=" + ini.ProfileType(),
        "ProfileName=" + ini.ProfileName(),
        "UICodePage=" + ini.UICodePage(),
        "DBCodePage=" + ini.DBCodePage(),
        "SystemCodePage=" + ini.SystemCodePage(),
        "UIConvertKind=" + CodeConvertKindName(ini.UIConvertKind()),
        "DataConvertKind=" + CodeConvertKindName(ini.DataConvertKind()),
        std::string("SupportCallBack=") + (ini.SupportCallBack() ? "True" : "False"),
        "ProfileFile=" + ini.ProfileFile(),
    };
}

// Every field of a reader as "name=value", in field order, so a table can state them all.
std::vector<std::string> Fields(const TCorvaneIniC& ini) {
    std::vector<std::string> f = LocationFields(ini);
    const Variant& servers = ini.ServerList();
    // An assigned list is an array of two rows, hosts in row 0 and ports in row 1, with one column
    // per server counted from 0. An unassigned list adds no field, so expected lists without
    // servers have no ServerList line.
    if (VarIsArray(servers)) {
        EXPECT_EQ(VarArrayDimCount(servers), 2);
        EXPECT_EQ(VarArrayLowBound(servers, 1), 0);
        EXPECT_EQ(VarArrayHighBound(servers, 1), 1);
        EXPECT_EQ(VarArrayLowBound(servers, 2), 0);
        for (int i = 0; i <= VarArrayHighBound(servers, 2); ++i) {
            // The types are checked apart from the text, because AsString would make a port stored
            // as a string look the same as an integer one.
            EXPECT_EQ(servers.At(0, i).VarType(), varString);
            EXPECT_EQ(servers.At(1, i).VarType(), varInteger);
            f.push_back("ServerList[" + std::to_string(i) + "]=" + servers.At(0, i).AsString() + ":" +
                        servers.At(1, i).AsString());
        }
    } else {
        EXPECT_TRUE(VarIsEmpty(servers));
    }
    f.push_back("ErrorMsgId=" + ini.ErrorMsgId());
    f.push_back("LangType=" + ini.LangType());
    const auto paths = ListOf(ini.WorkDLLPaths());
    // The index is part of the name, so the order of the folders counts; an empty list adds
    // nothing.
    for (std::size_t i = 0; i < paths.size(); ++i)
        f.push_back("WorkDLLPaths[" + std::to_string(i) + "]=" + paths[i]);
    f.push_back("Version=" + ini.Version());
    f.push_back("CreateGifBeforeSendEF=" + ini.CreateGifBeforeSendEF());
#ifndef KVT_REDUCED_BUILD
    // A reduced build has no such accessors, so the expected lists leave out the same lines under
    // the same condition.
    f.push_back("AutoCheckNewMsg=" + ini.AutoCheckNewMsg());
    f.push_back("CheckInterval=" + ini.CheckInterval());
    f.push_back("PopupMsg=" + ini.PopupMsg());
    f.push_back("LoginCheck=" + ini.LoginCheck());
#endif
    return f;
}

std::vector<std::string> Fields(const TCorvaneIniS& ini) {
    std::vector<std::string> f = LocationFields(ini);
    const Variant& settings = ini.DBSettings();
    if (VarIsArray(settings)) {
        // The settings form a grid of 4 rows by 8 columns, both counted from 0. The bounds are
        // checked before the loops rely on them.
        EXPECT_EQ(VarArrayLowBound(settings, 1), 0);
        EXPECT_EQ(VarArrayHighBound(settings, 1), 3);
        EXPECT_EQ(VarArrayLowBound(settings, 2), 0);
        EXPECT_EQ(VarArrayHighBound(settings, 2), 7);
        for (int r = 0; r <= 3; ++r) {
            for (int c = 0; c <= 7; ++c) {
                const Variant& cell = settings.At(r, c);
                // Rows do not use all their columns. Skipping unassigned cells keeps the lists
                // short, yet a cell that is filled unexpectedly still shows up as an extra field.
                if (VarIsEmpty(cell)) continue;
                // The letter puts the type into the compared text: [0,6]i=300 does not equal
                // [0,6]s=300, and a type other than string or integer gives "?", which no expected
                // list contains.
                const char* kind = cell.VarType() == varString    ? "s"
                                   : cell.VarType() == varInteger ? "i"
                                                                  : "?";
                f.push_back("DBSettings[" + std::to_string(r) + "," + std::to_string(c) + "]" + kind + "=" +
                            cell.AsString());
            }
        }
    } else {
        EXPECT_TRUE(VarIsEmpty(settings));
    }
    f.push_back("ErrorMsgId=" + ini.ErrorMsgId());
    const auto paths = ListOf(ini.WorkDLLPaths());
    for (std::size_t i = 0; i < paths.size(); ++i)
        f.push_back("WorkDLLPaths[" + std::to_string(i) + "]=" + paths[i]);
    f.push_back("Version=" + ini.Version());
    // The kind is derived from the main database type rather than read as a key of its own;
    // MainDatabaseTypeGivesTheKind lists the mapping.
    f.push_back("DBKind=" + std::to_string(ini.DBKind()));
#ifndef KVT_REDUCED_BUILD
    f.push_back("SystemControlAddress=" + ini.SystemControlAddress());
    f.push_back("OtherSystemControlAddress=" + ini.OtherSystemControlAddress());
#endif
    return f;
}

// ---- client -------------------------------------------------------------------------------------

std::vector<std::string> ClientDefaults(const std::string& root) {
    // The paths are absolute, so the list is built from the sandbox root. All three code pages are
    // the sandbox's 936, hence both conversion kinds are cckNone. A profile without servers still
    // yields one entry, with port 211.
    return {
        "BasePath=" + root + "/client/",
        "ProfileDir=" + root + "/client/",
        "ProfileType=0",
        "ProfileName=Default",
        "UICodePage=936",
        "DBCodePage=936",
        "SystemCodePage=936",
        "UIConvertKind=cckNone",
        "DataConvertKind=cckNone",
        "SupportCallBack=False",
        "ProfileFile=" + root + "/client/CorvaneC.ini",
        "ServerList[0]=127.0.0.1:211",
        "ErrorMsgId=",
        "LangType=ENG",
        "WorkDLLPaths[0]=" + root + "/client/C_PKG/",
        "Version=",
        "CreateGifBeforeSendEF=Y",
#ifndef KVT_REDUCED_BUILD
        "AutoCheckNewMsg=1",
        "CheckInterval=1",
        "PopupMsg=1",
        "LoginCheck=0",
#endif
    };
}

TEST(TCorvaneIniC, EveryKeyTakesItsDefaultWhenTheProfileLacksIt) {
    // The empty string stands for no profile file. An absent file and one that lacks the keys have
    // to give the same defaults, and neither is an error.
    for (const char* fixture : {"", "sparse/CorvaneC.ini"}) {
        SCOPED_TRACE(*fixture ? fixture : "no profile file");
        TProfileSandbox box;
        box.UseRegistry("installation.ini");
        if (*fixture) box.Install(fixture, "client/CorvaneC.ini");
        TCorvaneIniC ini;
        EXPECT_EQ(Fields(ini), ClientDefaults(box.Root()));
    }
}

TEST(TCorvaneIniC, ReadsEveryKeyOfAFullProfile) {
    TProfileSandbox box;
    box.UseRegistry("installation.ini");
    box.Install("full/CorvaneC.ini", "client/CorvaneC.ini");
    TCorvaneIniC ini;
    // The expected fields come from a shared helper that takes the installation folder with its
    // trailing separator, since BasePath carries one.
    EXPECT_EQ(Fields(ini), test::FullClientProfileFields(box.Root() + "/client/"));
    EXPECT_TRUE(ini.LoadProfile());
}

TEST(TCorvaneIniC, StopsAfterTheRegistryWhenItNamesNoInstallation) {
    struct TCase {
        const char* Registry;  // nullptr: no registry file at all
        const char* ErrorMsgId;
        const char* ProfileType;
    };
    // A missing registry file and a missing key both give E;000015. Empty paths give no error id,
    // yet LoadProfile returns false for them as well, so a caller cannot rely on ErrorMsgId alone
    // to notice the failure.
    const TCase cases[] = {
        {nullptr, "E;000015", "0"},
        {"wrong-key.ini", "E;000015", "0"},
        {"empty-paths.ini", "", "0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Registry ? c.Registry : "missing registry");
        TProfileSandbox box;
        // A system code page other than 936 shows which fields are set before the registry is
        // read: UICodePage follows the system to 950, while DBCodePage keeps its default 936.
        box.SetSystemCodePage("950");
        if (c.Registry) box.UseRegistry(c.Registry);
        // A full profile lies ready in the client folder, so the empty LangType and Version below
        // prove that it was not opened.
        box.Install("full/CorvaneC.ini", "client/CorvaneC.ini");
        TCorvaneIniC ini;
        // There are no ServerList or WorkDLLPaths lines, because Fields adds none for an
        // unassigned list or an empty one.
        const std::vector<std::string> expected{
            "BasePath=",
            "ProfileDir=",
            std::string("ProfileType=") + c.ProfileType,
            "ProfileName=Default",
            "UICodePage=950",
            "DBCodePage=936",
            "SystemCodePage=950",
            "UIConvertKind=cckGBToBig5",
            "DataConvertKind=cckGBToBig5",
            "SupportCallBack=False",
            "ProfileFile=",
            std::string("ErrorMsgId=") + c.ErrorMsgId,
            "LangType=",
            "Version=",
            "CreateGifBeforeSendEF=",
#ifndef KVT_REDUCED_BUILD
            "AutoCheckNewMsg=",
            "CheckInterval=",
            "PopupMsg=",
            "LoginCheck=",
#endif
        };
        EXPECT_EQ(Fields(ini), expected);
        // The constructor has no return value, so a failed load is seen as false only through an
        // explicit LoadProfile.
        TCorvaneIniC again;
        EXPECT_FALSE(again.LoadProfile());
    }
}

TEST(TCorvaneIniC, ProfileTypeChoosesBetweenTheInstallationAndTheUsersProfile) {
    struct TCase {
        const char* Registry;
        bool UserFile;
        const char* ProfileType;
        bool PerUser;  // ProfileName is the user
        bool ReadsUserFile;
    };
    // Only type 1 turns to the user's profile; an empty or missing type reads the common one even
    // though a user file exists. With type 1 and no user file the name is still the user's, but
    // the folder falls back to the installation.
    const TCase cases[] = {
        {"installation.ini", true, "0", false, false},   {"profile-type-empty.ini", true, "", false, false},
        {"no-profile-type.ini", true, "", false, false}, {"per-user.ini", true, "1", true, true},
        {"per-user.ini", false, "1", true, false},
    };
    // This is the account running the tests, so the folder and the expected name are built from it
    // at run time.
    const std::string user = GetUserName();
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Registry) + (c.UserFile ? " with" : " without") + " a user profile");
        TProfileSandbox box;
        box.UseRegistry(c.Registry);
        // The two files differ in content: the sparse one gives LangType ENG and the full one CHT,
        // so the language tells which of them was really read.
        box.Install("sparse/CorvaneC.ini", "client/CorvaneC.ini");
        if (c.UserFile) box.Install("full/CorvaneC.ini", "client/Profile/" + user + "/CorvaneC.ini");
        TCorvaneIniC ini;
        const std::string base = box.Root() + "/client/";
        const std::string dir = c.ReadsUserFile ? base + "Profile/" + user + "/" : base;
        EXPECT_EQ(ini.BasePath(), base);
        EXPECT_EQ(ini.ProfileType(), c.ProfileType);
        EXPECT_EQ(ini.ProfileName(), c.PerUser ? user : "Default");
        EXPECT_EQ(ini.ProfileDir(), dir);
        EXPECT_EQ(ini.ProfileFile(), dir + "CorvaneC.ini");
        EXPECT_EQ(ini.LangType(), c.ReadsUserFile ? "CHT" : "ENG");
        // Relative folders stay below the installation, whichever profile named them.
        EXPECT_EQ(ListOf(ini.WorkDLLPaths()).front(), c.ReadsUserFile ? base + "Bin/" : base + "C_PKG/");
    }
}

TEST(TCorvaneIniC, ComputerNameListsTheServers) {
    struct TCase {
        const char* ComputerName;
        std::vector<std::string> Servers;
        const char* ErrorMsgId;
    };
    // Semicolons separate the hosts. One at the end closes the list, so "a;b;" gives two hosts,
    // but "a;b;;" gives a third with an empty name. Blanks around the whole value are dropped,
    // while those after an inner semicolon stay: "host1; host2" gives " host2". Nothing at all or
    // a lone semicolon leaves no server and gives E;000016.
    const TCase cases[] = {
        {"a;b;", {"a:8000", "b:8000"}, ""},
        {"a;;b", {"a:8000", ":8000", "b:8000"}, ""},
        {"host1; host2", {"host1:8000", " host2:8000"}, ""},
        {"  srv  ", {"srv:8000"}, ""},
        {"a;b;;", {"a:8000", "b:8000", ":8000"}, ""},
        {";", {}, "E;000016"},
        {"", {}, "E;000016"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("ComputerName=") + c.ComputerName);
        TProfileSandbox box;
        box.UseRegistry("installation.ini");
        box.Write("client/CorvaneC.ini", std::string("[Server Information]\nComputerName=") + c.ComputerName +
                                             "\nServerPort=8000\n[WorkDLLPath]\nA=Bin\n");
        TCorvaneIniC ini;
        std::vector<std::string> servers;
        // Going through Fields also runs its checks on the array's shape and types. The text after
        // the first equals sign is kept, so "ServerList[0]=a:8000" becomes "a:8000".
        for (const std::string& field : Fields(ini))
            if (field.rfind("ServerList[", 0) == 0) servers.push_back(field.substr(field.find('=') + 1));
        EXPECT_EQ(servers, c.Servers);
        EXPECT_EQ(ini.ErrorMsgId(), c.ErrorMsgId);
        // Without a server the section is left as it was read.
        EXPECT_EQ(ListOf(ini.WorkDLLPaths()),
                  std::vector<std::string>{*c.ErrorMsgId ? "A=Bin" : box.Root() + "/client/Bin/"});
        // An empty id means no error, so true is expected in exactly the cases whose ErrorMsgId is
        // empty.
        EXPECT_EQ(ini.LoadProfile(), *c.ErrorMsgId == '\0');
    }
}

TEST(TCorvaneIniC, WorkDllPathLinesBecomeFolders) {
    TProfileSandbox box;
    box.UseRegistry("installation.ini");
    box.Write(
        "client/CorvaneC.ini",
        "[WorkDLLPath]\nA=Bin\nB=\\Bin\nC=D:\\Lib\nD=\nE=/opt/lib\nF=/opt/lib/\nG=x\\y\nH=\\\\srv\\share\n"
        "I=Bin\\\n");
    TCorvaneIniC ini;
    const std::string base = box.Root() + "/client/";
    EXPECT_EQ(ListOf(ini.WorkDLLPaths()),
              (std::vector<std::string>{base + "Bin/", base + "Bin/", "D:/Lib/", base, "/opt/lib/",
                                        "/opt/lib/", base + "x/y/", "//srv/share/", base + "Bin/"}));
}

TEST(TCorvaneIniC, CodePagesAndConversionKinds) {
    struct TCase {
        const char* SystemCodePage;  // KVT_SYSTEM_CODEPAGE; nullptr unset
        const char* Profile;
        const char* System;
        const char* UI;
        const char* DB;
        TCodeConvertKind UIKind;
        TCodeConvertKind DataKind;
    };
    // A system page of 1252 is reported as 437, and the UI page defaults to the system page. The
    // data kind goes from the DB page to the UI page: 950 to 936 is cckBig5ToGB, 936 to 950 is
    // cckGBToBig5, and equal pages convert nothing. The UI kind is cckGBToBig5 for UI page 950;
    // for 936 it is cckGBFontOnly on a 950 system and cckNone on a 936 one.
    const TCase cases[] = {
        {"1252", "", "437", "437", "936", cckNone, cckNone},
        {"437", "[CodePage]\nDBCodePage=950\n", "437", "437", "950", cckNone, cckNone},
        {"950", "[CodePage]\nUICodePage=936\nDBCodePage=950\n", "950", "936", "950", cckGBFontOnly,
         cckBig5ToGB},
        {"936", "[CodePage]\nUICodePage=950\n", "936", "950", "936", cckGBToBig5, cckGBToBig5},
        {"950", "", "950", "950", "936", cckGBToBig5, cckGBToBig5},
        {"950", "[CodePage]\nUICodePage=950\nDBCodePage=950\n", "950", "950", "950", cckGBToBig5, cckNone},
        {"936", "[CodePage]\nUICodePage=936\nDBCodePage=950\n", "936", "936", "950", cckNone, cckBig5ToGB},
        {"936", "", "936", "936", "936", cckNone, cckNone},
        // Exact comparison: a code page written differently converts nothing.
        {"936", "[CodePage]\nUICodePage=0950\n", "936", "0950", "936", cckNone, cckNone},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("system ") + (c.SystemCodePage ? c.SystemCodePage : "unset") + ", profile " +
                     c.Profile);
        TProfileSandbox box;
        box.SetSystemCodePage(c.SystemCodePage);
        box.UseRegistry("installation.ini");
        // Both readers get the same text and must agree, so a change to the code page rules in one
        // of them alone fails here.
        box.Write("client/CorvaneC.ini", c.Profile);
        box.Write("server/CorvaneS.ini", c.Profile);
        const TCorvaneIniC client;
        const TCorvaneIniS server;
        // The tuples hold copies of the values, and both deduce to the same type, which the braced
        // list needs in order to be looped over. An accessor returning another type in one reader
        // would stop this from compiling.
        for (const auto& [name, system, ui, db, uiKind, dataKind] :
             {std::tuple{"client", client.SystemCodePage(), client.UICodePage(), client.DBCodePage(),
                         client.UIConvertKind(), client.DataConvertKind()},
              std::tuple{"server", server.SystemCodePage(), server.UICodePage(), server.DBCodePage(),
                         server.UIConvertKind(), server.DataConvertKind()}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(system, c.System);
            EXPECT_EQ(ui, c.UI);
            EXPECT_EQ(db, c.DB);
            // The names are compared instead of the values, so a failure prints cckBig5ToGB rather
            // than a bare number.
            EXPECT_EQ(CodeConvertKindName(uiKind), CodeConvertKindName(c.UIKind));
            EXPECT_EQ(CodeConvertKindName(dataKind), CodeConvertKindName(c.DataKind));
        }
    }
}

TEST(TCodeConvertKind, NamesValuesAndFontCharsets) {
    struct TCase {
        TCodeConvertKind Kind;
        int Value;
        const char* Name;
        int Charset;
    };
    // The numeric values are fixed here as well as the names, so reordering the enum fails the
    // test. The two kinds that lead to Big5 give charset 136; the others, cckNone among them, give
    // 134.
    const TCase cases[] = {
        {cckNone, 0, "cckNone", 134},
        {cckBig5ToGB, 1, "cckBig5ToGB", 134},
        {cckGBToBig5, 2, "cckGBToBig5", 136},
        {cckBig5FontOnly, 3, "cckBig5FontOnly", 136},
        {cckGBFontOnly, 4, "cckGBFontOnly", 134},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(static_cast<int>(c.Kind), c.Value);
        EXPECT_EQ(CodeConvertKindName(c.Kind), c.Name);
        EXPECT_EQ(CodeConvertCharset(c.Kind), c.Charset);
    }
    // The enum has to stay one byte wide; adding a value must not widen its underlying type.
    EXPECT_EQ(sizeof(TCodeConvertKind), 1u);
}

TEST(TCorvaneIni, SupportCallBackFlag) {
    struct TCase {
        const char* Value;  // nullptr: key missing
        bool Expected;
    };
    // The whole value has to match: "YES" and "True" count, "Yes please" does not. Words and
    // numbers outside the accepted set, such as "on" and "2", read as false, just like an empty
    // value or a missing key.
    const TCase cases[] = {{"yes", true},  {"YES", true}, {"1", true},           {"y", true},
                           {"True", true}, {"on", false}, {"0", false},          {"2", false},
                           {"", false},    {"no", false}, {"Yes please", false}, {nullptr, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value ? c.Value : "missing");
        TProfileSandbox box;
        box.UseRegistry("installation.ini");
        // For the null case the line is left out altogether, which differs from the empty value,
        // where the key is present with nothing after it.
        const std::string line = c.Value ? std::string("SupportCallBack=") + c.Value + "\n" : std::string();
        // The key is the same for both readers, but the section is not: the client looks in
        // [Server Information], the server in [DBPasswordCtrl].
        box.Write("client/CorvaneC.ini", "[Server Information]\n" + line);
        box.Write("server/CorvaneS.ini", "[DBPasswordCtrl]\n" + line);
        EXPECT_EQ(TCorvaneIniC().SupportCallBack(), c.Expected);
        EXPECT_EQ(TCorvaneIniS().SupportCallBack(), c.Expected);
    }
}

TEST(TCorvaneIniC, ReadingAgainSeesTheChangedProfileAndNothingOfTheOldOne) {
    TProfileSandbox box;
    box.UseRegistry("installation.ini");
    box.Install("full/CorvaneC.ini", "client/CorvaneC.ini");
    TCorvaneIniC ini;
    // Five folders must be there first; otherwise the single folder found after the second read
    // would not show that the list was replaced rather than added to.
    ASSERT_EQ(ini.WorkDLLPaths().Count(), 5);
    box.Write("client/CorvaneC.ini", "[Server Information]\nComputerName=other\n[WorkDLLPath]\nX=Y\n");
    EXPECT_TRUE(ini.LoadProfile());
    EXPECT_EQ(ListOf(ini.WorkDLLPaths()), std::vector<std::string>{box.Root() + "/client/Y/"});
    EXPECT_EQ(ini.ServerList().At(0, 0).AsString(), "other");
    // The upper bound counts from 0, so 0 means exactly one server.
    EXPECT_EQ(VarArrayHighBound(ini.ServerList(), 2), 0);
    // The registry is consulted on each load, not only in the constructor, so taking it away makes
    // the next load fail.
    box.UseMissingRegistry();
    EXPECT_FALSE(ini.LoadProfile());
    EXPECT_EQ(ini.ErrorMsgId(), "E;000015");
    // A failed load also clears what the last good one had read, so a caller never sees old
    // servers or folders next to a new error id.
    EXPECT_TRUE(VarIsEmpty(ini.ServerList()));
    EXPECT_EQ(ini.WorkDLLPaths().Count(), 0);
    EXPECT_EQ(ini.LangType(), "");
}

// ---- server -------------------------------------------------------------------------------------

TEST(TCorvaneIniS, EveryKeyTakesItsDefaultWhenTheProfileLacksIt) {
    for (const char* fixture : {"", "sparse/CorvaneS.ini"}) {
        SCOPED_TRACE(*fixture ? fixture : "no profile file");
        TProfileSandbox box;
        box.UseRegistry("installation.ini");
        if (*fixture) box.Install(fixture, "server/CorvaneS.ini");
        TCorvaneIniS ini;
        const std::string base = box.Root() + "/server/";
        // Rows differ in shape: rows 0 and 1 fill all eight columns with integers in the last two,
        // row 2 has four cells with integers at 1 and 2, and row 3 has three strings. A line such
        // as [0,2]s= is an assigned empty string, not an unassigned cell.
        const std::vector<std::string> expected{
            "BasePath=" + base,
            "ProfileDir=" + base,
            "ProfileType=0",
            "ProfileName=Default",
            "UICodePage=936",
            "DBCodePage=936",
            "SystemCodePage=936",
            "UIConvertKind=cckNone",
            "DataConvertKind=cckNone",
            "SupportCallBack=False",
            "ProfileFile=" + base + "CorvaneS.ini",
            "DBSettings[0,0]s=Tessel",
            "DBSettings[0,1]s=sa",
            "DBSettings[0,2]s=",
            "DBSettings[0,3]s=MSSQL",
            "DBSettings[0,4]s=",
            "DBSettings[0,5]s=",
            "DBSettings[0,6]i=300",
            "DBSettings[0,7]i=3000",
            "DBSettings[1,0]s=TesselTemp",
            "DBSettings[1,1]s=sa",
            "DBSettings[1,2]s=",
            "DBSettings[1,3]s=PARADOX",
            "DBSettings[1,4]s=",
            "DBSettings[1,5]s=PostgreSQL",
            "DBSettings[1,6]i=300",
            "DBSettings[1,7]i=3000",
            "DBSettings[2,0]s=",
            "DBSettings[2,1]i=211",
            "DBSettings[2,2]i=1024",
            "DBSettings[2,3]s=Chinese_Taiwan_Stroke_BIN",
            "DBSettings[3,0]s=EDIDATA",
            "DBSettings[3,1]s=sa",
            "DBSettings[3,2]s=",
            "ErrorMsgId=",
            "WorkDLLPaths[0]=" + base + "S_PKG/",
            "Version=",
            "DBKind=0",
#ifndef KVT_REDUCED_BUILD
            "SystemControlAddress=",
            "OtherSystemControlAddress=",
#endif
        };
        EXPECT_EQ(Fields(ini), expected);
        EXPECT_TRUE(ini.LoadProfile());
    }
}

TEST(TCorvaneIniS, ReadsEveryKeyOfAFullProfile) {
    TProfileSandbox box;
    // With the system on 950 and the profile's UI page 936, the UI kind becomes cckGBFontOnly, a
    // value the default case cannot produce.
    box.SetSystemCodePage("950");
    box.UseRegistry("installation.ini");
    box.Install("full/CorvaneS.ini", "server/CorvaneS.ini");
    TCorvaneIniS ini;
    const std::string base = box.Root() + "/server/";
    // The type cell keeps the profile's spelling, lower-case oracle, while DBKind still comes out
    // as 1. The grid is laid out as in the default case, so each value can be matched with the
    // default it replaces.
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
        "DBSettings[0,0]s=Corp",
        "DBSettings[0,1]s=erp",
        "DBSettings[0,2]s=Tr0ub4dor&3",
        "DBSettings[0,3]s=oracle",
        "DBSettings[0,4]s=ERPDB",
        "DBSettings[0,5]s=dbhost",
        "DBSettings[0,6]i=60",
        "DBSettings[0,7]i=600",
        "DBSettings[1,0]s=CorpTemp",
        "DBSettings[1,1]s=tmp",
        "DBSettings[1,2]s=临时密码",
        "DBSettings[1,3]s=MSSQL",
        "DBSettings[1,4]s=TEMPDB",
        "DBSettings[1,5]s=SQLite",
        "DBSettings[1,6]i=300",
        "DBSettings[1,7]i=900",
        "DBSettings[2,0]s=ctlhost",
        "DBSettings[2,1]i=311",
        "DBSettings[2,2]i=2048",
        "DBSettings[2,3]s=Chinese_PRC_BIN",
        "DBSettings[3,0]s=EDI",
        "DBSettings[3,1]s=edi",
        "DBSettings[3,2]s=plain-ect",
        "ErrorMsgId=",
        "WorkDLLPaths[0]=" + base + "Server/Bin/",
        "Version=7.2.1",
        "DBKind=1",
#ifndef KVT_REDUCED_BUILD
        "SystemControlAddress=dbhost",
        "OtherSystemControlAddress=ctl2.example",
#endif
    };
    EXPECT_EQ(Fields(ini), expected);
    // A valid profile leaves no trace in the alert log.
    EXPECT_EQ(box.Read("client/Log/Alert_ORVALGenerator_" + FormatDateTime("yyyymmdd", Now()) + ".log"), "");
}

TEST(TCorvaneIniS, RegistryFailuresLeaveTheSettingsUnassigned) {
    // The cast gives the list one element type; a bare nullptr next to string literals would not
    // compile.
    for (const char* registry : {static_cast<const char*>(nullptr), "wrong-key.ini", "empty-paths.ini"}) {
        SCOPED_TRACE(registry ? registry : "missing registry");
        TProfileSandbox box;
        if (registry) box.UseRegistry(registry);
        box.Install("full/CorvaneS.ini", "server/CorvaneS.ini");
        TCorvaneIniS ini;
        // The && binds tighter than the conditional, so only empty-paths.ini expects no id. Its
        // left side also keeps a null pointer from reaching std::string.
        EXPECT_EQ(ini.ErrorMsgId(), registry && std::string(registry) == "empty-paths.ini" ? "" : "E;000015");
        EXPECT_EQ(ini.BasePath(), "");
        EXPECT_EQ(ini.ProfileFile(), "");
        // Without an installation there is no grid at all, not one filled with defaults, so
        // callers have to test for an empty Variant before they index it.
        EXPECT_TRUE(VarIsEmpty(ini.DBSettings()));
        EXPECT_EQ(ini.WorkDLLPaths().Count(), 0);
        // The code pages are worked out before the registry is read, so they hold usable values
        // even after a failed load.
        EXPECT_EQ(ini.UICodePage(), "936");
        EXPECT_EQ(ini.DBKind(), 0);
        EXPECT_FALSE(ini.LoadProfile());
    }
}

TEST(TCorvaneIniS, MainDatabaseTypeGivesTheKind) {
    struct TCase {
        const char* Type;
        int Kind;
    };
    // The whole name is compared without regard to letter case: "Db2" gives 2, but "ORACLE8" is
    // not taken as "ORACLE". Unknown and empty types give 0, the same as MSSQL.
    const TCase cases[] = {{"oracle", 1}, {"ORACLE", 1},  {"Db2", 2}, {"DB2", 2},
                           {"MSSQL", 0},  {"ORACLE8", 0}, {"", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        TProfileSandbox box;
        box.UseRegistry("installation.ini");
        box.Write("server/CorvaneS.ini", std::string("[DBE Setting]\nMainDBType=") + c.Type + "\n");
        EXPECT_EQ(TCorvaneIniS().DBKind(), c.Kind);
    }
}

#ifndef KVT_REDUCED_BUILD
TEST(TCorvaneIniS, BlankSystemControlAddressesFallBackToTheMainServer) {
    struct TCase {
        const char* Lines;
        const char* System;
        const char* Other;
    };
    // Each address falls back on its own, so one can be given while the other takes the main
    // server. A value made of blanks counts as missing, and without a MainServerName both stay
    // empty.
    const TCase cases[] = {
        {"MainServerName=db1\n", "db1", "db1"},
        {"MainServerName=db1\nSystemControlAddress=ctl\n", "ctl", "db1"},
        {"MainServerName=db1\nOtherSystemControlAddress=  \n", "db1", "db1"},
        {"MainServerName=db1\nSystemControlAddress=a\nOtherSystemControlAddress=b\n", "a", "b"},
        {"SystemControlAddress=\n", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Lines);
        TProfileSandbox box;
        box.UseRegistry("installation.ini");
        box.Write("server/CorvaneS.ini", std::string("[DBE Setting]\n") + c.Lines);
        TCorvaneIniS ini;
        EXPECT_EQ(ini.SystemControlAddress(), c.System);
        EXPECT_EQ(ini.OtherSystemControlAddress(), c.Other);
    }
}
#endif

TEST(TCorvaneIniS, AnUndecodablePasswordIsReportedWithoutItsText) {
    TProfileSandbox box;
    box.UseRegistry("installation.ini");
    // Encoded at run time, so the second password is sure to decode and shows that the failure of
    // the first does not spread.
    const std::string temp = EncodePassword("s3cret-temp");
    box.Write("server/CorvaneS.ini",
              "[DBE Setting]\nXXXXXX=B9ZQ58\nMainAlias=Corp\nTempPassword=" + temp + "\n");
    TCorvaneIniS ini;
    // A fixed text takes the place of a password that cannot be decoded, so callers find a string
    // in the cell either way.
    EXPECT_EQ(ini.DBSettings().At(0, 2).AsString(), "KV_Say_Password_Error");
    // Reading goes on with the next keys.
    EXPECT_EQ(ini.DBSettings().At(0, 0).AsString(), "Corp");
    EXPECT_EQ(ini.DBSettings().At(1, 2).AsString(), "s3cret-temp");
    // The failure goes to the alert log alone; it neither sets an error id nor ends the load.
    EXPECT_EQ(ini.ErrorMsgId(), "");

    // The server reader's message lands below client/Log, since the log prefers the client path
    // when both are registered.
    const std::string log =
        box.Read("client/Log/Alert_ORVALGenerator_" + FormatDateTime("yyyymmdd", Now()) + ".log");
    const std::string dashes(34, '-');
    // The heading carries the routine's name in encoded form, so this check relies on
    // EncodePassword giving the same text for the same input. A find result other than npos means
    // that the text is present.
    EXPECT_NE(log.find(dashes + " on " + EncodePassword("DecodeSQLSa") + " " + dashes + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Exception is EConvertError\r\nMessage 01: "), std::string::npos) << log;
    EXPECT_NE(log.find("ErrorMessage Count: 1\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Programer Message: 解析 Sa 时发生错误!\r\n"), std::string::npos) << log;
    // Neither the undecodable value, a piece of it, the other password nor its encoded form may
    // occur in the log. On failure the message prints both the text and the log.
    for (const char* secret : {"B9ZQ58", "ZQ", "s3cret", temp.c_str()})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

TEST(TCorvaneIniS, CopyWorkDllPathsReplacesTheCallersList) {
    TProfileSandbox box;
    box.UseRegistry("installation.ini");
    box.Write("server/CorvaneS.ini", "[WorkDLLPath]\nA=Bin\nB=/srv/lib\n");
    TStringList list;
    // An entry left in the caller's list must disappear; if the folders were added instead,
    // "stale" would come first.
    list.Add("stale");
    // The reader is a temporary that is gone after this statement, so the list must hold its own
    // copies of the folders.
    TCorvaneIniS().CopyWorkDLLPaths(list);
    EXPECT_EQ(ListOf(list), (std::vector<std::string>{box.Root() + "/server/Bin/", "/srv/lib/"}));
}

// ---- paths --------------------------------------------------------------------------------------

TEST(ExpandProfilePath, KeepsFullPathsAndPutsTheRestBelowTheBase) {
    struct TCase {
        const char* Path;
        const char* Base;
        const char* Expected;
    };
    // A drive letter with a colon, a slash or two backslashes at the start make a path full, and
    // it is kept apart from its separators. A single leading backslash does not: "\x" goes below
    // the base. "1:x" is relative because a digit is no drive letter. A base without a trailing
    // separator gets one, and backslashes in the base are turned too, so "Bin\" on "C:\App\" gives
    // "C:/App/Bin/".
    const TCase cases[] = {
        {"\\x", "/opt/app/", "/opt/app/x"},
        {"C:\\x", "/opt/app/", "C:/x"},
        {"c:x", "/opt/app/", "c:x"},
        {"\\\\srv\\x", "/opt/app/", "//srv/x"},
        {"/abs", "/opt/app/", "/abs"},
        {"x\\y", "/opt/app/", "/opt/app/x/y"},
        {"x/y", "/opt/app/", "/opt/app/x/y"},
        {"", "/opt/app/", "/opt/app/"},
        {"\\", "/opt/app/", "/opt/app/"},
        {"x", "/opt/app", "/opt/app/x"},
        {"\\x", "C:\\App\\", "C:/App/x"},
        {"Bin\\", "C:\\App\\", "C:/App/Bin/"},
        {"1:x", "/b/", "/b/1:x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Path) + " on " + c.Base);
        EXPECT_EQ(ExpandProfilePath(c.Path, c.Base), c.Expected);
    }
}

}  // namespace
}  // namespace kvt
