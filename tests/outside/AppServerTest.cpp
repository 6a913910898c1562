/*
 * Exercises the report counter server by method name through OleCall, as an automation client
 * would, against databases in a temporary folder. Job tests send a packet, then read the stored
 * record back through TJobStore or plain SQL. Scheme tests first call GetPower, which also settles
 * the database for that server object, and then save, rename, delete and list. Refusals come back
 * as return values, with a reason in the result or in ErrorDescript, while other misuse raises
 * EOleError.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "outside/appserver/ReportCounterServer.h"
#include "outside/company/CompanyDirectory.h"
#include "outside/storage/StorageError.h"
#include "platform/Automation.h"
#include "tests/outside/support/OutsideSandbox.h"

namespace kvt {
namespace {

class AppServerTest : public ::testing::Test {
  protected:
    // Both members refer to one object: obj is for calls by name, server for direct access to its
    // database, for instance to install a statement hook.
    void SetUp() override {
        server = std::make_shared<TReportCounterServer>(sandbox.Engine());
        obj = Variant(IDispatchPtr(server));
    }
    // Gives the new server an engine of its own on the same folder, so two clients share the
    // stored files but no engine object.
    std::shared_ptr<TReportCounterServer> NewClient() {
        return std::make_shared<TReportCounterServer>(std::make_shared<TSqliteEngine>(sandbox.Folder()));
    }
    // Counts stored rows rather than asking the server. Opening the database creates and seeds it
    // when needed, so the count works even if no request got that far.
    std::int64_t Jobs() {
        TCompanyDatabase db(*sandbox.Engine(), "DEMO");
        return db.Db().Query("SELECT COUNT(*) FROM KVTJOB").Rows[0][0].AsInteger();
    }
    // Element order matters to the server: name, user, day, program, condition list, values,
    // replace flag. One test overwrites element 2 to spoil the day.
    static Variant Scheme(const std::string& name, const std::string& values, bool replace = false,
                          const std::string& user = "DS001") {
        return VarArrayOf({name, user, "20261218", "BNKR07", "sp01.style;ed03.text;", values, replace});
    }
    // An empty target stands for the fixture's own server. The result is an empty string on
    // success and the refusal text otherwise.
    std::string Insert(const Variant& scheme, const Variant& target = Variant()) {
        return OleCall(target.IsEmpty() ? obj : target, "InsertConTable", {scheme}).AsString();
    }
    // LoadTable has to run before GetProviderRows, and running it on each call lets the rows show
    // what other clients have saved meanwhile. Element 1 of the answer holds the rows, element 0
    // the field names.
    Variant ProviderRows(const Variant& target, const std::string& user = "DS001") {
        OleCall(target, "LoadTable", {VarArrayOf({user, "BNKR07"})});
        return OleCall(target, "GetProviderRows", {"pvdConSave"})[1];
    }

    // Declared first so that it is destroyed last, after the server and the variant that use its
    // folder.
    test::TOutsideSandbox sandbox;
    std::shared_ptr<TReportCounterServer> server;
    Variant obj;
};

TEST_F(AppServerTest, RegisteredProgIdCreatesTheServerInProcess) {
    // The object is created by its ProgID and the test cannot hand it an engine, so the directory
    // must name the sandbox folder beforehand. The registration and the folder are process-wide
    // and are undone at the end.
    TCompanyDirectory::SetFolder(sandbox.Folder());
    RegisterReportCounterServer();
    IDispatchPtr created = CreateOleObject("reportcounters.dmreportcounter");
    std::string job = OleCall(created, "Request", {test::SampleJobPacket()}).AsString();
    // One letter, seven digits and a four-digit suffix: 1 + 7 + 4 = 12, as in J00000010000.
    EXPECT_EQ(job.size(), 12u);
    EXPECT_EQ(Jobs(), 1);
    UnregisterOleClass(ReportCounterProgId);
    TCompanyDirectory::Reset();
}

TEST_F(AppServerTest, RequestFilesTheWholePacket) {
    Variant packet = test::SampleJobPacket();
    std::string first = OleCall(obj, "Request", {packet}).AsString();
    std::string second = OleCall(obj, "Request", {packet}).AsString();
    EXPECT_EQ(first, "J00000010000");
    EXPECT_EQ(second, "J00000020000");
    EXPECT_EQ(OleCall(obj, "ErrorDescript").AsString(), "");
    TJobStore jobs(server->Database("DEMO"));
    // Looks the job up by its first eight characters, J0000002, without the 0000 suffix. Other
    // tests pass all twelve, so Find has to accept both forms.
    auto job = jobs.Find(second.substr(0, 8));
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->Packet, packet);
    EXPECT_EQ(job->Program, "BNKR07");
    EXPECT_EQ(job->User, "DS001");
    EXPECT_EQ(job->State, std::string(jsQueued));
    EXPECT_DOUBLE_EQ(job->RunAt, EncodeDateTime(2026, 12, 18, 9, 30, 0, 0));
}

TEST_F(AppServerTest, Request1AndUpdateStatus1RecordTheDesktopRun) {
    std::string job = OleCall(obj, "Request1", {test::SampleJobPacket(), "FIN-PC07"}).AsString();
    // For job J00000010000 this sends j00000010001: a lower-case letter and another suffix. The
    // server must still find the job and put the stored number back into args[0].
    std::vector<Variant> args{Variant("j" + job.substr(1, 7) + "0001"), Variant("I;000004;" + job + "; "),
                              Variant::FromDate(EncodeDateTime(2026, 12, 18, 10, 0, 0, 0))};
    // OleCallVar takes the argument vector itself, which lets the server's change to the first
    // argument reach the caller.
    OleCallVar(obj, "UpdateStatus1", args);
    EXPECT_EQ(args[0].AsString(), job) << "the job number is written back";
    auto record = TJobStore(server->Database("DEMO")).Find(job);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Computer, "FIN-PC07");
    EXPECT_EQ(record->State, std::string(jsDone));
    EXPECT_EQ(record->MessageLog, "I;000004;" + job + "; ");
    // A failed filing has nothing to update; an unknown job is an error.
    std::vector<Variant> failed{Variant("ERROR"), Variant(""), Variant()};
    // ERROR is what Request returns for a refused packet, so a client may pass it straight on
    // without checking.
    EXPECT_NO_THROW(OleCallVar(obj, "UpdateStatus1", failed));
    std::vector<Variant> unknown{Variant("J99999990000"), Variant(""), Variant()};
    EXPECT_THROW(OleCallVar(obj, "UpdateStatus1", unknown), EOleError);
}

TEST_F(AppServerTest, InvalidPacketsAreRefusedWithAReason) {
    using TMutate = std::function<void(Variant&)>;
    // Pairs a fragment of the expected reason with a change that spoils one thing in a valid
    // packet. Part 0 is the environment: its element 2 states its own length, so 12 clashes with
    // the real 14, and element 3 must agree with the number of conditions. A packet has three
    // parts, or five when it is periodic.
    const std::pair<const char*, TMutate> cases[] = {
        {"作业包不是数组", [](Variant& p) { p = Variant("BNKR07"); }},
        {"0..2 或 0..4",
         [](Variant& p) {
             p = VarArrayOf({p[0], p[1]});
         }},
        {"（环境）不是数组", [](Variant& p) { p[0] = Variant(1); }},
        {"环境第 5 个元素未赋值", [](Variant& p) { p[0][5] = Variant(); }},
        {"环境第 7 个元素未赋值", [](Variant& p) { p[0][7] = Variant::Null(); }},
        {"与实际的 14 个元素不符", [](Variant& p) { p[0][2] = 12; }},
        {"数据库代号“../../etc/passwd”不正确", [](Variant& p) { p[0][6] = "../../etc/passwd"; }},
        {"程序代号“BNK R07;”不正确", [](Variant& p) { p[0][1] = "BNK R07;"; }},
        {"生成方式“5”", [](Variant& p) { p[0][10] = 5; }},
        {"（运行时间）不是日期时间", [](Variant& p) { p[0][11] = "tomorrow"; }},
        {"与条件个数相符", [](Variant& p) { p[0][3] = 5; }},
        {"第 2 个条件文字不是", [](Variant& p) { p[1][2] = "sp02"; }},
        {"不是周期信息",
         [](Variant& p) {
             p = VarArrayOf({p[0], p[1], p[2], VarArrayOf({"N"}), VarArrayOf({0})});
         }},
        {"记有 2 条规则，实际有 1 条",
         [](Variant& p) {
             // Starts from a periodic packet instead, because only that one has a rule list; its
             // count is raised to 2 while a single rule follows.
             p = test::SamplePeriodicPacket();
             p[4][0] = 2;
         }},
        {"作业包无法保存",
         [](Variant& p) { p[2][3] = Variant(IDispatchPtr(std::make_shared<TReportCounterServer>())); }},
    };
    for (const auto& [reason, mutate] : cases) {
        // Built anew for each case, so that one mutation cannot hide behind an earlier one.
        Variant packet = test::SampleJobPacket();
        mutate(packet);
        EXPECT_EQ(OleCall(obj, "Request", {packet}).AsString(), "ERROR") << reason;
        std::string error = OleCall(obj, "ErrorDescript").AsString();
        EXPECT_NE(error.find(reason), std::string::npos)
            << "'" << error << "' should mention '" << reason << "'";
    }
    // Also covers the last case, where the packet passes as far as saving and fails there: no job
    // row may remain.
    EXPECT_EQ(Jobs(), 0);
    EXPECT_FALSE(sandbox.Engine()->DatabaseExists("..")) << "nothing was created for a refused packet";
}

TEST_F(AppServerTest, PeriodicJobIsAllOrNothing) {
    Variant packet = test::SamplePeriodicPacket();
    int statements = 0;
    // Fails at the first statement that mentions KVTJOBP, the schedule table. Statements on KVTJOB
    // alone do not match and are counted.
    server->Database("DEMO").Db().SetStatementHook([&](std::string_view sql) {
        if (sql.find("KVTJOBP") != std::string_view::npos) throw EStorageError("power lost");
        ++statements;
    });
    EXPECT_EQ(OleCall(obj, "Request", {packet}).AsString(), "ERROR");
    EXPECT_NE(OleCall(obj, "ErrorDescript").AsString().find("power lost"), std::string::npos);
    // Without a statement before the fault, the two zero counts below would say nothing about
    // rollback.
    EXPECT_GE(statements, 1) << "the job row was written before the fault";
    // The hook refers to a local variable while the server belongs to the fixture, so it must be
    // removed before the test body ends. The retry below also needs it gone.
    server->Database("DEMO").Db().SetStatementHook({});
    TCompanyDatabase check(*sandbox.Engine(), "DEMO");
    EXPECT_EQ(check.Db().Query("SELECT COUNT(*) FROM KVTJOB").Rows[0][0].AsInteger(), 0);
    EXPECT_EQ(check.Db().Query("SELECT COUNT(*) FROM KVTJOBP").Rows[0][0].AsInteger(), 0);

    std::string job = OleCall(obj, "Request", {packet}).AsString();
    ASSERT_NE(job, "ERROR") << OleCall(obj, "ErrorDescript").AsString();
    auto record = TJobStore(server->Database("DEMO")).Find(job);
    EXPECT_EQ(record->State, std::string(jsPeriodic));
    TDbResult schedule = check.Db().Query("SELECT RUN_TIME, RULE_COUNT FROM KVTJOBP");
    ASSERT_EQ(schedule.Rows.size(), 1u);
    EXPECT_EQ(schedule.Rows[0][0].AsText(), "08:30");
    EXPECT_EQ(schedule.Rows[0][1].AsInteger(), 1);
}

// Element 1 of the answer is a comma-joined record, and element 5 is a list led by its own length:
// DS004 gets 2, 1003, 1005. User codes match regardless of case, as ds002 shows. An unknown user
// is no error but gets an empty name and N throughout.
TEST_F(AppServerTest, GetPowerAnswersTheRightsRecord) {
    struct TCase {
        const char* User;
        const char* Items;
        const char* LimitKind;
        std::vector<std::string> Limits;
    };
    const TCase cases[] = {
        {"DS001", "王建国,Y,Y,YYYYYYYY,财务经理,财务部", "", {}},
        {"ds002", "李秀英,Y,Y,NNNNYYYY,出纳,财务部", "", {}},
        {"DS004", "陈静,Y,N,NNNNNNYN,采购专员,采购部", "NOTMA", {"1003", "1005"}},
        {"GUEST", "访客,N,N,NNNNNNNN,,", "", {}},
        {"NOBODY", ",N,N,NNNNNNNN,,", "", {}},
    };
    for (const TCase& c : cases) {
        Variant power = OleCall(obj, "GetPower", {VarArrayOf({"DEMO", c.User, "BNKR07", ""})});
        // Six elements, 0 to 5. This is an assertion because the lines below index up to 5.
        ASSERT_EQ(power.Bound(1), (TVarBound{0, 5})) << c.User;
        EXPECT_EQ(power[1].AsString(), c.Items) << c.User;
        EXPECT_EQ(power[3].AsString(), "http://127.0.0.1:8170");
        EXPECT_EQ(power[4].AsString(), c.LimitKind);
        Variant limits = power[5];
        ASSERT_EQ(limits[0].AsInteger(), static_cast<int>(c.Limits.size())) << c.User;
        for (std::size_t i = 0; i < c.Limits.size(); ++i)
            EXPECT_EQ(limits[static_cast<int>(i) + 1].AsString(), c.Limits[i]);
    }
    // Rights given for the program win over the general ones.
    EXPECT_EQ(OleCall(obj, "GetPower", {VarArrayOf({"DEMO", "DS002", "ACTR01", ""})})[1].AsString(),
              "李秀英,N,N,NNNNNNNN,,财务部");
}

TEST_F(AppServerTest, SchemesAreSavedListedReplacedRenamedAndDeleted) {
    // Names the database for the calls that follow, since the scheme methods carry only user and
    // program.
    OleCall(obj, "GetPower", {VarArrayOf({"DEMO", "DS001", "BNKR07", ""})});
    EXPECT_EQ(Insert(Scheme("十一月对账", "1\r\nCNY\r\n")), "");
    EXPECT_EQ(Insert(Scheme("美元账户", "1\r\nUSD\r\n")), "");
    EXPECT_EQ(Insert(Scheme("其他用户", "x", false, "DS003")), "");

    Variant rows = ProviderRows(obj);
    // Three schemes were saved, but the third belongs to DS003.
    ASSERT_EQ(rows.Bound(1).Count(), 2) << "only the user's schemes of the program";
    Variant fields = OleCall(obj, "GetProviderRows", {"pvdConSave"})[0];
    EXPECT_EQ(fields,
              VarArrayOf({"NCONDITION", "CREATOR", "PROGRAMME", "SCONDITION", "VCONDITION", "CREATE_DATE"}));
    EXPECT_EQ(rows[0][0].AsString(), "十一月对账");
    EXPECT_EQ(rows[0][3].AsString(), "sp01.style;ed03.text;");
    EXPECT_EQ(rows[0][4].AsString(), "1\r\nCNY\r\n");
    EXPECT_EQ(rows[0][5].AsString(), "20261218");

    EXPECT_EQ(Insert(Scheme("美元账户", "2\r\nUSD\r\n")), "此方案名称已经存在！");
    EXPECT_EQ(ProviderRows(obj)[1][4].AsString(), "1\r\nUSD\r\n") << "a refused save changes nothing";
    EXPECT_EQ(Insert(Scheme("美元账户", "2\r\nUSD\r\n", true)), "");
    EXPECT_EQ(ProviderRows(obj)[1][4].AsString(), "2\r\nUSD\r\n");

    // The arguments are the old key and the new key, each made of name, user and program. A name
    // already in use is refused, then a change of user, and only a free name under the same user
    // and program goes through.
    EXPECT_EQ(
        OleCall(obj, "ChangeConName",
                {VarArrayOf({"美元账户", "DS001", "BNKR07"}), VarArrayOf({"十一月对账", "DS001", "BNKR07"})})
            .AsString(),
        "此方案名称已经存在！");
    EXPECT_EQ(
        OleCall(obj, "ChangeConName",
                {VarArrayOf({"美元账户", "DS001", "BNKR07"}), VarArrayOf({"美元账户", "DS003", "BNKR07"})})
            .AsString(),
        "只能在同一用户和程序内更改方案名称！");
    EXPECT_EQ(OleCall(obj, "ChangeConName",
                      {VarArrayOf({"美元账户", "DS001", "BNKR07"}),
                       VarArrayOf({"美元与港币账户", "DS001", "BNKR07"})})
                  .AsString(),
              "");
    EXPECT_EQ(OleCall(obj, "DeleteConTable", {VarArrayOf({"十一月对账", "DS001", "BNKR07"})}).AsString(), "");
    // The row is already gone, so deleting it again must report something rather than succeed
    // silently.
    EXPECT_NE(OleCall(obj, "DeleteConTable", {VarArrayOf({"十一月对账", "DS001", "BNKR07"})}).AsString(), "");
    Variant left = ProviderRows(obj);
    ASSERT_EQ(left.Bound(1).Count(), 1);
    EXPECT_EQ(left[0][0].AsString(), "美元与港币账户");
    // The renamed scheme still carries the values from the replacing save, so renaming moves the
    // whole row.
    EXPECT_EQ(left[0][4].AsString(), "2\r\nUSD\r\n");
}

TEST_F(AppServerTest, SchemeNamesAreCheckedInServerBytes) {
    OleCall(obj, "GetPower", {VarArrayOf({"DEMO", "DS001", "BNKR07", ""})});
    // The limit is 20 bytes with two per Chinese character: ten characters give 20 and pass,
    // eleven give 22 and are refused. Counted in UTF-8, ten would already be 30.
    EXPECT_EQ(Insert(Scheme("一二三四五六七八九十", "v")), "");
    EXPECT_EQ(Insert(Scheme("一二三四五六七八九十一", "v")), "方案名称长度不可大于20！");
    EXPECT_EQ(Insert(Scheme("   ", "v")), "方案名称不可空白！");
    Variant badDay = Scheme("坏日期", "v");
    // Month 13 and day 32: eight digits that form no date.
    badDay[2] = "20261332";
    EXPECT_NE(Insert(badDay), "");
    // Only the ten-character name was stored; the three refused saves left nothing behind.
    EXPECT_EQ(ProviderRows(obj).Bound(1).Count(), 1);
}

TEST_F(AppServerTest, TwoClientsSavingTheSameNameLoseNothing) {
    auto a = Variant(IDispatchPtr(NewClient()));
    auto b = Variant(IDispatchPtr(NewClient()));
    OleCall(a, "GetPower", {VarArrayOf({"DEMO", "DS001", "BNKR07", ""})});
    OleCall(b, "GetPower", {VarArrayOf({"DEMO", "DS001", "BNKR07", ""})});
    EXPECT_EQ(Insert(Scheme("月底", "from a"), a), "");
    // The second client has not loaded the first one's row, so the clash has to be detected in the
    // database and not in a client's own copy.
    EXPECT_EQ(Insert(Scheme("月底", "from b"), b), "此方案名称已经存在！");
    EXPECT_EQ(ProviderRows(b)[0][4].AsString(), "from a");
    EXPECT_EQ(Insert(Scheme("月底", "from b", true), b), "");
    EXPECT_EQ(ProviderRows(a)[0][4].AsString(), "from b");

    // Many clients at once: exactly one wins each name, every distinct name is kept.
    constexpr int Clients = 4, Names = 10;
    // Updated from several threads, hence atomic; the expectations are checked after the joins.
    std::atomic<int> wins{0}, errors{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        // The client number is captured by value because the loop variable changes while the
        // threads run.
        threads.emplace_back([&, c] {
            try {
                auto client = Variant(IDispatchPtr(NewClient()));
                OleCall(client, "GetPower", {VarArrayOf({"DEMO", "DS003", "BNKR07", ""})});
                for (int n = 0; n < Names; ++n) {
                    std::string shared =
                        OleCall(client, "InsertConTable",
                                {Scheme("共同" + std::to_string(n), "c" + std::to_string(c), false, "DS003")})
                            .AsString();
                    // An empty answer means this client created the shared name. Losing is
                    // expected here and is not counted as an error.
                    if (shared.empty()) ++wins;
                    std::string own = OleCall(client, "InsertConTable",
                                              {Scheme("客户" + std::to_string(c) + "-" + std::to_string(n),
                                                      "v", false, "DS003")})
                                          .AsString();
                    // A name such as 客户2-7 is used by one client alone, so a refusal here is a
                    // real failure.
                    if (!own.empty()) ++errors;
                }
            } catch (...) {
                // An exception leaving a thread function would end the whole test program, so it
                // is counted instead.
                ++errors;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(wins.load(), Names);
    // 10 shared names plus 4 × 10 own names make 50 rows. DS003 had no schemes before the threads
    // started.
    EXPECT_EQ(ProviderRows(a, "DS003").Bound(1).Count(), Names + Clients * Names);
}

TEST_F(AppServerTest, CallsWithoutADatabaseUseTheDefaultOrSayWhy) {
    TCompanyDirectory::SetDefaultDatabase("");  // whatever the environment says
    // No GetPower call came before and the default is empty, so the server has no database to turn
    // to.
    EXPECT_THROW(OleCall(obj, "LoadTable", {VarArrayOf({"DS001", "BNKR07"})}), EOleError);
    TCompanyDirectory::SetDefaultDatabase("DEMO");
    // A new client picks up the default set just above, without any GetPower call.
    auto fresh = Variant(IDispatchPtr(NewClient()));
    EXPECT_NO_THROW(OleCall(fresh, "LoadTable", {VarArrayOf({"DS001", "BNKR07"})}));
    EXPECT_EQ(OleCall(fresh, "GetProviderRows", {"pvdConSave"})[1].Bound(1).Count(), 0);
    EXPECT_THROW(OleCall(fresh, "GetProviderRows", {"pvdOther"}), EOleError);
    // The default database is static state and would otherwise carry over into later tests.
    TCompanyDirectory::Reset();
}

}  // namespace
}  // namespace kvt
