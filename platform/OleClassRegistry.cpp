/*
 * Creates automation objects by class name. CreateOleObject looks for a registered factory first
 * and then turns to CreateFromRegistry, which loads the plug-in library, calls its exported
 * factory and ties the library's lifetime to the object. All threads share one table of factories
 * and libraries; its lock is held for lookups and changes but not while a library loads or a
 * factory runs, since either may come back here for another object.
 */
#include "platform/OleClassRegistry.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"

namespace kvt {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Both registration and lookup go through this, which makes names match without regard to case.
// Only A to Z are folded, whatever the locale.
std::string Key(std::string_view progId) {
    std::string k(progId);
    for (char& c : k) c = LowerAscii(c);
    return k;
}

// The built-in classes and the plug-in libraries in use, filled on first use.
struct TClassTable {
    std::mutex Lock;
    std::map<std::string, TOleFactory> Classes;
    std::map<std::string, std::weak_ptr<TDynamicLibrary>> Libraries;  // by file loaded
};

TClassTable& Table() {
    // Built on the first call, so registrations made during static initialisation in other files
    // find it ready.
    static TClassTable table;
    return table;
}

// Keeps the library loaded for as long as the object lives; the object goes first.
struct TPluginObject {
    std::shared_ptr<TDynamicLibrary> Library;
    IDispatchPtr Object;
    ~TPluginObject() { Object.reset(); }
};

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::shared_ptr<TDynamicLibrary> LoadPlugin(const std::string& progId, const std::string& libraryName) {
    // Loaded outside the lock: the library's initialisation may itself create objects.
    auto lib = std::make_shared<TDynamicLibrary>();
    if (!lib->Load(libraryName))
        throw EOleError(oleClassNotRegistered, "Cannot load library " + Quoted(libraryName) + " of class " +
                                                   Quoted(progId) + ": " + lib->LastError());
    TClassTable& t = Table();
    // Declared after lib, so the lock is released before a surplus lib is destroyed on return.
    std::lock_guard lock(t.Lock);
    // A file not seen before gets an empty weak pointer, whose lock() yields null. Weak pointers
    // also mean that the table itself does not keep a library loaded.
    auto& cached = t.Libraries[lib->FileName()];
    if (auto existing = cached.lock()) return existing;  // the extra load reference goes with lib
    cached = lib;
    return lib;
}

IDispatchPtr CreateFromRegistry(std::string_view progId) {
    const std::string id(progId);
    TRegistry reg(THKey::HKEY_CLASSES_ROOT);
    // Null means only that the class has no key, which CreateOleObject reports as an invalid class
    // string. Later failures throw with their own message.
    if (!reg.OpenKeyReadOnly(id)) return nullptr;
    const std::string library = reg.ReadString("Library");
    const std::string factoryName = reg.ReadString("Factory");
    reg.CloseKey();
    if (library.empty() || factoryName.empty())
        throw EOleError(oleClassNotRegistered, "Class " + Quoted(id) + " names no Library and Factory");
    std::shared_ptr<TDynamicLibrary> lib = LoadPlugin(id, library);
    auto factory = lib->GetProc<TOleFactoryExport>(factoryName);
    if (!factory)
        throw EOleError(oleClassNotRegistered, "Library " + Quoted(lib->FileName()) + " does not export " +
                                                   Quoted(factoryName) + " for class " + Quoted(id));
    // Declared after lib, so if an error unwinds from here the object is released while its
    // library is still loaded.
    IDispatchPtr object;
    try {
        factory(&object);
    } catch (const std::exception& e) {
        throw EOleError(oleException, "Factory " + Quoted(factoryName) + " of class " + Quoted(id) +
                                          " failed: " + e.what());
    }
    if (!object)
        throw EOleError(oleClassNotRegistered,
                        "Factory " + Quoted(factoryName) + " created no object of class " + Quoted(id));
    auto holder = std::make_shared<TPluginObject>();
    holder->Library = std::move(lib);
    holder->Object = std::move(object);
    IDispatch* raw = holder->Object.get();
    // The returned pointer leads to the plug-in's object but shares ownership of holder. The last
    // copy to go destroys holder, which drops the object and then the library.
    return IDispatchPtr(std::move(holder), raw);
}

}  // namespace

void RegisterOleClass(std::string progId, TOleFactory factory) {
    TClassTable& t = Table();
    std::lock_guard lock(t.Lock);
    // Replacing a factory affects later creations only; objects that exist are not touched.
    t.Classes[Key(progId)] = std::move(factory);
}

bool UnregisterOleClass(std::string_view progId) {
    TClassTable& t = Table();
    std::lock_guard lock(t.Lock);
    return t.Classes.erase(Key(progId)) > 0;
}

bool IsOleClassRegistered(std::string_view progId) {
    TClassTable& t = Table();
    std::lock_guard lock(t.Lock);
    return t.Classes.count(Key(progId)) > 0;
}

IDispatchPtr CreateOleObject(std::string_view progId) {
    // A ProgID is one key name; a path separator would reach other keys.
    if (progId.empty() || progId.find('\\') != std::string_view::npos ||
        progId.find('/') != std::string_view::npos)
        throw EOleError(oleInvalidClassString, "Invalid class string " + Quoted(progId));
    // Works on a copy taken under the lock, so another thread can replace or unregister the class
    // while this factory runs.
    TOleFactory factory;
    {
        TClassTable& t = Table();
        std::lock_guard lock(t.Lock);
        auto it = t.Classes.find(Key(progId));
        if (it != t.Classes.end()) factory = it->second;
    }
    if (factory) {
        // Called outside the lock, so a factory may create other objects.
        IDispatchPtr object = factory();
        if (!object) throw EOleError(oleClassNotRegistered, "Class " + Quoted(progId) + " created no object");
        return object;
    }
    if (IDispatchPtr object = CreateFromRegistry(progId)) return object;
    throw EOleError(oleInvalidClassString, "Invalid class string " + Quoted(progId));
}

}  // namespace kvt
