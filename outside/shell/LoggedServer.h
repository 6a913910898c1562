#pragma once
// The application server as the shell runs it in process, with every call it receives reported
// before it is answered.

#include <functional>
#include <string>
#include <vector>

#include "platform/Automation.h"

namespace kvt::shell {

using TServerCallObserver = std::function<void(const std::string& member, const std::vector<Variant>& args)>;

class TLoggedDispatch : public IDispatch {
  public:
    TLoggedDispatch(IDispatchPtr inner, TServerCallObserver observer)
        : FInner(std::move(inner)), FObserver(std::move(observer)) {}
    Variant Invoke(std::string_view name, TInvokeKind kind, std::vector<Variant>& args) override;
    bool HasMember(std::string_view name) const override { return FInner->HasMember(name); }

  private:
    IDispatchPtr FInner;
    TServerCallObserver FObserver;
};

// Registers "ReportCounterS.dmReportCounter" so that modules get the logged in-process server.
void RegisterLoggedReportServer(TServerCallObserver observer);

}  // namespace kvt::shell
