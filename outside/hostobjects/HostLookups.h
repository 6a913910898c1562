#pragma once
// The tables the validator and the lookup window answer, by table code and key, with the row
// shapes the forms read. The SQL is fixed here; callers' filter values are only ever bound.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/storage/DbConnection.h"
#include "platform/Variant.h"

namespace kvt {

struct THostLookup {
    std::string_view Table;
    std::string_view Key;
    std::string_view Sql;
    // For each "?" of the SQL, the filter element bound to it.
    std::vector<int> Binds;
    // Data limits of this kind restrict the rows by column 0 ("" when none apply).
    std::string_view LimitKind;
};

// Lookups of the validator (QueryData / CheckValue) and of the lookup window (F2GetData).
const THostLookup* FindValidatorLookup(std::string_view table, std::string_view key);
const THostLookup* FindWindowLookup(std::string_view table, std::string_view key);

// A user's data limits as the form passes them ("kind", chr(3), n, chr(3), each value and chr(3)).
struct TDataLimits {
    std::string Kind;
    std::vector<std::string> Values;
    bool Allows(std::string_view kind, std::string_view code) const;
};
TDataLimits ParseDataLimits(std::string_view text);

// Runs a lookup with the filter (an array of values or one value); rows outside the limits are dropped.
TDbResult RunHostLookup(TDbConnection& db, const THostLookup& lookup, const Variant& filter,
                        const TDataLimits& limits);

}  // namespace kvt
