#pragma once
// Run-time type information: each class publishes its properties and methods by name, and the
// class registry creates components by class name. Form resources, language packages, option
// capture and the converter all go through this one mechanism.
//
// How a class publishes itself (one declarative table next to its definition):
//
//   // TLabel.h
//   class TLabel : public TGraphicControl {
//       KVT_CLASS(TLabel)
//   public:
//       explicit TLabel(TComponent* owner);
//       ...
//   };
//
//   // TLabel.cpp
//   const TClassInfo& TLabel::StaticClassInfo() {
//       static const TClassInfo info("TLabel", &TGraphicControl::StaticClassInfo(),
//           DescribeClass<TLabel>([](TClassBuilder<TLabel>& c) {
//               c.Creatable();                                   // new TLabel(owner) by name
//               c.String("Caption", &TLabel::Caption, &TLabel::SetCaption);
//               c.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize);
//               c.Enum("Alignment", AlignmentTypeInfo(), &TLabel::Alignment, &TLabel::SetAlignment);
//               c.Object("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
//               c.Event("OnClick", "TNotifyEvent", &TLabel::OnClick);  // a public TEvent member
//               c.Message(WM_LBUTTONDOWN, &TLabel::WMLButtonDown);     // void (TMessage&)
//           }));
//       return info;
//   }
//
// A form publishes its handlers with c.Method("btnOkClick", &TfrmMain::btnOkClick), so a resource
// can bind "OnClick = btnOkClick". Getters and setters may be members of a base class; a setter
// of nullptr makes the property read-only. The toolkit's own classes are registered on the first
// look-up by name (RegisterStandardClasses); other layers call RegisterClass for theirs before
// reading a resource that names them (describing a class also registers it).

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Variant.h"
#include "ui/Events.h"
#include "ui/Messages.h"

namespace kvt {

class TClassInfo;
class TComponent;
class TObject;

// A property that does not exist, is read-only, or cannot take the given value.
class EPropertyError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A class name that no registered class carries ("Class TFoo not found").
class EClassNotFound : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TTypeKind {
    tkString,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkBoolean,
    tkSet,
    tkFloat,
    tkMethod,
    tkClass,
    tkVariant,
};
// Integers, characters, enumerations, Booleans and sets are ordinal.
bool IsOrdinalKind(TTypeKind kind);

// Names for integer values of a type (colour names for TColor, cursor names, character sets).
struct TIdentMapEntry {
    int Value;
    const char* Name;
};
using TIdentMap = std::vector<TIdentMapEntry>;
// Names compare without regard to case.
bool IdentToInt(const TIdentMap& map, std::string_view ident, int& value);
bool IntToIdent(const TIdentMap& map, int value, std::string& ident);

struct TTypeInfo {
    std::string Name;  // "string", "Integer", "Boolean", "TColor", "TAlign", "TFontStyles", "TNotifyEvent"
    TTypeKind Kind = tkInteger;
    // Enumeration members in ordinal order; for a set, the members of its element type (bit n = member n).
    std::vector<std::string> Names;
    const TIdentMap* Idents = nullptr;
};

// A type of the given kind; names are the members of an enumeration or of a set's element type.
// Each ...TypeInfo() function keeps its result in a static, so the type is one object.
TTypeInfo MakeTypeInfo(std::string name, TTypeKind kind, std::vector<std::string> names = {});

// The simple types; each is one object for the whole process.
const TTypeInfo& StringTypeInfo();
const TTypeInfo& IntegerTypeInfo();
const TTypeInfo& BooleanTypeInfo();  // an enumeration of False, True
const TTypeInfo& CharTypeInfo();
const TTypeInfo& FloatTypeInfo();
const TTypeInfo& VariantTypeInfo();
const TTypeInfo& ClassTypeInfo();  // shared by object properties; the class is on the property
const TTypeInfo& EventTypeInfo(std::string_view typeName);  // "TNotifyEvent", "TKeyEvent" ...

// Identifier maps kept by type name, so a rule can ask whether an integer type has one.
void RegisterIntegerConsts(const TTypeInfo& type);
const TIdentMap* FindIdentMap(std::string_view typeName);

// Enumeration and set texts. Names compare without regard to case; a set text is "[a,b]".
int GetEnumValue(const TTypeInfo& type, std::string_view name);           // -1 when not a member
std::string GetEnumName(const TTypeInfo& type, int value);                // "" when out of range
std::uint32_t StringToSet(const TTypeInfo& type, std::string_view text);  // throws EPropertyError
std::string SetToString(const TTypeInfo& type, std::uint32_t value, bool brackets = true);

class TPropInfo {
  public:
    std::string Name;
    const TTypeInfo* Type = nullptr;

