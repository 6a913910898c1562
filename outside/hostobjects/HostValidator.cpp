/*
 * Looks up one master row and hands it back through the fifth argument, with True or False as the
 * result. QueryData and CheckValue both end in Lookup, which finds the fixed query, runs it under
 * the limits in BaseLimited and takes the first row left. The ProductID kept here starts at 0 and
 * is separate from the host's.
 */
#include "outside/hostobjects/HostValidator.h"

#include "outside/hostobjects/HostLookups.h"
#include "platform/SysUtils.h"

namespace kvt {

THostValidator::THostValidator(std::shared_ptr<THostContext> context)
    : THostAutomationObject(std::move(context), "Validator") {
    DefineMethod<THostValidator>("QueryData", 5, &THostValidator::QueryData);
    DefineMethod<THostValidator>("CheckValue", 5, &THostValidator::CheckValue);
    DefineProperty<THostValidator>("ProductID", &THostValidator::GetProductID, &THostValidator::SetProductID);
    DefineProperty<THostValidator>("BaseLimited", &THostValidator::GetBaseLimited,
                                   &THostValidator::SetBaseLimited);
}

Variant THostValidator::QueryData(TOleArgs& args) {
    return Lookup(args);
}

Variant THostValidator::CheckValue(TOleArgs& args) {
    return Lookup(args);
}

Variant THostValidator::Lookup(TOleArgs& args) {
    // Cleared first, so a caller reusing the variable does not see an earlier row after a False
    // answer.
    args[4] = Variant();
    const THostLookup* lookup = FindValidatorLookup(VarToStr(args[0]), VarToStr(args[1]));
    if (!lookup) return Variant(false);
    TDbResult r = RunHostLookup(Context().Database(VarToStr(args[2])).Db(), *lookup, args[3],
                                ParseDataLimits(FBaseLimited));
    if (r.Empty()) return Variant(false);
    args[4] = DbRowToVariant(r.Rows.front());
    return Variant(true);
}

}  // namespace kvt
