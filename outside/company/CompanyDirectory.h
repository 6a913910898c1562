#pragma once
// Where the outside components find their company databases: one process-wide folder and the
// database code used when a call names none. Taken from the environment (KVT_COMPANY_DB_DIR,
// KVT_COMPANY_DB) unless the shell or a test sets them first.

#include <memory>
#include <string>

#include "outside/storage/StorageEngine.h"

namespace kvt {

class TCompanyDirectory {
  public:
    static void SetFolder(std::string folder);
    // The folder set, else KVT_COMPANY_DB_DIR; throws EStorageError when neither is there.
    static std::string Folder();
    static void SetDefaultDatabase(std::string code);
    // The code set, else KVT_COMPANY_DB; empty when neither is there.
    static std::string DefaultDatabase();
    // An engine over the folder (SQLite files).
    static std::shared_ptr<TStorageEngine> Engine();
    // Back to the environment's values.
    static void Reset();
};

}  // namespace kvt
