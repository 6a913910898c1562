/*
 * Runs the HTTP client against a real socket on loopback, so the tests need no outside network. A
 * test that wants answers gives TCannedServer a map from request path to raw response text, takes
 * URLs from it and lets its destructor end the serving thread. Ok and Redirect build well-formed
 * raw responses for that map. Failures are checked through EHttpError, whose status is the HTTP
 * code when the server answered with an error and 0 for a refused connection or too many
 * redirects.
 */
#include "platform/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace kvt {
namespace {

// A one-thread HTTP server on a loopback port answering canned responses by request path.
class TCannedServer {
  public:
    using TResponses = std::map<std::string, std::string>;
    explicit TCannedServer(TResponses responses) : FResponses(std::move(responses)) {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so test runs side by side do not collide. The
        // choice is read back with getsockname for use in Url.
        addr.sin_port = 0;
        if (::bind(FSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(FSocket, 8) != 0)
            throw std::runtime_error("cannot listen on loopback");
        socklen_t len = sizeof addr;
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&addr), &len);
        FPort = ntohs(addr.sin_port);
        // The socket is already listening here, so a request sent before the thread reaches accept
        // waits in the backlog.
        FThread = std::thread([this] { Serve(); });
    }
    ~TCannedServer() {
        // The flag ends the loop if the thread is busy with a client, and on Linux shutdown makes
        // a blocked accept return with an error. The join has to finish before the members are
        // destroyed, because Serve uses them.
        FStop = true;
        ::shutdown(FSocket, SHUT_RDWR);
        ::close(FSocket);
        FThread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(FPort) + path;
    }
    int Requests() const { return FRequests; }

  private:
    void Serve() {
        while (!FStop) {
            int client = ::accept(FSocket, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buf[4096];
            // One recv may bring only part of the request, so reading goes on to the blank line
            // that ends the headers. A body is not waited for, which is enough for GET.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            ++FRequests;
            std::string path;
            // Takes the second word of the request line: in "GET /files.xml HTTP/1.1" the spaces
            // are at 3 and 14, so 14 - 3 - 1 = 10 characters are taken from index 4.
            if (std::size_t sp = request.find(' '); sp != std::string::npos)
                path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
            auto it = FResponses.find(path);
            std::string response =
                it != FResponses.end()
                    ? it->second
                    : "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
            ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::map<std::string, std::string> FResponses;
    int FSocket = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FRequests{0};
    std::thread FThread;
};

std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string Redirect(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

TEST(Http, GetsTheBody) {
    TCannedServer server(
        TCannedServer::TResponses{{"/files.xml", Ok("<Files><F Name=\"BNKR07C.so\"/></Files>")}});
    EXPECT_EQ(HttpGet(server.Url("/files.xml")), "<Files><F Name=\"BNKR07C.so\"/></Files>");
}

TEST(Http, ErrorStatusThrowsWithTheStatus) {
    TCannedServer server(TCannedServer::TResponses{
        {"/gone",
         "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops"}});
    try {
        // The path is not in the map, so the server falls back to its 404 answer.
        HttpGet(server.Url("/missing"));
        ADD_FAILURE() << "no error";
    } catch (const EHttpError& e) {
        EXPECT_STREQ(e.what(), "HTTP 404");
        EXPECT_EQ(e.Status(), 404);
    }
    std::string body;
    // HttpGetStatus hands back an error status and its body where HttpGet throws.
    EXPECT_EQ(HttpGetStatus(server.Url("/gone"), body), 500);
    EXPECT_EQ(body, "oops");
}

TEST(Http, FollowsRedirectsUpToFive) {
    std::map<std::string, std::string> responses{{"/final", Ok("done")}};
    // The chain runs from /hop1 to /hop6 and then to /final, so a start at /hopN costs 7 - N
    // redirects.
    for (int i = 1; i <= 6; ++i)
        responses["/hop" + std::to_string(i)] = Redirect(i == 6 ? "/final" : "/hop" + std::to_string(i + 1));
    TCannedServer server(responses);
    EXPECT_EQ(HttpGet(server.Url("/hop2")), "done");  // five redirects
    try {
        HttpGet(server.Url("/hop1"));  // six
        ADD_FAILURE() << "no error";
    } catch (const EHttpError& e) {
        EXPECT_EQ(e.Status(), 0);
        EXPECT_NE(std::string(e.what()).find("edirect"), std::string::npos) << e.what();
    }
}

TEST(Http, OnlyWebProtocolsAreSpoken) {
    // The protocol limit must hold for redirect targets too, not just for the URL passed in.
    TCannedServer server(TCannedServer::TResponses{{"/to-file", Redirect("file:///etc/passwd")}});
    EXPECT_THROW(HttpGet("file:///etc/passwd"), EHttpError);
    EXPECT_THROW(HttpGet(server.Url("/to-file")), EHttpError);
    EXPECT_THROW(HttpGet("gopher://127.0.0.1/"), EHttpError);
}

TEST(Http, RefusedConnectionThrowsTheTransferError) {
    // A port that was just free: bound, then closed.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    // The number is taken while the socket still holds the port. After the close nothing listens
    // there and loopback refuses the connection.
    const int port = ntohs(addr.sin_port);
    ::close(s);
    try {
        HttpGet("http://127.0.0.1:" + std::to_string(port) + "/", 5);
        ADD_FAILURE() << "no error";
    } catch (const EHttpError& e) {
        EXPECT_EQ(e.Status(), 0);
        EXPECT_NE(std::string(e.what()).find("onnect"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kvt
