#pragma once
// A temporary installation for driving a module: a registry file naming a client folder whose
// profile points at the in-process server, a scripted host with service objects that can be
// left out or made to raise, and a scripted application server registered by its ProgID.

#include <memory>
#include <string>
#include <vector>

#include "platform/Automation.h"

namespace kvt::test {

// What the scripted host objects received, "Object.Member".
struct TScriptLog {
    std::vector<std::string> Calls;
};

struct THostScript {
    bool WithCounter = true;
    bool WithValidator = true;
    bool WithLookupWindow = true;
    bool Raising = false;  // every service call raises
    std::string ProgramName = "银行存款明细表";
    std::string CompanyName = "示范公司";
};

std::shared_ptr<IDispatch> MakeScriptedHost(const THostScript& script, std::shared_ptr<TScriptLog> log);
// A server object answering the calls of the report counter; raising makes every call raise.
std::shared_ptr<IDispatch> MakeScriptedServer(bool raising, std::shared_ptr<TScriptLog> log);

class THostSandbox {
  public:
    // serverAddress "" writes a profile without a server.
    explicit THostSandbox(const std::string& serverAddress = "127.0.0.1");
    ~THostSandbox();
    const std::string& Folder() const { return FFolder; }
    std::shared_ptr<TScriptLog> ServerLog = std::make_shared<TScriptLog>();

  private:
    std::string FFolder;
    std::string FOldRegistry;
    bool FHadRegistry = false;
};

}  // namespace kvt::test
