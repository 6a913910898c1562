/*
 * Holds the settings of an application server connection and the server object obtained with them.
 * Open checks the settings, creates the object by name and only then marks the connection open.
 * Changing the address, port or name closes it first, so an old server object does not outlive the
 * settings it came from.
 */
#include "host/SocketConn.h"

#include <exception>

#include "platform/Automation.h"

namespace kvt {

void TSocketConnection::SetAddress(std::string address) {
    if (address != FAddress) Close();
    FAddress = std::move(address);
}

void TSocketConnection::SetPort(int port) {
    if (port != FPort) Close();
    FPort = port;
}

void TSocketConnection::SetServerName(std::string name) {
    if (name != FServerName) Close();
    FServerName = std::move(name);
}

void TSocketConnection::Open() {
    if (FConnected) return;
    if (FAddress.empty()) throw ESocketConnectionError("No server address is set");
    if (FServerName.empty()) throw ESocketConnectionError("No server name is set");
    // The port must lie in 1 to 65535 even for the local server, whose creation by name does not
    // use it.
    if (FPort <= 0 || FPort > 65535)
        throw ESocketConnectionError("Invalid server port " + std::to_string(FPort));
    if (!IsLocal())
        throw ESocketConnectionError("Cannot connect to the application server at " + FAddress + ":" +
                                     std::to_string(FPort));
    IDispatchPtr server;
    try {
        server = CreateOleObject(FServerName);
    } catch (const std::exception& e) {
        throw ESocketConnectionError("Cannot create the application server \"" + FServerName +
                                     "\": " + e.what());
    }
    if (!server)
        throw ESocketConnectionError("The application server \"" + FServerName + "\" gave no object");
    // Set only after every check, so a throw above leaves the connection closed.
    FAppServer = Variant(server);
    FConnected = true;
}

void TSocketConnection::Close() {
    FConnected = false;
    FAppServer = Variant();
}

void TSocketConnection::SetAppServer(Variant server) {
    FAppServer = std::move(server);
    FConnected = FAppServer.VarType() == varDispatch && FAppServer.AsDispatch() != nullptr;
}

}  // namespace kvt
