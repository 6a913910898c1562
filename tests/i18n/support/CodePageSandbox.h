#pragma once
// A temporary machine for the converter tests: a registry naming a client folder, a client
// profile with the given code pages, and the system code page, all undone on destruction.

#include <optional>
#include <string>

namespace kvt {

class TCodePageSandbox {
  public:
    // An empty uiCodePage leaves the key out of the profile (the system code page applies).
    TCodePageSandbox(const std::string& systemCodePage, const std::string& uiCodePage,
                     const std::string& dbCodePage = "936");
    ~TCodePageSandbox();
    TCodePageSandbox(const TCodePageSandbox&) = delete;
    TCodePageSandbox& operator=(const TCodePageSandbox&) = delete;

    const std::string& Root() const { return FRoot; }

  private:
    void Remember(const char* name);

    std::string FRoot;
    struct TSaved {
        std::string Name;
        std::optional<std::string> Value;
    };
    TSaved FSaved[2];
    int FSavedCount = 0;
};

}  // namespace kvt
