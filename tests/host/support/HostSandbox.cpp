/*
 * Builds the surroundings a module expects, inside the test process. Scripted automation objects
 * play the host, its three service objects and the application server; they share one call log and
 * answer with fixed or echoed values. The sandbox adds what is found through the system: a
 * registry file named by an environment variable, the client profile it leads to, and the server
 * class registered by name. A sandbox has to exist before a module reads its settings and to stay
 * alive while connections are opened, since its destructor takes all of this away again.
 */
#include "tests/host/support/HostSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kvt::test {

namespace {

// Wraps the ordinary automation object: each call is logged first, then either raised or passed on
// to the member defined under that name.
class TScriptedObject : public TAutomationObject {
  public:
    TScriptedObject(std::string name, std::shared_ptr<TScriptLog> log, bool raising)
        : FName(std::move(name)), FLog(std::move(log)), FRaising(raising) {}
    Variant Invoke(std::string_view member, TInvokeKind kind, TOleArgs& args) override {
        // Logged before the raise, so a failed call also leaves its trace, for example
        // "Server.Request".
        FLog->Calls.push_back(FName + "." + std::string(member));
        if (FRaising) throw EOleError(oleException, FName + " is out of order");
        return TAutomationObject::Invoke(member, kind, args);
    }
    using TAutomationObject::DefineMethod;
    using TAutomationObject::DefineProperty;

  private:
    std::string FName;
    std::shared_ptr<TScriptLog> FLog;
    bool FRaising;
};

}  // namespace

std::shared_ptr<IDispatch> MakeScriptedHost(const THostScript& script, std::shared_ptr<TScriptLog> log) {
    auto counter = std::make_shared<TScriptedObject>("Counter", log, script.Raising);
    // The script is captured by value because the object outlives this function and the reference
    // it was given.
    counter->DefineMethod("GetSysInfo", 1, [script](TOleArgs&) {
        Variant info = VarArrayCreate({{0, 1}, {0, 1}});
        info.At(0, 0) = "KVT002";
        info.At(1, 0) = script.CompanyName;
        info.At(0, 1) = "Sys001";
        info.At(1, 1) = "1";
        return info;
    });
    counter->DefineMethod("GetCounter", 3, [](TOleArgs& a) { return VarArrayOf({a[0], a[1], a[2]}); });
    auto validator = std::make_shared<TScriptedObject>("Validator", log, script.Raising);
    validator->DefineMethod("QueryData", 5, [script](TOleArgs& a) {
        if (a[0].AsString() != "ADMMB") return Variant(false);
        // Writing to a[4] is how the row gets back to the caller. Element 0 is the program's
        // title, which the form shows as its name.
        a[4] = VarArrayOf({Variant(script.ProgramName), "1", "2", "3", "Y"});
        return Variant(true);
    });
    validator->DefineMethod("CheckValue", 5, [](TOleArgs& a) {
        a[4] = VarArrayOf({a[1]});
        return Variant(true);
    });
    // Writes are accepted and dropped, and reads give an empty value; the tests only need the
    // assignment not to raise.
    validator->DefineProperty(
        "ProductID", [] { return Variant(); }, [](const Variant&) {});
    validator->DefineProperty(
        "BaseLimited", [] { return Variant(); }, [](const Variant&) {});
    auto window = std::make_shared<TScriptedObject>("F2Window", log, script.Raising);
    window->DefineMethod("F2GetData", 1, [](TOleArgs& a) { return a[0]; });
    window->DefineMethod("ShowInputDay", 1, [](TOleArgs&) { return Variant("20260131"); });
    window->DefineMethod("GetPhrase", 3, [](TOleArgs&) { return Variant("常用语"); });

    // The host itself does not raise even when the script asks for it, so messages can still be
    // fetched while the service objects fail.
    auto host = std::make_shared<TScriptedObject>("Host", log, false);
    host->DefineProperty("ProductID", [] { return Variant(7); });
    // Makes the getter of a service property. The choice is taken when the property is read, so a
    // left-out object shows up as an unknown name, as it would with a host that lacks the
    // property.
    const auto offer = [](bool with, std::shared_ptr<IDispatch> object) {
        return [with, object]() -> Variant {
            if (!with) throw EOleError(oleUnknownName, "Unknown name");
            return Variant(object);
        };
    };
    host->DefineProperty("Com_Counter", offer(script.WithCounter, counter));
    host->DefineProperty("Com_Validator", offer(script.WithValidator, validator));
    host->DefineProperty("Com_F2Window", offer(script.WithLookupWindow, window));
    host->DefineMethod("GetMessage", 2,
                       [](TOleArgs& a) { return Variant("message " + a[0].AsString() + a[1].AsString()); });
    host->DefineMethod("CallHelp", 1, [](TOleArgs&) { return Variant(); });
    host->DefineMethod("GetFileList", 1,
                       [](TOleArgs& a) { return Variant("list of " + a[0][0].AsString()); });
    return host;
}

