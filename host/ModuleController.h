#pragma once
// What a shell needs to drive a program module: the controller it gets from the module's one
// export, GetController. This header stands alone: it includes only the variant type and the
// standard library, so a shell builds against it without the rest of the project.
//
// The field order and the order of the virtual operations are binding; both sides rely on them.
// Texts are UTF-8. Exceptions that leave the module are std::exception descendants and only the
// two missing-class errors of GetController and CreateForm.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Variant.h"

namespace kvt {

class TObject;
class TDLLBaseController;

// The shell's event callback: an event code and the controller that raised it.
using TDLLControllerEvent = std::function<void(int code, TDLLBaseController* sender)>;

// Event codes passed to OnEvent.
inline constexpr int DLLEventCreated = 256;
inline constexpr int DLLEventShown = 272;
inline constexpr int DLLEventHidden = 288;
inline constexpr int DLLEventDestroyed = 304;
inline constexpr int DLLEventExtra = 320;

// Window handles as the module hands them out; 0 is no window.
using TDLLWindowHandle = std::uintptr_t;

class TDLLBaseController {
  public:
    // Written by the shell before CreateForm; copied into the form.
    Variant Host;
    // Valid from event 304 on: 1 job submitted, 2 cancelled, 0 nothing recorded.
    std::int32_t ResultCode = 0;
    // Valid from event 304 on: the job number of a submitted job, unassigned otherwise.
    Variant ResultData;
    // Empty: no callback.
    TDLLControllerEvent OnEvent;

    // ---- slots 0 to 10: implemented by the report-program controller ----
    virtual void GetVersion(std::string& version) = 0;
    virtual int GetFormVisible() = 0;
    virtual void SetFormVisible(bool visible) = 0;
    virtual TDLLWindowHandle GetFormHandle() = 0;
    virtual int CreateForm(const Variant& params) = 0;
    virtual int ApplyPreset(const Variant& request) = 0;
    virtual int NotifyForm(int kind, int reserved, const Variant& data) = 0;
    virtual void ShowFormModal(Variant& modalResult) = 0;
    virtual void FreeForm() = 0;
    virtual int GetInfo(Variant& info) = 0;
    virtual bool IsFormFreed() = 0;
    // ---- slots 11 to 17: the event plumbing ----
    virtual void DoCreated();
    virtual void DoShow(TObject* sender);
    virtual void DoHide(TObject* sender);
    virtual void DoDestroy(TObject* sender);
    virtual void DoExtraEvent();
    virtual void DoEvent(int code, TDLLBaseController* sender);
    virtual void Reserved17();

    // After the slots, so the slot order stays as the shell expects. Deleting a controller frees
    // its form first (event 304 is raised before the controller goes).
    virtual ~TDLLBaseController();

  protected:
    TDLLBaseController() = default;
    TDLLBaseController(const TDLLBaseController&) = delete;
    TDLLBaseController& operator=(const TDLLBaseController&) = delete;
};

}  // namespace kvt

// The module's one export: a new controller, owned by the caller (delete it when done).
// Throws std::exception when the module has no controller class.
extern "C" kvt::TDLLBaseController* GetController();
using TGetControllerProc = kvt::TDLLBaseController* (*)();
