#pragma once
// The connection to the application server (the form's MainMidas): address, port and the server
// object's name. The address "127.0.0.1" means the server runs in process: opening creates the
// object by its name. Remote servers are reached by a server daemon, which this connection does
// not speak yet, so any other address fails to open as an unreachable server would.

#include <stdexcept>
#include <string>

#include "platform/Variant.h"

namespace kvt {

class ESocketConnectionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* LocalServerAddress = "127.0.0.1";

class TSocketConnection {
  public:
    const std::string& Address() const { return FAddress; }
    void SetAddress(std::string address);
    int Port() const { return FPort; }
    void SetPort(int port);
    const std::string& ServerName() const { return FServerName; }
    void SetServerName(std::string name);
    // The object broker that would pick the address; cleared when an address is set by hand.
    const std::string& ObjectBroker() const { return FObjectBroker; }
    void SetObjectBroker(std::string broker) { FObjectBroker = std::move(broker); }
    bool IsLocal() const { return FAddress == LocalServerAddress; }

    // Throws ESocketConnectionError when the server cannot be reached or created.
    void Open();
    void Close();
    bool Connected() const { return FConnected; }
    // The server object; Empty while closed.
    const Variant& AppServer() const { return FAppServer; }
    // Hands the connection a server object made elsewhere (an in-process server).
    void SetAppServer(Variant server);

  private:
    std::string FAddress;
    int FPort = 211;
    std::string FServerName;
    std::string FObjectBroker;
    bool FConnected = false;
    Variant FAppServer;
};

}  // namespace kvt
