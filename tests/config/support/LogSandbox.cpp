/*
 * Points the registry variable, TMPDIR and the clock at a temporary installation while the object
 * lives. These belong to the whole process, so sandboxes must not overlap unless they are strictly
 * nested. The constructor saves the old environment before changing it, and the destructor puts it
 * back.
 */
#include "tests/config/support/LogSandbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kvt::test {

namespace {

// Leaves value alone when the variable is unset; the result tells that case from an empty value.
bool SaveEnv(const char* name, std::string& value) {
    const char* old = std::getenv(name);
    if (old != nullptr) value = old;
    return old != nullptr;
}

void RestoreEnv(const char* name, bool had, const std::string& value) {
    if (had) {
        ::setenv(name, value.c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

TLogSandbox::TLogSandbox() {
    FHadRegistry = SaveEnv("KVT_REGISTRY", FOldRegistry);
    FHadTmpDir = SaveEnv("TMPDIR", FOldTmpDir);
    // FFolder already exists here, as members are built before this body, so its root still lies
    // below the old TMPDIR.
    std::filesystem::create_directory(Root() + "/tmp");
    ::setenv("TMPDIR", (Root() + "/tmp").c_str(), 1);
    // Without this, a KVT_REGISTRY from the caller's environment would reach the test.
    UseMissingRegistry();
}

TLogSandbox::~TLogSandbox() {
    SetClock({});
    RestoreEnv("KVT_REGISTRY", FHadRegistry, FOldRegistry);
    RestoreEnv("TMPDIR", FHadTmpDir, FOldTmpDir);
}

void TLogSandbox::UseRegistry(const std::string& fixtureName) {
    ::setenv("KVT_REGISTRY", FFolder.WriteRegistry("registry/" + fixtureName).c_str(), 1);
}

void TLogSandbox::UseMissingRegistry() {
    ::setenv("KVT_REGISTRY", (Root() + "/no-registry.ini").c_str(), 1);
}

void TLogSandbox::SetNow(TDateTime now) {
    // The time is captured by value because the clock is still asked after this call has returned.
    SetClock([now] { return now; });
}

std::string TLogSandbox::Read(const std::string& relativePath) const {
    return FFolder.Read(relativePath);
}

bool TLogSandbox::Exists(const std::string& relativePath) const {
    return FileExists(Root() + "/" + relativePath);
}

std::vector<std::string> TLogSandbox::FilesIn(const std::string& relativeFolder) const {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a missing folder gives an end iterator and so an empty list, not an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(Root() + "/" + relativeFolder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kvt::test
