#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes.

#include <filesystem>
#include <string>

namespace kvt::test {

class TempDir {
  public:
    // prefix names the folder ("kvt-ini" gives kvt-ini-XXXXXX).
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

  private:
    std::filesystem::path FPath;
};

}  // namespace kvt::test
