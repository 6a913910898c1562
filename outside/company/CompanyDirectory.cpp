/*
 * Holds the process-wide folder and default database code behind one mutex. A value that was set
 * wins over the environment variable, which is read on each request and not stored. Engine passes
 * on a copy of the folder valid at that moment.
 */
#include "outside/company/CompanyDirectory.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "outside/storage/SqliteEngine.h"
#include "outside/storage/StorageError.h"

namespace kvt {

namespace {

// Unset differs from set to an empty string: the empty string counts as set and hides the
// environment variable.
struct TDirectoryState {
    std::mutex Lock;
    std::optional<std::string> Folder;
    std::optional<std::string> DefaultDatabase;
};

TDirectoryState& State() {
    static TDirectoryState state;
    return state;
}

std::string Env(const char* name) {
    // getenv gives null for an unset variable, from which a std::string must not be built.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

void TCompanyDirectory::SetFolder(std::string folder) {
    std::lock_guard lock(State().Lock);
    State().Folder = std::move(folder);
}

std::string TCompanyDirectory::Folder() {
    std::string folder;
    {
        // The lock covers just the read; the test and the throw work on the local copy.
        std::lock_guard lock(State().Lock);
        folder = State().Folder.value_or(Env("KVT_COMPANY_DB_DIR"));
    }
    if (folder.empty()) throw EStorageError("no company database folder is configured (KVT_COMPANY_DB_DIR)");
    return folder;
}

void TCompanyDirectory::SetDefaultDatabase(std::string code) {
    std::lock_guard lock(State().Lock);
    State().DefaultDatabase = std::move(code);
}

std::string TCompanyDirectory::DefaultDatabase() {
    std::lock_guard lock(State().Lock);
    return State().DefaultDatabase.value_or(Env("KVT_COMPANY_DB"));
}

std::shared_ptr<TStorageEngine> TCompanyDirectory::Engine() {
    return std::make_shared<TSqliteEngine>(Folder());
}

void TCompanyDirectory::Reset() {
    std::lock_guard lock(State().Lock);
    State().Folder.reset();
    State().DefaultDatabase.reset();
}

}  // namespace kvt
