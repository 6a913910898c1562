#pragma once
// A write transaction: begun on construction, rolled back on destruction unless committed, so an
// exception in the middle of a write leaves nothing half-written.

#include "outside/storage/DbConnection.h"

namespace kvt {

class TDbTransaction {
  public:
    explicit TDbTransaction(TDbConnection& db);
    ~TDbTransaction();
    TDbTransaction(const TDbTransaction&) = delete;
    TDbTransaction& operator=(const TDbTransaction&) = delete;

    void Commit();

  private:
    TDbConnection& FDb;
    bool FDone = false;
};

}  // namespace kvt
