/*
 * Builds a throwaway directory tree below the system's temporary folder and removes it with the
 * object. Registry and fixture files all pass through Write, which makes the parent folders and
 * throws when the file cannot be written, so a test stops at a broken setup. Fixtures are found
 * through KVT_SOURCE_DIR, which must be set before one is used.
 */
#include "tests/config/support/InstallationFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/SysUtils.h"

namespace kvt::test {

std::string ConfigFixtureDir() {
    const char* dir = std::getenv("KVT_SOURCE_DIR");
    // An empty value is refused like a missing one; otherwise the path would start at "/tests" in
    // the file system root.
    if (dir == nullptr || *dir == '\0') throw std::runtime_error("KVT_SOURCE_DIR is not set");
    return std::string(dir) + "/tests/config/fixtures/";
}

TInstallationFolder::TInstallationFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    FRoot = pattern;
}

TInstallationFolder::~TInstallationFolder() {
    // With an error code, remove_all reports a file system failure without throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
}

std::string TInstallationFolder::WriteRegistry(const std::string& fixture) {
    Write("registry.ini", StringReplaceAll(ReadTextFile(ConfigFixtureDir() + fixture), "@ROOT@", FRoot));
    return FRoot + "/registry.ini";
}

void TInstallationFolder::Install(const std::string& fixture, const std::string& target) {
    Write(target, ReadTextFile(ConfigFixtureDir() + fixture));
}

void TInstallationFolder::Write(const std::string& target, const std::string& text) {
    const std::string fileName = FRoot + "/" + target;
    // For the target "client/Log/a.ini" this makes client and client/Log first, since writing a
    // file does not create its folders.
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
    if (!WriteTextFile(fileName, text)) throw std::runtime_error("cannot write " + fileName);
}

std::string TInstallationFolder::Read(const std::string& target) const {
    const std::string fileName = FRoot + "/" + target;
    return FileExists(fileName) ? ReadTextFile(fileName) : std::string();
}

// base is joined without a separator: "/x/client/" gives "/x/client/Bin/", but "/x/client" would
// give "/x/clientBin/". With KVT_REDUCED_BUILD defined the last four entries drop out, so the
// length depends on the build.
std::vector<std::string> FullClientProfileFields(const std::string& base) {
    return {
        "BasePath=" + base,
        "ProfileDir=" + base,
        "ProfileType=0",
        "ProfileName=Default",
        "UICodePage=950",
        "DBCodePage=936",
        "SystemCodePage=936",
        "UIConvertKind=cckGBToBig5",
        "DataConvertKind=cckGBToBig5",
        "SupportCallBack=True",
        "ProfileFile=" + base + "CorvaneC.ini",
        "ServerList[0]=appsrv1:212",
        "ServerList[1]=appsrv2:212",
        "ErrorMsgId=",
        "LangType=CHT",
        "WorkDLLPaths[0]=" + base + "Bin/",
        "WorkDLLPaths[1]=" + base + "Shared/Lib/",
        "WorkDLLPaths[2]=/opt/kvt/lib/",
        "WorkDLLPaths[3]=//filesrv/pkg/",
        "WorkDLLPaths[4]=" + base,
        "Version=7.2.1",
        "CreateGifBeforeSendEF=N",
#ifndef KVT_REDUCED_BUILD
        "AutoCheckNewMsg=0",
        "CheckInterval=5",
        "PopupMsg=0",
        "LoginCheck=1",
#endif
    };
}

}  // namespace kvt::test
