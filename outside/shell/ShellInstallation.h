#pragma once
// The shell's installation: the client folder with its profile, the registry file that names it
// and the company databases. A first run creates a complete default one.

#include <string>

namespace kvt::shell {

struct TShellInstallation {
    std::string Home;
    std::string ClientPath;  // ends in "/"
    std::string RegistryFile;
    std::string CompanyFolder;  // ends in "/"
};

// $XDG_DATA_HOME/kvt, else ~/.local/share/kvt.
std::string DefaultHome();

// Creates what is missing under home (nothing that exists is overwritten), makes the process use
// it (registry file, company folder, default database) and seeds the database. Throws
// std::runtime_error when the folder cannot be prepared.
TShellInstallation PrepareInstallation(const std::string& home, const std::string& database);

}  // namespace kvt::shell
