#include "tests/config/support/LogSandbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kvt::test {

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("KVT_SOURCE_DIR");
    if (dir == nullptr || *dir == '\0') throw std::runtime_error("KVT_SOURCE_DIR is not set");
    return dir;
}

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
    std::string pattern = (std::filesystem::temp_directory_path() / "kvt-log-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    FRoot = pattern;
    FHadRegistry = SaveEnv("KVT_REGISTRY", FOldRegistry);
    FHadTmpDir = SaveEnv("TMPDIR", FOldTmpDir);
    std::filesystem::create_directory(FRoot + "/tmp");
    ::setenv("TMPDIR", (FRoot + "/tmp").c_str(), 1);
    UseMissingRegistry();
}

TLogSandbox::~TLogSandbox() {
    SetClock({});
    RestoreEnv("KVT_REGISTRY", FHadRegistry, FOldRegistry);
    RestoreEnv("TMPDIR", FHadTmpDir, FOldTmpDir);
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
}

void TLogSandbox::UseRegistry(const std::string& fixtureName) {
    std::string text = ReadTextFile(SourceDir() + "/tests/config/fixtures/registry/" + fixtureName);
    text = StringReplaceAll(text, "@ROOT@", FRoot);
    const std::string fileName = FRoot + "/registry.ini";
    if (!WriteTextFile(fileName, text)) throw std::runtime_error("cannot write " + fileName);
    ::setenv("KVT_REGISTRY", fileName.c_str(), 1);
}

void TLogSandbox::UseMissingRegistry() {
    ::setenv("KVT_REGISTRY", (FRoot + "/no-registry.ini").c_str(), 1);
}

void TLogSandbox::SetNow(TDateTime now) {
    SetClock([now] { return now; });
}

std::string TLogSandbox::Read(const std::string& relativePath) const {
    const std::string fileName = FRoot + "/" + relativePath;
    return FileExists(fileName) ? ReadTextFile(fileName) : std::string();
}

bool TLogSandbox::Exists(const std::string& relativePath) const {
    return FileExists(FRoot + "/" + relativePath);
}

std::vector<std::string> TLogSandbox::FilesIn(const std::string& relativeFolder) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FRoot + "/" + relativeFolder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kvt::test
