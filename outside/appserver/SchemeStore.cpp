/*
 * Reads and changes the scheme rows of GENES. The changing methods share one shape: check the
 * arguments, open a transaction, look and write, and commit only once the change has been made; an
 * early return carries an error text and skips the commit. Program codes are upper-cased before
 * they reach the SQL, so a scheme is found again whatever case the caller uses for the program.
 */
#include "outside/appserver/SchemeStore.h"

#include "outside/storage/DbTransaction.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

constexpr int ServerCodePage = 936;

// The digit test comes first so that std::stoi meets only digits and cannot throw. TryEncodeDate
// then refuses days the calendar lacks: 20240230 passes the digit test and fails there.
bool IsDay(const std::string& day) {
    if (day.size() != 8) return false;
    for (char c : day)
        if (c < '0' || c > '9') return false;
    TDateTime dt;
    return TryEncodeDate(std::stoi(day.substr(0, 4)), std::stoi(day.substr(4, 2)),
                         std::stoi(day.substr(6, 2)), dt);
}

}  // namespace

std::string TSchemeStore::CheckName(const std::string& name) {
    if (Trim(name).empty()) return "方案名称不可空白！";
    // Ten Chinese characters make exactly 20 bytes and pass; an eleventh makes 22 and is refused.
    if (AnsiByteLength(name, ServerCodePage) > MaxNameBytes) return "方案名称长度不可大于20！";
    return {};
}

std::vector<TSchemeRow> TSchemeStore::Load(const std::string& user, const std::string& program) {
    TDbResult r = FDb.Db().Query(
        "SELECT NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE FROM GENES "
        "WHERE CREATOR = ? AND PROGRAMME = ? ORDER BY NCONDITION",
        {user, UpperCase(program)});
    std::vector<TSchemeRow> rows;
    for (const TDbRow& row : r.Rows)
        rows.push_back({row[0].AsText(), row[1].AsText(), row[2].AsText(), row[3].AsText(), row[4].AsText(),
                        row[5].AsText()});
    return rows;
}

// Compares the program as given: callers must pass it already upper-cased, the form in which Save
// stores it.
bool TSchemeStore::Exists(const std::string& name, const std::string& user, const std::string& program) {
    return !FDb.Db()
                .Query("SELECT 1 FROM GENES WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
                       {name, user, program})
                .Empty();
}

std::string TSchemeStore::Save(const TSchemeRow& row, bool replace) {
    if (std::string fault = CheckName(row.Name); !fault.empty()) return fault;
    if (Trim(row.Creator).empty() || Trim(row.Programme).empty()) return "用户代号和程序代号不可空白！";
    if (!IsDay(row.CreateDate)) return "方案创建日期不正确：" + row.CreateDate;
    std::string program = UpperCase(row.Programme);
    TDbConnection& db = FDb.Db();
    // Has to open before Exists, so that the check and the write depending on it stand under the
    // same lock.
    TDbTransaction tx(db);
    if (Exists(row.Name, row.Creator, program)) {
        if (!replace) return "此方案名称已经存在！";
        // Only the contents and the date change; the three key columns just select the row.
        db.Execute(
            "UPDATE GENES SET SCONDITION = ?, VCONDITION = ?, CREATE_DATE = ? "
            "WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
            {row.Fields, row.Values, row.CreateDate, row.Name, row.Creator, program});
    } else {
        db.Execute(
            "INSERT INTO GENES (NCONDITION, CREATOR, PROGRAMME, SCONDITION, VCONDITION, CREATE_DATE) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {row.Name, row.Creator, program, row.Fields, row.Values, row.CreateDate});
    }
    tx.Commit();
    return {};
}

std::string TSchemeStore::Remove(const std::string& name, const std::string& user,
                                 const std::string& program) {
    TDbConnection& db = FDb.Db();
    TDbTransaction tx(db);
    std::int64_t n = db.Execute("DELETE FROM GENES WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
                                {name, user, UpperCase(program)});
    // The row count tells an unknown name from a deleted one, so no Exists query is needed first.
    if (n == 0) return "方案“" + name + "”不存在！";
    tx.Commit();
    return {};
}

std::string TSchemeStore::Rename(const std::string& oldName, const std::string& user,
                                 const std::string& program, const std::string& newName,
                                 const std::string& newUser, const std::string& newProgram) {
    // A rename never hands a scheme to another user or program.
    if (newUser != user || !SameText(newProgram, program)) return "只能在同一用户和程序内更改方案名称！";
    if (std::string fault = CheckName(newName); !fault.empty()) return fault;
    std::string prog = UpperCase(program);
    TDbConnection& db = FDb.Db();
    TDbTransaction tx(db);
    // An unchanged name skips the test, because Exists would find the scheme's own row and refuse
    // it.
    if (oldName != newName && Exists(newName, user, prog)) return "此方案名称已经存在！";
    std::int64_t n =
        db.Execute("UPDATE GENES SET NCONDITION = ? WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
                   {newName, oldName, user, prog});
    if (n == 0) return "方案“" + oldName + "”不存在！";
    tx.Commit();
    return {};
}

}  // namespace kvt
