#pragma once
// Late-bound calls by name with variant arguments, the contract every outside component
// (shell host objects, servers, plug-ins) answers. Arguments are positional: args[0] is the first.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace kvt {

enum class TInvokeKind { Method, PropertyGet, PropertyPut };

// Error codes keep the platform's numbering so they read the same in a log.
enum TOleErrorCode : std::int32_t {
    oleUnknownName = static_cast<std::int32_t>(0x80020006u),
    oleMemberNotFound = static_cast<std::int32_t>(0x80020003u),
    oleBadParamCount = static_cast<std::int32_t>(0x8002000Eu),
    oleTypeMismatch = static_cast<std::int32_t>(0x80020005u),
    oleException = static_cast<std::int32_t>(0x80020009u),
    oleInvalidClassString = static_cast<std::int32_t>(0x800401F3u),
    oleClassNotRegistered = static_cast<std::int32_t>(0x80040154u),
    oleNullObject = static_cast<std::int32_t>(0x80004003u),
};

// A failing late-bound call or object creation.
class EOleError : public std::runtime_error {
  public:
    EOleError(std::int32_t errorCode, const std::string& message)
        : std::runtime_error(message), FErrorCode(errorCode) {}
    std::int32_t ErrorCode() const { return FErrorCode; }

  private:
    std::int32_t FErrorCode;
};

class IDispatch {
  public:
    virtual ~IDispatch() = default;
    // Names match without regard to case. A "var" argument is written back into args.
    // Failures throw EOleError.
    virtual Variant Invoke(std::string_view name, TInvokeKind kind, std::vector<Variant>& args) = 0;
    // True when the object answers the name (with any kind).
    virtual bool HasMember(std::string_view name) const = 0;
};

// Caller-side helpers. A null object throws EOleError (oleNullObject) naming the member.
Variant OleCall(const IDispatchPtr& obj, std::string_view method, std::vector<Variant> args = {});
// Like OleCall, with "var" arguments written back into args.
Variant OleCallVar(const IDispatchPtr& obj, std::string_view method, std::vector<Variant>& args);
// Property read; arguments index an indexed property.
Variant OleGet(const IDispatchPtr& obj, std::string_view property, std::vector<Variant> args = {});
void OleSet(const IDispatchPtr& obj, std::string_view property, const Variant& value);

// The same on a variant holding a dispatch object; other kinds throw EOleError.
Variant OleCall(const Variant& obj, std::string_view method, std::vector<Variant> args = {});
Variant OleCallVar(const Variant& obj, std::string_view method, std::vector<Variant>& args);
Variant OleGet(const Variant& obj, std::string_view property, std::vector<Variant> args = {});
void OleSet(const Variant& obj, std::string_view property, const Variant& value);

}  // namespace kvt
