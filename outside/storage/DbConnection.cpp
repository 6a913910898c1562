/*
 * Looks a result column up by a linear scan, so the first of duplicate names wins.
 */
#include "outside/storage/DbConnection.h"

#include "platform/SysUtils.h"

namespace kvt {

int TDbResult::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (SameText(Columns[i], name)) return static_cast<int>(i);
    return -1;
}

}  // namespace kvt
