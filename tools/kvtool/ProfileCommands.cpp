// kvtool profile client / server: every field of a profile reader, one name=value per line in the
// reader's field order, read from the registry and profiles the module itself would use.

#include <ostream>
#include <string>

#include "config/CorvaneINI.h"
#include "config/Password.h"
#include "platform/Registry.h"
#include "platform/Variant.h"
#include "tools/kvtool/Commands.h"

namespace kvt::kvtool {

namespace {

const char* BooleanText(bool value) {
    return value ? "True" : "False";
}

void PrintList(std::ostream& out, std::string_view name, const TStrings& list) {
    // An empty list prints no line at all, not even the name.
    for (int i = 0; i < list.Count(); ++i) out << name << '[' << i << "]=" << list.Get(i) << '\n';
}

// Fields 1 to 11, which both readers share.
template <typename TReader>
void PrintCommonFields(std::ostream& out, const TReader& ini) {
    // A template, so the two readers need only getters of the same names. A line added here
    // appears in both dumps.
    out << "BasePath=" << ini.BasePath() << '\n'
        << "ProfileDir=" << ini.ProfileDir() << '\n'
        << "ProfileType=" << ini.ProfileType() << '\n'
        << "ProfileName=" << ini.ProfileName() << '\n'
        << "UICodePage=" << ini.UICodePage() << '\n'
        << "DBCodePage=" << ini.DBCodePage() << '\n'
        << "SystemCodePage=" << ini.SystemCodePage() << '\n'
        << "UIConvertKind=" << CodeConvertKindName(ini.UIConvertKind()) << '\n'
        << "DataConvertKind=" << CodeConvertKindName(ini.DataConvertKind()) << '\n'
        << "SupportCallBack=" << BooleanText(ini.SupportCallBack()) << '\n'
        << "ProfileFile=" << ini.ProfileFile() << '\n';
}

// Decides what CellText hides: column 2 of these three rows. A password kept in another cell would
// be printed in full unless it is added here.
bool IsPasswordCell(int row, int column) {
    return column == 2 && (row == dbrMain || row == dbrTemp || row == dbrEct);
}

// A dump is shown and pasted around; it tells whether a password is set or undecodable, never
// what it is (password decode shows that on request).
std::string CellText(int row, int column, const Variant& cell) {
    // Empty text and the error marker pass through, which keeps "not set" and "undecodable" apart
    // from "set". The mask has a fixed length, so it does not reveal how long the password is.
    const std::string text = VarToStr(cell);
    if (!IsPasswordCell(row, column) || text.empty() || text == PasswordErrorMarker) return text;
    return "********";
}

// Call it only after a failed read. The two message ids are tested first; with an empty id the
// cause is an empty BasePath, and the last line names the registry value given in pathValue.
std::string NotReadReason(std::string_view errorMsgId, std::string_view pathValue) {
    const std::string key = "HKEY_LOCAL_MACHINE\\" + std::string(CorvaneRegistryKey);
    if (errorMsgId == ProfileKeyMissingId)
        return std::string(errorMsgId) + ": the registry key " + key + " cannot be opened (registry file " +
               RegistryFileName() + ")";
    if (errorMsgId == ProfileNoServerId)
        return std::string(errorMsgId) + ": the profile names no application server (ComputerName)";
    return std::string(pathValue) + " of " + key + " is empty";
}

// The reason goes to the error stream, so the field list on the output stream keeps its name=value
// form.
int ReportNotRead(TCommandCall& call, std::string_view command, std::string_view reason) {
    call.Err << "kvtool " << command << ": the profile was not read completely: " << reason << '\n';
    return ExitFailure;
}

int RunClient(TCommandCall& call) {
    const TCorvaneIniC ini;
    std::ostream& out = call.Out;
    PrintCommonFields(out, ini);
    const Variant& servers = ini.ServerList();
    // The list may be no array, and then no line is printed. Servers run along the second
    // dimension, and the first picks the two parts of an entry: "a" at (0, 0) and "b" at (1, 0)
    // print as "ServerList[0]=a:b".
    if (VarIsArray(servers)) {
        for (int i = VarArrayLowBound(servers, 2); i <= VarArrayHighBound(servers, 2); ++i)
            out << "ServerList[" << i << "]=" << VarToStr(servers.At(0, i)) << ':'
                << VarToStr(servers.At(1, i)) << '\n';
    }
    out << "ErrorMsgId=" << ini.ErrorMsgId() << '\n' << "LangType=" << ini.LangType() << '\n';
    PrintList(out, "WorkDLLPaths", ini.WorkDLLPaths());
    out << "Version=" << ini.Version() << '\n'
        << "CreateGifBeforeSendEF=" << ini.CreateGifBeforeSendEF() << '\n';
#ifndef KVT_REDUCED_BUILD
    // A reduced build leaves these fields out, so readers of the dump cannot count on a fixed
    // number of lines.
    out << "AutoCheckNewMsg=" << ini.AutoCheckNewMsg() << '\n'
        << "CheckInterval=" << ini.CheckInterval() << '\n'
        << "PopupMsg=" << ini.PopupMsg() << '\n'
        << "LoginCheck=" << ini.LoginCheck() << '\n';
#endif
    // Tested after the printing, so an incomplete profile still shows the fields it has before the
    // command fails. An empty BasePath counts as a failure even without a message id.
    if (!ini.ErrorMsgId().empty() || ini.BasePath().empty())
        return ReportNotRead(call, "profile client", NotReadReason(ini.ErrorMsgId(), "ClientPath"));
    return ExitOk;
}

int RunServer(TCommandCall& call) {
    const TCorvaneIniS ini;
    std::ostream& out = call.Out;
    PrintCommonFields(out, ini);
    const Variant& settings = ini.DBSettings();
    // Here rows are the first dimension, unlike in the server list. Empty cells are skipped but
    // the others keep their own indices, so the printed numbers can have gaps. Each value must go
    // through CellText, or passwords would reach the output.
    if (VarIsArray(settings)) {
        for (int r = VarArrayLowBound(settings, 1); r <= VarArrayHighBound(settings, 1); ++r)
            for (int c = VarArrayLowBound(settings, 2); c <= VarArrayHighBound(settings, 2); ++c)
                if (!VarIsEmpty(settings.At(r, c)))
                    out << "DBSettings[" << r << ',' << c << "]=" << CellText(r, c, settings.At(r, c))
                        << '\n';
    }
    out << "ErrorMsgId=" << ini.ErrorMsgId() << '\n';
    PrintList(out, "WorkDLLPaths", ini.WorkDLLPaths());
    // The kind is printed as its number, so reordering the enumeration would change the dump.
    out << "Version=" << ini.Version() << '\n' << "DBKind=" << static_cast<int>(ini.DBKind()) << '\n';
#ifndef KVT_REDUCED_BUILD
    out << "SystemControlAddress=" << ini.SystemControlAddress() << '\n'
        << "OtherSystemControlAddress=" << ini.OtherSystemControlAddress() << '\n';
#endif
    // The same test as for the client, made after the dump; only the command and the registry
    // value named in the message differ.
    if (!ini.ErrorMsgId().empty() || ini.BasePath().empty())
        return ReportNotRead(call, "profile server", NotReadReason(ini.ErrorMsgId(), "ServerPath"));
    return ExitOk;
}

// Both counts are 0, so any extra argument ends in the usage line before a profile is read.
[[maybe_unused]] const bool registered = RegisterCommands({
    {"profile client", "", "every field of the client profile (CorvaneC.ini)", 0, 0, RunClient},
    {"profile server", "", "every field of the server profile (CorvaneS.ini), passwords hidden", 0, 0,
     RunServer},
});

}  // namespace

}  // namespace kvt::kvtool
