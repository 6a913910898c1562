// The typed calls to the host, its service objects and the application server, against scripted
// objects that answer, are missing, or raise.

#include <gtest/gtest.h>

#include <memory>

#include "host/ClientDataSet.h"
#include "host/HostCalls.h"
#include "host/ServerCalls.h"
#include "host/SocketConn.h"
#include "platform/Automation.h"
#include "tests/host/support/HostSandbox.h"

namespace kvt {
namespace {

using test::MakeScriptedHost;
using test::MakeScriptedServer;
using test::THostScript;
using test::TScriptLog;

TEST(HostCallsTest, AnsweringHostGivesServiceObjectsAndTexts) {
    auto log = std::make_shared<TScriptLog>();
    const THostCalls host(Variant(MakeScriptedHost({}, log)));
    // 7 is the scripted value. Without a host the answer is 3, so this shows that the property is
    // really read.
    EXPECT_EQ(host.ProductID(), 7);
    EXPECT_EQ(host.GetMessage("E", "000038"), "message E000038");
    EXPECT_EQ(host.GetFileList("BNKR07C.DLL"), "list of bnkr07c.dll");  // sent in lower case
    EXPECT_TRUE(host.CallHelp("BNK", "1207"));

    const TCounterCalls counter(host.ComCounter());
    ASSERT_TRUE(counter.Assigned());
    // The first index picks the column, 0 for the name and 1 for the value, and the second picks
    // the record. At(1, 0) is thus the value of record 0, the company name.
    const Variant info = counter.GetSysInfo("01");
    EXPECT_EQ(info.At(1, 0), Variant("示范公司"));
    // The counter name goes in upper case, the company and database as the last argument.
    const Variant echoed = counter.GetCounter("SimpleSql", VarArrayOf({"SELECT 1", "X"}), "01", "DEMO");
    EXPECT_EQ(echoed[0], Variant("SIMPLESQL"));
    // The scripted GetCounter echoes its three arguments, so element 2 shows how company and
    // database travel: packed together as one array.
    EXPECT_EQ(echoed[2], VarArrayOf({"01", "DEMO"}));

    const TValidatorCalls validator(host.ComValidator());
    Variant row;
    // The row is filled through the fifth argument, which the scripted object writes back; the
    // return value only tells whether a row was found.
    EXPECT_TRUE(validator.QueryData("ADMMB", "01", "DEMO", VarArrayOf({"BNKR07"}), row));
    EXPECT_EQ(row[0], Variant("银行存款明细表"));
    // The row still holds the previous answer at this point, so finding it empty afterwards proves
    // that a miss clears it.
    EXPECT_FALSE(validator.QueryData("NOTAB", "01", "DEMO", VarArrayOf({"X"}), row));
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_TRUE(validator.SetProductID(7));
    EXPECT_TRUE(validator.SetBaseLimited("limits"));

    const TLookupWindowCalls window(host.ComF2Window());
    EXPECT_EQ(window.ShowInputDay(true, "20260101", "DEMO"), "20260131");
    EXPECT_EQ(window.GetPhrase("ann", "DEMO", 5), "常用语");
    EXPECT_EQ(window.F2GetData(VarArrayOf({"BANK"})), VarArrayOf({"BANK"}));
}

// Missing objects and objects whose every call raises answer alike: empty or False.
TEST(HostCallsTest, MissingOrRaisingServiceObjectsAnswerEmpty) {
    auto log = std::make_shared<TScriptLog>();
    THostScript missing;
    // Two ways to fail: here the host refuses the properties, so there are no objects at all; with
    // Raising the objects exist and fail on each call.
    missing.WithCounter = missing.WithValidator = missing.WithLookupWindow = false;
    THostScript raising;
    raising.Raising = true;
    for (const THostScript& script : {missing, raising}) {
        const THostCalls host(Variant(MakeScriptedHost(script, log)));
        const TCounterCalls counter(host.ComCounter());
        const TValidatorCalls validator(host.ComValidator());
        const TLookupWindowCalls window(host.ComF2Window());
        // The one visible difference between the two scripts. A raising object is still assigned,
        // so Assigned() does not promise that calls will succeed.
        EXPECT_EQ(counter.Assigned(), script.Raising);
        EXPECT_TRUE(counter.GetSysInfo("01").IsEmpty());
        EXPECT_TRUE(counter.GetCounter("SIMPLESQL", Variant(), "01", "DEMO").IsEmpty());
        // A leftover value must not survive a failed query, or a caller that ignores the return
        // value would read an old row.
        Variant row("stale");
        EXPECT_FALSE(validator.QueryData("ADMMB", "01", "DEMO", VarArrayOf({"BNKR07"}), row));
        EXPECT_TRUE(row.IsEmpty());
        EXPECT_FALSE(validator.CheckValue("ADMMB", "01", "DEMO", VarArrayOf({"BNKR07"}), row));
        EXPECT_FALSE(validator.SetProductID(1));
        EXPECT_TRUE(window.F2GetData(VarArrayOf({"BANK"})).IsEmpty());
        EXPECT_EQ(window.ShowInputDay(false, "20260101", "DEMO"), "");
        EXPECT_EQ(window.GetPhrase("ann", "DEMO", 0), "");
    }
    // No host at all.
    const THostCalls none;
    // A default-constructed THostCalls holds no host. Its calls answer with defaults, 3 for the
    // product and empty for texts and objects, instead of raising.
    EXPECT_FALSE(none.Assigned());
    EXPECT_EQ(none.ProductID(), 3);
    EXPECT_TRUE(none.ComCounter().IsEmpty());
    EXPECT_EQ(none.GetMessage("E", "000001"), "");
    EXPECT_FALSE(none.CallHelp("BNK", "1"));
}

TEST(ServerCallsTest, AnsweringServerGivesJobNumbersAndErrorTexts) {
    auto log = std::make_shared<TScriptLog>();
    // The server wrapper is not const as the host wrappers are: it remembers the last failure,
    // which CallError and ErrorDescript give back.
    TServerCalls server(Variant(MakeScriptedServer(false, log)));
    EXPECT_EQ(server.Request(VarArrayOf({1})), "J0001");
    EXPECT_EQ(server.Request1(VarArrayOf({1}), "PC01"), "J-PC01");
    EXPECT_EQ(server.ErrorDescript(), "server says no");
    // UpdateStatus1 takes the job number by reference and may change it, so a variable is needed
    // here and not a literal.
    std::string job = "J0001";
    EXPECT_TRUE(server.UpdateStatus1(job, "log", 46000.5));
    EXPECT_EQ(job, "J0001-done");  // the var argument comes back
    // The scripted server returns its argument, which shows that the three values are sent as one
    // array with an empty fourth element.
    EXPECT_EQ(server.GetPower("DEMO", "ann", "BNKR07"), VarArrayOf({"DEMO", "ann", "BNKR07", ""}));
    EXPECT_TRUE(server.LoadTable("ann", "BNKR07"));
    // For the calls on saved conditions an empty string means success and other text is the reason
    // for the failure. The name is element 0 of the array sent, which is what the script looks at.
    EXPECT_EQ(server.InsertConTable("", "ann", "20260101", "BNKR07", "f", "v", false), "name missing");
    EXPECT_EQ(server.InsertConTable("月报", "ann", "20260101", "BNKR07", "f", "v", true), "");
    EXPECT_EQ(server.DeleteConTable("月报", "ann", "BNKR07"), "");
    EXPECT_EQ(server.ChangeConName("a", "b", "ann", "BNKR07"), "");
}

TEST(ServerCallsTest, RaisingOrMissingServerCountsAsFailure) {
    auto log = std::make_shared<TScriptLog>();
    TServerCalls raising(Variant(MakeScriptedServer(true, log)));
    TServerCalls missing;
    for (TServerCalls* server : {&raising, &missing}) {
        // A failed request gives the text ERROR in place of a job number, so callers test with
        // IsJobNumberError before using the result.
        EXPECT_EQ(server->Request(VarArrayOf({1})), "ERROR");
        EXPECT_TRUE(IsJobNumberError(server->Request1(VarArrayOf({1}), "PC01")));
        // The reason is the failure itself, not a stale text of the server.
        EXPECT_FALSE(server->ErrorDescript().empty());
        EXPECT_FALSE(server->CallError().empty());
        EXPECT_TRUE(server->GetPower("DEMO", "ann", "BNKR07").IsEmpty());
        EXPECT_FALSE(server->LoadTable("ann", "BNKR07"));
        // Failure has to come back as non-empty text here, since an empty string would read as
        // success.
        EXPECT_FALSE(server->InsertConTable("月报", "ann", "20260101", "BNKR07", "f", "v", true).empty());
        EXPECT_FALSE(server->DeleteConTable("月报", "ann", "BNKR07").empty());
        std::string job = "J1";
        EXPECT_FALSE(server->UpdateStatus1(job, "", 0));
        // The variable keeps the old number when the call fails.
        EXPECT_EQ(job, "J1");
    }
    // The text of the exception, "Server is out of order", has to reach the caller; the raising
    // server cannot be asked for its own ErrorDescript.
    EXPECT_NE(raising.ErrorDescript().find("out of order"), std::string::npos);
    // The check ignores case, so both ERROR and error count as failures.
    EXPECT_TRUE(IsJobNumberError("error"));
    EXPECT_FALSE(IsJobNumberError("J0001"));
}

TEST(SocketConnectionTest, LocalAddressCreatesTheServerByName) {
    // Registers the server class by name; without the sandbox alive Open would have nothing to
    // create.
    test::THostSandbox sandbox;
    TSocketConnection connection;
    connection.SetAddress("127.0.0.1");
    connection.SetServerName("ReportCounterS.dmReportCounter");
    connection.Open();
    ASSERT_TRUE(connection.Connected());
    EXPECT_EQ(TServerCalls(connection.AppServer()).Request(VarArrayOf({1})), "J0001");
    connection.Close();
    EXPECT_FALSE(connection.Connected());
    // Close also lets go of the server object, so a caller must fetch AppServer again after
    // reopening.
    EXPECT_TRUE(connection.AppServer().IsEmpty());
}

TEST(SocketConnectionTest, OtherAddressesAndBadSettingsFailToOpen) {
    test::THostSandbox sandbox;
    struct TCase {
        const char* Address;
        const char* Server;
        int Port;
    };
    // Each row spoils one setting and keeps the others usable, so a row that opens points to the
    // setting that is not checked. The first two concern the address, the next two the server name
    // and the last the port.
    const TCase cases[] = {
        {"10.0.0.9", "ReportCounterS.dmReportCounter", 211},
        {"", "ReportCounterS.dmReportCounter", 211},
        {"127.0.0.1", "", 211},
        {"127.0.0.1", "No.SuchServer", 211},
        {"127.0.0.1", "ReportCounterS.dmReportCounter", 0},
    };
    for (const TCase& c : cases) {
        TSocketConnection connection;
        connection.SetAddress(c.Address);
        connection.SetServerName(c.Server);
        connection.SetPort(c.Port);
        EXPECT_THROW(connection.Open(), ESocketConnectionError) << c.Address << " " << c.Server;
        EXPECT_FALSE(connection.Connected());
    }
}

TEST(ClientDataSetTest, SchemeRowsAreFoundByNameCreatorAndProgram) {
    auto log = std::make_shared<TScriptLog>();
    TClientDataSet data(nullptr);
    data.SetName("ClientDataSet1");
    ConfigureSchemeDataSet(data);
    EXPECT_EQ(data.ProviderName(), "pvdConSave");
    // Refresh asks the server for its rows, so the server has to be set first; otherwise it
    // raises.
    EXPECT_THROW(data.Refresh(), EDatabaseError);  // no server yet
    data.SetAppServer(Variant(MakeScriptedServer(false, log)));
    data.Refresh();
    EXPECT_EQ(data.RecordCount(), 3);
    EXPECT_EQ(data.IndexFieldNames(), "NCONDITION;CREATOR;PROGRAMME");
    // The scripted rows hold this name twice, once for ann and once for bob. Only the creator
    // tells them apart, and the date 20260103 shows that bob's row was found.
    ASSERT_TRUE(data.FindKey({Variant("月报"), Variant("bob"), Variant("BNKR07")}));
    EXPECT_EQ(data.FieldByName("CREATE_DATE")->AsString(), "20260103");
    // Fewer values than index fields are allowed; the two given must match the leading fields, and
    // no row has this creator.
    EXPECT_FALSE(data.FindKey({Variant("月报"), Variant("eve")}));
    // A second refresh replaces the rows instead of adding to them.
    data.Refresh();
    EXPECT_EQ(data.RecordCount(), 3);
    EXPECT_EQ(log->Calls.back(), "Server.GetProviderRows");
}

TEST(ClientDataSetTest, MalformedProviderAnswerIsRefused) {
    class TOddServer : public TAutomationObject {
      public:
        TOddServer() {
            // Announces two columns but sends a row with one value. Refresh has to raise instead
            // of leaving a field without a value.
            DefineMethod("GetProviderRows", 1, [](TOleArgs&) {
                return VarArrayOf(
                    {VarArrayOf({"NCONDITION", "CREATOR"}), VarArrayOf({VarArrayOf({"only one"})})});
            });
        }
    };
    TClientDataSet data(nullptr);
    ConfigureSchemeDataSet(data);
    data.SetAppServer(Variant(std::make_shared<TOddServer>()));
    EXPECT_THROW(data.Refresh(), EDatabaseError);
}

}  // namespace
}  // namespace kvt
