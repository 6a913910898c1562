/*
 * Holds the runtime type information: descriptions of types and classes, reading and writing of
 * properties by name, message dispatch and the class registry. Constructing a TClassInfo registers
 * it, and its parent pointer forms the chain that lookups and dispatch climb from the derived
 * class to the root. Property access goes through optional accessor functions; GetValue and
 * SetValue choose the one for the property's kind and convert to or from a Variant. Names are
 * matched without regard to case. The tables are static locals, built on first use, so code
 * running during static initialization can already register.
 */
#include "ui/Rtti.h"

#include <map>

#include "platform/SysUtils.h"
#include "ui/Classes.h"

namespace kvt {

// These are the kinds that GetValue and SetValue pass through GetOrd and SetOrd.
bool IsOrdinalKind(TTypeKind kind) {
    return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkBoolean || kind == tkSet;
}

// Leaves value untouched when the identifier is unknown, so the result must be tested first.
bool IdentToInt(const TIdentMap& map, std::string_view ident, int& value) {
    for (const auto& e : map) {
        if (SameText(e.Name, ident)) {
            value = e.Value;
            return true;
        }
    }
    return false;
}

// When several identifiers share a value, the first in the map is the one returned.
bool IntToIdent(const TIdentMap& map, int value, std::string& ident) {
    for (const auto& e : map) {
        if (e.Value == value) {
            ident = e.Name;
            return true;
        }
    }
    return false;
}

TTypeInfo MakeTypeInfo(std::string name, TTypeKind kind, std::vector<std::string> names) {
    TTypeInfo t;
    t.Name = std::move(name);
    t.Kind = kind;
    t.Names = std::move(names);
    return t;
}

namespace {

// Orders keys without case, so "TPanel" and "tpanel" are the same map entry.
struct TCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};
}  // namespace

const TTypeInfo& StringTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("string", tkString);
    return t;
}
const TTypeInfo& IntegerTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("Integer", tkInteger);
    return t;
}
const TTypeInfo& BooleanTypeInfo() {
    // False comes first so that the name positions match the ordinals 0 and 1.
    static const TTypeInfo t = MakeTypeInfo("Boolean", tkBoolean, {"False", "True"});
    return t;
}
const TTypeInfo& CharTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("Char", tkChar);
    return t;
}
const TTypeInfo& FloatTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("Double", tkFloat);
    return t;
}
const TTypeInfo& VariantTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("Variant", tkVariant);
    return t;
}
const TTypeInfo& ClassTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TObject", tkClass);
    return t;
}

const TTypeInfo& EventTypeInfo(std::string_view typeName) {
    // Node-based map: the references handed out stay valid.
    static std::map<std::string, TTypeInfo, TCaseLess> types;
    // An unknown event type is created on the first request and keeps the spelling of that
    // request; later spellings that differ only in case return the same object.
    auto it = types.find(std::string(typeName));
    if (it == types.end())
        it = types.emplace(std::string(typeName), MakeTypeInfo(std::string(typeName), tkMethod)).first;
    return it->second;
}

namespace {
std::map<std::string, const TIdentMap*, TCaseLess>& IdentMaps() {
    static std::map<std::string, const TIdentMap*, TCaseLess> maps;
    return maps;
}
}  // namespace

void RegisterIntegerConsts(const TTypeInfo& type) {
    // Keeps just the pointer, so the identifier map must outlive the registry. Types without one
    // are passed over, and registering a name again replaces its map.
    if (type.Idents) IdentMaps()[type.Name] = type.Idents;
}

const TIdentMap* FindIdentMap(std::string_view typeName) {
    auto& maps = IdentMaps();
    auto it = maps.find(std::string(typeName));
    return it == maps.end() ? nullptr : it->second;
}

// The value is the position in Names, so this suits enumerations that count from 0 without gaps.
// Returns -1 for an unknown name.
int GetEnumValue(const TTypeInfo& type, std::string_view name) {
    for (std::size_t i = 0; i < type.Names.size(); ++i)
        if (SameText(type.Names[i], name)) return static_cast<int>(i);
    return -1;
}

std::string GetEnumName(const TTypeInfo& type, int value) {
    if (value < 0 || value >= static_cast<int>(type.Names.size())) return "";
    return type.Names[static_cast<std::size_t>(value)];
}

