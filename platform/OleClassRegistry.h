#pragma once
// Automation objects created by ProgID ("ReportCounterS.dmReportCounter"). Built-in classes are
// registered in process; any other ProgID is looked up in the registry stand-in under
// HKEY_CLASSES_ROOT\<ProgID>, whose values name the plug-in:
//
//     [HKEY_CLASSES_ROOT\QueueManagerC.Class1]
//     Library=QueueManagerC.dll        ; file or bare name, loaded through TDynamicLibrary
//     Factory=KvtCreateQueueManager    ; exported function of type TOleFactoryExport
//
// The plug-in hands its object back as a shared pointer, so the object is destroyed by the code
// (and allocator) that made it; the library stays loaded while any object from it lives.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dispatch.h"

namespace kvt {

using TOleFactory = std::function<IDispatchPtr()>;

// Signature of a plug-in's exported factory (declare it extern "C"): writes a new object into
// *result and leaves it empty when it cannot create one. It must not throw.
using TOleFactoryExport = void (*)(IDispatchPtr* result);

// Registers or replaces a built-in class (process-wide, thread-safe).
void RegisterOleClass(std::string progId, TOleFactory factory);
bool UnregisterOleClass(std::string_view progId);
bool IsOleClassRegistered(std::string_view progId);

// Built-in registrations first (ProgIDs match without regard to case), then the registry.
// Throws EOleError: oleInvalidClassString "Invalid class string "<ProgID>"" when the ProgID is
// known nowhere; oleClassNotRegistered when its library or factory cannot be loaded, or the
// factory gives no object (the message says which).
IDispatchPtr CreateOleObject(std::string_view progId);

}  // namespace kvt
