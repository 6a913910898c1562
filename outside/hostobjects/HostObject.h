#pragma once
// The shell's host automation object: product code, the three service objects, the message
// catalogue in the host's language, help requests and the module file list.

#include <memory>
#include <string>
#include <vector>

#include "outside/hostobjects/HostContext.h"
#include "outside/hostobjects/HostCounter.h"
#include "outside/hostobjects/HostLookupWindow.h"
#include "outside/hostobjects/HostValidator.h"

namespace kvt {

struct THostOptions {
    std::shared_ptr<TStorageEngine> Engine;  // where the company databases are
    std::string Database;                    // the host's own database code (DbName)
    std::string Language = "CHS";            // "CHS", "CHT" or "ENG"
    int ProductID = 1;
};

class THostObject : public THostAutomationObject {
  public:
    explicit THostObject(const THostOptions& options);

    THostCallLog& CallLog() { return Context().Log(); }
    std::shared_ptr<THostCounter> Counter() const { return FCounter; }
    std::shared_ptr<THostValidator> Validator() const { return FValidator; }
    std::shared_ptr<THostLookupWindow> LookupWindow() const { return FLookupWindow; }
    // Help requests received, each [program prefix, help number].
    std::vector<Variant> HelpRequests() const { return FHelpRequests; }

    // (type, id) -> the catalogue text; an unknown message gives a text naming type and id.
    Variant GetMessage(TOleArgs& args);
    // ([program prefix, help number]): recorded; the headless shell has no help viewer.
    Variant CallHelp(TOleArgs& args);
    // ([lower-case file name]) -> "<Modify>stamp</Modify><Path>server path</Path>", "" when unknown.
    Variant GetFileList(TOleArgs& args);

  private:
    std::shared_ptr<THostCounter> FCounter;
    std::shared_ptr<THostValidator> FValidator;
    std::shared_ptr<THostLookupWindow> FLookupWindow;
    std::vector<Variant> FHelpRequests;
};

std::shared_ptr<THostObject> CreateHostObject(const THostOptions& options);

// Registers the host under its ProgID "TesselWorkCenter.Manager", made over the company
// directory's folder and default database (a module run outside the shell creates it so).
void RegisterHostObjectClass();

}  // namespace kvt
