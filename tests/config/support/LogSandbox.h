#pragma once
// A temporary installation for log tests: its own folder, a registry file made from a fixture
// (with "@ROOT@" standing for the folder), a fixed clock and a private TMPDIR. Everything is
// restored when the sandbox goes.

#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "tests/config/support/InstallationFolder.h"

namespace kvt::test {

class TLogSandbox {
  public:
    TLogSandbox();
    ~TLogSandbox();
    TLogSandbox(const TLogSandbox&) = delete;
    TLogSandbox& operator=(const TLogSandbox&) = delete;

    const std::string& Root() const { return FFolder.Root(); }
    // Points KVT_REGISTRY at a copy of tests/config/fixtures/registry/<name>.
    void UseRegistry(const std::string& fixtureName);
    // A registry file that does not exist: no keys at all.
    void UseMissingRegistry();
    void SetNow(TDateTime now);
    // Whole file, or "" when it does not exist.
    std::string Read(const std::string& relativePath) const;
    bool Exists(const std::string& relativePath) const;
    // File names in a folder below the root, sorted.
    std::vector<std::string> FilesIn(const std::string& relativeFolder) const;

  private:
    TInstallationFolder FFolder{"kvt-log"};
    std::string FOldRegistry;
    bool FHadRegistry = false;
    std::string FOldTmpDir;
    bool FHadTmpDir = false;
};

}  // namespace kvt::test
