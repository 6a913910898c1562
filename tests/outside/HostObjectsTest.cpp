#include <gtest/gtest.h>

#include "outside/appserver/SchemeStore.h"
#include "outside/company/CompanyDirectory.h"
#include "outside/hostobjects/HostObject.h"
#include "platform/Automation.h"
#include "tests/outside/support/OutsideSandbox.h"

namespace kvt {
namespace {

class HostObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        THostOptions options;
        options.Engine = sandbox.Engine();
        options.Database = "DEMO";
        options.ProductID = 7;
        host = CreateHostObject(options);
        hostVar = Variant(IDispatchPtr(host));
    }

    Variant Counter() { return OleGet(hostVar, "Com_Counter"); }
    Variant Validator() { return OleGet(hostVar, "Com_Validator"); }
    Variant Window() { return OleGet(hostVar, "Com_F2Window"); }

    // The validator's (Boolean, result) for a table, key and filter.
    std::pair<bool, Variant> Check(const char* method, const char* table, const char* key, Variant filter,
                                   const char* db = "DEMO") {
        std::vector<Variant> args{table, key, db, std::move(filter), Variant("stale")};
        bool ok = OleCallVar(Validator(), method, args).AsBoolean();
        return {ok, args[4]};
    }

    Variant SimpleSql(const std::string& sql, const std::string& column = "") {
        return OleCall(Counter(), "GetCounter",
                       {"SIMPLESQL", VarArrayOf({sql, column}), VarArrayOf({"01", "DEMO"})});
    }

    static Variant F2Request(const char* table, const char* key, Variant filter, bool multi,
                             const std::string& limits = "") {
        Variant a = VarArrayCreate({{0, 18}});
        a[0] = table;
        a[1] = key;
        a[2] = std::move(filter);
        a[3] = multi;
        a[4] = "";
        a[5] = "01";
        a[6] = "DEMO";
        a[7] = 0;
        a[8] = 1;
        a[9] = false;
        a[10] = 7;
        a[11] = a[12] = a[13] = "";
        a[14] = limits;
        a[15] = true;
        a[16] = true;
        a[17] = Variant();
        a[18] = "DS001";
        return a;
    }

    test::TOutsideSandbox sandbox;
    std::shared_ptr<THostObject> host;
    Variant hostVar;
};

TEST_F(HostObjectsTest, HostPropertiesAndServiceObjects) {
    EXPECT_EQ(OleGet(hostVar, "ProductID").AsInteger(), 7);
    for (const char* name : {"Com_Counter", "Com_Validator", "Com_F2Window"}) {
        Variant obj = OleGet(hostVar, name);
        ASSERT_EQ(obj.VarType(), varDispatch) << name;
        EXPECT_EQ(obj.AsDispatch(), OleGet(hostVar, name).AsDispatch()) << "one object per host";
    }
    EXPECT_TRUE(Counter().AsDispatch()->HasMember("getsysinfo"));
    EXPECT_TRUE(Window().AsDispatch()->HasMember("F2GetData"));
}

TEST_F(HostObjectsTest, GetMessageAnswersInTheHostLanguage) {
    EXPECT_EQ(OleCall(hostVar, "GetMessage", {"E", "000038"}).AsString(),
              "传入的参数个数不足，无法执行程序！");
    OleSet(hostVar, "Language", Variant("CHT"));
    EXPECT_EQ(OleCall(hostVar, "GetMessage", {"E", "000038"}).AsString(),
              "傳入的參數個數不足，無法執行程式！");
    OleSet(hostVar, "Language", Variant("ENG"));
    EXPECT_EQ(OleCall(hostVar, "GetMessage", {"I", "000004"}).AsString(),
              "The job has been submitted. Job number: %s");
}

TEST_F(HostObjectsTest, GetSysInfoIsATwoDimensionalNameValueArray) {
    Variant info = OleCall(Counter(), "GetSysInfo", {"01"});
    ASSERT_EQ(info.DimCount(), 2);
    EXPECT_EQ(info.Bound(1), (TVarBound{0, 1}));
    std::map<std::string, std::string> settings;
    for (int i = info.Bound(2).Low; i <= info.Bound(2).High; ++i)
        settings[info.At(0, i).AsString()] = info.At(1, i).AsString();
    EXPECT_EQ(settings["KVT002"], "鸿泰精密机械有限公司");
    EXPECT_EQ(settings["Sys001"], "1");
    EXPECT_EQ(settings["Sys002"], "/");
    EXPECT_EQ(settings["SYS026"], "2");
    EXPECT_EQ(settings["SYS181"], "Y");
    Variant unknown = OleCall(Counter(), "GetSysInfo", {"99"});
    EXPECT_EQ(unknown.Bound(2).Count(), 0);
}

