/*
 * Lays out the home folder the shell works from and points the process at it. The folders come
 * first, then the profile and the registry file inside them, then the process-wide settings, and
 * last the company database is opened through those settings. A failed folder or file stops the
 * sequence before the process is switched over.
 */
#include "outside/shell/ShellInstallation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "outside/company/CompanyDatabase.h"
#include "outside/company/CompanyDirectory.h"

namespace kvt::shell {

namespace fs = std::filesystem;

namespace {

// Closing before the test pushes the buffered bytes out, so a full disk shows as a failed stream
// here instead of passing unnoticed in the destructor. A file that could not be opened ends in the
// same test.
void WriteIfMissing(const fs::path& file, const std::string& text) {
    if (fs::exists(file)) return;
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("Cannot write " + file.string());
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

// A variable that is set but empty counts as not set. The last choice is relative to the current
// folder; PrepareInstallation makes it absolute.
std::string DefaultHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kvt";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kvt";
    return "./kvt";
}

TShellInstallation PrepareInstallation(const std::string& home, const std::string& database) {
    TShellInstallation inst;
    std::error_code ec;
    const fs::path root = fs::absolute(home, ec);
    if (ec) throw std::runtime_error("Invalid home folder " + home);
    inst.Home = root.string();
    inst.ClientPath = WithSlash((root / "client").string());
    inst.CompanyFolder = WithSlash((root / "company").string());
    inst.RegistryFile = (root / "registry.ini").string();
    for (const fs::path& dir : {root / "client", root / "client" / "MultiLanguage", root / "client" / "Log",
                                root / "client" / "C_PKG", root / "company"}) {
        // An existing folder is not an error here, so later runs pass. Parent folders are made as
        // well, which is why root itself is not in the list.
        fs::create_directories(dir, ec);
        if (ec) throw std::runtime_error("Cannot create " + dir.string() + ": " + ec.message());
    }
    WriteIfMissing(root / "client" / "CorvaneC.ini",
                   "[Client Components]\n"
                   "LangType=CHS\n"
                   "[CodePage]\n"
                   "UICodePage=936\n"
                   "DBCodePage=936\n"
                   "[Server Information]\n"
                   "ComputerName=127.0.0.1\n"
                   "ServerPort=211\n"
                   "SupportCallBack=0\n"
                   "[WorkDLLPath]\n");
    WriteIfMissing(inst.RegistryFile,
                   "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane]\n"
                   "ClientPath=" +
                       inst.ClientPath +
                       "\n"
                       "ServerPath=" +
                       inst.ClientPath +
                       "\n"
                       "ProfileType=0\n");

    // The final 1 replaces a value inherited from the environment, so the home chosen for this run
    // wins.
    setenv("KVT_REGISTRY", inst.RegistryFile.c_str(), 1);
    TCompanyDirectory::SetFolder(inst.CompanyFolder);
    TCompanyDirectory::SetDefaultDatabase(database);
    // Opening seeds a new database, so the first program run finds its master data.
    auto engine = TCompanyDirectory::Engine();
    TCompanyDatabase seeded(*engine, database);
    return inst;
}

}  // namespace kvt::shell
