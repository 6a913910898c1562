#pragma once
// Base of automation objects written in C++: members are declared once in a table (methods with
// their argument counts, readable and writable properties) and answered by name. Including this
// header gives the whole automation layer: late-bound calls and creation by ProgID.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dispatch.h"
#include "platform/OleClassRegistry.h"
#include "platform/Variant.h"

namespace kvt {

using TOleArgs = std::vector<Variant>;

class TAutomationObject : public IDispatch {
  public:
    using TMethodFn = std::function<Variant(TOleArgs& args)>;
    using TGetterFn = std::function<Variant()>;
    using TSetterFn = std::function<void(const Variant& value)>;
    static constexpr int AnyArgCount = -1;

    struct TMethodEntry {
        std::string Name;
        int MinArgs = 0;
        int MaxArgs = 0;  // AnyArgCount: no upper limit
        TMethodFn Call;
        TMethodEntry(std::string name, int argCount, TMethodFn call)
            : Name(std::move(name)), MinArgs(argCount), MaxArgs(argCount), Call(std::move(call)) {}
        TMethodEntry(std::string name, int minArgs, int maxArgs, TMethodFn call)
            : Name(std::move(name)), MinArgs(minArgs), MaxArgs(maxArgs), Call(std::move(call)) {}
    };
    struct TPropertyEntry {
        std::string Name;
        TGetterFn Get;  // empty: write-only
        TSetterFn Put;  // empty: read-only
    };

    // Method: a method of the name, else a readable property when no arguments are given.
    // PropertyGet: a readable property, else a method of the name (indexed reads).
    // PropertyPut: a writable property; args holds exactly the new value.
    // A member that throws surfaces as EOleError: its own EOleError unchanged, a failed variant
    // conversion as oleTypeMismatch, anything else as oleException with the member's message.
    Variant Invoke(std::string_view name, TInvokeKind kind, TOleArgs& args) override;
    bool HasMember(std::string_view name) const override;
    // Declared names in alphabetical order (without regard to case).
    std::vector<std::string> MemberNames() const;

  protected:
    TAutomationObject() = default;

    // A later declaration of a name replaces the earlier one, so a derived class can override.
    void DefineMethods(std::initializer_list<TMethodEntry> methods);
    void DefineProperties(std::initializer_list<TPropertyEntry> properties);
    void DefineMethod(std::string name, int argCount, TMethodFn call);
    void DefineMethod(std::string name, int minArgs, int maxArgs, TMethodFn call);
    void DefineProperty(std::string name, TGetterFn get, TSetterFn put = {});

    template <class T>
    void DefineMethod(std::string name, int argCount, Variant (T::*fn)(TOleArgs&)) {
        T* self = static_cast<T*>(this);
        DefineMethod(std::move(name), argCount, [self, fn](TOleArgs& a) { return (self->*fn)(a); });
    }
    template <class T>
    void DefineProperty(std::string name, Variant (T::*get)() const,
                        void (T::*put)(const Variant&) = nullptr) {
        T* self = static_cast<T*>(this);
        TSetterFn setter;
        if (put) setter = [self, put](const Variant& v) { (self->*put)(v); };
        DefineProperty(
            std::move(name), [self, get]() { return (self->*get)(); }, std::move(setter));
    }

  private:
    struct TNoCaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    Variant CallMethod(const TMethodEntry& m, TOleArgs& args);

    std::map<std::string, TMethodEntry, TNoCaseLess> FMethods;
    std::map<std::string, TPropertyEntry, TNoCaseLess> FProperties;
};

}  // namespace kvt
