#pragma once
// Typed calls to the application server object. A missing server or a call that raises counts
// as failure: a job request then answers "ERROR", a scheme call an error text.

#include <string>
#include <vector>

#include "platform/Variant.h"

namespace kvt {

// The job number of a failed request, compared without regard to case.
inline constexpr const char* JobNumberError = "ERROR";
bool IsJobNumberError(const std::string& jobNumber);

class TServerCalls {
  public:
    explicit TServerCalls(Variant server = {}) : FServer(std::move(server)) {}
    bool Assigned() const;

    // (condition packet) -> job number; "ERROR" on failure.
    std::string Request(const Variant& packet);
    // (condition packet, computer name) -> job number; "ERROR" on failure.
    std::string Request1(const Variant& packet, const std::string& computerName);
    // The server's last error; when the last failure was the call itself, its message.
    std::string ErrorDescript();
    // (var job number, message log, date-time); False when the call failed.
    bool UpdateStatus1(std::string& jobNumber, const std::string& messageLog, double dateTime);
    // ([database, user, program, ""]) -> the rights record; Empty on failure.
    Variant GetPower(const std::string& database, const std::string& user, const std::string& program);
    // ([user, program]); False on failure.
    bool LoadTable(const std::string& user, const std::string& program);
    // Scheme calls: "" on success, else the error text.
    std::string InsertConTable(const std::string& name, const std::string& user, const std::string& day,
                               const std::string& program, const std::string& fields,
                               const std::string& values, bool replace);
    std::string DeleteConTable(const std::string& name, const std::string& user, const std::string& program);
    std::string ChangeConName(const std::string& oldName, const std::string& newName, const std::string& user,
                              const std::string& program);

    // The message of the last call that raised (or found no server); "" after a call that answered.
    const std::string& CallError() const { return FCallError; }

  private:
    bool Call(const char* method, std::vector<Variant>& args, Variant& answer);
    std::string ErrorTextCall(const char* method, std::vector<Variant> args);
    std::string JobCall(const char* method, std::vector<Variant> args);

    Variant FServer;
    std::string FCallError;
};

}  // namespace kvt
