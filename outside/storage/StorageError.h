#pragma once
// Failures of the company database storage: the engine's message, and its error code when it has one.

#include <stdexcept>
#include <string>

namespace kvt {

class EStorageError : public std::runtime_error {
  public:
    explicit EStorageError(const std::string& message, int engineCode = 0)
        : std::runtime_error(message), FEngineCode(engineCode) {}
    int EngineCode() const { return FEngineCode; }

  private:
    int FEngineCode;
};

// A read-only query that was refused before it ran (a write, an unknown table, several statements).
class EStorageRefused : public EStorageError {
  public:
    using EStorageError::EStorageError;
};

}  // namespace kvt
