/*
 * Answers registry-style queries from a text file instead of a system registry. Each lookup turns
 * the requested key into a full path, splits it into a root and key names, and compares these with
 * the sections of a freshly loaded file. Opening a key copies its values into the object, so the
 * value readers work on that snapshot, while key checks and sub-key listings read the file again.
 * Before a key is opened the value list is empty and paths resolve against the root.
 */
#include "platform/Registry.h"

#include <cstdlib>
#include <optional>

#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

const char* RootName(THKey root) {
    switch (root) {
        case THKey::HKEY_CLASSES_ROOT:
            return "HKEY_CLASSES_ROOT";
        case THKey::HKEY_CURRENT_USER:
            return "HKEY_CURRENT_USER";
        case THKey::HKEY_LOCAL_MACHINE:
            return "HKEY_LOCAL_MACHINE";
        case THKey::HKEY_USERS:
            return "HKEY_USERS";
    }
    return "";
}

std::optional<THKey> ParseRoot(std::string_view name) {
    struct TRootName {
        const char* Full;
        const char* Short;
        THKey Key;
    };
    static const TRootName roots[] = {
        {"HKEY_CLASSES_ROOT", "HKCR", THKey::HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", "HKCU", THKey::HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", "HKLM", THKey::HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", "HKU", THKey::HKEY_USERS},
    };
    // Long and short root names are equivalent, so sections headed "HKLM\Software" and
    // "HKEY_LOCAL_MACHINE\Software" describe the same key.
    for (const TRootName& r : roots)
        if (SameText(name, r.Full) || SameText(name, r.Short)) return r.Key;
    return std::nullopt;
}

// Key names between backslashes; empty ones (leading, trailing or doubled separators) drop out.
std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound is inclusive so that the last piece, which has no separator after it, still gets
    // its turn; start then becomes size + 1 and ends the loop. For "\A\\B\" the pieces are "",
    // "A", "", "B" and "", of which A and B are kept.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string JoinKeyPath(THKey root, const std::vector<std::string>& parts, std::size_t count) {
    // The root is written in its long form even where the section used the short one, so the
    // result can go back through ParseFullPath.
    std::string path = RootName(root);
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) path.append("\\").append(parts[i]);
    return path;
}

// One section of the registry file: its key path below the root, as spelled there.
struct TStoredKey {
    std::string Section;
    THKey Root;
    std::vector<std::string> Parts;
};

struct TStore {
    TIniFile Ini;
    std::vector<TStoredKey> Keys;
};

TStore LoadStore() {
    TStore store{TIniFile(RegistryFileName()), {}};
    for (const std::string& section : store.Ini.ReadSections()) {
        std::vector<std::string> parts = SplitKeyPath(section);
        if (parts.empty()) continue;
        const auto root = ParseRoot(parts.front());
        if (!root) continue;  // not a key path; nothing can reach it
        // The root now lives in its own field; Parts must hold just the names below it, because
        // prefix checks compare Parts from index 0.
        parts.erase(parts.begin());
        store.Keys.push_back(TStoredKey{section, *root, std::move(parts)});
    }
    return store;
}

bool IsPrefix(const std::vector<std::string>& prefix, const std::vector<std::string>& parts) {
    // An empty prefix passes for every path, which is how a bare root matches all the sections
    // below it.
    if (prefix.size() > parts.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (!SameText(prefix[i], parts[i])) return false;
    return true;
}

// The requested key split into root and names; nullopt when the path names an unknown root.
struct TKeyRef {
    THKey Root;
    std::vector<std::string> Parts;
};

std::optional<TKeyRef> ParseFullPath(std::string_view fullPath) {
    std::vector<std::string> parts = SplitKeyPath(fullPath);
    if (parts.empty()) return std::nullopt;
    const auto root = ParseRoot(parts.front());
    if (!root) return std::nullopt;
    parts.erase(parts.begin());
    return TKeyRef{*root, std::move(parts)};
}

bool Exists(const TStore& store, const TKeyRef& ref) {
    // A key exists if it has a section or is the ancestor of one: with just
    // "HKLM\Software\KVT\Corvane" in the file, "HKLM\Software\KVT" exists too, though it has no
    // values. A root without sections does not exist.
    for (const TStoredKey& k : store.Keys)
        if (k.Root == ref.Root && IsPrefix(ref.Parts, k.Parts)) return true;
    return false;
}

}  // namespace

std::string RegistryFileName() {
    const char* env = std::getenv("KVT_REGISTRY");
    // A variable that is set but empty counts as unset.
    return env && *env ? std::string(env) : std::string("/etc/kvt/registry.ini");
}

