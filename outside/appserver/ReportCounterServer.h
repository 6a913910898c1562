#pragma once
// The application server object "ReportCounterS.dmReportCounter", created in process: condition
// schemes (provider "pvdConSave"), the user's rights and report jobs, all in the company database.
//
// Which database: a call that names one (GetPower's first element, a packet's environment
// element 6) selects it for the calls that follow; before that, the company directory's default
// database (KVT_COMPANY_DB). The folder is the company directory's (KVT_COMPANY_DB_DIR).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outside/appserver/JobStore.h"
#include "outside/appserver/SchemeStore.h"
#include "outside/company/CompanyDatabase.h"
#include "outside/storage/StorageEngine.h"
#include "platform/Automation.h"

namespace kvt {

inline constexpr std::string_view ReportCounterProgId = "ReportCounterS.dmReportCounter";
inline constexpr std::string_view SchemeProvider = "pvdConSave";

class TReportCounterServer : public TAutomationObject {
  public:
    // Without an engine the company directory's folder is used, on first need.
    explicit TReportCounterServer(std::shared_ptr<TStorageEngine> engine = nullptr);

    // (packet) -> job number, "ERROR" when refused (ErrorDescript says why).
    Variant Request(TOleArgs& args);
    // (packet, computer name) -> job number of a job the desktop runs itself.
    Variant Request1(TOleArgs& args);
    Variant ErrorDescript(TOleArgs& args);
    // (var job number, message log, date-time): records the desktop's run of the job.
    Variant UpdateStatus1(TOleArgs& args);
    // ([database, user, program, ""]) -> the rights record (PowerRecord.h).
    Variant GetPower(TOleArgs& args);
    // ([user, program]): prepares the rows the scheme provider delivers.
    Variant LoadTable(TOleArgs& args);
    // ([name, user, day, program, field list, values text, replace]) -> error text or "".
    Variant InsertConTable(TOleArgs& args);
    // ([name, user, program]) -> error text or "".
    Variant DeleteConTable(TOleArgs& args);
    // ([old name, user, program], [new name, user, program]) -> error text or "".
    Variant ChangeConName(TOleArgs& args);
    // (provider name) -> [field names, rows]: for "pvdConSave" the fields NCONDITION, CREATOR,
    // PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE and the rows LoadTable prepared.
    Variant GetProviderRows(TOleArgs& args);

    // The database calls go to now (selecting the default one when none was named yet).
    TCompanyDatabase& Database();
    TCompanyDatabase& Database(std::string_view code);
    const std::string& LastError() const { return FLastError; }

  private:
    Variant Submit(const Variant& packet, const std::string& computer, bool immediate);
    void Select(std::string_view code);
    std::string Refuse(std::string reason);

    std::shared_ptr<TStorageEngine> FEngine;
    std::map<std::string, std::unique_ptr<TCompanyDatabase>> FDatabases;
    std::string FCurrent;
    std::string FLastError;
    std::vector<TSchemeRow> FSchemeRows;
};

// Registers the class under its ProgID, so CreateOleObject makes it in process.
void RegisterReportCounterServer();

}  // namespace kvt
