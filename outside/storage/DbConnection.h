#pragma once
// One connection to a company database. Every statement takes its values as bound parameters;
// SQL text is never assembled from outside input. Writes run inside a TDbTransaction. A
// connection serves one thread at a time; concurrent clients each open their own.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/storage/DbValue.h"

namespace kvt {

struct TDbResult {
    std::vector<std::string> Columns;
    std::vector<TDbRow> Rows;

    bool Empty() const { return Rows.empty(); }
    // Index of a column by name without regard to case; -1 when absent.
    int ColumnIndex(std::string_view name) const;
};

class TDbConnection {
  public:
    // Called before every statement with its SQL text; a hook that throws aborts the statement
    // (tests use it to fail in the middle of a transaction).
    using TStatementHook = std::function<void(std::string_view sql)>;

    virtual ~TDbConnection() = default;
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    // One statement; throws EStorageError. Returns the number of rows it changed.
    virtual std::int64_t Execute(std::string_view sql, const TDbParams& params = {}) = 0;
    virtual TDbResult Query(std::string_view sql, const TDbParams& params = {}) = 0;
    // A single SELECT that may read only the named tables (compared without regard to case).
    // Anything else throws EStorageRefused before it runs.
    virtual TDbResult QueryReadOnly(std::string_view sql, const TDbParams& params,
                                    const std::vector<std::string>& allowedTables) = 0;
    // Several statements of a script built into the program (schema, seed); never outside text.
    virtual void ExecuteScript(std::string_view script) = 0;

    // Transaction primitives; use TDbTransaction instead of calling them directly.
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    virtual bool InTransaction() const = 0;

    // Name of the engine and the database this connection reaches, for messages.
    virtual std::string EngineName() const = 0;
    virtual std::string Location() const = 0;

    void SetStatementHook(TStatementHook hook) { FHook = std::move(hook); }

  protected:
    TDbConnection() = default;
    void BeforeStatement(std::string_view sql) {
        if (FHook) FHook(sql);
    }

  private:
    TStatementHook FHook;
};

}  // namespace kvt
