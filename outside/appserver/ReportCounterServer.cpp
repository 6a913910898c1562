/*
 * Answers automation calls by passing them to the job store, the scheme store and the rights
 * record. The constructor binds method names to members, and the calls that need data work on the
 * current company database, which stays selected from one call to the next. FLastError keeps the
 * latest reason for ErrorDescript. LoadTable has to run before GetProviderRows, which delivers the
 * rows it left in FSchemeRows.
 */
#include "outside/appserver/ReportCounterServer.h"

#include "outside/appserver/PowerRecord.h"
#include "outside/company/CompanyDirectory.h"
#include "outside/storage/StorageError.h"
#include "platform/VariantCodec.h"

namespace kvt {

namespace {

// Elements of an argument array, whatever its low bound; missing ones read as "".
std::string Text(const Variant& array, int index) {
    if (!array.IsArray() || array.DimCount() != 1)
        throw EOleError(oleTypeMismatch, "an argument array is expected");
    // The index counts from 0: in an array 1..3, index 2 reads element 3.
    TVarBound b = array.Bound(1);
    if (index >= b.Count()) return {};
    return VarToStr(array[b.Low + index]);
}

// Does not check the shape of the array itself; InsertConTable has already read the same array
// through Text, which does. A missing element counts as false, and so does any text other than the
// four listed.
bool Flag(const Variant& array, int index) {
    TVarBound b = array.Bound(1);
    if (index >= b.Count()) return false;
    const Variant& v = array[b.Low + index];
    if (v.IsText()) {
        std::string t = UpperCase(Trim(v.TextRef()));
        return t == "Y" || t == "TRUE" || t == "1" || t == "-1";
    }
    return !v.IsEmpty() && !v.IsNull() && v.AsBoolean();
}

}  // namespace

TReportCounterServer::TReportCounterServer(std::shared_ptr<TStorageEngine> engine)
    : FEngine(std::move(engine)) {
    // The number is the argument count; each method indexes args only below it.
    DefineMethod<TReportCounterServer>("Request", 1, &TReportCounterServer::Request);
    DefineMethod<TReportCounterServer>("Request1", 2, &TReportCounterServer::Request1);
    DefineMethod<TReportCounterServer>("ErrorDescript", 0, &TReportCounterServer::ErrorDescript);
    DefineMethod<TReportCounterServer>("UpdateStatus1", 3, &TReportCounterServer::UpdateStatus1);
    DefineMethod<TReportCounterServer>("GetPower", 1, &TReportCounterServer::GetPower);
    DefineMethod<TReportCounterServer>("LoadTable", 1, &TReportCounterServer::LoadTable);
    DefineMethod<TReportCounterServer>("InsertConTable", 1, &TReportCounterServer::InsertConTable);
    DefineMethod<TReportCounterServer>("DeleteConTable", 1, &TReportCounterServer::DeleteConTable);
    DefineMethod<TReportCounterServer>("ChangeConName", 2, &TReportCounterServer::ChangeConName);
    DefineMethod<TReportCounterServer>("GetProviderRows", 1, &TReportCounterServer::GetProviderRows);
}

TCompanyDatabase& TReportCounterServer::Database(std::string_view code) {
    // Fetched on first need, so creating the object does not yet touch the company directory.
    if (!FEngine) FEngine = TCompanyDirectory::Engine();
    std::string key = NormalizeDatabaseCode(code);
    auto it = FDatabases.find(key);
    // The normalized code is the key, so different spellings of one code share a single database
    // object. Each object is built on *FEngine, so the engine must outlive the map.
    if (it == FDatabases.end())
        it = FDatabases.emplace(key, std::make_unique<TCompanyDatabase>(*FEngine, key)).first;
    return *it->second;
}

TCompanyDatabase& TReportCounterServer::Database() {
    // The default is selected once and then stays current until a call names another database.
    if (FCurrent.empty()) {
        std::string fallback = TCompanyDirectory::DefaultDatabase();
        if (fallback.empty()) throw EOleError(oleException, "尚未选定公司数据库（KVT_COMPANY_DB）");
        Select(fallback);
    }
    return Database(FCurrent);
}

void TReportCounterServer::Select(std::string_view code) {
    // Runs before the assignment, so if opening throws, the previous selection stays in force.
    Database(code);
    FCurrent = NormalizeDatabaseCode(code);
}

// "ERROR" takes the place of a job number in the answer, and UpdateStatus1 recognizes it when the
// caller passes it back.
std::string TReportCounterServer::Refuse(std::string reason) {
    FLastError = std::move(reason);
    return "ERROR";
}

Variant TReportCounterServer::Submit(const Variant& packet, const std::string& computer, bool immediate) {
    // Cleared for each filing, so that ErrorDescript cannot report the reason of an earlier
    // packet.
    FLastError.clear();
    std::string error;
    auto header = ReadJobPacket(packet, error);
    if (!header) return Variant(Refuse(error));
    try {
        // The packet's database stays selected afterwards. UpdateStatus1 relies on this, as its
        // arguments name no database.
        Select(header->Database);
        TJobStore jobs(Database());
        return Variant(jobs.Submit(*header, packet, computer, immediate));
    } catch (const EVariantCodecError& e) {
        return Variant(Refuse(std::string("作业包无法保存：") + e.what()));
    } catch (const EStorageError& e) {
        return Variant(Refuse(std::string("作业无法建档：") + e.what()));
    }
}

Variant TReportCounterServer::Request(TOleArgs& args) {
    // Without a computer name and not immediate, so the packet alone decides between queued,
    // scheduled and periodic.
    return Submit(args[0], "", false);
}

Variant TReportCounterServer::Request1(TOleArgs& args) {
    return Submit(args[0], VarToStr(args[1]), true);
}

Variant TReportCounterServer::ErrorDescript(TOleArgs&) {
    return Variant(FLastError);
}

Variant TReportCounterServer::UpdateStatus1(TOleArgs& args) {
    std::string number = Trim(VarToStr(args[0]));
    // A failed filing leaves nothing to update.
    if (SameText(number, "ERROR") || number.empty()) return Variant();
    TJobStore jobs(Database());
    // An empty third argument means the present moment.
    TDateTime when = args[2].IsEmpty() ? Now() : args[2].AsDateTime();
    if (!jobs.UpdateStatus(number, VarToStr(args[1]), when)) {
        FLastError = "作业 " + number + " 不存在";
        throw EOleError(oleException, FLastError);
    }
    // Hands the number back in its standard form: "j0000012" becomes "J00000120000". The parse
    // result can be dereferenced, because UpdateStatus succeeds only for a number that parses.
    args[0] = Variant(FormatJobNumber(*ParseJobNumber(number)));
    return Variant();
}

Variant TReportCounterServer::GetPower(TOleArgs& args) {
    std::string database = Trim(Text(args[0], 0));
    // An empty database name leaves the current selection alone.
    if (!database.empty()) Select(database);
    return BuildPowerRecord(Database(), Text(args[0], 1), Text(args[0], 2));
}

Variant TReportCounterServer::LoadTable(TOleArgs& args) {
    TSchemeStore schemes(Database());
    // Replaces the rows of the previous load; they stay until the next one.
    FSchemeRows = schemes.Load(Text(args[0], 0), Text(args[0], 1));
    return Variant();
}

Variant TReportCounterServer::InsertConTable(TOleArgs& args) {
    const Variant& a = args[0];
    // The row's field order differs from the argument order: element 2, the day, goes last.
    TSchemeRow row{Text(a, 0), Text(a, 1), Text(a, 3), Text(a, 4), Text(a, 5), Trim(Text(a, 2))};
    TSchemeStore schemes(Database());
    std::string error = schemes.Save(row, Flag(a, 6));
    // A success leaves the earlier reason in place, so the returned text, not ErrorDescript, tells
    // whether this call worked.
    if (!error.empty()) FLastError = error;
    return Variant(error);
}

Variant TReportCounterServer::DeleteConTable(TOleArgs& args) {
    TSchemeStore schemes(Database());
    std::string error = schemes.Remove(Text(args[0], 0), Text(args[0], 1), Text(args[0], 2));
    if (!error.empty()) FLastError = error;
    return Variant(error);
}

Variant TReportCounterServer::ChangeConName(TOleArgs& args) {
    TSchemeStore schemes(Database());
    // The first array identifies the existing scheme, the second gives its new name, user and
    // program.
    std::string error = schemes.Rename(Text(args[0], 0), Text(args[0], 1), Text(args[0], 2), Text(args[1], 0),
                                       Text(args[1], 1), Text(args[1], 2));
    if (!error.empty()) FLastError = error;
    return Variant(error);
}

Variant TReportCounterServer::GetProviderRows(TOleArgs& args) {
    if (!SameText(Trim(VarToStr(args[0])), SchemeProvider))
        throw EOleError(oleException, "unknown provider \"" + VarToStr(args[0]) + "\"");
    // The names must stay in the same order as the values put into each row below.
    Variant fields =
        VarArrayOf({"NCONDITION", "CREATOR", "PROGRAMME", "SCONDITION", "VCONDITION", "CREATE_DATE"});
    std::vector<Variant> rows;
    // Without an earlier LoadTable the result still has its field names, with an empty list of
    // rows.
    for (const TSchemeRow& r : FSchemeRows)
        rows.push_back(VarArrayOf({r.Name, r.Creator, r.Programme, r.Fields, r.Values, r.CreateDate}));
    return VarArrayOf({fields, VarArrayOf(std::move(rows))});
}

void RegisterReportCounterServer() {
    // The factory makes a new object each time, so selection, last error and loaded rows are not
    // shared between callers that create their own.
    RegisterOleClass(std::string(ReportCounterProgId),
                     [] { return IDispatchPtr(std::make_shared<TReportCounterServer>()); });
}

}  // namespace kvt