TRegistry::TRegistry(THKey root) : FRoot(root) {}

std::string TRegistry::FullPath(std::string_view key) const {
    // As on the platform: a leading "\" starts at the root, otherwise the path is below the open key.
    const bool fromRoot = !FOpen || (!key.empty() && key.front() == '\\');
    std::string path = fromRoot ? std::string(RootName(FRoot)) : FCurrentPath;
    // The separator is added even if key is empty or brings its own; SplitKeyPath drops the empty
    // pieces that result.
    path.append("\\").append(key);
    return path;
}

bool TRegistry::KeyExists(std::string_view key) const {
    const auto ref = ParseFullPath(FullPath(key));
    return ref && Exists(LoadStore(), *ref);
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) {
    const auto ref = ParseFullPath(FullPath(key));
    if (!ref) return false;
    const TStore store = LoadStore();
    // Both failure exits come before any member is written, so a failed open leaves the previously
    // open key and its values in place.
    if (!Exists(store, *ref)) return false;

    std::vector<std::pair<std::string, std::string>> values;
    // The key is named as the file spells it, by its own section if it has one.
    std::string spelling;
    bool spelledExactly = false;
    for (const TStoredKey& k : store.Keys) {
        if (k.Root != ref->Root || !IsPrefix(ref->Parts, k.Parts)) continue;
        const bool exact = k.Parts.size() == ref->Parts.size();
        // The first matching section supplies a provisional spelling, cut to the requested depth;
        // the first section that is the key itself replaces it. If "HKLM\software\KVT\A" precedes
        // "HKLM\Software\KVT", opening "software\kvt" yields "HKEY_LOCAL_MACHINE\Software\KVT".
        if (spelling.empty() || (exact && !spelledExactly)) {
            spelling = JoinKeyPath(k.Root, k.Parts, ref->Parts.size());
            spelledExactly = exact;
        }
        // Deeper sections prove that the key exists but hold values of their sub-keys, not of this
        // key.
        if (!exact) continue;
        for (const std::string& name : store.Ini.ReadSection(k.Section)) {
            bool seen = false;
            // Several sections may spell the same key differently, and their values are merged;
            // for a repeated name the first one in file order wins.
            for (const auto& v : values) seen = seen || SameText(v.first, name);
            if (!seen) values.emplace_back(name, store.Ini.ReadString(k.Section, name, ""));
        }
    }
    FOpen = true;
    FCurrentPath = std::move(spelling);
    FValues = std::move(values);
    return true;
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
    // The store is read-only: a missing key cannot be created, so canCreate changes nothing.
    return OpenKeyReadOnly(key);
}

void TRegistry::CloseKey() {
    FOpen = false;
    FCurrentPath.clear();
    FValues.clear();
}

bool TRegistry::ValueExists(std::string_view name) const {
    for (const auto& v : FValues)
        if (SameText(v.first, name)) return true;
    return false;
}

std::string TRegistry::ReadString(std::string_view name) const {
    for (const auto& v : FValues)
        if (SameText(v.first, name)) return v.second;
    return std::string();
}

int TRegistry::ReadInteger(std::string_view name) const {
    for (const auto& v : FValues) {
        int value = 0;
        // Names in FValues are unique without regard to case, so a text that does not parse ends
        // in the exception below just as a missing name does.
        if (SameText(v.first, name) && TryParseIntegerText(v.second, value)) return value;
    }
    throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    names.reserve(FValues.size());
    for (const auto& v : FValues) names.push_back(v.first);
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    // With no key open, the sub-keys of the root are listed.
    const auto ref = ParseFullPath(FOpen ? FCurrentPath : std::string(RootName(FRoot)));
    std::vector<std::string> names;
    if (!ref) return names;
    // Binding the loop to the member keeps the whole temporary store alive until the loop ends.
    for (const TStoredKey& k : LoadStore().Keys) {
        if (k.Root != ref->Root || k.Parts.size() <= ref->Parts.size() || !IsPrefix(ref->Parts, k.Parts))
            continue;
        // The name one level below the open key is taken from deeper sections too, so "KVT\A\X"
        // and "KVT\a\Y" under "KVT" give one child, "A", in its first spelling.
        const std::string& child = k.Parts[ref->Parts.size()];
        bool seen = false;
        for (const std::string& n : names) seen = seen || SameText(n, child);
        if (!seen) names.push_back(child);
    }
    return names;
}

}  // namespace kvt
