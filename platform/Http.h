#pragma once
// Synchronous HTTP GET. Only http and https are spoken (also across redirects, at most 5 of
// them); certificates are verified.

#include <stdexcept>
#include <string>

namespace kvt {

class EHttpError : public std::runtime_error {
  public:
    EHttpError(const std::string& message, int status = 0) : std::runtime_error(message), FStatus(status) {}
    // The HTTP status of the answer; 0 when no answer came (connection, protocol, timeout).
    int Status() const { return FStatus; }

  private:
    int FStatus;
};

// The body of the answer. Throws EHttpError: the transfer's own error text when no answer came,
// "HTTP <status>" for a status of 400 or more.
std::string HttpGet(const std::string& url, int timeoutSeconds = 30);

// The status of the answer, with its body in body whatever the status. Throws EHttpError only
// when no answer came.
int HttpGetStatus(const std::string& url, std::string& body, int timeoutSeconds = 30);

}  // namespace kvt
