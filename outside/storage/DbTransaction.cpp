/*
 * Ties a write transaction to a scope: a Commit that throws leaves FDone false, so destruction
 * rolls back.
 */
#include "outside/storage/DbTransaction.h"

namespace kvt {

TDbTransaction::TDbTransaction(TDbConnection& db) : FDb(db) {
    FDb.BeginWrite();
}

TDbTransaction::~TDbTransaction() {
    if (!FDone) FDb.Rollback();
}

void TDbTransaction::Commit() {
    FDb.Commit();
    FDone = true;
}

}  // namespace kvt
