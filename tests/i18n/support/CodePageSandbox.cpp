/*
 * Builds a throwaway folder holding a registry file and a client profile, then points two
 * environment variables at this setup. The registry leads to the client folder, and the profile
 * there carries the code pages. The variables belong to the whole process, so the sandbox must
 * exist before the code under test reads them.
 */
#include "tests/i18n/support/CodePageSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kvt {

namespace {
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << text;
}
}  // namespace

TCodePageSandbox::TCodePageSandbox(const std::string& systemCodePage, const std::string& uiCodePage,
                                   const std::string& dbCodePage) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvt-i18n-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    FRoot = pattern;
    std::filesystem::create_directory(FRoot + "/client");
    WriteFile(FRoot + "/registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane]\nClientPath=" + FRoot +
                                           "/client\nProfileType=0\n");
    std::string profile = "[CodePage]\n";
    if (!uiCodePage.empty()) profile += "UICodePage=" + uiCodePage + "\n";
    profile += "DBCodePage=" + dbCodePage + "\n[Server Information]\nComputerName=127.0.0.1\n";
    WriteFile(FRoot + "/client/CorvaneC.ini", profile);
    // The old values must be saved before setenv overwrites them.
    Remember("KVT_REGISTRY");
    Remember("KVT_SYSTEM_CODEPAGE");
    ::setenv("KVT_REGISTRY", (FRoot + "/registry.ini").c_str(), 1);
    ::setenv("KVT_SYSTEM_CODEPAGE", systemCodePage.c_str(), 1);
}

TCodePageSandbox::~TCodePageSandbox() {
    for (int i = 0; i < FSavedCount; ++i) {
        if (FSaved[i].Value) {
            ::setenv(FSaved[i].Name.c_str(), FSaved[i].Value->c_str(), 1);
        } else {
            ::unsetenv(FSaved[i].Name.c_str());
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
}

void TCodePageSandbox::Remember(const char* name) {
    // A null value means the variable was unset, which the destructor restores with unsetenv.
    const char* value = std::getenv(name);
    FSaved[FSavedCount++] = {name, value ? std::optional<std::string>(value) : std::nullopt};
}

}  // namespace kvt
