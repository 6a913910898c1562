/*
 * Answers two calls: the settings of a company as a two-row array, and a caller's own SQL text run
 * read-only against a fixed list of tables. Both go through the shared context's databases,
 * GetSysInfo to the host's own one and GetCounter to the one named in its third argument. The
 * loosely shaped arguments of GetCounter are unpacked by Element.
 */
#include "outside/hostobjects/HostCounter.h"

#include "outside/storage/StorageError.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Reads by position, whatever the lower bound: in an array 1..2, index 0 gives array[1]. A single
// value counts as a one-element list, and a position past the end gives the empty text.
std::string Element(const Variant& array, int index) {
    if (!array.IsArray()) return index == 0 ? VarToStr(array) : std::string();
    TVarBound b = array.Bound(1);
    if (index >= b.Count()) return {};
    return VarToStr(array[b.Low + index]);
}

}  // namespace

THostCounter::THostCounter(std::shared_ptr<THostContext> context)
    : THostAutomationObject(std::move(context), "Counter") {
    DefineMethod<THostCounter>("GetSysInfo", 1, &THostCounter::GetSysInfo);
    DefineMethod<THostCounter>("GetCounter", 3, &THostCounter::GetCounter);
}

const std::vector<std::string>& THostCounter::QueryableTables() {
    // Master data only: schemes, jobs, rights and the catalogue stay with their own calls.
    static const std::vector<std::string> tables = {"KVTINTMA", "KVTSYS", "ADMMB", "CMSMF", "NOTMA",
                                                    "NOTTB",    "CMSMS",  "CMSMT", "CMSMA", "KVTMA"};
    return tables;
}

Variant THostCounter::GetSysInfo(TOleArgs& args) {
    std::string company = Trim(VarToStr(args[0]));
    TDbResult r = Context().Database().Db().Query(
        "SELECT NAME, VALUE FROM KVTSYS WHERE COMPANY_ID = ? ORDER BY NAME", {company});
    int n = static_cast<int>(r.Rows.size());
    // With no settings n is 0 and the second dimension runs 0..-1, an array without columns.
    Variant answer = VarArrayCreate({{0, 1}, {0, n - 1}});
    for (int i = 0; i < n; ++i) {
        answer.At(0, i) = Variant(r.Rows[static_cast<std::size_t>(i)][0].AsText());
        answer.At(1, i) = Variant(r.Rows[static_cast<std::size_t>(i)][1].AsText());
    }
    return answer;
}

Variant THostCounter::GetCounter(TOleArgs& args) {
    std::string name = UpperCase(Trim(VarToStr(args[0])));
    std::string database = Element(args[2], 1);
    if (name != "SIMPLESQL") throw EOleError(oleException, "unknown counter \"" + name + "\"");
    std::string sql = Element(args[1], 0);
    std::string column = Trim(Element(args[1], 1));
    TDbResult r;
    try {
        r = Context().Database(database).Db().QueryReadOnly(sql, {}, QueryableTables());
    } catch (const EStorageRefused& e) {
        throw EOleError(oleException, std::string("SIMPLESQL refused: ") + e.what());
    }
    // -1 keeps whole rows; otherwise each row shrinks to a one-element array, so callers still get
    // an array of arrays.
    int only = column.empty() ? -1 : r.ColumnIndex(column);
    std::vector<Variant> rows;
    rows.reserve(r.Rows.size());
    for (const TDbRow& row : r.Rows)
        rows.push_back(only >= 0 ? VarArrayOf({DbValueToVariant(row[static_cast<std::size_t>(only)])})
                                 : DbRowToVariant(row));
    return VarArrayOf(std::move(rows));
}

}  // namespace kvt