    TTypeKind Kind() const { return Type->Kind; }
    // The declared type's name; for an object property the class name ("TFont", "TStrings").
    std::string TypeName() const;
    // For an object property: the class of the object it holds.
    const TClassInfo* ObjectClass() const { return FObjectClass ? &FObjectClass() : nullptr; }
    bool IsWritable() const;

    // Typed access. Each throws EPropertyError when the property is of another kind or read-only.
    std::int64_t GetOrd(const TObject* obj) const;
    void SetOrd(TObject* obj, std::int64_t value) const;
    std::string GetStr(const TObject* obj) const;
    void SetStr(TObject* obj, const std::string& value) const;
    double GetFloat(const TObject* obj) const;
    void SetFloat(TObject* obj, double value) const;
    Variant GetVariant(const TObject* obj) const;
    void SetVariant(TObject* obj, const Variant& value) const;
    TMethod GetMethod(const TObject* obj) const;
    void SetMethod(TObject* obj, const TMethod& value) const;  // throws when of another event type
    TObject* GetObject(const TObject* obj) const;
    void SetObject(TObject* obj, TObject* value) const;

    // The value as a variant (string, integer, Boolean, double, variant) and back, converting by
    // the property's type: enumeration and set names, Boolean "True"/"False" (trimmed), the
    // type's identifier map. A value that does not fit throws EPropertyError.
    Variant GetValue(const TObject* obj) const;
    void SetValue(TObject* obj, const Variant& value) const;

    // Filled by TClassBuilder.
    std::function<std::int64_t(const TObject*)> FGetOrd;
    std::function<void(TObject*, std::int64_t)> FSetOrd;
    std::function<std::string(const TObject*)> FGetStr;
    std::function<void(TObject*, const std::string&)> FSetStr;
    std::function<double(const TObject*)> FGetFloat;
    std::function<void(TObject*, double)> FSetFloat;
    std::function<Variant(const TObject*)> FGetVariant;
    std::function<void(TObject*, const Variant&)> FSetVariant;
    std::function<TMethod(const TObject*)> FGetMethod;
    std::function<void(TObject*, const TMethod&)> FSetMethod;
    std::function<TObject*(const TObject*)> FGetObject;
    std::function<void(TObject*, TObject*)> FSetObject;
    const TClassInfo& (*FObjectClass)() = nullptr;
};

// A published method: binds the method of an object into a handler value.
struct TMethodInfo {
    std::string Name;
    std::function<TMethod(TObject*)> Bind;
};

// A published field: the form's member that points to the component of the same name.
struct TFieldInfo {
    std::string Name;
    const TClassInfo& (*FieldClass)() = nullptr;
    std::function<void(TObject*, TObject*)> Set;  // nullptr clears it
};

struct TMessageHandlerInfo {
    unsigned Msg = 0;
    std::function<void(TObject*, TMessage&)> Handler;
};

// What DescribeClass collects for one class.
struct TClassDescription {
    std::vector<TPropInfo> Properties;
    std::vector<TMethodInfo> Methods;
    std::vector<TFieldInfo> Fields;
    std::vector<TMessageHandlerInfo> Handlers;
    std::function<TComponent*(TComponent*)> Create;  // empty when not creatable by name
    const char* Resource = nullptr;                  // the class's own form resource text, if any
};

class TClassInfo {
  public:
    // Describing a class registers it with the class registry.
    TClassInfo(std::string name, const TClassInfo* parent, TClassDescription description);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& Name() const { return FName; }
    const TClassInfo* Parent() const { return FParent; }
    bool InheritsFrom(const TClassInfo& other) const;

    // Published properties, inherited ones first; names compare without regard to case.
    const TPropInfo* FindProperty(std::string_view name) const;
    std::vector<const TPropInfo*> Properties() const;
    const std::vector<TPropInfo>& OwnProperties() const { return FDescription.Properties; }
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    // The form resource this class itself carries (not its ancestors'), or nullptr.
    const char* OwnResource() const { return FDescription.Resource; }
    // The published method whose handler has this identity, for naming a bound handler.
    const TMethodInfo* FindMethodOf(const TObject* obj, const TMethod& handler) const;
    // The handler this class itself declares for msg (not its ancestors').
    const TMessageHandlerInfo* OwnMessageHandler(unsigned msg) const;

    bool CanCreate() const { return static_cast<bool>(FDescription.Create); }
    TComponent* Create(TComponent* owner) const;  // throws EClassNotFound when not creatable

