/*
 * Wraps late-bound calls to the shell's objects so that a missing object or a failed call turns
 * into an empty or False answer. THostCalls reads the three service objects from the host, and
 * each can be handed to its own wrapper class; an Empty one gives a wrapper that is not Assigned.
 * The methods check Assigned first, then call by name and catch std::exception. Callers therefore
 * cannot tell a missing object from a failed call. Methods that return text pass the answer
 * through TextOf, which also absorbs a failed conversion.
 */
#include "host/HostCalls.h"

#include <exception>

#include "platform/Dispatch.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Both tests are needed: a variant of dispatch type may carry a nil pointer, and calling through
// that would not reach an object.
bool HoldsObject(const Variant& v) {
    return v.VarType() == varDispatch && v.AsDispatch() != nullptr;
}

// Texts from the host may come back as Null or a number; anything unreadable is no text.
std::string TextOf(const Variant& v) {
    try {
        return VarToStr(v);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

// ---- host object --------------------------------------------------------------------------------

bool THostCalls::Assigned() const {
    return HoldsObject(FHost);
}

Variant THostCalls::Read(const char* property) const {
    if (!Assigned()) return {};
    try {
        return OleGet(FHost, property);
    } catch (const std::exception&) {
        return {};
    }
}

int THostCalls::ProductID() const {
    const Variant v = Read("ProductID");
    try {
        // An Empty, a Null or a value that AsInteger rejects by throwing falls through to the
        // default 3. A readable 0 is returned as 0.
        if (!v.IsEmpty() && !v.IsNull()) return v.AsInteger();
    } catch (const std::exception&) {
    }
    return 3;
}

Variant THostCalls::ComCounter() const {
    Variant v = Read("Com_Counter");
    // A property that holds something other than a live object is reported as Empty, so callers
    // have one case to test. The two methods below do the same.
    return HoldsObject(v) ? v : Variant();
}

Variant THostCalls::ComValidator() const {
    Variant v = Read("Com_Validator");
    return HoldsObject(v) ? v : Variant();
}

Variant THostCalls::ComF2Window() const {
    Variant v = Read("Com_F2Window");
    return HoldsObject(v) ? v : Variant();
}

std::string THostCalls::GetMessage(const std::string& type, const std::string& id) const {
    if (!Assigned()) return {};
    try {
        return TextOf(OleCall(FHost, "GetMessage", {Variant(type), Variant(id)}));
    } catch (const std::exception&) {
        return {};
    }
}

bool THostCalls::CallHelp(const std::string& prefix, const std::string& helpNumber) const {
    if (!Assigned()) return false;
    try {
        // The host takes one argument, a two-element array, not two arguments. Its answer is
        // dropped: True says only that the call did not throw.
        OleCall(FHost, "CallHelp", {VarArrayOf({Variant(prefix), Variant(helpNumber)})});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string THostCalls::GetFileList(const std::string& fileName) const {
    if (!Assigned()) return {};
    try {
        return TextOf(OleCall(FHost, "GetFileList", {VarArrayOf({Variant(LowerCase(fileName))})}));
    } catch (const std::exception&) {
        return {};
    }
}

// ---- counter ------------------------------------------------------------------------------------

bool TCounterCalls::Assigned() const {
    return HoldsObject(FCounter);
}

Variant TCounterCalls::GetSysInfo(const std::string& companyCode) const {
    if (!Assigned()) return {};
    try {
        // The answer is passed on as it came; its shape is not checked here, so the caller must do
        // that before indexing it.
        return OleCall(FCounter, "GetSysInfo", {Variant(companyCode)});
    } catch (const std::exception&) {
        return {};
    }
}

Variant TCounterCalls::GetCounter(const std::string& name, const Variant& filter,
                                  const std::string& companyCode, const std::string& database) const {
    if (!Assigned()) return {};
    try {
        // Three arguments go out, the last a nested pair. The name "JobNo" is sent as "JOBNO",
        // while company and database keep their case.
        return OleCall(
            FCounter, "GetCounter",
            {Variant(UpperCase(name)), filter, VarArrayOf({Variant(companyCode), Variant(database)})});
    } catch (const std::exception&) {
        return {};
    }
}

// ---- validator ----------------------------------------------------------------------------------

bool TValidatorCalls::Assigned() const {
    return HoldsObject(FValidator);
}

bool TValidatorCalls::SetProductID(int productId) const {
    if (!Assigned()) return false;
    try {
        OleSet(FValidator, "ProductID", Variant(productId));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TValidatorCalls::SetBaseLimited(const std::string& limits) const {
    if (!Assigned()) return false;
    try {
        OleSet(FValidator, "BaseLimited", Variant(limits));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Shared by QueryData and CheckValue, which differ only in the method name they send.
bool TValidatorCalls::Check(const char* method, const std::string& table, const std::string& key,
                            const std::string& database, const Variant& filter, Variant& result) const {
    // Cleared before anything else so that each False return leaves it Empty. For that reason
    // filter must not be the same variable as result: it would be emptied before being copied into
    // the arguments.
    result = Variant();
    if (!Assigned()) return false;
    try {
        // The arguments need a named vector because the fifth one, args[4], is an output that is
        // read back after the call.
        std::vector<Variant> args{Variant(table), Variant(key), Variant(database), filter, Variant()};
        const Variant answer = OleCallVar(FValidator, method, args);
        // Empty and Null are ruled out before AsBoolean is asked, and count as not found. On
        // False, whatever the validator left in args[4] is discarded.
        const bool found = !answer.IsEmpty() && !answer.IsNull() && answer.AsBoolean();
        if (found) result = std::move(args[4]);
        return found;
    } catch (const std::exception&) {
        result = Variant();
        return false;
    }
}

bool TValidatorCalls::QueryData(const std::string& table, const std::string& key, const std::string& database,
                                const Variant& filter, Variant& result) const {
    return Check("QueryData", table, key, database, filter, result);
}

bool TValidatorCalls::CheckValue(const std::string& table, const std::string& key,
                                 const std::string& database, const Variant& filter, Variant& result) const {
    return Check("CheckValue", table, key, database, filter, result);
}

// ---- lookup window ------------------------------------------------------------------------------

bool TLookupWindowCalls::Assigned() const {
    return HoldsObject(FWindow);
}

Variant TLookupWindowCalls::F2GetData(const Variant& request) const {
    if (!Assigned()) return {};
    try {
        // The whole request array travels as a single argument and is not spread out. An Empty
        // answer may mean a cancelled window or a failed call.
        return OleCall(FWindow, "F2GetData", {request});
    } catch (const std::exception&) {
        return {};
    }
}

std::string TLookupWindowCalls::ShowInputDay(bool minguoStyle, const std::string& startDate,
                                             const std::string& database) const {
    if (!Assigned()) return {};
    try {
        // The three values are packed into one array argument, unlike GetPhrase below, which sends
        // three separate ones.
        return TextOf(OleCall(FWindow, "ShowInputDay",
                              {VarArrayOf({Variant(minguoStyle), Variant(startDate), Variant(database)})}));
    } catch (const std::exception&) {
        return {};
    }
}

std::string TLookupWindowCalls::GetPhrase(const std::string& user, const std::string& database,
                                          std::uintptr_t window) const {
    if (!Assigned()) return {};
    try {
        // The handle is cast to a signed 64-bit integer so that its upper half is not lost on a
        // 64-bit platform.
        return TextOf(
            OleCall(FWindow, "GetPhrase",
                    {Variant(user), Variant(database), Variant(static_cast<std::int64_t>(window))}));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace kvt