TEST_F(HostObjectsTest, SimpleSqlAnswersThePortalSettings) {
    Variant rows = SimpleSql("SELECT MA003 FROM KVTINTMA WHERE MA001='StartupPortal' ", "MA003");
    ASSERT_TRUE(rows.IsArray());
    ASSERT_EQ(rows.Bound(1).Count(), 1);
    EXPECT_EQ(rows[0][0].AsString(), "N");
    EXPECT_EQ(SimpleSql("SELECT MA003 FROM KVTINTMA WHERE MA001='Portal WS' ")[0][0].AsString(), "");
    Variant many = SimpleSql("SELECT MA001, MA004 FROM NOTMA ORDER BY MA001");
    EXPECT_EQ(many[0][0].AsString(), "1001");
    EXPECT_EQ(many[0][1].AsString(), "CNY");
    EXPECT_EQ(SimpleSql("SELECT MA003 FROM KVTINTMA WHERE MA001 = 'none'").Bound(1).Count(), 0);
}

TEST_F(HostObjectsTest, SimpleSqlRefusesAnythingButReadingMasterTables) {
    const char* refused[] = {
        "DELETE FROM KVTINTMA",
        "UPDATE KVTINTMA SET MA003 = 'Y' WHERE MA001 = 'StartupPortal'",
        "SELECT MA003 FROM KVTINTMA; DELETE FROM KVTINTMA",
        "SELECT NCONDITION FROM GENES",
        "SELECT PACKET FROM KVTJOB",
        "SELECT MF005 FROM ADMMF",
        "SELECT * FROM sqlite_master",
        "PRAGMA journal_mode=DELETE",
    };
    for (const char* sql : refused) EXPECT_THROW(SimpleSql(sql), EOleError) << sql;
    EXPECT_EQ(SimpleSql("SELECT MA003 FROM KVTINTMA WHERE MA001='StartupPortal'")[0][0].AsString(), "N");
    EXPECT_THROW(OleCall(Counter(), "GetCounter", {"NEXTNO", VarArrayOf({""}), VarArrayOf({"01", "DEMO"})}),
                 EOleError);
}

struct TRowCase {
    const char* Table;
    const char* Key;
    std::vector<std::string> Filter;
    std::vector<std::pair<int, std::string>> Expect;  // element index, text
};

TEST_F(HostObjectsTest, ValidatorAnswersTheRowShapesTheFormsRead) {
    const TRowCase cases[] = {
        {"ADMMB", "01", {"BNKR07"}, {{0, "银行存款明细表"}, {4, "Y"}, {7, "Bank Deposit Detail Report"}}},
        {"ADMMB", "11", {"BNKR09"}, {{0, "BNKR09"}, {3, "Y"}}},
        {"ADMMB", "11", {"bnkr07"}, {{3, "N"}}},
        {"CMSMF", "01", {"usd"}, {{0, "USD"}, {1, "美元"}}},
        {"NOTMA", "01", {"2001"}, {{0, "2001"}, {1, "台湾银行"}, {3, "TWD"}}},
        {"CMSMT",
         "01",
         {"BNKR07"},
         {{0, "000001"},
          {1, "Y"},
          {3, "本报表仅供内部管理使用，请勿外传。"},
          {6, "000001"},
          {7, "Y"},
          {9, "制表："},
          {11, "财务经理："}}},
        {"CMSMS",
         "01",
         {"1", "000002"},
         {{0, "000002"}, {1, "鸿泰精密机械有限公司 财务部"}, {3, "电话：0512-62588800"}}},
        {"CMSMS", "01", {"2", "000001"}, {{1, "制表："}, {2, "审核："}}},
        {"CMSMA", "02", {""}, {{0, "http://127.0.0.1:8170"}}},
        {"KVTMA", "04", {"ds002"}, {{0, "DS002"}, {1, "李秀英"}, {3, "lixy@hongtai-pm.cn"}}},
    };
    for (const TRowCase& c : cases) {
        std::vector<Variant> filter(c.Filter.begin(), c.Filter.end());
        for (const char* method : {"QueryData", "CheckValue"}) {
            auto [ok, row] = Check(method, c.Table, c.Key, VarArrayOf(filter));
            ASSERT_TRUE(ok) << method << " " << c.Table << " " << c.Key;
            ASSERT_TRUE(row.IsArray());
            for (const auto& [index, text] : c.Expect)
                EXPECT_EQ(row[index].AsString(), text) << c.Table << "[" << index << "]";
        }
    }
}

