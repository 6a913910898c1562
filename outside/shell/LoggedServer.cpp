/*
 * Wraps an automation object so that an observer sees the name and arguments of each Invoke. Each
 * object the registered factory creates gets its own server and wrapper around a copy of the same
 * observer.
 */
#include "outside/shell/LoggedServer.h"

#include <memory>

#include "outside/appserver/ReportCounterServer.h"

namespace kvt::shell {

Variant TLoggedDispatch::Invoke(std::string_view name, TInvokeKind kind, std::vector<Variant>& args) {
    // Runs before the inner call, which gets args by reference and could change them.
    if (FObserver) FObserver(std::string(name), args);
    return FInner->Invoke(name, kind, args);
}

void RegisterLoggedReportServer(TServerCallObserver observer) {
    RegisterOleClass(std::string(ReportCounterProgId), [observer]() -> IDispatchPtr {
        return std::make_shared<TLoggedDispatch>(std::make_shared<TReportCounterServer>(), observer);
    });
}

}  // namespace kvt::shell
