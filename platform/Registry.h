#pragma once
// Read-only stand-in of the system registry: keys and string values from an INI-style file named by
// KVT_REGISTRY (else /etc/kvt/registry.ini). Each section header is a full key path with its root,
// "[HKEY_LOCAL_MACHINE\Software\KVT\Corvane]"; key paths and value names match without regard to case.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

enum class THKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Path of the registry file in use.
std::string RegistryFileName();

class TRegistry {
public:
    explicit TRegistry(THKey root = THKey::HKEY_CURRENT_USER);

    THKey RootKey() const { return FRoot; }
    // Changing the root closes the open key, so relative paths never mix two roots.
    void SetRootKey(THKey root) {
        CloseKey();
        FRoot = root;
    }

    // Key paths may start with "\"; opening fails when the key does not exist. The store is
    // read-only: OpenKey with canCreate on a missing key fails as well.
    bool OpenKeyReadOnly(std::string_view key);
    bool OpenKey(std::string_view key, bool canCreate);
    void CloseKey();
    bool KeyExists(std::string_view key) const;
    const std::string& CurrentPath() const { return FCurrentPath; }

    bool ValueExists(std::string_view name) const;
    // Missing values read as the empty text, as the platform does for strings.
    std::string ReadString(std::string_view name) const;
    // Missing or non-numeric values throw ERegistryException.
    int ReadInteger(std::string_view name) const;
    std::vector<std::string> GetValueNames() const;
    std::vector<std::string> GetKeyNames() const;  // direct sub-keys of the open key

private:
    std::string FullPath(std::string_view key) const;

    THKey FRoot;
    bool FOpen = false;
    std::string FCurrentPath;  // "HKEY_...\Software\..." as found in the file
    std::vector<std::pair<std::string, std::string>> FValues;
};

}  // namespace kvt
