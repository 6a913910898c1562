#pragma once
// The host's validator object (Com_Validator): checks and reads one row of a master table.

#include <memory>

#include "outside/hostobjects/HostContext.h"

namespace kvt {

class THostValidator : public THostAutomationObject {
  public:
    explicit THostValidator(std::shared_ptr<THostContext> context);

    // (table code, key, database, filter, var result) -> True with the first matching row in
    // result (an array of its values), False with result Empty when nothing matches or the table
    // and key are not known. Both calls answer the same row shapes.
    Variant QueryData(TOleArgs& args);
    Variant CheckValue(TOleArgs& args);

    // Writable properties; BaseLimited holds the user's data limits, which restrict the rows.
    Variant GetProductID() const { return FProductID; }
    void SetProductID(const Variant& v) { FProductID = v.AsInteger(); }
    Variant GetBaseLimited() const { return Variant(FBaseLimited); }
    void SetBaseLimited(const Variant& v) { FBaseLimited = VarToStr(v); }

  private:
    Variant Lookup(TOleArgs& args);

    int FProductID = 0;
    std::string FBaseLimited;
};

}  // namespace kvt
