#pragma once
// The user's rights record for a program, as GetPower answers it:
//   [0] user code
//   [1] "name,query,print,flags,group,department": query and print "Y" or "N"; flags eight
//       characters "Y"/"N" (add, change, delete, confirm, print, export, lookup details, lookup all)
//   [2] the user's mail address   [3] the web report site address
//   [4] kind of the data limits ("" for none)   [5] [n, value 1, ..., value n]
// An unknown or disabled user gets a record that grants nothing.

#include <string>

#include "outside/company/CompanyDatabase.h"
#include "platform/Variant.h"

namespace kvt {

Variant BuildPowerRecord(TCompanyDatabase& db, const std::string& user, const std::string& program);

}  // namespace kvt
