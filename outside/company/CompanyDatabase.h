#pragma once
// One company database (DbName), created and seeded on first use. Seeding runs in one
// transaction, so a failure half-way leaves an unseeded database that the next open seeds again.

#include <memory>
#include <string>
#include <string_view>

#include "outside/storage/DbConnection.h"
#include "outside/storage/StorageEngine.h"

namespace kvt {

class TCompanyDatabase {
  public:
    // Version of the seed scripts; a database holding a newer one is refused.
    static constexpr int SchemaVersion = 1;

    // Opens the database of the code through the engine and seeds it when it is new.
    TCompanyDatabase(TStorageEngine& engine, std::string_view code);
    // Takes an open connection (tests, other engines) and seeds it when it is new.
    TCompanyDatabase(std::unique_ptr<TDbConnection> db, std::string code);

    TDbConnection& Db() { return *FDb; }
    const std::string& Code() const { return FCode; }
    // True when this open created the seed.
    bool Seeded() const { return FSeeded; }

  private:
    void EnsureSeeded();

    std::unique_ptr<TDbConnection> FDb;
    std::string FCode;
    bool FSeeded = false;
};

}  // namespace kvt
