/*
 * Performs a blocking HTTP GET through libcurl. HttpGetStatus does the transfer and throws only
 * when it fails; HttpGet builds on it and also turns a status of 400 or more into EHttpError. Each
 * call has its own handle, released on every path, so calls share nothing here but the one-time
 * library setup.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace kvt {

namespace {

void GlobalInit() {
    // The once_flag lets threads that make their first request together set libcurl up a single
    // time.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl delivers the body in pieces and aborts the transfer if the returned count differs from
// what it passed in.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

struct TCurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

int HttpGetStatus(const std::string& url, std::string& body, int timeoutSeconds) {
    GlobalInit();
    std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
    if (!curl) throw EHttpError("Cannot start an HTTP transfer");
    char errorText[CURL_ERROR_SIZE] = {};
    // Collect appends, so text left from an earlier call would end up in front of the answer.
    body.clear();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Only web protocols, also where a redirect points: a URL from outside must not reach files
    // or other services.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for timeouts, which would disturb other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (timeoutSeconds > 0) {
        curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // libcurl does not fill the buffer for every error; the generic text of the code stands in
        // then.
        std::string message = errorText[0] ? errorText : curl_easy_strerror(rc);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
        throw EHttpError(message);
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

std::string HttpGet(const std::string& url, int timeoutSeconds) {
    std::string body;
    int status = HttpGetStatus(url, body, timeoutSeconds);
    if (status >= 400) throw EHttpError("HTTP " + std::to_string(status), status);
    return body;
}

}  // namespace kvt