TEST_F(HostObjectsTest, ValidatorSaysFalseForUnknownCodesAndTables) {
    const std::pair<const char*, Variant> misses[] = {
        {"CMSMF", VarArrayOf({"XYZ"})},
        {"CMSMF", VarArrayOf({"CNY' OR '1'='1"})},
        {"CMSMF", VarArrayOf({""})},
        {"NOSUCH", VarArrayOf({"CNY"})},
    };
    for (const auto& [table, filter] : misses) {
        auto [ok, row] = Check("CheckValue", table, "01", filter);
        EXPECT_FALSE(ok) << table;
        EXPECT_TRUE(row.IsEmpty()) << "the var result is cleared";
    }
    EXPECT_FALSE(Check("QueryData", "CMSMF", "99", VarArrayOf({"CNY"})).first) << "unknown key";
    EXPECT_THROW(Check("QueryData", "CMSMF", "01", VarArrayOf({"CNY"}), "../x"), EOleError);
}

TEST_F(HostObjectsTest, ValidatorSeesTheSchemesTheServerSaved) {
    TCompanyDatabase db(*sandbox.Engine(), "DEMO");
    TSchemeStore schemes(db);
    ASSERT_EQ(schemes.Save({"月底对账", "DS001", "BNKR07", "ed03.text;", "CNY\r\n", "20261218"}, false), "");
    auto [ok, row] = Check("QueryData", "GENES", "01", VarArrayOf({"月底对账", "DS001", "bnkr07"}));
    ASSERT_TRUE(ok);
    EXPECT_EQ(row[3].AsString(), "20261218");
    EXPECT_FALSE(Check("QueryData", "GENES", "01", VarArrayOf({"月底对账", "DS002", "BNKR07"})).first)
        << "another user's scheme of the same name";
}

TEST_F(HostObjectsTest, BaseLimitedRestrictsBankAccounts) {
    OleSet(Validator(), "ProductID", Variant(7));
    OleSet(Validator(), "BaseLimited",
           Variant(std::string("NOTMA\x03"
                               "2\x03"
                               "1003\x03"
                               "1005\x03")));
    EXPECT_TRUE(Check("CheckValue", "NOTMA", "01", VarArrayOf({"1005"})).first);
    EXPECT_FALSE(Check("CheckValue", "NOTMA", "01", VarArrayOf({"1001"})).first);
    EXPECT_TRUE(Check("CheckValue", "CMSMF", "01", VarArrayOf({"CNY"})).first) << "limits of one kind only";
    OleSet(Validator(), "BaseLimited", Variant(""));
    EXPECT_TRUE(Check("CheckValue", "NOTMA", "01", VarArrayOf({"1001"})).first);
}

TEST_F(HostObjectsTest, LookupWindowAnswersWhatWasQueuedAndCancelsOtherwise) {
    auto window = host->LookupWindow();
    EXPECT_TRUE(
        OleCall(Window(), "F2GetData", {F2Request("CMSMF", "01", VarArrayOf({""}), false)}).IsEmpty());

    window->QueuePick({"USD"});
    Variant one = OleCall(Window(), "F2GetData", {F2Request("CMSMF", "01", VarArrayOf({""}), false)});
    ASSERT_TRUE(one.IsArray());
    ASSERT_EQ(one.Bound(1).Count(), 1);
    EXPECT_EQ(one[0][0].AsString(), "USD");
    EXPECT_EQ(one[0][1].AsString(), "美元");

    window->QueuePick({"1004", "1001", "9999"});
    Variant many = OleCall(Window(), "F2GetData", {F2Request("NOTMA", "01", VarArrayOf({""}), true)});
    ASSERT_EQ(many.Bound(1).Count(), 2);
    EXPECT_EQ(many[0][0].AsString(), "1004");
    EXPECT_EQ(many[0][3].AsString(), "USD");
    EXPECT_EQ(many[1][0].AsString(), "1001");

    // The lookup's own limits (element 14) hide accounts from the pick.
    window->QueuePick({"1001", "1003"});
    Variant limited = OleCall(Window(), "F2GetData",
                              {F2Request("NOTMA", "01", VarArrayOf({""}), true,
                                         "NOTMA\x03"
                                         "1\x03"
                                         "1003\x03")});
    ASSERT_EQ(limited.Bound(1).Count(), 1);
    EXPECT_EQ(limited[0][0].AsString(), "1003");

    window->QueuePick({"000002"});
    Variant note = OleCall(Window(), "F2GetData", {F2Request("CMSMS", "01", VarArrayOf({"2"}), false)});
    EXPECT_EQ(note[0][0].AsString(), "000002");
    EXPECT_EQ(note[0][2].AsString(), "出纳：");

    window->QueueCancel();
    window->QueueAnswer(VarArrayOf({VarArrayOf({"raw"})}));
    EXPECT_TRUE(
        OleCall(Window(), "F2GetData", {F2Request("CMSMF", "01", VarArrayOf({""}), false)}).IsEmpty());
    EXPECT_EQ(
        OleCall(Window(), "F2GetData", {F2Request("CMSMF", "01", VarArrayOf({""}), false)})[0][0].AsString(),
        "raw");
    EXPECT_EQ(window->PendingAnswers(), 0u);

    EXPECT_THROW(OleCall(Window(), "F2GetData", {VarArrayOf({"CMSMF", "01"})}), EOleError);
}

