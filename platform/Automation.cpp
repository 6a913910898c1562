/*
 * Answers late-bound calls by member name from two tables, one of methods and one of properties,
 * whose keys compare without regard to ASCII case. The Define functions fill the tables and keep a
 * name in one table at a time. Invoke looks the name up in both, picks the method, getter or
 * setter that suits the call kind, checks the argument count and runs the stored function.
 * Failures leave it as EOleError with a code that tells an unknown name, a wrong count, a wrong
 * kind of access and an error inside the member apart.
 */
#include "platform/Automation.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace kvt {

namespace {

// Folds A to Z and leaves other bytes alone, so the result does not depend on the locale and the
// bytes of multi-byte UTF-8 characters stay intact.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The unlimited case is tested first because its maximum is -1 and would otherwise print as "1 to
// -1".
std::string CountText(int minArgs, int maxArgs) {
    if (maxArgs == TAutomationObject::AnyArgCount) return "at least " + std::to_string(minArgs);
    if (minArgs == maxArgs) return std::to_string(minArgs);
    return std::to_string(minArgs) + " to " + std::to_string(maxArgs);
}

}  // namespace

// Both maps and MemberNames use this order, so "Text" and "TEXT" are one key. Any change must keep
// it a strict weak ordering, which std::map and std::sort rely on.
bool TAutomationObject::TNoCaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

void TAutomationObject::DefineMethods(std::initializer_list<TMethodEntry> methods) {
    for (const TMethodEntry& m : methods) DefineMethod(m.Name, m.MinArgs, m.MaxArgs, m.Call);
}

void TAutomationObject::DefineProperties(std::initializer_list<TPropertyEntry> properties) {
    for (const TPropertyEntry& p : properties) DefineProperty(p.Name, p.Get, p.Put);
}

void TAutomationObject::DefineMethod(std::string name, int argCount, TMethodFn call) {
    DefineMethod(std::move(name), argCount, argCount, std::move(call));
}

void TAutomationObject::DefineMethod(std::string name, int minArgs, int maxArgs, TMethodFn call) {
    // emplace does not overwrite an existing key, so the old entry has to go first. Erasing from
    // both tables also lets a method replace a property of the same name, and Invoke relies on a
    // name being in one table.
    FMethods.erase(name);
    FProperties.erase(name);
    // The entry takes its own copy of the name here, before the next line moves the name into the
    // key.
    TMethodEntry entry(name, minArgs, maxArgs, std::move(call));
    FMethods.emplace(std::move(name), std::move(entry));
}

void TAutomationObject::DefineProperty(std::string name, TGetterFn get, TSetterFn put) {
    FMethods.erase(name);
    FProperties.erase(name);
    TPropertyEntry entry{name, std::move(get), std::move(put)};
    FProperties.emplace(std::move(name), std::move(entry));
}

bool TAutomationObject::HasMember(std::string_view name) const {
    return FMethods.find(name) != FMethods.end() || FProperties.find(name) != FProperties.end();
}

std::vector<std::string> TAutomationObject::MemberNames() const {
    std::vector<std::string> names;
    for (const auto& [name, m] : FMethods) names.push_back(name);
    for (const auto& [name, p] : FProperties) names.push_back(name);
    // Each map is sorted by itself, but the two runs are joined end to end, so the whole list
    // needs sorting.
    std::sort(names.begin(), names.end(), TNoCaseLess{});
    return names;
}

Variant TAutomationObject::CallMethod(const TMethodEntry& m, TOleArgs& args) {
    const int count = static_cast<int>(args.size());
    // AnyArgCount is -1, so it must be excluded before the upper bound is compared; otherwise each
    // count would exceed it. The check runs before the call, so a method can index its first
    // MinArgs arguments without testing the size.
    if (count < m.MinArgs || (m.MaxArgs != AnyArgCount && count > m.MaxArgs))
        throw EOleError(oleBadParamCount, "Invalid number of parameters for " + Quoted(m.Name) +
                                              ": expected " + CountText(m.MinArgs, m.MaxArgs) + ", got " +
                                              std::to_string(count));
    return m.Call(args);
}

Variant TAutomationObject::Invoke(std::string_view name, TInvokeKind kind, TOleArgs& args) {
    auto method = FMethods.find(name);
    auto property = FProperties.find(name);
    // Past this check exactly one of the two iterators is valid, which is why the branches below
    // may use one as soon as the other is known to be the end.
    if (method == FMethods.end() && property == FProperties.end())
        throw EOleError(oleUnknownName, "Unknown name " + Quoted(name));
    try {
        switch (kind) {
            case TInvokeKind::Method:
                if (method != FMethods.end()) return CallMethod(method->second, args);
                // The name is a property here. Called like a method it is read, which works
                // without arguments; the fall through then reaches the getter.
                if (!args.empty())
                    throw EOleError(oleBadParamCount, "Invalid number of parameters for " +
                                                          Quoted(property->first) + ": expected 0, got " +
                                                          std::to_string(args.size()));
                [[fallthrough]];
            case TInvokeKind::PropertyGet:
                if (property != FProperties.end()) {
                    if (!property->second.Get)
                        throw EOleError(oleMemberNotFound,
                                        "Property " + Quoted(property->first) + " is write-only");
                    if (!args.empty())
                        throw EOleError(oleBadParamCount, "Invalid number of parameters for " +
                                                              Quoted(property->first) + ": expected 0, got " +
                                                              std::to_string(args.size()));
                    return property->second.Get();
                }
                // No property has the name, so the method iterator is valid. The arguments of an
                // indexed read pass through the same count check as a plain call.
                return CallMethod(method->second, args);
            case TInvokeKind::PropertyPut:
                if (property == FProperties.end())
                    throw EOleError(oleMemberNotFound,
                                    Quoted(method->first) + " is a method, not a property");
                if (!property->second.Put)
                    throw EOleError(oleMemberNotFound,
                                    "Property " + Quoted(property->first) + " is read-only");
                if (args.size() != 1)
                    throw EOleError(oleBadParamCount, "Invalid number of parameters for " +
                                                          Quoted(property->first) + ": expected 1, got " +
                                                          std::to_string(args.size()));
                property->second.Put(args[0]);
                return Variant();
        }
    } catch (const EOleError&) {
        // Handlers are tried in order, so this one stands first to keep the error's own code,
        // including those thrown in the switch above.
        throw;
    } catch (const EVariantError& e) {
        throw EOleError(oleTypeMismatch, e.what());
    } catch (const std::exception& e) {
        throw EOleError(oleException, e.what());
    }
    // Reached when kind is none of the three enumerators, since each case returns or throws.
    return Variant();
}

}  // namespace kvt
