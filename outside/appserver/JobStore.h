#pragma once
// Report jobs in the company database. A job keeps its whole packet (as the variant codec wrote
// it), its number, state and run moment. Job numbers are "J", seven digits of the job's id and
// "0000": the first eight characters identify the job, runs of it count up in the last four.

#include <cstdint>
#include <optional>
#include <string>

#include "outside/appserver/JobPacket.h"
#include "outside/company/CompanyDatabase.h"

namespace kvt {

// Job states.
inline constexpr std::string_view jsQueued = "Q";     // job queue or real time
inline constexpr std::string_view jsScheduled = "S";  // waits for its run moment
inline constexpr std::string_view jsPeriodic = "P";   // recurring
inline constexpr std::string_view jsImmediate = "I";  // run by the desktop itself (design, web, query)
inline constexpr std::string_view jsDone = "D";       // the desktop reported its run

std::string FormatJobNumber(std::int64_t jobId);
// The job id of a number ("J0000012" and anything after it), or nothing.
std::optional<std::int64_t> ParseJobNumber(std::string_view number);

struct TJobRecord {
    std::string Number;
    std::string Program, User, Company, Computer, State, MessageLog;
    int GenerationKind = 0;
    TDateTime RunAt = 0, CreatedAt = 0, StatusAt = 0;
    Variant Packet;
};

class TJobStore {
  public:
    explicit TJobStore(TCompanyDatabase& db) : FDb(db) {}

    // Files a job in one transaction; returns its number. Throws EStorageError or EVariantCodecError.
    std::string Submit(const TJobHeader& header, const Variant& packet, const std::string& computer,
                       bool immediate);
    // Records the desktop's message log for the job; false when there is no such job.
    bool UpdateStatus(std::string_view number, const std::string& messageLog, TDateTime when);
    std::optional<TJobRecord> Find(std::string_view number);
    std::int64_t Count();

  private:
    TCompanyDatabase& FDb;
};

}  // namespace kvt
