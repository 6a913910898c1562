/*
 * Reads the installation's client or server profile into a record of settings. A constructor runs
 * LoadProfile, which resets the fields, finds the installation through the registry, picks the
 * profile file, reads its keys and finally turns the work-library lines into folders. The order
 * matters: ReadCommon takes the system code page set by the reset as a default, and
 * ExpandWorkDLLPaths needs both the base path from LocateInstallation and the lines from
 * ReadCommon. A load that fails stops there and returns false, leaving later fields in their reset
 * state.
 */
#include "config/CorvaneINI.h"

#include <vector>

#include "config/Password.h"
#include "config/ProfilePaths.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "platform/SystemInfo.h"
#include "ui/Graphics.h"

namespace kvt {

namespace {

constexpr std::string_view ClientProfileName = "CorvaneC.ini";
constexpr std::string_view ServerProfileName = "CorvaneS.ini";

// The system code page as the profiles name it: "936", "950", anything else "437".
std::string SystemCodePageName() {
    const int codePage = ::kvt::SystemCodePage();
    return codePage == 936 || codePage == 950 ? IntToStr(codePage) : std::string("437");
}

// False when the key cannot be opened or read; a missing value reads as the empty text.
bool ReadInstallKey(std::string_view pathValue, std::string& basePath, std::string& profileType) {
    try {
        TRegistry registry(THKey::HKEY_LOCAL_MACHINE);
        if (!registry.OpenKeyReadOnly(CorvaneRegistryKey)) return false;
        basePath = registry.ReadString(pathValue);
        profileType = registry.ReadString("ProfileType");
        registry.CloseKey();
        return true;
    } catch (...) {
        // The exception may come after basePath was filled; LocateInstallation uses neither output
        // when the result is false.
        return false;
    }
}

std::string WithTrailingSlash(std::string path) {
    // An empty path stays empty instead of turning into the root folder, and a closing backslash
    // is accepted as it is.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path;
}

struct TProfileLocation {
    std::string Dir;
    std::string Name = "Default";
    std::string File;
};

// Per-user profiles live in Profile/<user>/ below the installation; when the user has none, the
// installation's own profile serves, while the name still says whose settings were asked for.
TProfileLocation LocateProfile(const std::string& basePath, const std::string& profileType,
                               std::string_view fileName) {
    TProfileLocation location;
    location.Dir = basePath;
    // Any type other than empty or "0" selects the per-user folder: base "/opt/kvt/" and user "u1"
    // give "/opt/kvt/Profile/u1/". Otherwise Name keeps "Default".
    if (!profileType.empty() && profileType != "0") {
        location.Name = GetUserName();
        location.Dir = basePath + "Profile/" + location.Name + "/";
    }
    location.File = location.Dir + std::string(fileName);
    // Dir and File fall back together so that they always describe the same place. The file in the
    // base folder is not checked for existence.
    if (!FileExists(location.File)) {
        location.Dir = basePath;
        location.File = basePath + std::string(fileName);
    }
    return location;
}

bool ReadFlag(const TIniFile& ini, std::string_view section, std::string_view key) {
    // Upper-casing lets "yes" or "True" count as set; other texts, such as "ON" or "2", read as
    // false.
    const std::string value = UpperCase(ini.ReadString(section, key, "0"));
    return value == "1" || value == "Y" || value == "YES" || value == "TRUE";
}

// The section as key=value lines, in file order.
void ReadSectionValues(const TIniFile& ini, std::string_view section, TStrings& lines) {
    lines.Clear();
    for (const std::string& key : ini.ReadSection(section))
        lines.Add(key + "=" + ini.ReadString(section, key, ""));
}

// key=value lines become the folders they name; no line at all means the default folder.
void MakeFolders(TStrings& lines, const std::string& basePath, std::string_view defaultFolder) {
    if (lines.Count() == 0) {
        // The default folder does not pass through WithClosingSeparator, so callers hand it over
        // with its separator, as in "C_PKG\\".
        lines.Add(ExpandProfilePath(defaultFolder, basePath));
        return;
    }
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Get(i);
        // Only the first "=" separates, so "Path1=a=b" yields "a=b"; a line without one is taken
        // whole.
        const std::size_t eq = line.find('=');
        const std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
        lines.Put(i, ExpandProfilePath(WithClosingSeparator(value), basePath));
    }
}

// "a;;b" gives three addresses, the middle one empty; one port serves them all.
Variant BuildServerList(const std::string& addresses, int port) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For "a;;b" the pieces start at 0, 2 and 3 and come out as "a", "" and "b". The text after
    // the last separator is pushed even when empty, so there is at least one piece and the upper
    // bound below cannot drop under 0.
    for (;;) {
        const std::size_t end = addresses.find(';', start);
        if (end == std::string::npos) {
            pieces.push_back(addresses.substr(start));
            break;
        }
        pieces.push_back(addresses.substr(start, end - start));
        start = end + 1;
    }
    Variant list = VarArrayCreate({{0, 1}, {0, static_cast<int>(pieces.size()) - 1}});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        list.At(0, static_cast<int>(i)) = Variant::FromAnsi(pieces[i]);
        list.At(1, static_cast<int>(i)) = port;
    }
    return list;
}

}  // namespace