TEST_F(HostObjectsTest, DatePickerAndPhrasesAnswerTheQueueOrNothing) {
    auto window = host->LookupWindow();
    Variant request = VarArrayOf({false, "20261218", "DEMO"});
    EXPECT_EQ(OleCall(Window(), "ShowInputDay", {request}).AsString(), "");
    window->QueueDate("20261130");
    EXPECT_EQ(OleCall(Window(), "ShowInputDay", {request}).AsString(), "20261130");
    window->QueuePhrase("月底前完成");
    window->QueuePhrasePick(2);
    window->QueuePhrasePick(9);
    EXPECT_EQ(OleCall(Window(), "GetPhrase", {"DS002", "DEMO", 0}).AsString(), "月底前完成");
    EXPECT_EQ(OleCall(Window(), "GetPhrase", {"ds001", "DEMO", 0}).AsString(),
              "本期银行存款余额已核对无误。");
    EXPECT_EQ(OleCall(Window(), "GetPhrase", {"DS001", "DEMO", 0}).AsString(), "") << "no such phrase";
    EXPECT_EQ(OleCall(Window(), "GetPhrase", {"DS002", "DEMO", 0}).AsString(), "") << "nothing queued";
}

TEST_F(HostObjectsTest, HelpAndFileList) {
    OleCall(hostVar, "CallHelp", {VarArrayOf({"BNK", "12070000"})});
    ASSERT_EQ(host->HelpRequests().size(), 1u);
    EXPECT_EQ(host->HelpRequests()[0][1].AsString(), "12070000");
    EXPECT_EQ(OleCall(hostVar, "GetFileList", {VarArrayOf({"bnkr07s.so"})}).AsString(),
              "<Modify>20261201093000</Modify><Path>\\\\KVTSERVER\\KVTUpdate\\C_PKG\\BNKR07S.zip</Path>");
    EXPECT_EQ(OleCall(hostVar, "GetFileList", {VarArrayOf({"nothing.so"})}).AsString(), "");
}

TEST_F(HostObjectsTest, EveryCallIsLoggedWithItsArguments) {
    std::vector<std::string> seen;
    host->CallLog().SetObserver([&](const THostCall& call) { seen.push_back(DescribeHostCall(call)); });
    OleCall(hostVar, "GetMessage", {"E", "000006"});
    Check("CheckValue", "CMSMF", "01", VarArrayOf({"CNY"}));
    OleCall(Window(), "F2GetData", {F2Request("CMSMF", "01", VarArrayOf({""}), false)});
    std::vector<THostCall> calls = host->CallLog().Calls();
    ASSERT_EQ(calls.size(), seen.size());
    std::vector<std::string> members;
    for (const THostCall& c : calls) members.push_back(c.Object + "." + c.Member);
    EXPECT_EQ(members,
              (std::vector<std::string>{"Host.GetMessage", "Host.Com_Validator", "Validator.CheckValue",
                                        "Host.Com_F2Window", "F2Window.F2GetData"}));
    EXPECT_EQ(seen[0], "Host.GetMessage(\"E\", \"000006\")");
    EXPECT_EQ(seen[2], "Validator.CheckValue(\"CMSMF\", \"01\", \"DEMO\", [\"CNY\"], \"stale\")");
    host->CallLog().Clear();
    EXPECT_TRUE(host->CallLog().Calls().empty());
}

TEST(HostObjectClass, CreatedByProgIdOverTheCompanyDirectory) {
    test::TOutsideSandbox sandbox;
    TCompanyDirectory::SetFolder(sandbox.Folder());
    TCompanyDirectory::SetDefaultDatabase("DEMO");
    RegisterHostObjectClass();
    IDispatchPtr host = CreateOleObject("TesselWorkCenter.Manager");
    EXPECT_EQ(OleCall(host, "GetMessage", {"E", "000037"}).AsString(), "此栏位为必填项目，请输入！");
    UnregisterOleClass("TesselWorkCenter.Manager");
    TCompanyDirectory::Reset();
}

}  // namespace
}  // namespace kvt
