#pragma once
// A temporary installation folder for profile and log tests: a registry file made from a fixture
// (with "@ROOT@" standing for the folder) and files copied from fixtures or written by the test.
// The folder goes with the object.

#include <string>
#include <vector>

namespace kvt::test {

// tests/config/fixtures/ of the source tree, ending in "/".
std::string ConfigFixtureDir();

class TInstallationFolder {
  public:
    // prefix names the folder below the system's temporary folder.
    explicit TInstallationFolder(const std::string& prefix);
    ~TInstallationFolder();
    TInstallationFolder(const TInstallationFolder&) = delete;
    TInstallationFolder& operator=(const TInstallationFolder&) = delete;

    const std::string& Root() const { return FRoot; }
    // Writes registry.ini from the fixture (relative to ConfigFixtureDir()); returns its full name.
    std::string WriteRegistry(const std::string& fixture);
    // Copies a fixture (relative to ConfigFixtureDir()) to target below the root.
    void Install(const std::string& fixture, const std::string& target);
    void Write(const std::string& target, const std::string& text);
    // Whole file, or "" when it does not exist.
    std::string Read(const std::string& target) const;

  private:
    std::string FRoot;
};

// What a reader of fixtures/profiles/full/CorvaneC.ini reports, field by field as "name=value";
// base is the client folder, ending in "/".
std::vector<std::string> FullClientProfileFields(const std::string& base);

}  // namespace kvt::test