std::string CodeConvertKindName(TCodeConvertKind kind) {
    switch (kind) {
        case cckNone:
            return "cckNone";
        case cckBig5ToGB:
            return "cckBig5ToGB";
        case cckGBToBig5:
            return "cckGBToBig5";
        case cckBig5FontOnly:
            return "cckBig5FontOnly";
        case cckGBFontOnly:
            return "cckGBFontOnly";
    }
    return {};
}

int CodeConvertCharset(TCodeConvertKind kind) {
    return kind == cckGBToBig5 || kind == cckBig5FontOnly ? CHINESEBIG5_CHARSET : GB2312_CHARSET;
}

// The system page matters only for a "936" interface, which gets cckGBFontOnly on a "950" system
// and cckNone elsewhere. A "950" interface gets cckGBToBig5 on any system.
TCodeConvertKind UIConvertKindOf(std::string_view uiCodePage, std::string_view systemCodePage) {
    if (uiCodePage == "950") return cckGBToBig5;
    if (uiCodePage == "936" && systemCodePage == "950") return cckGBFontOnly;
    return cckNone;
}

// Only the two opposite pairs convert; equal pages, or "437" on either side, give cckNone.
TCodeConvertKind DataConvertKindOf(std::string_view uiCodePage, std::string_view dbCodePage) {
    if (uiCodePage == "950" && dbCodePage == "936") return cckGBToBig5;
    if (uiCodePage == "936" && dbCodePage == "950") return cckBig5ToGB;
    return cckNone;
}

// ---- what both profiles share ------------------------------------------------------------------

TCorvaneProfile::TCorvaneProfile() : FWorkDLLPaths(std::make_unique<TStringList>()) {}

TCorvaneProfile::~TCorvaneProfile() = default;

// A reader read again starts from the same state as a new one, so nothing of an earlier read
// survives a failed one.
void TCorvaneProfile::ResetCommon() {
    FErrorMsgId.clear();
    FBasePath.clear();
    FProfileDir.clear();
    FProfileType = "0";
    FProfileName = "Default";
    // The system page must be set first because the interface page copies it and the conversions
    // are derived from both. On a 950 system the reset state is therefore interface "950" and
    // database "936", with cckGBToBig5 for both conversions, even if nothing is read afterwards.
    FSystemCodePage = SystemCodePageName();
    FUICodePage = FSystemCodePage;
    FDBCodePage = "936";
    FSupportCallBack = false;
    FProfileFile.clear();
    FUIConvertKind = UIConvertKindOf(FUICodePage, FSystemCodePage);
    FDataConvertKind = DataConvertKindOf(FUICodePage, FDBCodePage);
    // The list is emptied, not replaced, so a reference obtained from WorkDLLPaths() stays valid
    // across a reload.
    FWorkDLLPaths->Clear();
    FVersion.clear();
}

bool TCorvaneProfile::LocateInstallation(std::string_view pathValue, std::string_view fileName) {
    std::string basePath, profileType;
    if (!ReadInstallKey(pathValue, basePath, profileType)) {
        FErrorMsgId = ProfileKeyMissingId;
        return false;
    }
    FBasePath = basePath;
    FProfileType = profileType;
    // An empty folder value fails without a message id, unlike a key that cannot be read, so an
    // empty ErrorMsgId does not prove success.
    if (FBasePath.empty()) return false;
    // Later steps join paths by plain concatenation and rely on this closing separator.
    FBasePath = WithTrailingSlash(FBasePath);

    const TProfileLocation location = LocateProfile(FBasePath, FProfileType, fileName);
    FProfileDir = location.Dir;
    FProfileName = location.Name;
    FProfileFile = location.File;
    return true;
}

