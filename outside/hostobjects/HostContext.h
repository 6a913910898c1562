#pragma once
// What the host and its service objects share: the company databases (opened on first use, by
// the code a call names or the host's own), the answering language, the product code and the call log.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "outside/company/CompanyDatabase.h"
#include "outside/hostobjects/HostCallLog.h"
#include "outside/storage/StorageEngine.h"
#include "platform/Automation.h"

namespace kvt {

class THostContext {
  public:
    THostContext(std::shared_ptr<TStorageEngine> engine, std::string database);

    // The named database, or the host's own when code is empty. Throws EStorageError.
    TCompanyDatabase& Database(std::string_view code = {});
    const std::string& DefaultDatabase() const { return FDefaultDatabase; }

    std::string Language() const;
    void SetLanguage(std::string language);
    int ProductID() const;
    void SetProductID(int id);

    THostCallLog& Log() { return FLog; }

  private:
    std::shared_ptr<TStorageEngine> FEngine;
    std::string FDefaultDatabase;
    mutable std::mutex FLock;
    std::map<std::string, std::unique_ptr<TCompanyDatabase>> FDatabases;
    std::string FLanguage = "CHS";
    int FProductID = 1;
    THostCallLog FLog;
};

// Base of the host's objects: records each call in the shared log before answering it.
class THostAutomationObject : public TAutomationObject {
  public:
    Variant Invoke(std::string_view name, TInvokeKind kind, TOleArgs& args) override;

  protected:
    THostAutomationObject(std::shared_ptr<THostContext> context, std::string objectName)
        : FContext(std::move(context)), FObjectName(std::move(objectName)) {}
    THostContext& Context() { return *FContext; }
    const std::shared_ptr<THostContext>& SharedContext() const { return FContext; }

  private:
    std::shared_ptr<THostContext> FContext;
    std::string FObjectName;
};

// Row values of a query as the automation callers read them: texts, integers, floats, Null.
Variant DbValueToVariant(const TDbValue& value);
Variant DbRowToVariant(const TDbRow& row);

}  // namespace kvt
