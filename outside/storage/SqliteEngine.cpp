/*
 * Implements the storage interfaces on SQLite, mapping a database code to a file and opening a
 * configured connection on it. Execute and Query share one path: statement hook, cached statement,
 * transaction check, binding, stepping, reset. QueryReadOnly goes its own way, compiling afresh
 * under an authorizer and running under step and row limits, with a guard object carrying the
 * reason for a refusal back from SQLite's callbacks. SQLite's own autocommit flag is the record of
 * whether a transaction is open, so writes through Execute or Query need BeginWrite first.
 */
#include "outside/storage/SqliteEngine.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

#include "outside/storage/StorageError.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Bounds for the read-only queries the host runs for callers: a runaway query is stopped
// rather than freezing the desktop.
constexpr int ReadOnlyProgressSteps = 10000;
// 10000 steps times 20000 calls allow about 200 million steps; the callback stops the query on
// call 20001.
constexpr int ReadOnlyProgressLimit = 20000;  // times ReadOnlyProgressSteps virtual machine steps
constexpr std::size_t ReadOnlyRowLimit = 100000;

struct TStmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using TStmtPtr = std::unique_ptr<sqlite3_stmt, TStmtDeleter>;

// A null tail counts as blank. "; " passes, while " -- note" does not, because comments are not
// recognised here.
bool IsBlankTail(const char* tail) {
    for (; tail && *tail; ++tail)
        if (!(*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n' || *tail == ';')) return false;
    return true;
}

// Handed by pointer to SQLite's C callbacks, which can only return a code. Refusal carries the
// reason out and stays empty when an error came from elsewhere.
struct TReadOnlyGuard {
    const std::vector<std::string>* Allowed = nullptr;
    std::string Refusal;
    int Steps = 0;
};

// SQLite calls this while compiling, for the accesses the statement needs, so a denial comes
// before any row is read. For SQLITE_READ, a3 names the table and dbName the schema; temp and
// attached schemas are denied even if the table's name is on the list.
int ReadOnlyAuthorizer(void* data, int action, const char* a3, const char* a4, const char* dbName,
                       const char*) {
    auto* guard = static_cast<TReadOnlyGuard*>(data);
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_FUNCTION:
            return SQLITE_OK;
        case SQLITE_READ: {
            std::string table = a3 ? a3 : "";
            if (dbName && std::string_view(dbName) != "main") {
                guard->Refusal = "table " + table + " is not in the company database";
                return SQLITE_DENY;
            }
            for (const auto& t : *guard->Allowed)
                if (SameText(t, table)) return SQLITE_OK;
            guard->Refusal = "table " + table + " may not be queried";
            return SQLITE_DENY;
        }
        default:
            guard->Refusal = "only a single SELECT statement is allowed";
            (void)a4;
            return SQLITE_DENY;
    }
}

int ReadOnlyProgress(void* data) {
    auto* guard = static_cast<TReadOnlyGuard*>(data);
    if (++guard->Steps > ReadOnlyProgressLimit) {
        guard->Refusal = "the query ran too long";
        // A nonzero return makes the running sqlite3_step fail with SQLITE_INTERRUPT, which
        // Collect throws and QueryReadOnly turns into a refusal.
        return 1;
    }
    return 0;
}

class TSqliteConnection : public TDbConnection {
  public:
    TSqliteConnection(const std::string& fileName, int busyTimeoutMs) : FFileName(fileName) {
        int rc = sqlite3_open_v2(fileName.c_str(), &FDb,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which holds the message and must be
            // closed. The text is copied first because closing frees it.
            std::string msg = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(rc);
            sqlite3_close(FDb);
            FDb = nullptr;
            throw EStorageError("cannot open database " + fileName + ": " + msg, rc);
        }
        // With extended codes EngineCode() can tell a unique violation (2067) from other
        // constraint failures, which would otherwise share code 19.
        sqlite3_extended_result_codes(FDb, 1);
        sqlite3_busy_timeout(FDb, busyTimeoutMs);
        // Switching to WAL needs a moment without other writers; the busy timeout covers it.
        Raw("PRAGMA journal_mode=WAL");
        Raw("PRAGMA synchronous=FULL");
        Raw("PRAGMA foreign_keys=ON");
    }

    ~TSqliteConnection() override {
        // Cached statements are finalized first, since sqlite3_close refuses a connection that
        // still has some.
        FCache.clear();
        if (FDb) {
            if (!sqlite3_get_autocommit(FDb)) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(FDb);
        }
    }

    std::int64_t Execute(std::string_view sql, const TDbParams& params) override {
        BeforeStatement(sql);
        sqlite3_stmt* stmt = Prepared(sql);
        // Autocommit is on exactly when no transaction is open. The check precedes stepping, so a
        // refused write changes nothing.
        if (!sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(FDb))
            throw EStorageError("a write must run inside a transaction: " + std::string(sql));
        Bind(stmt, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        // Reset on failure too, so the cached statement does not stay active and hold its locks.
        // The reset reports the step's error again, so Fail still finds the message.
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) Fail(rc, sql);
        return sqlite3_changes64(FDb);
    }

    TDbResult Query(std::string_view sql, const TDbParams& params) override {
        BeforeStatement(sql);
        sqlite3_stmt* stmt = Prepared(sql);
        if (!sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(FDb))
            throw EStorageError("a write must run inside a transaction: " + std::string(sql));
        Bind(stmt, params);
        TDbResult result = Collect(stmt, sql, 0);
        sqlite3_reset(stmt);
        return result;
    }

    TDbResult QueryReadOnly(std::string_view sql, const TDbParams& params,
                            const std::vector<std::string>& allowedTables) override {
        BeforeStatement(sql);
        // Declaration order matters: on every exit the statement is finalized first, then the
        // handlers are removed, and only then does the guard they point to go away.
        TReadOnlyGuard guard;
        guard.Allowed = &allowedTables;
        // The authorizer belongs to the connection and acts at compile time. A statement from
        // FCache would have been compiled without it, so this method compiles its own.
        sqlite3_set_authorizer(FDb, ReadOnlyAuthorizer, &guard);
        struct TRestore {
            sqlite3* Db;
            ~TRestore() {
                sqlite3_set_authorizer(Db, nullptr, nullptr);
                sqlite3_progress_handler(Db, 0, nullptr, nullptr);
            }
        } restore{FDb};

        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(FDb, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
        TStmtPtr stmt(raw);
        if (rc != SQLITE_OK) {
            // A filled Refusal means the authorizer denied the statement; otherwise SQLite could
            // not compile it, for instance over bad syntax or a missing table.
            if (!guard.Refusal.empty()) throw EStorageRefused(guard.Refusal, rc);
            throw EStorageRefused(std::string("the query cannot be read: ") + sqlite3_errmsg(FDb), rc);
        }
        if (!stmt) throw EStorageRefused("the query is empty");
        const char* end = sql.data() + sql.size();
        // Compiling the rest tells comments from statements: after "SELECT 1; -- note" it yields
        // no statement and is accepted, while after "SELECT 1; SELECT 2" it yields one and is
        // refused. The copy gives IsBlankTail the terminating zero a string_view may lack, and a
        // tail that does not advance ends the loop.
        while (tail && tail < end && !IsBlankTail(std::string(tail, end).c_str())) {
            sqlite3_stmt* next = nullptr;
            const char* nextTail = nullptr;
            rc = sqlite3_prepare_v2(FDb, tail, static_cast<int>(end - tail), &next, &nextTail);
            TStmtPtr nextStmt(next);
            if (rc != SQLITE_OK || nextStmt)
                throw EStorageRefused("only a single SELECT statement is allowed");
            if (nextTail == tail) break;
            tail = nextTail;
        }
        if (!sqlite3_stmt_readonly(stmt.get()))
            throw EStorageRefused("only a single SELECT statement is allowed");
        Bind(stmt.get(), params);
        sqlite3_progress_handler(FDb, ReadOnlyProgressSteps, ReadOnlyProgress, &guard);
        try {
            return Collect(stmt.get(), sql, ReadOnlyRowLimit);
        } catch (const EStorageError& e) {
            // The step limit leaves Collect as a plain EStorageError, and the guard's reason turns
            // it into a refusal. The row limit leaves Refusal empty and is already an
            // EStorageRefused, so it is rethrown unchanged.
            if (!guard.Refusal.empty()) throw EStorageRefused(guard.Refusal, e.EngineCode());
            throw;
        }
    }

    // The hook sees the script once, as a whole. Execution stops at the first failing statement,
    // and earlier ones keep their effect unless a surrounding transaction is rolled back. There is
    // no transaction check here, unlike in Execute.
    void ExecuteScript(std::string_view script) override {
        BeforeStatement(script);
        std::string text(script);
        char* err = nullptr;
        int rc = sqlite3_exec(FDb, text.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            throw EStorageError("script failed: " + msg, rc);
        }
    }

    void BeginWrite() override {
        if (!sqlite3_get_autocommit(FDb)) throw EStorageError("a transaction is already open");
        // IMMEDIATE takes the write lock at once, so two writers queue on the busy timeout
        // instead of failing when a reader tries to become a writer.
        Raw("BEGIN IMMEDIATE");
    }

    // When COMMIT fails, as on a busy database, Raw throws and the transaction may still be open,
    // so the caller must roll back.
    void Commit() override { Raw("COMMIT"); }

    // SQLite ends a transaction by itself after some errors, such as a full disk; the autocommit
    // test then makes this a no-op.
    void Rollback() noexcept override {
        if (FDb && !sqlite3_get_autocommit(FDb)) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    bool InTransaction() const override { return !sqlite3_get_autocommit(FDb); }
    std::string EngineName() const override { return "SQLite"; }
    std::string Location() const override { return FFileName; }

  private:
    void Raw(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            throw EStorageError(std::string(sql) + " failed: " + msg, rc);
        }
    }

    [[noreturn]] void Fail(int rc, std::string_view sql) {
        throw EStorageError(std::string(sqlite3_errmsg(FDb)) + " (" + std::string(sql) + ")", rc);
    }

    // The cache is keyed by the exact SQL text, so a difference in spacing compiles a second
    // statement. Entries stay until the connection closes, which suits a fixed set of texts with
    // bound values. The cache keeps ownership: callers reset the returned pointer but must not
    // finalize it.
    sqlite3_stmt* Prepared(std::string_view sql) {
        std::string key(sql);
        auto it = FCache.find(key);
        if (it != FCache.end()) return it->second.get();
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(FDb, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                                    &raw, &tail);
        TStmtPtr stmt(raw);
        if (rc != SQLITE_OK) Fail(rc, sql);
        if (!stmt) throw EStorageError("empty statement");
        if (!IsBlankTail(tail)) throw EStorageError("one statement expected: " + key);
        return FCache.emplace(std::move(key), std::move(stmt)).first->second.get();
    }

    // Resets first because SQLite rejects binding to a statement in mid-run, and clears old values
    // so none carry over from the last use. SQLite numbers parameters from 1, so params[0] goes to
    // index 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so params need not outlive the call.
    void Bind(sqlite3_stmt* stmt, const TDbParams& params) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        int count = sqlite3_bind_parameter_count(stmt);
        if (count != static_cast<int>(params.size()))
            throw EStorageError("statement takes " + std::to_string(count) + " parameters, " +
                                std::to_string(params.size()) + " given");
        for (int i = 0; i < count; ++i) {
            const TDbValue& v = params[static_cast<std::size_t>(i)];
            int rc = SQLITE_OK;
            switch (v.Type()) {
                case TDbType::Null:
                    rc = sqlite3_bind_null(stmt, i + 1);
                    break;
                case TDbType::Integer:
                    rc = sqlite3_bind_int64(stmt, i + 1, v.AsInteger());
                    break;
                case TDbType::Float:
                    rc = sqlite3_bind_double(stmt, i + 1, v.AsFloat());
                    break;
                case TDbType::Text:
                    rc = sqlite3_bind_text64(stmt, i + 1, v.Bytes().data(), v.Bytes().size(),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
                    break;
                case TDbType::Blob:
                    rc = sqlite3_bind_blob64(stmt, i + 1, v.Bytes().data(), v.Bytes().size(),
                                             SQLITE_TRANSIENT);
                    break;
            }
            if (rc != SQLITE_OK) Fail(rc, sqlite3_sql(stmt));
        }
    }

    // Reads all rows into memory; a rowLimit of 0 means no limit. The limit is tested when a
    // further row arrives, so exactly 100000 rows pass and the next one throws.
    TDbResult Collect(sqlite3_stmt* stmt, std::string_view sql, std::size_t rowLimit) {
        TDbResult result;
        int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) result.Columns.emplace_back(sqlite3_column_name(stmt, c));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (rowLimit && result.Rows.size() >= rowLimit) {
                sqlite3_reset(stmt);
                throw EStorageRefused("the query answers more than " + std::to_string(rowLimit) + " rows");
            }
            TDbRow row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER:
                        row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
                        break;
                    case SQLITE_FLOAT:
                        row.emplace_back(sqlite3_column_double(stmt, c));
                        break;
                    case SQLITE_TEXT: {
                        // The text is fetched before its length, as sqlite3_column_bytes then
                        // counts the UTF-8 form; the explicit length keeps embedded zero bytes.
                        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.emplace_back(
                            std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                        break;
                    }
                    case SQLITE_BLOB: {
                        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                        std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
                        // SQLite returns a null pointer for an empty blob, which must stay a blob
                        // and not become Null.
                        row.push_back(TDbValue::Blob(p ? std::string(p, n) : std::string()));
                        break;
                    }
                    default:
                        row.emplace_back();
                        break;
                }
            }
            result.Rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            sqlite3_reset(stmt);
            Fail(rc, sql);
        }
        return result;
    }

    std::string FFileName;
    sqlite3* FDb = nullptr;
    std::unordered_map<std::string, TStmtPtr> FCache;
};

}  // namespace

TSqliteEngine::TSqliteEngine(std::string folder) : FFolder(IncludeTrailingPathDelimiter(folder)) {}

std::string TSqliteEngine::FileName(std::string_view code) const {
    return FFolder + NormalizeDatabaseCode(code) + ".db";
}

// Validity is tested first because FileName throws on a bad code; here that simply means false.
bool TSqliteEngine::DatabaseExists(std::string_view code) const {
    return IsValidDatabaseCode(code) && FileExists(FileName(code));
}

// FileName comes first, so an invalid code throws before a folder is created.
std::unique_ptr<TDbConnection> TSqliteEngine::Open(std::string_view code) {
    std::string file = FileName(code);
    if (!DirectoryExists(FFolder) && !ForceDirectories(FFolder))
        throw EStorageError("cannot create the database folder " + FFolder);
    return OpenSqliteFile(file);
}

// Takes the path as given, without the code check or folder creation that Open does.
std::unique_ptr<TDbConnection> OpenSqliteFile(const std::string& fileName, int busyTimeoutMs) {
    return std::make_unique<TSqliteConnection>(fileName, busyTimeoutMs);
}

}  // namespace kvt
