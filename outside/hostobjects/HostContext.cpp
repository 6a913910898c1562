/*
 * Holds the state the host objects share and turns query results into Variants. A call enters
 * through Invoke, is written to the shared log and is then dispatched; the methods reach their
 * data through Database, which creates a company database on first use and keeps it. FLock guards
 * the database map, the language and the product code, while the call log has a lock of its own.
 */
#include "outside/hostobjects/HostContext.h"

#include <limits>

#include "outside/storage/StorageError.h"
#include "platform/SysUtils.h"

namespace kvt {

THostContext::THostContext(std::shared_ptr<TStorageEngine> engine, std::string database)
    : FEngine(std::move(engine)), FDefaultDatabase(std::move(database)) {
    if (!FEngine) throw EStorageError("the host needs a storage engine");
}

TCompanyDatabase& THostContext::Database(std::string_view code) {
    // A blank code falls back to the host's own. The normalised form is the map key, so spellings
    // that normalise alike share one TCompanyDatabase.
    std::string name = Trim(code).empty() ? FDefaultDatabase : Trim(code);
    if (name.empty()) throw EStorageError("no company database given and the host has none of its own");
    std::string key = NormalizeDatabaseCode(name);
    std::lock_guard lock(FLock);
    auto it = FDatabases.find(key);
    if (it == FDatabases.end())
        it = FDatabases.emplace(key, std::make_unique<TCompanyDatabase>(*FEngine, key)).first;
    // The reference outlives the lock: the map owns the object through a unique_ptr and no entry
    // is removed.
    return *it->second;
}

std::string THostContext::Language() const {
    std::lock_guard lock(FLock);
    return FLanguage;
}

void THostContext::SetLanguage(std::string language) {
    std::lock_guard lock(FLock);
    FLanguage = UpperCase(Trim(language));
}

int THostContext::ProductID() const {
    std::lock_guard lock(FLock);
    return FProductID;
}

void THostContext::SetProductID(int id) {
    std::lock_guard lock(FLock);
    FProductID = id;
}

Variant THostAutomationObject::Invoke(std::string_view name, TInvokeKind kind, TOleArgs& args) {
    // Recording comes first, so a call that throws is still in the log, with its arguments as they
    // were passed in.
    FContext->Log().Record(FObjectName, name, kind, args);
    return TAutomationObject::Invoke(name, kind, args);
}

Variant DbValueToVariant(const TDbValue& value) {
    switch (value.Type()) {
        case TDbType::Null:
            return Variant::Null();
        case TDbType::Integer:
            return Variant(value.AsInteger());
        case TDbType::Float:
            return Variant(value.AsFloat());
        case TDbType::Text:
            return Variant(value.Bytes());
        case TDbType::Blob:
            return Variant::FromAnsi(value.Bytes());
    }
    return {};
}

Variant DbRowToVariant(const TDbRow& row) {
    std::vector<Variant> items;
    items.reserve(row.size());
    for (const TDbValue& v : row) items.push_back(DbValueToVariant(v));
    return VarArrayOf(std::move(items));
}

}  // namespace kvt
