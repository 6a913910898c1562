/*
 * Exercises the storage interface over the listed engine kinds: bound values, transactions,
 * rollback, read-only queries, database codes and concurrent writers. StorageFixture makes an
 * engine over a temporary folder and opens a database with two tables; the suites built on it pass
 * their engine kind to Open from SetUp. Data goes in through Execute inside a TDbTransaction and
 * is read back with Query, which needs no transaction. The concurrency suite does without the
 * fixture, as it opens one connection per thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <tuple>

#include "outside/storage/DbTransaction.h"
#include "outside/storage/SqliteEngine.h"
#include "outside/storage/StorageError.h"
#include "tests/outside/support/OutsideSandbox.h"

namespace kvt {
namespace {

// Engine-independent: every engine passes these through the storage interface alone.
class StorageFixture {
  protected:
    // The tables are created inside a transaction because Execute refuses writes outside one.
    // Committing here leaves the connection free for the transactions of the test body.
    void Open(const test::TEngineKind& kind) {
        engine = kind.Make(sandbox.Folder());
        db = engine->Open("T1");
        TDbTransaction tx(*db);
        db->Execute("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY, NAME TEXT, AMOUNT REAL, DATA BLOB)");
        db->Execute("CREATE TABLE SECRET (V TEXT)");
        tx.Commit();
    }
    std::int64_t Count() { return db->Query("SELECT COUNT(*) FROM ITEMS").Rows[0][0].AsInteger(); }

    // Declared first so that it is destroyed last: the connection and the engine are released
    // before the folder under them is deleted.
    test::TOutsideSandbox sandbox;
    std::shared_ptr<TStorageEngine> engine;
    std::unique_ptr<TDbConnection> db;
};

// The gtest base is added here and not in StorageFixture because the suites differ in parameter
// type: an engine kind here, a tuple in ReadOnlyQueryTest.
class StorageTest : public StorageFixture, public ::testing::TestWithParam<test::TEngineKind> {
  protected:
    void SetUp() override { Open(GetParam()); }
};

std::string EngineName(const ::testing::TestParamInfo<test::TEngineKind>& info) {
    return info.param.Name;
}

TEST_P(StorageTest, BoundValuesComeBackByteForByte) {
    // The length is given because the first byte is zero and a plain C string would end there:
    // three escaped bytes and four letters make 7.
    std::string blob("\x00\x01\xFFKVTV", 7);
    std::string hostile = "x'); DROP TABLE ITEMS; --";
    TDbTransaction tx(*db);
    db->Execute("INSERT INTO ITEMS (ID, NAME, AMOUNT, DATA) VALUES (?, ?, ?, ?)",
                {1, std::string("银行存款 ") + hostile, 1285630.5, TDbValue::Blob(blob)});
    db->Execute("INSERT INTO ITEMS (ID, NAME, AMOUNT, DATA) VALUES (?, ?, ?, ?)",
                {2, nullptr, nullptr, nullptr});
    tx.Commit();
    TDbResult r = db->Query("SELECT NAME, AMOUNT, DATA FROM ITEMS ORDER BY ID");
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_EQ(r.Rows[0][0].AsText(), "银行存款 " + hostile);
    EXPECT_DOUBLE_EQ(r.Rows[0][1].AsFloat(), 1285630.5);
    EXPECT_EQ(r.Rows[0][2].Type(), TDbType::Blob);
    EXPECT_EQ(r.Rows[0][2].Bytes(), blob);
    EXPECT_TRUE(r.Rows[1][0].IsNull());
    EXPECT_EQ(r.ColumnIndex("amount"), 1);
    EXPECT_EQ(Count(), 2);
}

TEST_P(StorageTest, WritesOutsideATransactionAreRefused) {
    EXPECT_THROW(db->Execute("INSERT INTO ITEMS (ID) VALUES (?)", {1}), EStorageError);
    EXPECT_EQ(Count(), 0);
}

TEST_P(StorageTest, WrongParameterCountIsAnError) {
    TDbTransaction tx(*db);
    EXPECT_THROW(db->Execute("INSERT INTO ITEMS (ID, NAME) VALUES (?, ?)", {1}), EStorageError);
}

TEST_P(StorageTest, FailureInsideTransactionLeavesNothing) {
    int statements = 0;
    // Throws on its second call, so control leaves the try block before Commit and the destructor
    // of tx has to undo the work.
    db->SetStatementHook([&](std::string_view) {
        if (++statements == 2) throw EStorageError("injected fault");
    });
    try {
        TDbTransaction tx(*db);
        db->Execute("INSERT INTO ITEMS (ID, NAME) VALUES (?, ?)", {1, "first"});
        db->Execute("INSERT INTO ITEMS (ID, NAME) VALUES (?, ?)", {2, "second"});
        tx.Commit();
        FAIL() << "the fault did not surface";
    } catch (const EStorageError& e) {
        EXPECT_STREQ(e.what(), "injected fault");
    }
    // The hook refers to the local counter, and db outlives this function, so the hook is taken
    // off before the test returns.
    db->SetStatementHook({});
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Count(), 0);
    // Another connection on the file sees nothing either.
    auto other = engine->Open("t1");
    // The code t1 must lead to the same file as T1; a new database would have no ITEMS table and
    // the query would fail.
    EXPECT_EQ(other->Query("SELECT COUNT(*) FROM ITEMS").Rows[0][0].AsInteger(), 0);
}

struct TReadOnlyCase {
    const char* Sql;
    bool Allowed;
};

class ReadOnlyQueryTest : public StorageFixture,
                          public ::testing::TestWithParam<std::tuple<test::TEngineKind, TReadOnlyCase>> {
  protected:
    void SetUp() override { Open(std::get<0>(GetParam())); }
};

TEST_P(ReadOnlyQueryTest, OnlySingleSelectsOnAllowedTables) {
    {
        // Each table gets one row, so a write that ran in spite of being refused would show in the
        // counts at the end.
        TDbTransaction tx(*db);
        db->Execute("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'a')");
        db->Execute("INSERT INTO SECRET (V) VALUES ('hidden')");
        tx.Commit();
    }
    const TReadOnlyCase& c = std::get<1>(GetParam());
    if (c.Allowed) {
        TDbResult r = db->QueryReadOnly(c.Sql, {}, {"items"});
        EXPECT_FALSE(r.Columns.empty());
    } else {
        EXPECT_THROW(db->QueryReadOnly(c.Sql, {}, {"items"}), EStorageRefused) << c.Sql;
    }
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM SECRET").Rows[0][0].AsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, StorageTest, ::testing::ValuesIn(test::StorageEngineKinds()), EngineName);

// Only a semicolon or a comment may follow the one SELECT; a second statement is refused even if
// it is also a SELECT. Tables are held against the list, so sqlite_master fails too, and so does
// the recursive query, which names no stored table and would never end. Text that does not parse
// gives the same EStorageRefused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyQueryTest,
    ::testing::Combine(
        ::testing::ValuesIn(test::StorageEngineKinds()),
        ::testing::Values(
            TReadOnlyCase{"SELECT NAME FROM ITEMS WHERE ID = 1 ", true},
            TReadOnlyCase{"select count(*), max(name) from items;", true},
            TReadOnlyCase{"SELECT NAME FROM ITEMS; -- trailing comment", true},
            TReadOnlyCase{"SELECT V FROM SECRET", false},
            TReadOnlyCase{"SELECT NAME FROM ITEMS UNION SELECT V FROM SECRET", false},
            TReadOnlyCase{"SELECT name FROM sqlite_master", false}, TReadOnlyCase{"DELETE FROM ITEMS", false},
            TReadOnlyCase{"UPDATE ITEMS SET NAME = 'x'", false},
            TReadOnlyCase{"INSERT INTO ITEMS (ID) VALUES (9)", false},
            TReadOnlyCase{"DROP TABLE ITEMS", false}, TReadOnlyCase{"SELECT 1; DELETE FROM ITEMS", false},
            TReadOnlyCase{"SELECT 1; SELECT 2", false}, TReadOnlyCase{"PRAGMA table_info(ITEMS)", false},
            TReadOnlyCase{"ATTACH DATABASE '/tmp/x.db' AS x", false},
            TReadOnlyCase{"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c",
                          false},
            TReadOnlyCase{"", false}, TReadOnlyCase{"SELECT FROM", false})));

TEST(StorageCodes, DatabaseCodesCannotReachOutsideTheFolder) {
    test::TOutsideSandbox sandbox;
    for (const char* bad :
         {"", "../etc", "a/b", "DEMO.db", "x y", "名称", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"})
        EXPECT_THROW(sandbox.Engine()->Open(bad), EStorageError) << bad;
    EXPECT_EQ(sandbox.Engine()->FileName("demo_1"), sandbox.Folder() + "/DEMO_1.db");
    EXPECT_FALSE(sandbox.Engine()->DatabaseExists("DEMO_1"));
    // Open creates the file on first use, while FileName and DatabaseExists must not; the
    // connection itself is dropped at once.
    sandbox.Engine()->Open("demo_1");
    EXPECT_TRUE(sandbox.Engine()->DatabaseExists("DEMO_1"));
}

class StorageConcurrency : public ::testing::TestWithParam<test::TEngineKind> {};

TEST_P(StorageConcurrency, WritersOnSeveralConnectionsLoseNothing) {
    test::TOutsideSandbox sandbox;
    auto engine = GetParam().Make(sandbox.Folder());
    {
        auto db = engine->Open("SHARED");
        TDbTransaction tx(*db);
        db->Execute("CREATE TABLE N (WHO INTEGER, I INTEGER)");
        tx.Commit();
    }
    constexpr int Writers = 4, PerWriter = 50;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        // w is captured by value since the loop changes it; the other captures outlive the
        // threads, which are joined below. An exception leaving a thread would end the process, so
        // it is counted instead.
        threads.emplace_back([&, w] {
            try {
                auto db = engine->Open("SHARED");
                for (int i = 0; i < PerWriter; ++i) {
                    // The transaction must cover both the read and the insert. If two writers
                    // could both read 7, both would insert 7: the row total would still reach 4 *
                    // 50 = 200, but only 199 values would be distinct, which the last check
                    // catches.
                    TDbTransaction tx(*db);
                    // Read-then-write inside one transaction, the pattern the stores use.
                    std::int64_t n = db->Query("SELECT COUNT(*) FROM N").Rows[0][0].AsInteger();
                    db->Execute("INSERT INTO N (WHO, I) VALUES (?, ?)", {w, n});
                    tx.Commit();
                }
            } catch (...) {
                ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    auto db = engine->Open("SHARED");
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM N").Rows[0][0].AsInteger(), Writers * PerWriter);
    // Each transaction saw every earlier commit: the counts are all different.
    EXPECT_EQ(db->Query("SELECT COUNT(DISTINCT I) FROM N").Rows[0][0].AsInteger(), Writers * PerWriter);
}

INSTANTIATE_TEST_SUITE_P(Engines, StorageConcurrency, ::testing::ValuesIn(test::StorageEngineKinds()),
                         EngineName);

}  // namespace
}  // namespace kvt