  private:
    std::string FName;
    const TClassInfo* FParent;
    TClassDescription FDescription;
};

// The base of every object that has class information.
class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }

    const std::string& ClassName() const { return ClassInfo().Name(); }
    const TClassInfo* ClassParent() const { return ClassInfo().Parent(); }
    bool InheritsFrom(const TClassInfo& cls) const { return ClassInfo().InheritsFrom(cls); }
    template <class T>
    bool Is() const {
        return InheritsFrom(T::StaticClassInfo());
    }

    // Runs the handler the most derived class declares for the message, else DefaultHandler.
    void Dispatch(TMessage& message);
    // From a handler: runs the handler of the classes above `from` ("inherited").
    void DispatchInherited(TMessage& message, const TClassInfo& from);
    virtual void DefaultHandler(TMessage& message) {}

  private:
    void DispatchFrom(TMessage& message, const TClassInfo* cls);
};

#define KVT_CLASS(ClassName)                              \
  public:                                                 \
    static const ::kvt::TClassInfo& StaticClassInfo();    \
    const ::kvt::TClassInfo& ClassInfo() const override { \
        return StaticClassInfo();                         \
    }                                                     \
                                                          \
  private:

// The class registry. Look-ups by name compare without regard to case.
void RegisterClass(const TClassInfo& cls);
const TClassInfo* FindClass(std::string_view name);
const TClassInfo& GetClass(std::string_view name);  // throws EClassNotFound "Class X not found"
TComponent* CreateComponent(std::string_view className, TComponent* owner);
// Registers the toolkit's own classes; the first look-up by name calls it.
void RegisterStandardClasses();

// Builds a class description from member functions and members of T (see the top of this file).
template <class T>
class TClassBuilder {
  public:
    void Creatable();

    template <class G, class S>
    void String(std::string name, G get, S set);
    template <class G, class S>
    void Integer(std::string name, G get, S set, const TTypeInfo& type = IntegerTypeInfo());
    template <class G, class S>
    void Boolean(std::string name, G get, S set);
    template <class G, class S>
    void Char(std::string name, G get, S set);
    template <class G, class S>
    void Enum(std::string name, const TTypeInfo& type, G get, S set);
    template <class G, class S>
    void Set(std::string name, const TTypeInfo& type, G get, S set);
    template <class G, class S>
    void Float(std::string name, G get, S set);
    template <class G, class S>
    void VariantValue(std::string name, G get, S set);
    // get returns a pointer to a TObject descendant; set takes one (nullptr: read-only).
    template <class G, class S>
    void Object(std::string name, G get, S set);
    // member is a public TEvent<...> data member of T or a base.
    template <class M>
    void Event(std::string name, std::string_view typeName, M member);
    template <class M>
    void Method(std::string name, M method);
    template <class M>
    void Message(unsigned msg, M handler);
    // member is a public pointer (TEdit* T::*) that the resource reader sets to the component of that name.
    template <class M>
    void Field(std::string name, M member);
    // The text of the form resource of this class (a string literal, kept by pointer).
    void Resource(const char* text) { FDescription.Resource = text; }

    TClassDescription Take() { return std::move(FDescription); }

  private:
    static T* Self(TObject* obj) { return static_cast<T*>(obj); }
    static const T* Self(const TObject* obj) { return static_cast<const T*>(obj); }
    TPropInfo& Add(std::string name, const TTypeInfo& type);
    template <class G, class S>
    void Ordinal(std::string name, const TTypeInfo& type, G get, S set, std::int64_t limit, bool isSet);

    TClassDescription FDescription;
};

template <class T, class F>
TClassDescription DescribeClass(F&& describe) {
    TClassBuilder<T> builder;
    describe(builder);
    return builder.Take();
}

// ---- template definitions -------------------------------------------------------------------

template <class T>
void TClassBuilder<T>::Creatable() {
    FDescription.Create = [](TComponent* owner) -> TComponent* { return new T(owner); };
}

