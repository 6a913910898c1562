#pragma once
// Typed calls to the shell's host object and its three service objects. Every call goes by name
// with the argument order the host expects. A missing object, or a call that fails, answers
// empty or False: the module never fails because the host lacks something.

#include <cstdint>
#include <string>

#include "platform/Variant.h"

namespace kvt {

// The host object itself.
class THostCalls {
  public:
    explicit THostCalls(Variant host = {}) : FHost(std::move(host)) {}
    bool Assigned() const;
    const Variant& Object() const { return FHost; }

    // The host's product code; 3 when it cannot be read.
    int ProductID() const;
    // The service objects; Empty when the host does not hand them out.
    Variant ComCounter() const;
    Variant ComValidator() const;
    Variant ComF2Window() const;
    // (type, id) -> the catalogue text; "" when the host cannot answer.
    std::string GetMessage(const std::string& type, const std::string& id) const;
    // ([program prefix, help number]); False when the call failed.
    bool CallHelp(const std::string& prefix, const std::string& helpNumber) const;
    // ([lower-case file name]) -> the text for the update check; "" when there is none.
    std::string GetFileList(const std::string& fileName) const;

  private:
    Variant Read(const char* property) const;
    Variant FHost;
};

// Com_Counter: system settings and counters.
class TCounterCalls {
  public:
    explicit TCounterCalls(Variant counter = {}) : FCounter(std::move(counter)) {}
    bool Assigned() const;
    // (company code) -> 2-D array, column i = [name, value]; Empty when unavailable.
    Variant GetSysInfo(const std::string& companyCode) const;
    // (upper-case name, filter, [company, database]); Empty when unavailable.
    Variant GetCounter(const std::string& name, const Variant& filter, const std::string& companyCode,
                       const std::string& database) const;

  private:
    Variant FCounter;
};

// Com_Validator: master-data checks.
class TValidatorCalls {
  public:
    explicit TValidatorCalls(Variant validator = {}) : FValidator(std::move(validator)) {}
    bool Assigned() const;
    bool SetProductID(int productId) const;
    bool SetBaseLimited(const std::string& limits) const;
    // (table, key, database, filter, var result) -> True with the row in result; False (result
    // Empty) when nothing matches or the validator cannot answer.
    bool QueryData(const std::string& table, const std::string& key, const std::string& database,
                   const Variant& filter, Variant& result) const;
    bool CheckValue(const std::string& table, const std::string& key, const std::string& database,
                    const Variant& filter, Variant& result) const;

  private:
    bool Check(const char* method, const std::string& table, const std::string& key,
               const std::string& database, const Variant& filter, Variant& result) const;
    Variant FValidator;
};

// Com_F2Window: the lookup window.
class TLookupWindowCalls {
  public:
    explicit TLookupWindowCalls(Variant window = {}) : FWindow(std::move(window)) {}
    bool Assigned() const;
    // (the lookup request array) -> the chosen row or rows; Empty when cancelled or unavailable.
    Variant F2GetData(const Variant& request) const;
    // ([date style above 3, start 'YYYYMMDD', database]) -> 'YYYYMMDD' or "".
    std::string ShowInputDay(bool minguoStyle, const std::string& startDate,
                             const std::string& database) const;
    // (user, database, window handle) -> the phrase or "".
    std::string GetPhrase(const std::string& user, const std::string& database, std::uintptr_t window) const;

  private:
    Variant FWindow;
};

}  // namespace kvt
