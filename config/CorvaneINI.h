#pragma once
// The machine settings every program takes from the installation: the client profile
// "CorvaneC.ini" and the server profile "CorvaneS.ini", found through the registry key
// "Software\KVT\Corvane". A reader reads everything in its constructor and is then a read-only
// record; callers create one, copy what they need and free it, so each use sees the files anew.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Variant.h"
#include "ui/Classes.h"

namespace kvt {

// How texts move between GB (936) and Big5 (950) and which font character set the interface uses.
enum TCodeConvertKind : std::uint8_t {
    cckNone = 0,          // unchanged, GB2312 font
    cckBig5ToGB = 1,      // Big5 to GB, GB2312 font
    cckGBToBig5 = 2,      // GB to Big5, Big5 font
    cckBig5FontOnly = 3,  // unchanged, Big5 font
    cckGBFontOnly = 4,    // unchanged, GB2312 font
};

// "cckGBToBig5" and so on; "" for a value outside the enumeration.
std::string CodeConvertKindName(TCodeConvertKind kind);
// The font character set: GB2312_CHARSET (134) or CHINESEBIG5_CHARSET (136).
int CodeConvertCharset(TCodeConvertKind kind);
// The conversion of texts built into the program and of texts from the database or the server,
// from the code-page names ("936", "950", "437"; compared exactly).
TCodeConvertKind UIConvertKindOf(std::string_view uiCodePage, std::string_view systemCodePage);
TCodeConvertKind DataConvertKindOf(std::string_view uiCodePage, std::string_view dbCodePage);

// The registry key of the installation folders, opened read-only under HKEY_LOCAL_MACHINE.
inline constexpr std::string_view CorvaneRegistryKey = "Software\\KVT\\Corvane";
// Why a profile was not read: the key cannot be opened; the client names no server.
inline constexpr std::string_view ProfileKeyMissingId = "E;000015";
inline constexpr std::string_view ProfileNoServerId = "E;000016";

class TIniFile;

// What the client and the server profile have in common: where the installation is, which
// profile file serves, its code pages and the work-library folders.
class TCorvaneProfile {
  public:
    TCorvaneProfile(const TCorvaneProfile&) = delete;
    TCorvaneProfile& operator=(const TCorvaneProfile&) = delete;

    const std::string& BasePath() const { return FBasePath; }
    const std::string& ProfileDir() const { return FProfileDir; }
    const std::string& ProfileType() const { return FProfileType; }
    const std::string& ProfileName() const { return FProfileName; }
    const std::string& UICodePage() const { return FUICodePage; }
    const std::string& DBCodePage() const { return FDBCodePage; }
    const std::string& SystemCodePage() const { return FSystemCodePage; }
    TCodeConvertKind UIConvertKind() const { return FUIConvertKind; }
    TCodeConvertKind DataConvertKind() const { return FDataConvertKind; }
    bool SupportCallBack() const { return FSupportCallBack; }
    const std::string& ProfileFile() const { return FProfileFile; }
    const std::string& ErrorMsgId() const { return FErrorMsgId; }
    // Folders, each ending in "/".
    const TStringList& WorkDLLPaths() const { return *FWorkDLLPaths; }
    const std::string& Version() const { return FVersion; }

  protected:
    TCorvaneProfile();
    ~TCorvaneProfile();

    // The state of a reader that found nothing.
    void ResetCommon();
    // The installation folder from the registry value pathValue and the profile file that serves;
    // false when there is no installation to read.
    bool LocateInstallation(std::string_view pathValue, std::string_view fileName);
    // The version, code pages and work-library lines the profile states, and the conversions they give.
    void ReadCommon(const TIniFile& ini);
    // Turns the work-library lines into folders; defaultFolder serves when the profile names none.
    void ExpandWorkDLLPaths(std::string_view defaultFolder);

    std::string FBasePath;
    std::string FProfileDir;
    std::string FProfileType;
    std::string FProfileName;
    std::string FUICodePage;
    std::string FDBCodePage;
    std::string FSystemCodePage;
    TCodeConvertKind FUIConvertKind = cckNone;
    TCodeConvertKind FDataConvertKind = cckNone;
    bool FSupportCallBack = false;
    std::string FProfileFile;
    std::string FErrorMsgId;
    std::unique_ptr<TStringList> FWorkDLLPaths;
    std::string FVersion;
};

class TCorvaneIniC : public TCorvaneProfile {
  public:
    TCorvaneIniC();
    ~TCorvaneIniC();

    // Reads the registry and the profile again; true when the profile was read completely.
    bool LoadProfile();

    // [0..1, 0..N-1]: [0, i] address (string), [1, i] port (integer); unassigned without an address.
    const Variant& ServerList() const { return FServerList; }
    const std::string& LangType() const { return FLangType; }
    const std::string& CreateGifBeforeSendEF() const { return FCreateGifBeforeSendEF; }
#ifndef KVT_REDUCED_BUILD
    const std::string& AutoCheckNewMsg() const {
        return FAutoCheckNewMsg;
    }
    const std::string& CheckInterval() const {
        return FCheckInterval;
    }
    const std::string& PopupMsg() const {
        return FPopupMsg;
    }
    const std::string& LoginCheck() const {
        return FLoginCheck;
    }
#endif

  private:
    void Reset();

    Variant FServerList;
    std::string FLangType;
    std::string FCreateGifBeforeSendEF;
#ifndef KVT_REDUCED_BUILD
    std::string FAutoCheckNewMsg;
    std::string FCheckInterval;
    std::string FPopupMsg;
    std::string FLoginCheck;
#endif
};

// Rows of DBSettings.
enum TDBSettingsRow { dbrMain = 0, dbrTemp = 1, dbrServer = 2, dbrEct = 3 };

class TCorvaneIniS : public TCorvaneProfile {
  public:
    TCorvaneIniS();
    ~TCorvaneIniS();

    bool LoadProfile();
    // Replaces the contents of list by the work-library folders.
    void CopyWorkDLLPaths(TStrings& list) const;

    // [0..3, 0..7]: main, temporary, server side and "Ect" database; cells no key fills stay
    // unassigned, the whole array when the profile was not reached.
    const Variant& DBSettings() const { return FDBSettings; }
    // 1 "ORACLE", 2 "DB2", else 0.
    std::uint8_t DBKind() const { return FDBKind; }
#ifndef KVT_REDUCED_BUILD
    const std::string& SystemControlAddress() const {
        return FSystemControlAddress;
    }
    const std::string& OtherSystemControlAddress() const {
        return FOtherSystemControlAddress;
    }
#endif

  private:
    void Reset();

    Variant FDBSettings;
    std::uint8_t FDBKind = 0;
#ifndef KVT_REDUCED_BUILD
    std::string FSystemControlAddress;
    std::string FOtherSystemControlAddress;
#endif
};

}  // namespace kvt