void TCorvaneProfile::ReadCommon(const TIniFile& ini) {
    FVersion = ini.ReadString("ProductVersion", "Version", "");
    FUICodePage = ini.ReadString("CodePage", "UICodePage", FSystemCodePage);
    FDBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
    ReadSectionValues(ini, "WorkDLLPath", *FWorkDLLPaths);
    // The reset derived these from the default pages, so they are worked out again once both pages
    // are read. System "936" with interface "950" and database "936" changes both from cckNone to
    // cckGBToBig5.
    FUIConvertKind = UIConvertKindOf(FUICodePage, FSystemCodePage);
    FDataConvertKind = DataConvertKindOf(FUICodePage, FDBCodePage);
}

void TCorvaneProfile::ExpandWorkDLLPaths(std::string_view defaultFolder) {
    MakeFolders(*FWorkDLLPaths, FBasePath, defaultFolder);
}

// ---- client profile ---------------------------------------------------------------------------

TCorvaneIniC::TCorvaneIniC() {
    // The result is dropped here; a caller recognises a failed load by an unassigned ServerList().
    LoadProfile();
}

TCorvaneIniC::~TCorvaneIniC() = default;

void TCorvaneIniC::Reset() {
    ResetCommon();
    FServerList = Variant();
    FLangType.clear();
    FCreateGifBeforeSendEF.clear();
#ifndef KVT_REDUCED_BUILD
    FAutoCheckNewMsg.clear();
    FCheckInterval.clear();
    FPopupMsg.clear();
    FLoginCheck.clear();
#endif
}

