/*
 * Checks how a company database comes into being and what its seed holds. Opening a database that
 * does not exist yet creates the schema and the demo rows; opening it again must leave the rows
 * alone, and a fault halfway must leave nothing. The remaining tests read the seed, either by SQL
 * or through TMessageCatalogue, which looks up texts by type, id and language.
 */
#include <gtest/gtest.h>

#include <set>

#include "outside/company/CompanyDatabase.h"
#include "outside/company/MessageCatalogue.h"
#include "outside/storage/DbTransaction.h"
#include "outside/storage/StorageError.h"
#include "platform/SysUtils.h"
#include "tests/outside/support/OutsideSandbox.h"

namespace kvt {
namespace {

// Reads the first column of the first row as an integer. The at() calls turn an empty result into
// an exception instead of undefined behaviour.
std::int64_t Scalar(TCompanyDatabase& db, const char* sql, const TDbParams& params = {}) {
    return db.Db().Query(sql, params).Rows.at(0).at(0).AsInteger();
}

TEST(CompanyDatabase, SeededOnFirstOpenAndKeptOnReopen) {
    test::TOutsideSandbox sandbox;
    {
        // The code is given in lower case on purpose: it is normalised to DEMO, which also names
        // the file.
        TCompanyDatabase db(*sandbox.Engine(), "demo");
        EXPECT_TRUE(db.Seeded());
        EXPECT_EQ(db.Code(), "DEMO");
        TDbTransaction tx(db.Db());
        // Changes a seeded value as a marker. If the second open seeded again, the old name would
        // return or the row would be doubled.
        db.Db().Execute("UPDATE KVTSYS SET VALUE = ? WHERE COMPANY_ID = '01' AND NAME = 'KVT002'",
                        {"改名后的公司"});
        tx.Commit();
    }
    EXPECT_TRUE(FileExists(sandbox.Folder() + "/DEMO.db"));
    TCompanyDatabase again(*sandbox.Engine(), "DEMO");
    EXPECT_FALSE(again.Seeded());
    // Reopening neither reseeds nor duplicates anything.
    EXPECT_EQ(again.Db()
                  .Query("SELECT VALUE FROM KVTSYS WHERE COMPANY_ID = '01' AND NAME = 'KVT002'")
                  .Rows[0][0]
                  .AsText(),
              "改名后的公司");
    EXPECT_EQ(Scalar(again, "SELECT COUNT(*) FROM ADMMB WHERE MB001 = 'BNKR07'"), 1);
}

TEST(CompanyDatabase, FaultWhileSeedingLeavesADatabaseTheNextOpenSeeds) {
    test::TOutsideSandbox sandbox;
    auto conn = sandbox.Engine()->Open("DEMO");
    int statements = 0;
    conn->SetStatementHook([&](std::string_view) {
        // Fires once, at the fifth statement, so the seeding fails partway and not at the start.
        if (++statements == 5) throw EStorageError("disk went away");  // after the schema script
    });
    // The connection is moved in, so the hook goes with it and the later opens run without the
    // fault.
    EXPECT_THROW(TCompanyDatabase(std::move(conn), "DEMO"), EStorageError);
    // A plain connection, because TCompanyDatabase would seed the database and hide what was left.
    // The query must fail because even the table is missing.
    auto probe = sandbox.Engine()->Open("DEMO");
    EXPECT_THROW(probe->Query("SELECT COUNT(*) FROM KVTMSG"), EStorageError) << "half a seed was left behind";
    TCompanyDatabase db(*sandbox.Engine(), "DEMO");
    EXPECT_TRUE(db.Seeded());
    EXPECT_GT(Scalar(db, "SELECT COUNT(*) FROM KVTMSG"), 0);
}

TEST(CompanyDatabase, DemoCompanyLooksReal) {
    test::TOutsideSandbox sandbox;
    TCompanyDatabase db(*sandbox.Engine(), "DEMO");
    EXPECT_EQ(db.Db().Query("SELECT MB002, MB005 FROM ADMMB WHERE MB001 = 'BNKR07'").Rows[0][0].AsText(),
              "银行存款明细表");
    std::set<std::string> currencies;
    for (const auto& row : db.Db().Query("SELECT DISTINCT MA004 FROM NOTMA").Rows)
        currencies.insert(row[0].AsText());
    EXPECT_TRUE(currencies.count("CNY") && currencies.count("USD") && currencies.count("TWD"));
    EXPECT_GE(Scalar(db, "SELECT COUNT(DISTINCT MA002) FROM NOTMA"), 4);
    // Every account code fits the form's ten-character edits, every movement belongs to an account.
    EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM NOTMA WHERE length(MA001) > 10"), 0);
    EXPECT_GT(Scalar(db, "SELECT COUNT(*) FROM NOTTB"), 50);
    EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM NOTTB WHERE TB001 NOT IN (SELECT MA001 FROM NOTMA)"), 0);
    // Counts movements whose two amounts are both zero or both non-zero. With 0 and 100 the
    // comparison is 1 = 0, so the row is not counted; a total of 0 means exactly one side is
    // filled in.
    EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM NOTTB WHERE (TB006 = 0) = (TB007 = 0)"), 0)
        << "one side per movement";
    for (const char* name : {"KVT002", "Sys001", "Sys002", "SYS026", "SYS181"})
        EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM KVTSYS WHERE COMPANY_ID = '01' AND NAME = ?", {name}), 1)
            << name;
    EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM KVTINTMA WHERE MA001 IN ('StartupPortal', 'Portal WS')"), 2);
}

struct TMessageCase {
    const char* Language;
    const char* Type;
    const char* Id;
    const char* Expected;
};

// One database serves all cases of the suite, which works because they only read from it.
class MessageLookupTest : public ::testing::TestWithParam<TMessageCase> {
  protected:
    static void SetUpTestSuite() {
        sandbox = new test::TOutsideSandbox;
        db = new TCompanyDatabase(*sandbox->Engine(), "DEMO");
    }
    static void TearDownTestSuite() {
        // The database goes first, since it lives in the sandbox folder and came from the
        // sandbox's engine.
        delete db;
        delete sandbox;
    }
    static test::TOutsideSandbox* sandbox;
    static TCompanyDatabase* db;
};
test::TOutsideSandbox* MessageLookupTest::sandbox = nullptr;
TCompanyDatabase* MessageLookupTest::db = nullptr;

TEST_P(MessageLookupTest, TextInTheAskedLanguage) {
    const TMessageCase& c = GetParam();
    TMessageCatalogue catalogue(*db);
    EXPECT_EQ(catalogue.Text(c.Type, c.Id, c.Language), c.Expected);
}

// Besides plain lookups, the cases cover loose keys: chs, e and 38 find the same text as CHS, E
// and 000038, and an empty language gives Simplified Chinese. A missing message yields a readable
// text naming its type and id, in English when ENG was asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLookupTest,
    ::testing::Values(
        TMessageCase{"CHS", "I", "000004", "作业已提交，作业编号：%s"},
        TMessageCase{"CHT", "I", "000004", "作業已提交，作業編號：%s"},
        TMessageCase{"ENG", "I", "000004", "The job has been submitted. Job number: %s"},
        TMessageCase{"chs", "e", "38", "传入的参数个数不足，无法执行程序！"},
        TMessageCase{"", "E", "000038", "传入的参数个数不足，无法执行程序！"},
        // A language the catalogue lacks falls back to Simplified Chinese.
        TMessageCase{"JPN", "E", "000006", "无法连接应用服务器，请检查客户端设置中的服务器地址和端口！"},
        TMessageCase{"CHS", "E", "999999", "信息目录中没有此信息（类型 E，编号 999999）"},
        TMessageCase{"ENG", "X", "000001", "Message not found in the catalogue (type X, id 000001)"}));

TEST(MessageCatalogue, EveryMessageTheFrameworkRaisesFormatsWithItsArguments) {
    test::TOutsideSandbox sandbox;
    TCompanyDatabase db(*sandbox.Engine(), "DEMO");
    TMessageCatalogue catalogue(db);
    struct TUse {
        const char* Type;
        const char* Id;
        int Args;
    };
    // The number is how many arguments the text is formatted with. The 25 entries in three
    // languages make 75 texts to check.
    const TUse uses[] = {
        {"E", "000001", 1}, {"W", "000004", 1}, {"E", "000005", 0}, {"E", "000006", 0}, {"E", "000013", 1},
        {"E", "000015", 0}, {"E", "000016", 0}, {"E", "000030", 0}, {"E", "000036", 0}, {"E", "000037", 0},
        {"E", "000038", 0}, {"E", "100082", 2}, {"W", "000002", 3}, {"W", "000003", 3}, {"W", "000014", 0},
        {"I", "000003", 1}, {"I", "000004", 1}, {"I", "000005", 1}, {"I", "000008", 0}, {"I", "000009", 0},
        {"I", "000010", 0}, {"I", "000011", 0}, {"R", "100235", 0}, {"R", "100236", 0}, {"R", "200235", 0}};
    for (const TUse& u : uses) {
        for (const char* lang : {"CHS", "CHT", "ENG"}) {
            auto text = catalogue.Find(u.Type, u.Id, lang);
            // Stops here if the text is missing, because it is dereferenced below. CHS comes first
            // in the list, so its lookup has already succeeded when the other languages are
            // compared with it.
            ASSERT_TRUE(text.has_value()) << u.Type << u.Id << " " << lang;
            // Each language has its own text, not a copy of the Simplified one.
            if (std::string(lang) != "CHS") {
                EXPECT_NE(*text, *catalogue.Find(u.Type, u.Id, "CHS")) << u.Type << u.Id;
            }
            // Builds that many copies of X, two for E 100082, so a text that cannot be formatted
            // with them shows up as an exception.
            std::vector<TFormatArg> args(static_cast<std::size_t>(u.Args), TFormatArg("X"));
            EXPECT_NO_THROW(Format(*text, args)) << u.Type << u.Id << " " << lang;
        }
    }
}

}  // namespace
}  // namespace kvt