// Turns a list of element names into a bit mask, the brackets being optional. With the names A, B,
// C, the text "[a, C]" sets bits 0 and 2 and gives 5. Empty text and "[]" give 0.
std::uint32_t StringToSet(const TTypeInfo& type, std::string_view text) {
    std::string s = Trim(text);
    if (!s.empty() && s.front() == '[') {
        // A lone "[" fails here too, so the text has at least two characters when size() - 2 is
        // taken below.
        if (s.back() != ']') throw EPropertyError("Invalid set text '" + s + "'");
        s = s.substr(1, s.size() - 2);
    }
    std::uint32_t result = 0;
    std::size_t start = 0;
    // The start may equal the size, after a closing comma or for empty text; substr allows that
    // and yields an empty item.
    while (start <= s.size()) {
        std::size_t comma = s.find(',', start);
        std::string item =
            Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) {
            int v = GetEnumValue(type, item);
            if (v < 0) throw EPropertyError("Invalid property element: " + item);
            result |= 1u << v;
        } else if (comma != std::string::npos) {
            // An empty item is refused when a comma follows it, so "A,,B" throws, while "A,"
            // passes because its last item has no comma after it.
            throw EPropertyError("Invalid set text '" + std::string(text) + "'");
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return result;
}

std::string SetToString(const TTypeInfo& type, std::uint32_t value, bool brackets) {
    std::string out;
    // The mask has 32 bits, and a shift by 32 or more would be undefined. Bits without a name are
    // left out of the text.
    for (std::size_t i = 0; i < type.Names.size() && i < 32; ++i) {
        if (value & (1u << i)) {
            if (!out.empty()) out += ',';
            out += type.Names[i];
        }
    }
    return brackets ? "[" + out + "]" : out;
}

// ---- TPropInfo --------------------------------------------------------------------------------

namespace {
[[noreturn]] void WrongKind(const TPropInfo& p, const char* what) {
    throw EPropertyError("Property " + p.Name + " is not " + what);
}
[[noreturn]] void ReadOnly(const TPropInfo& p) {
    throw EPropertyError("Property " + p.Name + " is read-only");
}
}  // namespace

std::string TPropInfo::TypeName() const {
    // An object property reports its declared class, not the general type name shared by all of
    // tkClass.
    if (Kind() == tkClass && FObjectClass) return FObjectClass().Name();
    return Type->Name;
}

bool TPropInfo::IsWritable() const {
    return FSetOrd || FSetStr || FSetFloat || FSetVariant || FSetMethod || FSetObject;
}

std::int64_t TPropInfo::GetOrd(const TObject* obj) const {
    if (!FGetOrd) WrongKind(*this, "ordinal");
    return FGetOrd(obj);
}
void TPropInfo::SetOrd(TObject* obj, std::int64_t value) const {
    // The getter tells whether the property is of this kind at all, so it is tested before the
    // setter; this way a wrong kind and a read-only property give different errors. The other
    // setters that can report read-only follow the same order.
    if (!FGetOrd) WrongKind(*this, "ordinal");
    if (!FSetOrd) ReadOnly(*this);
    FSetOrd(obj, value);
}
std::string TPropInfo::GetStr(const TObject* obj) const {
    if (!FGetStr) WrongKind(*this, "a string");
    return FGetStr(obj);
}
void TPropInfo::SetStr(TObject* obj, const std::string& value) const {
    if (!FGetStr) WrongKind(*this, "a string");
    if (!FSetStr) ReadOnly(*this);
    FSetStr(obj, value);
}
double TPropInfo::GetFloat(const TObject* obj) const {
    if (!FGetFloat) WrongKind(*this, "a float");
    return FGetFloat(obj);
}
void TPropInfo::SetFloat(TObject* obj, double value) const {
    if (!FGetFloat) WrongKind(*this, "a float");
    if (!FSetFloat) ReadOnly(*this);
    FSetFloat(obj, value);
}
Variant TPropInfo::GetVariant(const TObject* obj) const {
    if (!FGetVariant) WrongKind(*this, "a variant");
    return FGetVariant(obj);
}
void TPropInfo::SetVariant(TObject* obj, const Variant& value) const {
    if (!FGetVariant) WrongKind(*this, "a variant");
    if (!FSetVariant) ReadOnly(*this);
    FSetVariant(obj, value);
}
TMethod TPropInfo::GetMethod(const TObject* obj) const {
    if (!FGetMethod) WrongKind(*this, "an event");
    return FGetMethod(obj);
}
void TPropInfo::SetMethod(TObject* obj, const TMethod& value) const {
    if (!FSetMethod) WrongKind(*this, "an event");
    FSetMethod(obj, value);
}
TObject* TPropInfo::GetObject(const TObject* obj) const {
    if (!FGetObject) WrongKind(*this, "an object");
    return FGetObject(obj);
}
void TPropInfo::SetObject(TObject* obj, TObject* value) const {
    if (!FGetObject) WrongKind(*this, "an object");
    if (!FSetObject) ReadOnly(*this);
    FSetObject(obj, value);
}

// Enumerations and sets come back as their number, not as text; callers wanting names use
// GetEnumName or SetToString. Events and objects throw.
Variant TPropInfo::GetValue(const TObject* obj) const {
    switch (Kind()) {
        case tkString:
            return Variant(GetStr(obj));
        case tkBoolean:
            return Variant(GetOrd(obj) != 0);
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
            return Variant(GetOrd(obj));
        case tkFloat:
            return Variant(GetFloat(obj));
        case tkVariant:
            return GetVariant(obj);
        case tkMethod:
        case tkClass:
            break;
    }
    throw EPropertyError("Property " + Name + " has no simple value");
}

void TPropInfo::SetValue(TObject* obj, const Variant& value) const {
    try {
        switch (Kind()) {
            case tkString:
                SetStr(obj, value.AsString());
                return;
            case tkInteger: {
                // Text is tried as a named constant first; when no identifier matches, it falls
                // through to the plain integer conversion.
                if (Type->Idents && value.IsText()) {
                    int mapped = 0;
                    if (IdentToInt(*Type->Idents, Trim(value.AsString()), mapped)) {
                        SetOrd(obj, mapped);
                        return;
                    }
                }
                SetOrd(obj, value.AsInteger());
                return;
            }
            case tkChar: {
                if (value.IsText()) {
                    std::string s = value.AsString();
                    if (s.empty()) {
                        SetOrd(obj, 0);
                        return;
                    }
                    // First code point of the UTF-8 text.
                    unsigned char c = static_cast<unsigned char>(s[0]);
                    char32_t cp = c;
                    // The lead byte gives the number of continuation bytes, and the mask keeps its
                    // payload bits. For the bytes C3 A9, extra is 1 and C3 & 1F is 3; then (3 <<
                    // 6) | 29 gives E9, all in hexadecimal.
                    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
                    if (extra) cp = c & (0x3F >> extra);
                    // The size test keeps a sequence cut short from being read past the end of the
                    // string.
                    for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i)
                        cp = (cp << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) & 0x3F);
                    SetOrd(obj, static_cast<std::int64_t>(cp));
                } else {
                    SetOrd(obj, value.AsInteger());
                }
                return;
            }
            case tkEnumeration:
            case tkBoolean: {
                if (value.VarType() == varBoolean) {
                    SetOrd(obj, value.AsBoolean() ? 1 : 0);
                    return;
                }
                if (value.IsNumeric()) {
                    SetOrd(obj, value.AsInteger());
                    return;
                }
                std::string s = Trim(value.AsString());
                // A name wins over a number; text such as "2" is taken as an ordinal only when no
                // name matches.
                int v = GetEnumValue(*Type, s);
                if (v < 0) {
                    int n = 0;
                    if (!TryStrToInt(s, n))
                        throw EPropertyError("Invalid property value '" + s + "' for " + Name);
                    v = n;
                }
                SetOrd(obj, v);
                return;
            }
            case tkSet: {
                if (value.IsNumeric()) {
                    SetOrd(obj, value.AsInteger());
                    return;
                }
                SetOrd(obj, StringToSet(*Type, value.AsString()));
                return;
            }
            case tkFloat:
                SetFloat(obj, value.AsFloat());
                return;
            case tkVariant:
                SetVariant(obj, value);
                return;
            case tkMethod:
            case tkClass:
                break;
        }
    } catch (const EVariantError& e) {
        // Conversion errors are rethrown with the property's name, which the variant code does not
        // know.
        throw EPropertyError("Invalid value for property " + Name + ": " + e.what());
    }
    // Only events and objects get here, since the other kinds return or throw inside the switch.
    throw EPropertyError("Property " + Name + " cannot be set from a value");
}

