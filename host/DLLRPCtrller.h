#pragma once
// The report-program controller: owns the program form, creates and initialises it with the
// shell's parameters, chains itself into the form's show, hide and destroy handlers and hands the
// form's outcome back to the shell.

#include "host/DLLBaseCtrller.h"
#include "host/ProgramForm.h"

namespace kvt {

// The program form class the controller creates; set by the library's main block.
extern const TProgramFormClass* frmBaseGeneClass;

class TDLLRPCtrller : public TDLLBaseController {
  public:
    IProgramForm* Form = nullptr;
    TNotifyEvent SavedOnShow;
    TNotifyEvent SavedOnHide;
    TNotifyEvent SavedOnDestroy;

    TDLLRPCtrller() = default;
    ~TDLLRPCtrller() override;

    static const TDLLControllerClass& ClassRef();

    void GetVersion(std::string& version) override;
    int GetFormVisible() override;
    void SetFormVisible(bool visible) override;
    TDLLWindowHandle GetFormHandle() override;
    int CreateForm(const Variant& params) override;
    int ApplyPreset(const Variant& request) override;
    int NotifyForm(int kind, int reserved, const Variant& data) override;
    void ShowFormModal(Variant& modalResult) override;
    void FreeForm() override;
    int GetInfo(Variant& info) override;
    bool IsFormFreed() override;

    void DoShow(TObject* sender) override;
    void DoHide(TObject* sender) override;
    void DoDestroy(TObject* sender) override;

  private:
    int HandToForm(bool byPreset, const Variant& request);
};

}  // namespace kvt
