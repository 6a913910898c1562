/*
 * Maps a table code and key to a fixed SELECT and runs it with the caller's filter. A Find
 * function yields the entry, ParseDataLimits turns the user's limit text into a kind and its
 * values, and RunHostLookup binds the filter elements, queries and drops the rows the limits
 * exclude. The validator and the window have separate lists, in which the same table and key can
 * give different columns and conditions. The lists are static, so the pointers handed out stay
 * valid.
 */
#include "outside/hostobjects/HostLookups.h"

#include <algorithm>

#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Validator rows: ADMMB "01" has the name first, the log flag at 4 and the English name at 7;
// ADMMB "11" has the no-direct-query flag at 3; CMSMT lays out footer (0..5) then sign-off (6..11).
const std::vector<THostLookup>& ValidatorLookups() {
    // Binds needs one entry per "?", in SQL order. CMSMA uses {0, 0} to bind the same element
    // twice: an empty filter makes the first test true and lists every row, while a filter "A1"
    // has to equal MA001.
    static const std::vector<THostLookup> lookups = {
        {"ADMMB",
         "01",
         "SELECT MB002, MB001, MB003, MB004, MB005, MB006, MB007, MB008 FROM ADMMB WHERE MB001 = UPPER(?)",
         {0},
         ""},
        {"ADMMB",
         "11",
         "SELECT MB001, MB002, MB003, MB004, MB005, MB006, MB007, MB008 FROM ADMMB WHERE MB001 = UPPER(?)",
         {0},
         ""},
        {"CMSMF",
         "01",
         "SELECT MF001, MF002, MF003, MF004, MF005, MF006 FROM CMSMF WHERE MF001 = UPPER(?)",
         {0},
         ""},
        {"NOTMA",
         "01",
         "SELECT MA001, MA002, MA003, MA004, MA005, MA006, MA009 FROM NOTMA WHERE MA001 = ?",
         {0},
         "NOTMA"},
        {"CMSMS",
         "01",
         "SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ? AND MS002 = ?",
         {0, 1},
         ""},
        {"CMSMT",
         "01",
         "SELECT MT002, MT003, MT004, MT005, MT006, MT007, MT008, MT009, MT010, MT011, MT012, MT013 FROM "
         "CMSMT "
         "WHERE MT001 = UPPER(?)",
         {0},
         ""},
        {"CMSMA",
         "02",
         "SELECT MA002, MA001, MA003 FROM CMSMA WHERE (? = '' OR MA001 = ?) ORDER BY MA001",
         {0, 0},
         ""},
        {"GENES",
         "01",
         "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE FROM GENES "
         "WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = UPPER(?)",
         {0, 1, 2},
         ""},
        {"KVTMA",
         "04",
         "SELECT MA001, MA002, MA003, MA004, MA005 FROM KVTMA WHERE MA001 = UPPER(?)",
         {0},
         ""},
    };
    return lookups;
}

// Window rows: code first; bank accounts [code, bank, account number, currency, branch],
// templates [number, description, line 1, line 2, line 3], users [code, name, mobile, mail].
const std::vector<THostLookup>& WindowLookups() {
    // Column 0 has to stay the code, since picks and data limits both compare against it.
    static const std::vector<THostLookup> lookups = {
        {"NOTMA",
         "01",
         "SELECT MA001, MA002, MA003, MA004, MA005 FROM NOTMA WHERE MA009 = 'Y' ORDER BY MA001",
         {},
         "NOTMA"},
        {"CMSMF", "01", "SELECT MF001, MF002, MF003, MF006 FROM CMSMF ORDER BY MF001", {}, ""},
        {"CMSMS",
         "01",
         "SELECT MS002, MS006, MS003, MS004, MS005 FROM CMSMS WHERE (? = '' OR MS001 = ?) ORDER BY MS002",
         {0, 0},
         ""},
        {"KVTMA",
         "04",
         "SELECT MA001, MA002, MA003, MA004 FROM KVTMA WHERE MA008 = 'Y' ORDER BY MA001",
         {},
         ""},
        {"ADMMB", "01", "SELECT MB001, MB002, MB003, MB008 FROM ADMMB ORDER BY MB001", {}, ""},
    };
    return lookups;
}

const THostLookup* Find(const std::vector<THostLookup>& list, std::string_view table, std::string_view key) {
    // Table codes compare without regard to case, keys exactly; both are trimmed first.
    std::string t = Trim(table), k = Trim(key);
    for (const THostLookup& l : list)
        if (SameText(l.Table, t) && l.Key == k) return &l;
    return nullptr;
}

// Yields a text for whatever the caller sent: a lone value answers index 0 only, and a wrong
// dimension, a missing element or a failed conversion gives the empty text instead of an error.
std::string FilterText(const Variant& filter, int index) {
    try {
        if (filter.IsArray()) {
            if (filter.DimCount() != 1) return {};
            TVarBound b = filter.Bound(1);
            if (index >= b.Count()) return {};
            return VarToStr(filter[b.Low + index]);
        }
        return index == 0 ? VarToStr(filter) : std::string();
    } catch (const EVariantError&) {
        return {};
    }
}

}  // namespace

const THostLookup* FindValidatorLookup(std::string_view table, std::string_view key) {
    return Find(ValidatorLookups(), table, key);
}

const THostLookup* FindWindowLookup(std::string_view table, std::string_view key) {
    return Find(WindowLookups(), table, key);
}

bool TDataLimits::Allows(std::string_view kind, std::string_view code) const {
    // No limit applies unless the user's kind and the lookup's kind are both set and equal,
    // ignoring case. After that the code must equal a listed value exactly.
    if (Kind.empty() || kind.empty() || !SameText(Kind, kind)) return true;
    return std::find(Values.begin(), Values.end(), std::string(code)) != Values.end();
}

// Splits at chr(3): the fields "NOTMA", "2", "A" and "B", each closed by the separator, give Kind
// NOTMA and Values {A, B}. With a count of 1 only A is kept.
TDataLimits ParseDataLimits(std::string_view text) {
    TDataLimits limits;
    std::vector<std::string> fields;
    std::string current;
    for (char c : text) {
        if (c == '\x03') {
            fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // A last field without its closing separator still counts.
    if (!current.empty()) fields.push_back(current);
    if (fields.size() < 2 || Trim(fields[0]).empty()) return limits;
    int n = StrToIntDef(Trim(fields[1]), 0);
    // A count of values without values would hide everything; such a text limits nothing.
    if (n <= 0) return limits;
    limits.Kind = Trim(fields[0]);
    for (int i = 0; i < n && static_cast<std::size_t>(i) + 2 < fields.size(); ++i)
        limits.Values.push_back(fields[static_cast<std::size_t>(i) + 2]);
    return limits;
}

TDbResult RunHostLookup(TDbConnection& db, const THostLookup& lookup, const Variant& filter,
                        const TDataLimits& limits) {
    TDbParams params;
    for (int index : lookup.Binds) params.emplace_back(FilterText(filter, index));
    TDbResult result = db.Query(lookup.Sql, params);
    // The limits work on the fetched rows, so an excluded row is simply absent, as if the query
    // had not found it.
    if (!lookup.LimitKind.empty()) {
        std::erase_if(result.Rows, [&](const TDbRow& row) {
            return !row.empty() && !limits.Allows(lookup.LimitKind, row[0].AsText());
        });
    }
    return result;
}

}  // namespace kvt
