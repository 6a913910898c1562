#pragma once
// A data set whose rows come from a provider of the application server: opening asks the server
// for the provider's fields and rows. The scheme rows of "pvdConSave" are kept this way.

#include <string>

#include "platform/Variant.h"
#include "ui/DataSet.h"

namespace kvt {

inline constexpr const char* SchemeProviderName = "pvdConSave";
inline constexpr const char* SchemeIndexFields = "NCONDITION;CREATOR;PROGRAMME";

class TClientDataSet : public TDataSet {
    KVT_CLASS(TClientDataSet)
  public:
    explicit TClientDataSet(TComponent* owner);

    const std::string& ProviderName() const { return FProviderName; }
    void SetProviderName(std::string name) { FProviderName = std::move(name); }
    const Variant& AppServer() const { return FAppServer; }
    void SetAppServer(Variant server) { FAppServer = std::move(server); }

    // Fetches the provider's rows again (the current index stays); throws EDatabaseError when the
    // server is missing or answers something that is not [field names, rows].
    void Refresh();

  private:
    std::string FProviderName;
    Variant FAppServer;
};

// The form's scheme storage: provider "pvdConSave", indexed on name, creator and program.
void ConfigureSchemeDataSet(TClientDataSet& dataSet);

}  // namespace kvt
