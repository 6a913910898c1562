#include "host/DLLRPCtrller.h"

#include <exception>
#include <string>

#include "config/AlertLog.h"
#include "platform/Errors.h"
#include "platform/SystemInfo.h"

namespace kvt {

namespace {

TDLLBaseController* CreateRPCtrller() {
    return new TDLLRPCtrller();
}

constexpr TDLLControllerClass RPCtrllerClass{"TDLLRPCtrller", &CreateRPCtrller};

// The unit's initialisation: nothing but the class reference, so loading the module stays cheap.
struct TUnitInitialization {
    TUnitInitialization() { DLLControllerClass = &RPCtrllerClass; }
};
const TUnitInitialization UnitInitialization;

// An address inside this module, for asking the loader which file the module is.
const char ModuleAnchor = 0;

}  // namespace

const TProgramFormClass* frmBaseGeneClass = nullptr;

const TDLLControllerClass& TDLLRPCtrller::ClassRef() {
    return RPCtrllerClass;
}

TDLLRPCtrller::~TDLLRPCtrller() {
    // The shell hears of the form's end before the controller goes.
    FreeForm();
}

void TDLLRPCtrller::GetVersion(std::string& version) {
    if (Form) version = Form->FormVersionStamp();
}

int TDLLRPCtrller::GetFormVisible() {
    return Form && Form->FormVisible() ? -1 : 0;
}

void TDLLRPCtrller::SetFormVisible(bool visible) {
    if (!Form) return;
    try {
        Form->SetFormVisible(visible);
        if (!visible || !Form) return;
        if (Form->FormMinimized()) Form->RestoreFormWindow();
        Form->BringFormToForeground();
    } catch (const std::exception& e) {
        // The shell has no use for the form's failure; it is kept where an administrator looks.
        WriteAlertLog(std::string("SetFormVisible: ") + e.what());
    }
}

TDLLWindowHandle TDLLRPCtrller::GetFormHandle() {
    return Form ? Form->FormHandle() : 0;
}

int TDLLRPCtrller::CreateForm(const Variant& params) {
    int result = -1;
    if (!Form) {
        if (!frmBaseGeneClass || !frmBaseGeneClass->Create)
            throw Exception(std::string(MissingFormClassMessage));
        IProgramForm* form = nullptr;
        try {
            form = frmBaseGeneClass->Create(nullptr);
        } catch (const std::exception& e) {
            // A form that cannot even be built is a failed creation, not a crash of the shell.
            WriteAlertLog(std::string("CreateForm: ") + e.what());
            return result;
        }
        Form = form;
        form->SetModuleFile(GetModuleFileName(&ModuleAnchor));
        form->SetHostObject(Host);
        DoCreated();
        // A handler of event 256 may have freed the form already.
        if (Form != form) return result;
        SavedOnShow = form->FormOnShow();
        SavedOnHide = form->FormOnHide();
        SavedOnDestroy = form->FormOnDestroy();
        form->FormOnShow() = MakeEvent(this, &TDLLRPCtrller::DoShow);
        form->FormOnHide() = MakeEvent(this, &TDLLRPCtrller::DoHide);
        form->FormOnDestroy() = MakeEvent(this, &TDLLRPCtrller::DoDestroy);
    }
    try {
        if (Form->InitParams(params)) result = 0;
    } catch (const std::exception& e) {
        WriteAlertLog(std::string("CreateForm: ") + e.what());
        result = -1;
    }
    return result;
}

int TDLLRPCtrller::HandToForm(bool byPreset, const Variant& request) {
    try {
        Form->ApplyShellRequest(VarArrayOf({Variant(byPreset), request}));
        return 0;
    } catch (...) {
        // The shell only learns that the request was not taken.
        return -1;
    }
}

int TDLLRPCtrller::ApplyPreset(const Variant& request) {
    if (!Form || request.IsNull() || !request.IsArray()) return -1;
    return HandToForm(true, request);
}

int TDLLRPCtrller::NotifyForm(int kind, int, const Variant& data) {
    if (!Form || (kind != 5 && kind != 9)) return -1;
    return HandToForm(false, data);
}

void TDLLRPCtrller::ShowFormModal(Variant& modalResult) {
    int result = 2;
    if (Form) {
        try {
            result = Form->FormShowModal();
        } catch (const std::exception& e) {
            // A form that cannot go modal (it is shown already) answers as cancelled.
            WriteAlertLog(std::string("ShowFormModal: ") + e.what());
            result = 2;
        }
    }
    modalResult = Variant(result);
}

void TDLLRPCtrller::FreeForm() {
    if (!Form || Form->FormDestroying()) return;
    Form->FreeFormObject();
}

int TDLLRPCtrller::GetInfo(Variant& info) {
    if (!Form) return -1;
    Variant result = VarArrayCreate({{0, 3}});
    result[0] = Form->FormUserID();
    result[1] = Form->FormCompanyID();
    result[2] = Form->FormProgramCode();
    result[3] = Form->FormProgramName();
    info = std::move(result);
    return 0;
}

bool TDLLRPCtrller::IsFormFreed() {
    return Form == nullptr;
}

void TDLLRPCtrller::DoShow(TObject* sender) {
    SavedOnShow(sender);
    TDLLBaseController::DoShow(sender);
}

void TDLLRPCtrller::DoHide(TObject* sender) {
    SavedOnHide(sender);
    TDLLBaseController::DoHide(sender);
}

void TDLLRPCtrller::DoDestroy(TObject* sender) {
    if (Form) {
        ResultCode = Form->FormResultCode();
        ResultData = Form->FormResultData();
        SavedOnDestroy(sender);
        TDLLBaseController::DoDestroy(sender);
    }
    Form = nullptr;
}

}  // namespace kvt
