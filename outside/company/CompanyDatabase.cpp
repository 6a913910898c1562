#include "outside/company/CompanyDatabase.h"

#include "outside/company/CompanySeed.h"
#include "outside/storage/DbTransaction.h"
#include "outside/storage/StorageError.h"

namespace kvt {

TCompanyDatabase::TCompanyDatabase(TStorageEngine& engine, std::string_view code)
    : FDb(engine.Open(code)), FCode(NormalizeDatabaseCode(code)) {
    EnsureSeeded();
}

TCompanyDatabase::TCompanyDatabase(std::unique_ptr<TDbConnection> db, std::string code)
    : FDb(std::move(db)), FCode(std::move(code)) {
    if (!FDb) throw EStorageError("no database connection");
    EnsureSeeded();
}

void TCompanyDatabase::EnsureSeeded() {
    const char* versionSql = "SELECT VERSION FROM KVTVER";
    // Most opens find a seeded database; only a new one takes the write lock.
    std::int64_t version = 0;
    try {
        TDbResult r = FDb->Query(versionSql);
        if (!r.Empty()) version = r.Rows[0][0].AsInteger();
    } catch (const EStorageError&) {
        // No version table yet: a new database.
    }
    if (version > SchemaVersion)
        throw EStorageError("database " + FCode + " was made by a newer version of the program");
    if (version > 0) return;
    TDbTransaction tx(*FDb);
    FDb->Execute("CREATE TABLE IF NOT EXISTS KVTVER (VERSION INTEGER NOT NULL)");
    // Another client may have seeded it while this one waited for the lock.
    if (!FDb->Query(versionSql).Empty()) return;
    for (const TSeedScript& script : CompanySeedScripts()) {
        try {
            FDb->ExecuteScript(script.Sql);
        } catch (const EStorageError& e) {
            throw EStorageError(
                "seeding " + FCode + " failed in " + std::string(script.Name) + ": " + e.what(),
                e.EngineCode());
        }
    }
    FDb->Execute("INSERT INTO KVTVER (VERSION) VALUES (?)", {SchemaVersion});
    tx.Commit();
    FSeeded = true;
}

}  // namespace kvt