std::shared_ptr<IDispatch> MakeScriptedServer(bool raising, std::shared_ptr<TScriptLog> log) {
    auto server = std::make_shared<TScriptedObject>("Server", log, raising);
    server->DefineMethod("Request", 1, [](TOleArgs&) { return Variant("J0001"); });
    server->DefineMethod("Request1", 2, [](TOleArgs& a) { return Variant("J-" + a[1].AsString()); });
    server->DefineMethod("ErrorDescript", 0, [](TOleArgs&) { return Variant("server says no"); });
    server->DefineMethod("UpdateStatus1", 3, [](TOleArgs& a) {
        // Changes the caller's variable: "J0001" comes back as "J0001-done".
        a[0] = Variant(a[0].AsString() + "-done");
        return Variant();
    });
    server->DefineMethod("GetPower", 1, [](TOleArgs& a) { return a[0]; });
    server->DefineMethod("LoadTable", 1, [](TOleArgs&) { return Variant(); });
    server->DefineMethod("InsertConTable", 1, [](TOleArgs& a) {
        return Variant(a[0][0].AsString().empty() ? "name missing" : "");
    });
    server->DefineMethod("DeleteConTable", 1, [](TOleArgs&) { return Variant(""); });
    server->DefineMethod("ChangeConName", 2, [](TOleArgs&) { return Variant(""); });
    // The answer is a pair, first the column names and then the rows, each row with its six values
    // in the order of the names.
    server->DefineMethod("GetProviderRows", 1, [](TOleArgs&) {
        const Variant names =
            VarArrayOf({"NCONDITION", "CREATOR", "PROGRAMME", "SCONDITION", "VCONDITION", "CREATE_DATE"});
        const Variant rows = VarArrayOf({VarArrayOf({"月报", "ann", "BNKR07", "f", "v", "20260101"}),
                                         VarArrayOf({"周报", "ann", "BNKR07", "f", "v", "20260102"}),
                                         VarArrayOf({"月报", "bob", "BNKR07", "f", "v", "20260103"})});
        return VarArrayOf({names, rows});
    });
    return server;
}

THostSandbox::THostSandbox(const std::string& serverAddress) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kvt-host-XXXXXX";
    FFolder = mkdtemp(pattern);
    fs::create_directories(FFolder + "/client");
    {
        // The inner blocks close both files, so their contents are on disk before anything reads
        // them.
        std::ofstream ini(FFolder + "/client/CorvaneC.ini");
        ini << "[Server Information]\nComputerName=" << serverAddress << "\nServerPort=211\n";
    }
    {
        std::ofstream reg(FFolder + "/registry.ini");
        reg << "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane]\nClientPath=" << FFolder
            << "/client\nProfileType=0\n";
    }
    if (const char* old = std::getenv("KVT_REGISTRY")) {
        FHadRegistry = true;
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        FOldRegistry = old;
    }
    setenv("KVT_REGISTRY", (FFolder + "/registry.ini").c_str(), 1);
    // The factory holds its own share of the log and no pointer to the sandbox, so servers can go
    // on logging on their own.
    auto log = ServerLog;
    RegisterOleClass("ReportCounterS.dmReportCounter", [log] { return MakeScriptedServer(false, log); });
}

THostSandbox::~THostSandbox() {
    UnregisterOleClass("ReportCounterS.dmReportCounter");
    // A variable that was not set before is removed and not left empty, since the two differ for
    // code that asks getenv.
    if (FHadRegistry)
        setenv("KVT_REGISTRY", FOldRegistry.c_str(), 1);
    else
        unsetenv("KVT_REGISTRY");
    std::error_code ignored;
    // The overload with an error code reports trouble through it, so a file that cannot be removed
    // raises nothing from the destructor.
    std::filesystem::remove_all(FFolder, ignored);
}

}  // namespace kvt::test
