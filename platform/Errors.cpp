/*
 * Supplies the class names that error reports print and takes a database failure's message from
 * its error list.
 */
#include "platform/Errors.h"

namespace kvt {

namespace {
std::string FirstMessage(const std::vector<TDBError>& errors) {
    return errors.empty() ? std::string() : errors.front().Message;
}
}  // namespace

std::string Exception::ClassName() const {
    return "Exception";
}

// The base is initialised before FErrors, so FirstMessage reads the list before it is moved away.
EDBEngineError::EDBEngineError(std::vector<TDBError> errors)
    : Exception(FirstMessage(errors)), FErrors(std::move(errors)) {}

std::string EDBEngineError::ClassName() const {
    return "EDBEngineError";
}
std::string EWin32Error::ClassName() const {
    return "EWin32Error";
}
std::string EInOutError::ClassName() const {
    return "EInOutError";
}

}  // namespace kvt
