#pragma once
// Failure kinds the error report tells apart: database engine errors with their list of errors,
// system errors and file input/output errors, all on one base that knows its class name.

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace kvt {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const { return FMessage; }
    // The name the error report prints for the failure.
    virtual std::string ClassName() const;

  private:
    std::string FMessage;
};

// One error of a database engine failure.
struct TDBError {
    int ErrorCode = 0;
    std::string Message;
};

class EDBEngineError : public Exception {
  public:
    // The failure's message is the first error's message (empty without errors).
    explicit EDBEngineError(std::vector<TDBError> errors);
    std::string ClassName() const override;
    int ErrorCount() const { return static_cast<int>(FErrors.size()); }
    const std::vector<TDBError>& Errors() const { return FErrors; }

  private:
    std::vector<TDBError> FErrors;
};

class EWin32Error : public Exception {
  public:
    EWin32Error(int errorCode, std::string message) : Exception(std::move(message)), FErrorCode(errorCode) {}
    std::string ClassName() const override;
    int ErrorCode() const { return FErrorCode; }

  private:
    int FErrorCode;
};

class EInOutError : public Exception {
  public:
    EInOutError(int errorCode, std::string message) : Exception(std::move(message)), FErrorCode(errorCode) {}
    std::string ClassName() const override;
    int ErrorCode() const { return FErrorCode; }

  private:
    int FErrorCode;
};

}  // namespace kvt
