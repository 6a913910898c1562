#pragma once
// Where company databases live: an engine opens a database by its code (the shell's DbName).
// SQLite keeps one file per code in a folder; another engine can map codes its own way.

#include <memory>
#include <string>
#include <string_view>

#include "outside/storage/DbConnection.h"

namespace kvt {

// Database codes become file or database names, so only letters, digits, "_" and "-" are
// accepted (1 to 32 characters); "DEMO" and "demo" name the same database.
bool IsValidDatabaseCode(std::string_view code);
// The canonical (upper-case) form; throws EStorageError for an invalid code.
std::string NormalizeDatabaseCode(std::string_view code);

class TStorageEngine {
  public:
    virtual ~TStorageEngine() = default;
    virtual bool DatabaseExists(std::string_view code) const = 0;
    // Opens the database, creating it empty when it does not exist yet.
    virtual std::unique_ptr<TDbConnection> Open(std::string_view code) = 0;
};

}  // namespace kvt
