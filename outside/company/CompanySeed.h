#pragma once
// The seed scripts of a new company database (schema, message catalogue, master data), in the
// order they run. Built from data/company/*.sql at compile time.

#include <string_view>
#include <vector>

namespace kvt {

struct TSeedScript {
    std::string_view Name;
    std::string_view Sql;
};

const std::vector<TSeedScript>& CompanySeedScripts();

}  // namespace kvt
