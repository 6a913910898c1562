/*
 * Creates the module's controller through a class reference that another unit fills in, and passes
 * the controller's life-cycle events to the shell, each under its own code, through the single
 * exit DoEvent.
 */
#include "host/DLLBaseCtrller.h"

#include <string>

#include "platform/Errors.h"

namespace kvt {

// The null is a constant initialiser, so it is in place before any constructor of a static object
// runs and cannot overwrite the reference that the unit in DLLRPCtrller.cpp registers.
const TDLLControllerClass* DLLControllerClass = nullptr;

TDLLBaseController* NewDLLController() {
    if (!DLLControllerClass || !DLLControllerClass->Create)
        throw Exception(std::string(MissingControllerClassMessage));
    return DLLControllerClass->Create();
}

TDLLBaseController::~TDLLBaseController() = default;

void TDLLBaseController::DoCreated() {
    DoEvent(DLLEventCreated, this);
}

// The report-program controller chains the form's own handlers; the base only reports.
void TDLLBaseController::DoShow(TObject*) {
    DoEvent(DLLEventShown, this);
}

void TDLLBaseController::DoHide(TObject*) {
    DoEvent(DLLEventHidden, this);
}

void TDLLBaseController::DoDestroy(TObject*) {
    DoEvent(DLLEventDestroyed, this);
}

void TDLLBaseController::DoExtraEvent() {
    DoEvent(DLLEventExtra, this);
}

void TDLLBaseController::DoEvent(int code, TDLLBaseController* sender) {
    if (OnEvent) OnEvent(code, sender);
}

void TDLLBaseController::Reserved17() {}

}  // namespace kvt
