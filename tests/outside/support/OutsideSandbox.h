#pragma once
// A temporary folder of company databases for one test, removed afterwards.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/storage/SqliteEngine.h"
#include "platform/Variant.h"

namespace kvt::test {

class TOutsideSandbox {
  public:
    TOutsideSandbox();
    ~TOutsideSandbox();
    TOutsideSandbox(const TOutsideSandbox&) = delete;
    TOutsideSandbox& operator=(const TOutsideSandbox&) = delete;

    const std::string& Folder() const { return FFolder; }
    std::shared_ptr<TSqliteEngine> Engine() const { return FEngine; }

  private:
    std::string FFolder;
    std::shared_ptr<TSqliteEngine> FEngine;
};

// The storage engines the engine-independent tests run against, each made over a sandbox folder.
struct TEngineKind {
    std::string Name;
    std::function<std::shared_ptr<TStorageEngine>(const std::string& folder)> Make;
};
std::vector<TEngineKind> StorageEngineKinds();

// A one-off job packet of the bank-account report as a report form packs it (14 environment
// elements, six conditions), for database db and user.
Variant SampleJobPacket(const std::string& db = "DEMO", const std::string& user = "DS001");
// The same as a periodic job (five elements).
Variant SamplePeriodicPacket(const std::string& db = "DEMO");

}  // namespace kvt::test
