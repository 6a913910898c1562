#pragma once
// The host's counter object (Com_Counter): the company's system settings and the counters,
// among them "SIMPLESQL", a read-only query over the master tables.

#include <memory>

#include "outside/hostobjects/HostContext.h"

namespace kvt {

class THostCounter : public THostAutomationObject {
  public:
    explicit THostCounter(std::shared_ptr<THostContext> context);

    // (company code) -> 2-D array, column i = [setting name, value]; no columns for an unknown company.
    Variant GetSysInfo(TOleArgs& args);
    // (upper-case name, filter, [company code, database]) -> for "SIMPLESQL" with the filter
    // [SQL text, column name]: the rows as an array of row arrays (only that column when the name
    // is one of the result's columns).
    Variant GetCounter(TOleArgs& args);

    // Tables a SIMPLESQL query may read.
    static const std::vector<std::string>& QueryableTables();
};

}  // namespace kvt
