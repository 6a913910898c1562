#pragma once
// The general program form: the ancestor of every program form the controller creates. It turns
// the shell's parameter array into the working context (user, company, database, program),
// obtains the host's service objects, connects to the application server and takes the shell's
// preset requests. Descendants extend it through the virtual operations below.

#include <memory>
#include <string>

#include "host/HostCalls.h"
#include "host/ProgramForm.h"
#include "host/ServerCalls.h"
#include "host/SocketConn.h"
#include "ui/Classes.h"
#include "ui/Forms.h"

namespace kvt {

// Typed message ids the life cycle reports.
inline constexpr const char* MsgParamsIncomplete = "E;000038";
inline constexpr const char* MsgFormNotOfProgram = "E;000036";
inline constexpr const char* MsgNoServer = "E;000006";
inline constexpr const char* MsgPresetControlUnknown = "W;000014";

class TfrmBaseGene : public TForm, public IProgramForm {
    KVT_CLASS(TfrmBaseGene)
  public:
    explicit TfrmBaseGene(TComponent* owner);
    ~TfrmBaseGene() override;

    // ---- context ----
    Variant HostObject;
    Variant CounterObject;
    Variant ValidatorObject;
    Variant LookupWindow;
    Variant AppServer;
    std::string UserID;
    std::string CompanyID;
    std::string DbName;
    std::string CompanyName;
    std::string ProgramCode;
    std::string ServerClass;
    std::string ProgramName;
    std::string ProgramKind = "R";
    std::string VersionStamp = "870401-0.00.00";
    std::string ModuleFile;
    HWND ShellWindow = 0;
    int ProductID = 3;
    int EnvironmentCount = 9;
    int OptionCount = 0;
    int SystemOptionCount = 1;
    std::string MessageIdLog;
    std::string MessageLog;
    int CloseResult = 0;
    Variant JobResult;
    bool ShowConfirmation = true;
    Variant PresetRequest;
    bool PresetByName = true;
    bool AutoRun = false;
    bool ServerIsLocal = false;
    bool NeedsLookupWindow = false;
    bool WantLog = false;
    std::unique_ptr<TStringList> SysInfoCache;
    std::string DateFields;
    std::string YearMonthFields;
    std::string RequiredFields;
    std::string SchemeFields;

    // The connection to the application server.
    TSocketConnection MainMidas;

    // Published, so whoever records the outcome reaches it by name.
    int GetCloseResult() const { return CloseResult; }
    void SetCloseResult(int value) { CloseResult = value; }
    Variant GetJobResult() const { return JobResult; }
    void SetJobResult(const Variant& value) { JobResult = value; }

    // ---- operations ----
    bool IsDllModule() const;
    void SetProgramCode(const std::string& code);
    // The program code the module's file name gives: no path, no extension, no client marker.
    static std::string ProgramCodeOfModule(const std::string& fileName);
    // A cached system setting; "" (re)loads the cache and answers "".
    std::string GetSysInfo(const std::string& name);
    int GetDateStyle();
    std::string GetDateSeparator();
    THostCalls Host() const { return THostCalls(HostObject); }
    TServerCalls Server() const { return TServerCalls(AppServer); }

    // Typed message ("E;000038;arg;..."): logged, and shown with the host's catalogue text. The
    // hook grows with the message catalogue; a negative id is only logged.
    virtual void ReportMessage(const std::string& typedMessage);
    // An unexpected failure's text, logged and shown as an error.
    virtual void ReportErrorText(std::string text);

    // ---- extension points ----
    virtual void SetupProgram();
    virtual void InitProgram();
    bool InitParams(const Variant& params) override;
    virtual bool ApplyPresetValues(const Variant& payload);
    virtual bool RunPresetAction(int kind);
    virtual void ConfigureConnection(TSocketConnection& connection);
    virtual void AfterPowerLoaded() {}

    // ---- published handlers ----
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    void FormShow(TObject* sender);
    virtual void btnOkClick(TObject* sender);
    void btnCancelClick(TObject* sender);

    // ---- what the controller needs ----
    void SetModuleFile(const std::string& fileName) override;
    void SetHostObject(const Variant& host) override { HostObject = host; }
    void ApplyShellRequest(const Variant& request) override;
    TNotifyEvent& FormOnShow() override { return OnShow; }
    TNotifyEvent& FormOnHide() override { return OnHide; }
    TNotifyEvent& FormOnDestroy() override { return OnDestroy; }
    int FormShowModal() override { return ShowModal(); }
    bool FormVisible() const override { return Visible(); }
    void SetFormVisible(bool visible) override { SetVisible(visible); }
    bool FormMinimized() const override { return WindowState() == wsMinimized; }
    void RestoreFormWindow() override { SetWindowState(wsNormal); }
    void BringFormToForeground() override;
    HWND FormHandle() override { return Handle(); }
    bool FormDestroying() const override { return IsDestroying(); }
    void FreeFormObject() override { Free(); }
    std::string FormVersionStamp() const override { return VersionStamp; }
    std::string FormUserID() const override { return UserID; }
    std::string FormCompanyID() const override { return CompanyID; }
    std::string FormProgramCode() const override { return ProgramCode; }
    std::string FormProgramName() const override { return ProgramName; }
    int FormResultCode() const override { return CloseResult; }
    Variant FormResultData() const override { return JobResult; }

  protected:
    void CreateHostObjects();
    void CreateLookupObject();
    bool ConfigureServerAddress();
    bool ConnectServer();
    void PostCloseRequest();
    bool PresetControlsExist(const Variant& pairs);

  private:
    bool InitSteps(const Variant& params);

    bool FIsDllModule = false;
    bool FInitialising = false;
    bool FClosePending = false;
};

}  // namespace kvt
