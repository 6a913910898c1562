/*
 * Carries a program form from the shell's parameter array to a connected application server, then
 * takes preset requests and finally releases what it holds. InitParams guards the run and
 * InitSteps performs it: read the context, fetch the host's objects, derive the program identity,
 * check the form's name against it, connect. The order matters, because the settings query needs
 * CompanyID and the program query needs ValidatorObject and DbName. Messages pass through
 * ReportMessage, whose MessageIdLog also acts as a flag that stops the later connection step.
 */
#include "forms/BaseGene.h"

#include <exception>

#include "config/CorvaneINI.h"
#include "platform/Automation.h"
#include "platform/SysUtils.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"

namespace kvt {

const TClassInfo& TfrmBaseGene::StaticClassInfo() {
    static const TClassInfo info(
        "TfrmBaseGene", &TForm::StaticClassInfo(),
        DescribeClass<TfrmBaseGene>([](TClassBuilder<TfrmBaseGene>& c) {
            c.Integer("CloseResult", &TfrmBaseGene::GetCloseResult, &TfrmBaseGene::SetCloseResult);
            c.VariantValue("JobResult", &TfrmBaseGene::GetJobResult, &TfrmBaseGene::SetJobResult);
            c.Method("FormClose", &TfrmBaseGene::FormClose);
            c.Method("FormDestroy", &TfrmBaseGene::FormDestroy);
            c.Method("FormShow", &TfrmBaseGene::FormShow);
            c.Method("btnOkClick", &TfrmBaseGene::btnOkClick);
            c.Method("btnCancelClick", &TfrmBaseGene::btnCancelClick);
        }));
    return info;
}

TfrmBaseGene::TfrmBaseGene(TComponent* owner) : TForm(owner) {
    SetWidth(509);
    SetHeight(355);
    SetKeyPreview(true);
    // Wired before a descendant's constructor body runs, so a descendant that reassigns one of
    // these events loses the behaviour behind it, such as the freeing of the form in FormClose.
    OnClose = MakeEvent(this, &TfrmBaseGene::FormClose);
    OnDestroy = MakeEvent(this, &TfrmBaseGene::FormDestroy);
    OnShow = MakeEvent(this, &TfrmBaseGene::FormShow);
}

TfrmBaseGene::~TfrmBaseGene() = default;

// ---- module file and program identity ---------------------------------------------------------

std::string TfrmBaseGene::ProgramCodeOfModule(const std::string& fileName) {
    std::string stem = fileName;
    const auto slash = stem.find_last_of("/\\");
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    const auto dot = stem.find_last_of('.');
    if (dot != std::string::npos) stem.erase(dot);
    // The trailing client marker goes, but a short stem keeps its first six characters.
    const std::size_t keep = stem.size() > 7 ? stem.size() - 1 : std::min<std::size_t>(stem.size(), 6);
    // "BNKR07C.dll" has a stem of seven characters, so the first six remain: "BNKR07". An
    // eight-character stem such as "BNKR070C" loses just its last character, and a stem of six or
    // fewer comes back whole.
    return stem.substr(0, keep);
}

void TfrmBaseGene::SetModuleFile(const std::string& fileName) {
    ModuleFile = fileName;
    const std::string ext = LowerCase(ExtractFileExt(fileName));
    // A shared library of this platform counts as the module just as a ".dll" does.
    FIsDllModule = ext == ".dll" || ext == ".so";
}

bool TfrmBaseGene::IsDllModule() const {
    return FIsDllModule;
}

// Needs ValidatorObject and DbName in place, since the display name and the log flag come from the
// validator's row for this code. "bnkr07" gives ProgramCode "BNKR07" and ServerClass
// "BNKR07S.Class1". Without a usable row the code itself serves as the name and logging is off.
void TfrmBaseGene::SetProgramCode(const std::string& code) {
    ProgramCode = UpperCase(code);
    ServerClass = ProgramCode + "S.Class1";
    Variant row;
    const TValidatorCalls validator(ValidatorObject);
    if (validator.QueryData("ADMMB", "01", DbName, VarArrayOf({Variant(ProgramCode)}), row) &&
        row.IsArray()) {
        const int low = row.Bound().Low;
        ProgramName = VarToStr(row[low]);
        // Offsets count from the array's own lower bound and the length is tested first, so a
        // short row means no logging instead of a read past its end.
        WantLog = row.Bound().Count() > 4 && VarToStr(row[low + 4]) == "Y";
        if (row.Bound().Count() > 7) {
            const TCorvaneIniC profile;
            if (profile.UICodePage() == "437") ProgramName = VarToStr(row[low + 7]);
        }
    } else {
        ProgramName = ProgramCode;
        WantLog = false;
    }
    SetCaption(ProgramName);
}

// ---- system settings ------------------------------------------------------------------------------

std::string TfrmBaseGene::GetSysInfo(const std::string& name) {
    // A lookup by name never queries the host; before the first load it searches an empty list.
    // Only the empty name asks the counter object, using the CompanyID of that moment.
    if (!SysInfoCache) SysInfoCache = std::make_unique<TStringList>();
    if (name.empty()) {
        SysInfoCache->Clear();
        const Variant info = TCounterCalls(CounterObject).GetSysInfo(CompanyID);
        try {
            if (info.IsArray() && info.DimCount() == 2) {
                const TVarBound columns = info.Bound(2);
                const int nameRow = info.Bound(1).Low;
                // Dimension 1 has the names in its first row and the values in its second, while
                // dimension 2 runs over the settings. Each column becomes one "name=value" line,
                // the form that Values searches.
                for (int i = columns.Low; i <= columns.High; ++i)
                    SysInfoCache->Add(VarToStr(info.At(nameRow, i)) + "=" +
                                      VarToStr(info.At(nameRow + 1, i)));
            }
        } catch (const std::exception&) {
            // A settings answer of another shape leaves the cache as far as it was read.
        }
        return {};
    }
    return SysInfoCache->Values(name);
}

int TfrmBaseGene::GetDateStyle() {
    const std::string style = GetSysInfo("Sys001");
    try {
        std::size_t used = 0;
        const int value = std::stoi(style, &used);
        // The whole text must be a number: "2" gives 2, but "2x" is used up only in part and falls
        // through to 1. Empty, non-numeric or out-of-range text makes stoi throw and ends at 1
        // too.
        if (used == style.size()) return value;
    } catch (const std::exception&) {
    }
    return 1;
}

std::string TfrmBaseGene::GetDateSeparator() {
    const std::string separator = GetSysInfo("Sys002");
    return separator.empty() ? "/" : separator;
}

// ---- messages ---------------------------------------------------------------------------------------

void TfrmBaseGene::ReportMessage(const std::string& typedMessage) {
    // "E;000038;arg" splits into "E", "000038" and "arg". Empty pieces are kept so that type and
    // id stay at positions 0 and 1.
    const std::vector<std::string> parts = [&] {
        std::vector<std::string> out;
        std::string::size_type start = 0;
        while (true) {
            const auto semi = typedMessage.find(';', start);
            out.push_back(
                typedMessage.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
        return out;
    }();
    const std::string type = parts.empty() ? "" : UpperCase(parts[0]);
    const std::string id = parts.size() > 1 ? parts[1] : "";
    if (!MessageIdLog.empty()) MessageIdLog += "\r\n";
    // Logged before it is decided whether to show the message, so even a silent one makes
    // ConfigureServerAddress give up later in the same initialisation.
    MessageIdLog += typedMessage;

    std::string text = id.empty() ? std::string() : Host().GetMessage(type, id);
    // Arguments follow the catalogue text on lines of their own, empty ones skipped.
    for (std::size_t i = 2; i < parts.size(); ++i)
        if (!parts[i].empty()) text += (text.empty() ? "" : "\r\n") + parts[i];
    if (text.empty()) text = typedMessage;
    if (!MessageLog.empty()) MessageLog += "\r\n";
    MessageLog += text;
    if (!id.empty() && id[0] == '-') return;

    TMsgDlgType kind = mtInformation;
    if (type == "E")
        kind = mtError;
    else if (type == "W")
        kind = mtWarning;
    else if (type == "Q")
        kind = mtConfirmation;
    // Only type "I" depends on ShowConfirmation, which ApplyShellRequest turns off for modes other
    // than 0 and 1; errors, warnings and questions still appear.
    if (type == "I" && !ShowConfirmation) return;
    MessageDlg(text, kind, MsgDlgBtn(mbOK));
}

// Writes to MessageLog but not to MessageIdLog, so an error reported here does not by itself block
// the connection step.
void TfrmBaseGene::ReportErrorText(std::string text) {
    if (!MessageLog.empty()) MessageLog += "\r\n";
    MessageLog += text;
    MessageDlg(text, mtError, MsgDlgBtn(mbOK));
}

void TfrmBaseGene::PostCloseRequest() {
    // The dialogs of the initialisation run modal loops; a close request delivered there would
    // free the form under its own initialisation, so it is posted once that has finished.
    if (FInitialising) {
        FClosePending = true;
        return;
    }
    Application()->PostMessage(this, WM_CLOSE, 0, 0);
}

// ---- initialisation ---------------------------------------------------------------------------------

void TfrmBaseGene::SetupProgram() {
    DateFields = "edPrintDate";
    ProgramKind = "R";
    EnvironmentCount = 9;
    // CreateLookupObject reads this right after SetupProgram, so an override that wants the lookup
    // window must set it after calling the base.
    NeedsLookupWindow = false;
    SetProgramCode(ProgramCodeOfModule(ModuleFile));
    OptionCount = 0;
}

void TfrmBaseGene::CreateHostObjects() {
    const THostCalls host(HostObject);
    CounterObject = host.ComCounter();
    if (!CounterObject.IsEmpty()) {
        // The cache has to be loaded before the first lookup, and CompanyID must be known by then.
        GetSysInfo("");
        CompanyName = GetSysInfo("KVT002");
    }
    ValidatorObject = host.ComValidator();
}

void TfrmBaseGene::CreateLookupObject() {
    if (NeedsLookupWindow) LookupWindow = THostCalls(HostObject).ComF2Window();
}

// The host objects come first because SetupProgram queries the validator; the lookup window comes
// last because SetupProgram decides whether it is wanted.
void TfrmBaseGene::InitProgram() {
    CreateHostObjects();
    ProductID = Host().ProductID();
    SetupProgram();
    CreateLookupObject();
}

bool TfrmBaseGene::InitParams(const Variant& params) {
    // A filled CompanyID marks a form that has been through this before, so a second call changes
    // nothing and returns false. FInitialising covers re-entry while a dialog's modal loop is
    // running.
    if (!CompanyID.empty() || FInitialising) return false;
    FInitialising = true;
    FClosePending = false;
    const bool ready = InitSteps(params);
    FInitialising = false;
    if (FClosePending) {
        FClosePending = false;
        // FInitialising is false again by now, so this call posts the message instead of deferring
        // it once more.
        PostCloseRequest();
    }
    return ready;
}

bool TfrmBaseGene::InitSteps(const Variant& params) {
    try {
        SysInfoCache = std::make_unique<TStringList>();
        CounterObject = Variant();
        ValidatorObject = Variant();
        LookupWindow = Variant();
        SystemOptionCount = 1;
        MessageIdLog.clear();
        MessageLog.clear();
        PresetRequest = Variant::Null();
        PresetByName = true;
        AutoRun = false;

        const bool isArray = params.IsArray() && params.DimCount() == 1;
        // Anything but a one-dimensional array gets -1, which trips the incomplete-parameters
        // check and makes element() return empty strings.
        const int high = isArray ? params.Bound().High : -1;
        const int low = isArray ? params.Bound().Low : 0;
        ShellWindow = 0;
        if (high > 2) {
            try {
                ShellWindow = static_cast<HWND>(params[low + 3].AsInteger());
            } catch (const std::exception&) {
                ShellWindow = 0;
            }
        }
        // With a lower bound of 0 this demands at least five elements. The steps go on after the
        // report because the close is only queued, but the logged id then keeps
        // ConfigureServerAddress from setting up a connection.
        if (high < 4) {
            ReportMessage(MsgParamsIncomplete);
            PostCloseRequest();
        }
        Hide();
        const auto element = [&](int i) -> std::string {
            if (!isArray || low + i > high) return {};
            try {
                return VarToStr(params[low + i]);
            } catch (const std::exception&) {
                return {};
            }
        };
        // These must be set before InitProgram, whose queries use CompanyID and DbName. A
        // non-empty company also makes InitParams refuse another run, even if a later step fails.
        UserID = element(0);
        CompanyID = element(1);
        DbName = element(2);

        InitProgram();

        // "frmBnkr07" gives "Bnk", which matches the start of "BNKR07" without regard to case. A
        // name of three characters or fewer gives an empty part, which matches only an empty
        // program code.
        const std::string formPart = Name().size() > 3 ? Name().substr(3, 3) : std::string();
        if (!SameText(formPart, ProgramCode.substr(0, 3))) {
            ReportMessage(MsgFormNotOfProgram);
            PostCloseRequest();
            return true;
        }

        MainMidas.Close();
        bool connected = false;
        if (ConfigureServerAddress()) {
            // This hook is where a descendant supplies the server name; a connection still without
            // one is not tried and ends in MsgNoServer.
            ConfigureConnection(MainMidas);
            if (!MainMidas.ServerName().empty()) connected = ConnectServer();
        }
        if (!connected) {
            ReportMessage(MsgNoServer);
            PostCloseRequest();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ReportErrorText(e.what());
        return false;
    }
}

bool TfrmBaseGene::ConfigureServerAddress() {
    try {
        const TCorvaneIniC profile;
        if (!MessageIdLog.empty()) {
            // Something was reported already in this initialisation; show it again and give up.
            const std::string again = MessageIdLog;
            ReportErrorText(MessageLog.empty() ? again : MessageLog);
            return false;
        }
        const Variant& list = profile.ServerList();
        if (!list.IsArray() || list.DimCount() != 2) return false;
        // Only the first column of the list is used: the address in its first row, the port in its
        // second. With bounds starting at 0 these are (0, 0) and (1, 0).
        const int row = list.Bound(1).Low;
        const int column = list.Bound(2).Low;
        MainMidas.SetAddress(VarToStr(list.At(row, column)));
        MainMidas.SetObjectBroker("");
        MainMidas.SetPort(list.At(row + 1, column).AsInteger());
        return true;
    } catch (const std::exception& e) {
        ReportErrorText(e.what());
        return false;
    }
}

void TfrmBaseGene::ConfigureConnection(TSocketConnection&) {}

bool TfrmBaseGene::ConnectServer() {
    try {
        AppServer = Variant();
        MainMidas.Close();
        // Remembered for FormDestroy, which closes the connection only when the server is not
        // local. A local server is created here as an automation object and handed to the
        // connection; otherwise the connection is opened and asked for its server object.
        ServerIsLocal = MainMidas.IsLocal();
        if (ServerIsLocal) {
            Variant server(CreateOleObject(MainMidas.ServerName()));
            MainMidas.SetAppServer(server);
            AppServer = server;
        } else {
            MainMidas.Open();
            if (MainMidas.Connected()) AppServer = MainMidas.AppServer();
        }
        return MainMidas.Connected();
    } catch (const std::exception& e) {
        ReportErrorText(e.what());
        return false;
    }
}

// ---- preset requests ----------------------------------------------------------------------------

bool TfrmBaseGene::ApplyPresetValues(const Variant&) {
    // The base form accepts no positional values, so such a request counts as not applied and
    // starts nothing unless a descendant overrides this.
    return false;
}

bool TfrmBaseGene::RunPresetAction(int) {
    return true;
}

// Only checks; no control is changed. The second element of each pair is the control's name, and a
// single short pair, unknown name or control without a usable property fails the whole list.
bool TfrmBaseGene::PresetControlsExist(const Variant& pairs) {
    if (!pairs.IsArray()) return false;
    for (int i = pairs.Bound().Low; i <= pairs.Bound().High; ++i) {
        const Variant& pair = pairs[i];
        if (!pair.IsArray() || pair.Bound().Count() < 2) return false;
        const std::string name = VarToStr(pair[pair.Bound().Low + 1]);
        TComponent* component = FindComponent(name);
        if (!component) return false;
        const TClassInfo& cls = component->ClassInfo();
        const bool usable = cls.Name() == "TSelectPanel" ||
                            component->ClassInfo().FindProperty("ItemIndex") || cls.FindProperty("Checked") ||
                            cls.FindProperty("Text") || cls.FindProperty("Lines");
        if (!usable) return false;
    }
    return true;
}

void TfrmBaseGene::ApplyShellRequest(const Variant& request) {
    if (!request.IsArray() || request.Bound().Count() < 2) return;
    // Each level counts from its own lower bound. The request's second element has the form [mode,
    // [byName, payload]]; by name, the payload's first element is the pair list, otherwise
    // ApplyPresetValues receives the whole payload.
    const Variant r = request[request.Bound().Low + 1];
    PresetRequest = r;
    int mode = 0;
    bool applied = false;
    if (r.IsArray() && r.Bound().Count() > 0) {
        mode = r[r.Bound().Low].AsInteger();
        ShowConfirmation = mode == 0 || mode == 1;
        AutoRun = false;
        if (r.Bound().Count() > 1) {
            const Variant& inner = r[r.Bound().Low + 1];
            if (inner.IsArray() && inner.Bound().Count() > 1) {
                PresetByName = inner[inner.Bound().Low].AsBoolean();
                const Variant& payload = inner[inner.Bound().Low + 1];
                if (payload.IsArray() && payload.Bound().Count() > 0) {
                    if (PresetByName) {
                        applied = PresetControlsExist(payload[payload.Bound().Low]);
                        if (!applied) ReportMessage(MsgPresetControlUnknown);
                    } else {
                        applied = ApplyPresetValues(payload);
                    }
                }
            }
        }
        // Once applied, mode 0 starts nothing, modes 1 and 2 run the OK handler, and mode 3 or
        // above goes to RunPresetAction instead. A preset that was not applied leaves AutoRun
        // false, whatever the mode.
        AutoRun = applied && mode != 0;
    }
    if (mode > 2 && applied)
        RunPresetAction(mode);
    else if (AutoRun)
        btnOkClick(this);
}

// ---- handlers -----------------------------------------------------------------------------------------

void TfrmBaseGene::FormClose(TObject*, TCloseAction& action) {
    // Closing frees the form instead of hiding it, so Cancel leads on to FormDestroy.
    action = caFree;
}

void TfrmBaseGene::FormDestroy(TObject*) {
    SysInfoCache.reset();
    CounterObject = Variant();
    ValidatorObject = Variant();
    LookupWindow = Variant();
    if (!ServerIsLocal) MainMidas.Close();
    AppServer = Variant();
    // The host reference goes last, after the service objects that were obtained through it.
    HostObject = Variant();
}

void TfrmBaseGene::FormShow(TObject*) {
    SetCaption(ProgramName + "[" + CompanyName + "]");
}

// Descendants put their run here. ApplyShellRequest calls it directly for an automatic run, so the
// sender can be the form itself and not a button.
void TfrmBaseGene::btnOkClick(TObject*) {}

void TfrmBaseGene::btnCancelClick(TObject*) {
    Close();
}

void TfrmBaseGene::BringFormToForeground() {
    BringToFront();
    Screen()->SetActiveForm(this);
}

}  // namespace kvt
