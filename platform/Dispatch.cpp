/*
 * Runs late-bound calls, property reads and property writes by name on an automation object, given
 * either as a pointer or inside a variant. The variant overloads unwrap the object with
 * FromVariant and hand it to the pointer overloads, which check it with Target and then call
 * Invoke. A wrong variant type or a null pointer thus ends in EOleError before Invoke is reached.
 */
#include "platform/Dispatch.h"

#include <utility>

namespace kvt {

namespace {

IDispatch& Target(const IDispatchPtr& obj, std::string_view member) {
    if (!obj)
        throw EOleError(oleNullObject,
                        "Automation object not assigned (calling " + std::string(member) + ")");
    return *obj;
}

// Tests only the type tag; a null dispatch pointer held in the variant passes here and is caught
// later by Target.
IDispatchPtr FromVariant(const Variant& obj, std::string_view member) {
    if (obj.VarType() != varDispatch)
        throw EOleError(oleTypeMismatch, "Variant of type (" + Variant::TypeName(obj.VarType()) +
                                             ") is not an automation object (calling " + std::string(member) +
                                             ")");
    return obj.AsDispatch();
}

}  // namespace

// args belongs to this call alone, so anything Invoke writes back into the vector is dropped on
// return; OleCallVar passes the caller's vector instead.
Variant OleCall(const IDispatchPtr& obj, std::string_view method, std::vector<Variant> args) {
    return Target(obj, method).Invoke(method, TInvokeKind::Method, args);
}

Variant OleCallVar(const IDispatchPtr& obj, std::string_view method, std::vector<Variant>& args) {
    return Target(obj, method).Invoke(method, TInvokeKind::Method, args);
}

Variant OleGet(const IDispatchPtr& obj, std::string_view property, std::vector<Variant> args) {
    return Target(obj, property).Invoke(property, TInvokeKind::PropertyGet, args);
}

void OleSet(const IDispatchPtr& obj, std::string_view property, const Variant& value) {
    // Invoke takes a modifiable vector, so the new value travels in a local one as args[0].
    std::vector<Variant> args{value};
    Target(obj, property).Invoke(property, TInvokeKind::PropertyPut, args);
}

Variant OleCall(const Variant& obj, std::string_view method, std::vector<Variant> args) {
    return OleCall(FromVariant(obj, method), method, std::move(args));
}

Variant OleCallVar(const Variant& obj, std::string_view method, std::vector<Variant>& args) {
    return OleCallVar(FromVariant(obj, method), method, args);
}

Variant OleGet(const Variant& obj, std::string_view property, std::vector<Variant> args) {
    return OleGet(FromVariant(obj, property), property, std::move(args));
}

void OleSet(const Variant& obj, std::string_view property, const Variant& value) {
    OleSet(FromVariant(obj, property), property, value);
}

}  // namespace kvt