// ---- TClassInfo -------------------------------------------------------------------------------

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, TClassDescription description)
    : FName(std::move(name)), FParent(parent), FDescription(std::move(description)) {
    // The registry stores the address, so the object must live as long as lookups may happen; the
    // static locals in the StaticClassInfo functions provide that. FName is already set, as
    // members are initialized before the body runs.
    RegisterClass(*this);
}

// Compares addresses, not names, so there must be one TClassInfo per class. A class counts as
// inheriting from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other) return true;
    return false;
}

// The search starts at the most derived class, so a redeclared property hides the inherited one.
// The pointer refers into the class description and is not owned by the caller.
const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& p : c->FDescription.Properties)
            if (SameText(p.Name, name)) return &p;
    return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = this; c; c = c->FParent) chain.push_back(c);
    std::vector<const TPropInfo*> out;
    // Walks from the root down, so inherited properties come first. If the base has A and B and
    // the derived class redeclares B and adds C, the result is A, the derived B, C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& p : (*it)->FDescription.Properties) {
            // A redeclared property (same name) replaces the inherited one in place.
            bool replaced = false;
            for (auto& q : out) {
                if (SameText(q->Name, p.Name)) {
                    q = &p;
                    replaced = true;
                }
            }
            if (!replaced) out.push_back(&p);
        }
    }
    return out;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& m : c->FDescription.Methods)
            if (SameText(m.Name, name)) return &m;
    return nullptr;
}

