/*
 * Wraps calls by method name on an application server object held in a Variant and turns the
 * exceptions they raise into return values. The public methods pack their arguments and go through
 * Call, either directly or by way of JobCall and ErrorTextCall, which differ in what they give
 * back on failure. Call leaves its outcome in FCallError, which ErrorDescript reads first, so the
 * reason for a failure has to be fetched before another call replaces it.
 */
#include "host/ServerCalls.h"

#include <exception>

#include "platform/Dispatch.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {
constexpr const char* NoServerText = "The application server is not connected";
}

bool IsJobNumberError(const std::string& jobNumber) {
    return SameText(jobNumber, JobNumberError);
}

bool TServerCalls::Assigned() const {
    // A dispatch Variant can still hold a null pointer, so the type alone does not prove there is
    // a server.
    return FServer.VarType() == varDispatch && FServer.AsDispatch() != nullptr;
}

bool TServerCalls::Call(const char* method, std::vector<Variant>& args, Variant& answer) {
    // Emptied first, so that a failed call cannot leave an earlier value with the caller.
    answer = Variant();
    if (!Assigned()) {
        FCallError = NoServerText;
        return false;
    }
    try {
        answer = OleCallVar(FServer, method, args);
        FCallError.clear();
        return true;
    } catch (const std::exception& e) {
        FCallError = e.what();
        // ErrorDescript takes an empty FCallError for success, so an exception without a message
        // gets one, such as "LoadTable failed".
        if (FCallError.empty()) FCallError = std::string(method) + " failed";
        return false;
    }
}

std::string TServerCalls::JobCall(const char* method, std::vector<Variant> args) {
    Variant answer;
    if (!Call(method, args, answer)) return JobNumberError;
    try {
        // An empty answer leaves FCallError empty, so ErrorDescript then asks the server for the
        // reason.
        const std::string job = VarToStr(answer);
        // An answer with no job number is no job either.
        return job.empty() ? std::string(JobNumberError) : job;
    } catch (const std::exception& e) {
        // The call itself answered and cleared FCallError; storing the message makes ErrorDescript
        // report the failed text conversion.
        FCallError = e.what();
        return JobNumberError;
    }
}

std::string TServerCalls::Request(const Variant& packet) {
    return JobCall("Request", {packet});
}

std::string TServerCalls::Request1(const Variant& packet, const std::string& computerName) {
    return JobCall("Request1", {packet, Variant(computerName)});
}

std::string TServerCalls::ErrorDescript() {
    // A call that never reached the server has its own reason; the server knows nothing of it.
    if (!FCallError.empty()) return FCallError;
    std::vector<Variant> args;
    Variant answer;
    // A failure here stays in FCallError, so later requests for the description repeat it until
    // some other call succeeds.
    if (!Call("ErrorDescript", args, answer)) return FCallError;
    try {
        return VarToStr(answer);
    } catch (const std::exception& e) {
        return e.what();
    }
}

bool TServerCalls::UpdateStatus1(std::string& jobNumber, const std::string& messageLog, double dateTime) {
    std::vector<Variant> args{Variant(jobNumber), Variant(messageLog), Variant::FromDate(dateTime)};
    Variant answer;
    if (!Call("UpdateStatus1", args, answer)) return false;
    try {
        // Call takes args by reference, so a job number the server changed is read back here. If
        // it has no text form the caller keeps the old number, and the result is still true
        // because the call went through.
        jobNumber = VarToStr(args[0]);
    } catch (const std::exception&) {
    }
    return true;
}

Variant TServerCalls::GetPower(const std::string& database, const std::string& user,
                               const std::string& program) {
    std::vector<Variant> args{VarArrayOf({Variant(database), Variant(user), Variant(program), Variant("")})};
    Variant answer;
    return Call("GetPower", args, answer) ? answer : Variant();
}

bool TServerCalls::LoadTable(const std::string& user, const std::string& program) {
    std::vector<Variant> args{VarArrayOf({Variant(user), Variant(program)})};
    Variant answer;
    // The answer is dropped: true says only that the call did not raise.
    return Call("LoadTable", args, answer);
}

std::string TServerCalls::ErrorTextCall(const char* method, std::vector<Variant> args) {
    Variant answer;
    // Failure text and the server's own error text share the return value, so callers need test
    // only for "".
    if (!Call(method, args, answer)) return FCallError;
    try {
        return VarToStr(answer);
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string TServerCalls::InsertConTable(const std::string& name, const std::string& user,
                                         const std::string& day, const std::string& program,
                                         const std::string& fields, const std::string& values, bool replace) {
    return ErrorTextCall("InsertConTable",
                         {VarArrayOf({Variant(name), Variant(user), Variant(day), Variant(program),
                                      Variant(fields), Variant(values), Variant(replace)})});
}

std::string TServerCalls::DeleteConTable(const std::string& name, const std::string& user,
                                         const std::string& program) {
    return ErrorTextCall("DeleteConTable", {VarArrayOf({Variant(name), Variant(user), Variant(program)})});
}

std::string TServerCalls::ChangeConName(const std::string& oldName, const std::string& newName,
                                        const std::string& user, const std::string& program) {
    return ErrorTextCall("ChangeConName", {VarArrayOf({Variant(oldName), Variant(user), Variant(program)}),
                                           VarArrayOf({Variant(newName), Variant(user), Variant(program)})});
}

}  // namespace kvt