bool TCorvaneIniC::LoadProfile() {
    Reset();
    // The defaults given below, such as "ENG", apply only once an installation was located; before
    // that the fields stay empty.
    if (!LocateInstallation("ClientPath", ClientProfileName)) return false;

    const TIniFile ini(FProfileFile);
    ReadCommon(ini);
    FLangType = ini.ReadString("Client Components", "LangType", "ENG");
    FCreateGifBeforeSendEF = ini.ReadString("UserDefine", "CreateGifBeforeSendEF", "Y");
    FSupportCallBack = ReadFlag(ini, "Server Information", "SupportCallBack");
    std::string computerName = Trim(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
    const int serverPort = ini.ReadInteger("Server Information", "ServerPort", 211);
#ifndef KVT_REDUCED_BUILD
    FAutoCheckNewMsg = ini.ReadString("TaskMessageCenter Setting", "AutoCheckNewMsg", "1");
    FCheckInterval = ini.ReadString("TaskMessageCenter Setting", "CheckInterval", "1");
    FPopupMsg = ini.ReadString("TaskMessageCenter Setting", "PopupMsg", "1");
    FLoginCheck = ini.ReadString("TaskMessageCenter Setting", "LoginCheck", "0");
#endif

    // One closing separator is tolerated: "a;b;" becomes "a;b", where BuildServerList would
    // otherwise add an empty third address. Only one is removed, so "a;;" still yields "a" and an
    // empty address.
    if (!computerName.empty() && computerName.back() == ';') computerName.pop_back();
    if (computerName.empty()) {
        FErrorMsgId = ProfileNoServerId;
        return false;
    }
    FServerList = BuildServerList(computerName, serverPort);
    ExpandWorkDLLPaths("C_PKG\\");
    return true;
}

// ---- server profile ---------------------------------------------------------------------------

TCorvaneIniS::TCorvaneIniS() {
    LoadProfile();
}

TCorvaneIniS::~TCorvaneIniS() = default;

void TCorvaneIniS::Reset() {
    ResetCommon();
    FDBSettings = Variant();
    FDBKind = 0;
#ifndef KVT_REDUCED_BUILD
    FSystemControlAddress.clear();
    FOtherSystemControlAddress.clear();
#endif
}

bool TCorvaneIniS::LoadProfile() {
    Reset();
    if (!LocateInstallation("ServerPath", ServerProfileName)) return false;
    // Four rows by eight columns, with a column's meaning depending on its row: column 1 is a user
    // name in the main row but a port in the dbrServer row.
    FDBSettings = VarArrayCreate({{0, 3}, {0, 7}});

    const TIniFile ini(FProfileFile);
    // The helpers take row and column first, then where the value comes from. Text cells are
    // stored as ANSI variants and number cells as integers, so a reader of the array must expect
    // the type that belongs to the cell.
    const auto text = [&](int row, int column, std::string_view section, std::string_view key,
                          std::string_view def) {
        FDBSettings.At(row, column) = Variant::FromAnsi(ini.ReadString(section, key, def));
    };
    const auto number = [&](int row, int column, std::string_view section, std::string_view key, int def) {
        FDBSettings.At(row, column) = ini.ReadInteger(section, key, def);
    };
    // The section is fixed, so only the key is passed; the cell receives the decoded text, not the
    // text found in the profile.
    const auto password = [&](int row, int column, std::string_view key) {
        FDBSettings.At(row, column) =
            Variant::FromAnsi(DecodePassword(ini.ReadString("DBE Setting", key, "")));
    };

    ReadCommon(ini);
    text(dbrMain, 1, "DBE Setting", "MainUserName", "sa");
    password(dbrMain, 2, "XXXXXX");
    text(dbrMain, 0, "DBE Setting", "MainAlias", "Tessel");
    text(dbrMain, 3, "DBE Setting", "MainDBType", "MSSQL");
    text(dbrMain, 4, "DBE Setting", "MainDBName", "");
    text(dbrMain, 5, "DBE Setting", "MainServerName", "");
#ifndef KVT_REDUCED_BUILD
    // Has to follow the line that fills this cell, since both control addresses fall back to the
    // main server. A value of blanks counts as missing, but any other value is kept untrimmed.
    const std::string mainServer = FDBSettings.At(dbrMain, 5).TextRef();
    FSystemControlAddress = ini.ReadString("DBE Setting", "SystemControlAddress", "");
    if (Trim(FSystemControlAddress).empty()) FSystemControlAddress = mainServer;
    FOtherSystemControlAddress = ini.ReadString("DBE Setting", "OtherSystemControlAddress", "");
    if (Trim(FOtherSystemControlAddress).empty()) FOtherSystemControlAddress = mainServer;
#endif
    number(dbrMain, 6, "DBE Setting", "MainConnectionTimeOut", 300);
    number(dbrMain, 7, "DBE Setting", "MainCommandTimeOut", 3000);
    text(dbrTemp, 0, "DBE Setting", "TempAlias", "TesselTemp");
    text(dbrTemp, 1, "DBE Setting", "TempUserName", "sa");
    password(dbrTemp, 2, "TempPassword");
    text(dbrTemp, 3, "DBE Setting", "TempDBType", "PARADOX");
    text(dbrTemp, 4, "DBE Setting", "TempDBName", "");
    text(dbrTemp, 5, "DBE Setting", "TempDriverName", "PostgreSQL");
    number(dbrTemp, 6, "DBE Setting", "TempConnectionTimeOut", 300);
    number(dbrTemp, 7, "DBE Setting", "TempCommandTimeOut", 3000);
    // Written directly because the text helper does not trim.
    FDBSettings.At(dbrServer, 0) =
        Variant::FromAnsi(Trim(ini.ReadString("DBPasswordCtrl", "ComputerName", "")));
    number(dbrServer, 1, "DBPasswordCtrl", "ServerPort", 211);
    number(dbrServer, 2, "DBPasswordCtrl", "ClientSocketPort", 1024);
    FSupportCallBack = ReadFlag(ini, "DBPasswordCtrl", "SupportCallBack");
    // The code order comes from "DBE Setting" although the other cells of this row come from
    // "DBPasswordCtrl". Columns 4 to 7 of the row stay unassigned.
    text(dbrServer, 3, "DBE Setting", "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");
    // This row uses columns 0 to 2 only.
    text(dbrEct, 0, "DBE Setting", "EctAlias", "EDIDATA");
    text(dbrEct, 1, "DBE Setting", "EctUserName", "sa");
    text(dbrEct, 2, "DBE Setting", "EctPassword", "");

    // A reference into the array, valid here because no cell is written after this point.
    const std::string& mainType = FDBSettings.At(dbrMain, 3).TextRef();
    // The comparison ignores case, so "oracle" gives 1; the default "MSSQL" and unknown types give
    // 0. The temporary database's type has no influence.
    FDBKind = SameText(mainType, "ORACLE") ? 1 : SameText(mainType, "DB2") ? 2 : 0;
    ExpandWorkDLLPaths("S_PKG\\");
    return true;
}

void TCorvaneIniS::CopyWorkDLLPaths(TStrings& list) const {
    // Clearing first keeps the caller's earlier entries from mixing with the folders; the strings
    // are copied, so list stays usable after the reader is freed.
    list.Clear();
    list.AddStrings(*FWorkDLLPaths);
}

}  // namespace kvt