// The reverse of FindMethod: binds each described method to obj and compares the result with
// handler, which recovers the name behind an event. A handler bound to another object gives
// nullptr.
const TMethodInfo* TClassInfo::FindMethodOf(const TObject* obj, const TMethod& handler) const {
    if (handler.IsEmpty() || handler.Data() != obj) return nullptr;
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& m : c->FDescription.Methods)
            if (m.Bind(const_cast<TObject*>(obj)) == handler) return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& f : c->FDescription.Fields)
            if (SameText(f.Name, name)) return &f;
    return nullptr;
}

// Looks at this class alone; DispatchFrom does the climbing, so that it can begin at any level.
const TMessageHandlerInfo* TClassInfo::OwnMessageHandler(unsigned msg) const {
    for (const auto& h : FDescription.Handlers)
        if (h.Msg == msg) return &h;
    return nullptr;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
    // Only classes described with a creation function can be made by name; abstract bases can
    // leave it out.
    if (!FDescription.Create) throw EClassNotFound("Class " + FName + " cannot be created by name");
    return FDescription.Create(owner);
}

// ---- TObject ----------------------------------------------------------------------------------

const TClassInfo& TObject::StaticClassInfo() {
    // The null parent is what ends the loops that climb the chain.
    static const TClassInfo info("TObject", nullptr, TClassDescription{});
    return info;
}

void TObject::Dispatch(TMessage& message) {
    DispatchFrom(message, &ClassInfo());
}

void TObject::DispatchInherited(TMessage& message, const TClassInfo& from) {
    // Starts above from, the class whose handler is running, and not above the object's actual
    // class. Otherwise a handler in a middle class, called for a more derived object, would find
    // itself again and recurse without end.
    DispatchFrom(message, from.Parent());
}

void TObject::DispatchFrom(TMessage& message, const TClassInfo* cls) {
    for (; cls; cls = cls->Parent()) {
        if (const TMessageHandlerInfo* h = cls->OwnMessageHandler(message.Msg)) {
            // The nearest handler takes the message alone; inherited ones run only if it calls
            // DispatchInherited. DefaultHandler is reached when no class in the chain handles the
            // message.
            h->Handler(this, message);
            return;
        }
    }
    DefaultHandler(message);
}

// ---- class registry ---------------------------------------------------------------------------

namespace {
std::map<std::string, const TClassInfo*, TCaseLess>& ClassMap() {
    static std::map<std::string, const TClassInfo*, TCaseLess> classes;
    return classes;
}

void EnsureStandardClasses() {
    static bool done = false;
    if (!done) {
        // Set before the call, so a FindClass made during the registration does not start it
        // again.
        done = true;
        RegisterStandardClasses();
    }
}
}  // namespace

void RegisterClass(const TClassInfo& cls) {
    // A later class of the same name replaces the earlier one.
    ClassMap()[cls.Name()] = &cls;
}

const TClassInfo* FindClass(std::string_view name) {
    // The standard classes are registered at the first lookup, so a caller need not do it
    // beforehand.
    EnsureStandardClasses();
    auto& classes = ClassMap();
    auto it = classes.find(std::string(name));
    return it == classes.end() ? nullptr : it->second;
}

// For callers that cannot go on without the class: throws where FindClass returns nullptr.
const TClassInfo& GetClass(std::string_view name) {
    const TClassInfo* cls = FindClass(name);
    if (!cls) throw EClassNotFound("Class " + std::string(name) + " not found");
    return *cls;
}

TComponent* CreateComponent(std::string_view className, TComponent* owner) {
    // An unknown class and one that cannot be created both raise EClassNotFound.
    return GetClass(className).Create(owner);
}

}  // namespace kvt
