#pragma once
// The controller class reference GetController instantiates, and the errors the shell sees when
// the module's main block left a class reference unset.

#include <string_view>

#include "host/ModuleController.h"

namespace kvt {

// A class reference of controllers: its name and how to make one.
struct TDLLControllerClass {
    const char* ClassName;
    TDLLBaseController* (*Create)();
};

// Set by the report-program controller's unit; nil until then.
extern const TDLLControllerClass* DLLControllerClass;

inline constexpr std::string_view MissingControllerClassMessage =
    "KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible";
inline constexpr std::string_view MissingFormClassMessage =
    "KVT DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible";

// What GetController does: a new instance of DLLControllerClass; throws kvt::Exception with
// MissingControllerClassMessage when it is nil.
TDLLBaseController* NewDLLController();

}  // namespace kvt