template <class T>
TPropInfo& TClassBuilder<T>::Add(std::string name, const TTypeInfo& type) {
    FDescription.Properties.emplace_back();
    TPropInfo& p = FDescription.Properties.back();
    p.Name = std::move(name);
    p.Type = &type;
    return p;
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::String(std::string name, G get, S set) {
    TPropInfo& p = Add(std::move(name), StringTypeInfo());
    p.FGetStr = [get](const TObject* o) { return std::string(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>)
        p.FSetStr = [set](TObject* o, const std::string& v) { std::invoke(set, Self(o), v); };
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Ordinal(std::string name, const TTypeInfo& type, G get, S set, std::int64_t limit,
                               bool isSet) {
    using V = std::decay_t<std::invoke_result_t<G, const T*>>;
    TPropInfo& p = Add(std::move(name), type);
    p.FGetOrd = [get](const TObject* o) { return static_cast<std::int64_t>(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>) {
        std::string propName = p.Name;
        p.FSetOrd = [set, limit, isSet, propName](TObject* o, std::int64_t v) {
            bool bad = isSet ? (v < 0 || v >= limit) : (limit > 0 && (v < 0 || v >= limit));
            if (bad) throw EPropertyError("Invalid property value " + std::to_string(v) + " for " + propName);
            std::invoke(set, Self(o), static_cast<V>(v));
        };
    }
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Integer(std::string name, G get, S set, const TTypeInfo& type) {
    Ordinal(std::move(name), type, get, set, 0, false);
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Boolean(std::string name, G get, S set) {
    Ordinal(std::move(name), BooleanTypeInfo(), get, set, 2, false);
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Char(std::string name, G get, S set) {
    Ordinal(std::move(name), CharTypeInfo(), get, set, 0x110000, false);
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Enum(std::string name, const TTypeInfo& type, G get, S set) {
    Ordinal(std::move(name), type, get, set, static_cast<std::int64_t>(type.Names.size()), false);
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Set(std::string name, const TTypeInfo& type, G get, S set) {
    Ordinal(std::move(name), type, get, set, std::int64_t{1} << type.Names.size(), true);
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Float(std::string name, G get, S set) {
    TPropInfo& p = Add(std::move(name), FloatTypeInfo());
    p.FGetFloat = [get](const TObject* o) { return static_cast<double>(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>)
        p.FSetFloat = [set](TObject* o, double v) { std::invoke(set, Self(o), v); };
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::VariantValue(std::string name, G get, S set) {
    TPropInfo& p = Add(std::move(name), VariantTypeInfo());
    p.FGetVariant = [get](const TObject* o) { return Variant(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>)
        p.FSetVariant = [set](TObject* o, const Variant& v) { std::invoke(set, Self(o), v); };
}

template <class T>
template <class G, class S>
void TClassBuilder<T>::Object(std::string name, G get, S set) {
    using P = std::invoke_result_t<G, const T*>;
    using C = std::remove_cv_t<std::remove_pointer_t<P>>;
    static_assert(std::is_base_of_v<TObject, C>, "an object property holds a TObject descendant");
    TPropInfo& p = Add(std::move(name), ClassTypeInfo());
    p.FObjectClass = &C::StaticClassInfo;
    p.FGetObject = [get](const TObject* o) -> TObject* { return const_cast<C*>(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>) {
        std::string propName = p.Name;
        p.FSetObject = [set, propName](TObject* o, TObject* v) {
            if (v && !v->InheritsFrom(C::StaticClassInfo()))
                throw EPropertyError("Invalid class " + v->ClassName() + " for property " + propName);
            std::invoke(set, Self(o), static_cast<C*>(v));
        };
    }
}

template <class T>
template <class M>
void TClassBuilder<T>::Event(std::string name, std::string_view typeName, M member) {
    using E = std::decay_t<std::invoke_result_t<M, T*>>;
    TPropInfo& p = Add(std::move(name), EventTypeInfo(typeName));
    p.FGetMethod = [member](const TObject* o) { return TMethod(std::invoke(member, Self(o))); };
    std::string propName = p.Name;
    p.FSetMethod = [member, propName](TObject* o, const TMethod& m) {
        if (m.IsEmpty()) {
            std::invoke(member, Self(o)) = E();
            return;
        }
        const E* e = m.template As<E>();
        if (!e) throw EPropertyError("Handler of the wrong type for event " + propName);
        std::invoke(member, Self(o)) = *e;
    };
}

template <class T>
template <class M>
void TClassBuilder<T>::Method(std::string name, M method) {
    FDescription.Methods.push_back(
        {std::move(name), [method](TObject* o) { return TMethod(MakeEvent(Self(o), method)); }});
}

template <class T>
template <class M>
void TClassBuilder<T>::Message(unsigned msg, M handler) {
    FDescription.Handlers.push_back(
        {msg, [handler](TObject* o, TMessage& m) { std::invoke(handler, Self(o), m); }});
}

template <class T>
template <class M>
void TClassBuilder<T>::Field(std::string name, M member) {
    using P = std::decay_t<std::invoke_result_t<M, T*>>;
    using C = std::remove_cv_t<std::remove_pointer_t<P>>;
    static_assert(std::is_pointer_v<P> && std::is_base_of_v<TObject, C>, "a field points to a component");
    std::string fieldName = name;
    FDescription.Fields.push_back(
        {std::move(name), &C::StaticClassInfo, [member, fieldName](TObject* o, TObject* v) {
             if (v && !v->InheritsFrom(C::StaticClassInfo()))
                 throw EPropertyError("Field " + fieldName + " does not have a class of " + v->ClassName());
             std::invoke(member, Self(o)) = static_cast<C*>(v);
         }});
}

}  // namespace kvt
