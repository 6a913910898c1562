/*
 * Keeps report jobs in the table KVTJOB, with the settings of recurring ones in KVTJOBP. Submit
 * writes both rows in one transaction and turns the generated id into the job number. UpdateStatus
 * and Find go the other way: they parse the number back to the id first, and treat a malformed
 * number like an unknown job without querying the database.
 */
#include "outside/appserver/JobStore.h"

#include "outside/storage/DbTransaction.h"
#include "outside/storage/StorageError.h"
#include "platform/VariantCodec.h"

namespace kvt {

namespace {

// The largest id that fits the seven digits of a job number.
constexpr std::int64_t MaxJobId = 9999999;

// The order decides: immediate wins over periodic, and periodic over the generation kind. Kinds 0
// and 1 both become queued.
std::string_view StateOf(const TJobHeader& h, bool immediate) {
    if (immediate) return jsImmediate;
    if (h.Periodic) return jsPeriodic;
    return h.GenerationKind == 2 ? jsScheduled : jsQueued;
}

}  // namespace

std::string FormatJobNumber(std::int64_t jobId) {
    std::string digits = std::to_string(jobId);
    // Pads to seven digits: id 12 gets five zeros and becomes "J00000120000".
    return "J" + std::string(digits.size() < 7 ? 7 - digits.size() : 0, '0') + digits + "0000";
}

// Reads the first eight characters only, so "J00000120000" and "J00000120003" both give 12. Seven
// digits cannot overflow the id, and an id of 0 is refused.
std::optional<std::int64_t> ParseJobNumber(std::string_view number) {
    if (number.size() < 8 || (number[0] != 'J' && number[0] != 'j')) return std::nullopt;
    std::int64_t id = 0;
    for (std::size_t i = 1; i < 8; ++i) {
        if (number[i] < '0' || number[i] > '9') return std::nullopt;
        id = id * 10 + (number[i] - '0');
    }
    return id > 0 ? std::optional<std::int64_t>(id) : std::nullopt;
}

std::string TJobStore::Submit(const TJobHeader& h, const Variant& packet, const std::string& computer,
                              bool immediate) {
    // Encode before the transaction: a packet the codec refuses never reaches the database.
    std::string encoded = EncodeVariant(packet);
    TDbConnection& db = FDb.Db();
    TDbTransaction tx(db);
    TDbResult r = db.Query(
        "INSERT INTO KVTJOB (PROGRAMME, CREATOR, COMPANY_ID, COMPUTER, GEN_KIND, STATE, RUN_AT, CREATED_AT, "
        "PACKET) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING JOB_ID",
        {h.Program, h.User, h.Company, computer, h.GenerationKind, std::string(StateOf(h, immediate)),
         h.RunAt, Now(), TDbValue::Blob(std::move(encoded))});
    std::int64_t id = r.Rows.at(0).at(0).AsInteger();
    // The id is known only after the insert, so the limit is tested here, and throwing skips the
    // commit. Id 10000000 would be written with eight digits and parsed back as 1000000, which is
    // another job.
    if (id > MaxJobId) throw EStorageError("job numbers are used up in database " + FDb.Code());
    if (h.Periodic) {
        db.Execute(
            "INSERT INTO KVTJOBP (JOB_ID, RUN_TIME, RECURRENCE, CYCLE_RANGE, RULE_COUNT) VALUES (?, ?, ?, ?, "
            "?)",
            {id, h.RunTime, TDbValue::Blob(EncodeVariant(h.Recurrence)),
             TDbValue::Blob(EncodeVariant(h.CycleRange)), h.RuleCount});
    }
    tx.Commit();
    return FormatJobNumber(id);
}

bool TJobStore::UpdateStatus(std::string_view number, const std::string& messageLog, TDateTime when) {
    auto id = ParseJobNumber(number);
    if (!id) return false;
    TDbConnection& db = FDb.Db();
    TDbTransaction tx(db);
    // Only an immediate job moves on to done; in any other state just the log and the moment
    // change.
    std::int64_t changed = db.Execute(
        "UPDATE KVTJOB SET MESSAGE_LOG = ?, STATUS_AT = ?, STATE = CASE WHEN STATE = ? THEN ? ELSE STATE END "
        "WHERE JOB_ID = ?",
        {messageLog, when, std::string(jsImmediate), std::string(jsDone), *id});
    tx.Commit();
    // No changed row means that no job has this id.
    return changed > 0;
}

std::optional<TJobRecord> TJobStore::Find(std::string_view number) {
    auto id = ParseJobNumber(number);
    if (!id) return std::nullopt;
    TDbResult r = FDb.Db().Query(
        "SELECT JOB_ID, PROGRAMME, CREATOR, COMPANY_ID, COMPUTER, STATE, MESSAGE_LOG, GEN_KIND, RUN_AT, "
        "CREATED_AT, "
        "STATUS_AT, PACKET FROM KVTJOB WHERE JOB_ID = ?",
        {*id});
    if (r.Empty()) return std::nullopt;
    // Columns are read by position, so the SELECT list and these indexes must be changed together.
    const TDbRow& row = r.Rows[0];
    TJobRecord job;
    job.Number = FormatJobNumber(row[0].AsInteger());
    job.Program = row[1].AsText();
    job.User = row[2].AsText();
    job.Company = row[3].AsText();
    job.Computer = row[4].AsText();
    job.State = row[5].AsText();
    job.MessageLog = row[6].AsText();
    job.GenerationKind = static_cast<int>(row[7].AsInteger());
    job.RunAt = row[8].AsFloat();
    job.CreatedAt = row[9].AsFloat();
    job.StatusAt = row[10].AsFloat();
    job.Packet = DecodeVariant(row[11].Bytes());
    return job;
}

std::int64_t TJobStore::Count() {
    return FDb.Db().Query("SELECT COUNT(*) FROM KVTJOB").Rows.at(0).at(0).AsInteger();
}

}  // namespace kvt
