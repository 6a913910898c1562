#pragma once
// Every call the host objects receive, in order, so the shell can print what the module asked.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Dispatch.h"
#include "platform/Variant.h"

namespace kvt {

struct THostCall {
    std::string Object;  // "Host", "Counter", "Validator", "F2Window"
    std::string Member;
    TInvokeKind Kind = TInvokeKind::Method;
    std::vector<Variant> Args;  // objects among them are recorded as the text "(object)"
};

// One line: Object.Member(arg, arg, ...) with texts quoted and arrays in brackets.
std::string DescribeHostCall(const THostCall& call);
std::string DescribeVariant(const Variant& value);

class THostCallLog {
  public:
    using TObserver = std::function<void(const THostCall& call)>;

    void Record(std::string object, std::string_view member, TInvokeKind kind,
                const std::vector<Variant>& args);
    std::vector<THostCall> Calls() const;
    void Clear();
    // Called after each recorded call (the shell prints it as it happens).
    void SetObserver(TObserver observer);

  private:
    mutable std::mutex FLock;
    std::vector<THostCall> FCalls;
    TObserver FObserver;
};

}  // namespace kvt
