#pragma once
// What the controller needs of a program form, and nothing more. The program form class of the
// forms layer implements it, so the controller never reaches above this layer.

#include <cstdint>
#include <string>

#include "platform/Variant.h"
#include "ui/Events.h"
#include "ui/Messages.h"

namespace kvt {

class TComponent;

class IProgramForm {
  public:
    virtual ~IProgramForm() = default;

    // The module's own file name (the program code comes from it).
    virtual void SetModuleFile(const std::string& fileName) = 0;
    virtual void SetHostObject(const Variant& host) = 0;
    // The shell's parameter array; True when the form is ready.
    virtual bool InitParams(const Variant& params) = 0;
    // [True for a preset, False for a notification; the shell's request].
    virtual void ApplyShellRequest(const Variant& request) = 0;

    // The form's own handlers, which the controller saves and chains.
    virtual TNotifyEvent& FormOnShow() = 0;
    virtual TNotifyEvent& FormOnHide() = 0;
    virtual TNotifyEvent& FormOnDestroy() = 0;

    virtual int FormShowModal() = 0;
    virtual bool FormVisible() const = 0;
    virtual void SetFormVisible(bool visible) = 0;
    virtual bool FormMinimized() const = 0;
    // Back to the normal window state.
    virtual void RestoreFormWindow() = 0;
    virtual void BringFormToForeground() = 0;
    virtual HWND FormHandle() = 0;
    virtual bool FormDestroying() const = 0;
    // Frees the form (its OnDestroy runs while it is still alive).
    virtual void FreeFormObject() = 0;

    virtual std::string FormVersionStamp() const = 0;
    virtual std::string FormUserID() const = 0;
    virtual std::string FormCompanyID() const = 0;
    virtual std::string FormProgramCode() const = 0;
    virtual std::string FormProgramName() const = 0;
    virtual int FormResultCode() const = 0;
    virtual Variant FormResultData() const = 0;
};

// A class reference of program forms: its name and how to make one (owner may be nullptr).
struct TProgramFormClass {
    const char* ClassName;
    IProgramForm* (*Create)(TComponent* owner);
};

}  // namespace kvt
