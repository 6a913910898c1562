#pragma once
// The SQLite engine: one file "<CODE>.db" per database code in a folder. Connections use WAL, a
// busy timeout and full synchronous commits, so several clients can share a file without losing
// a committed write.

#include <memory>
#include <string>
#include <string_view>

#include "outside/storage/StorageEngine.h"

namespace kvt {

class TSqliteEngine : public TStorageEngine {
  public:
    // The folder is created on first use.
    explicit TSqliteEngine(std::string folder);

    bool DatabaseExists(std::string_view code) const override;
    std::unique_ptr<TDbConnection> Open(std::string_view code) override;

    const std::string& Folder() const { return FFolder; }
    std::string FileName(std::string_view code) const;

  private:
    std::string FFolder;
};

// Opens (creating) one SQLite file with the engine's settings; busyTimeoutMs waits for other writers.
std::unique_ptr<TDbConnection> OpenSqliteFile(const std::string& fileName, int busyTimeoutMs = 10000);

}  // namespace kvt
