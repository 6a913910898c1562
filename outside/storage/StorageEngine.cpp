/*
 * Decides which database codes are acceptable and gives them one spelling. Normalizing validates
 * first, so "demo" becomes "DEMO" while "../x" throws; characters like "." and "/" cannot reach a
 * file name built from the result.
 */
#include "outside/storage/StorageEngine.h"

#include "outside/storage/StorageError.h"
#include "platform/SysUtils.h"

namespace kvt {

bool IsValidDatabaseCode(std::string_view code) {
    if (code.empty() || code.size() > 32) return false;
    for (char c : code) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string NormalizeDatabaseCode(std::string_view code) {
    if (!IsValidDatabaseCode(code)) throw EStorageError("invalid database code '" + std::string(code) + "'");
    return UpperCase(code);
}

}  // namespace kvt
