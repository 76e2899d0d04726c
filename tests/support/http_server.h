#pragma once
// A small real HTTP/1.1 server for tests: it listens on 127.0.0.1 at a port the system picks, answers GET and
// HEAD from in-memory routes or from files under a folder, and misbehaves on request, path by path. Every
// connection gets its own thread and one response ("Connection: close"). Destroying the server stops it:
// waits and trickles end early, open connections are shut, and every thread is joined.
//
//   test::HttpServer server(folder);
//   server.SetRoute("/version.txt", "42");
//   server.SetFault("/big.bin", {.trickleBytes = 1024, .trickleInterval = 0.01});
//   ... GET server.Url("/version.txt") ...
//   EXPECT_EQ(server.RequestCount("/version.txt"), 1);

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace test {

// A port on 127.0.0.1 that nothing listens on now: bound by the system's choice, then closed (0 when none
// could be had). Another program may take it before it is used.
int FreeLoopbackPort();

// How the answers for one path misbehave. Faults combine: a delay, then the status, then the body as shaped
// by the other fields.
struct HttpFault {
    double delayBeforeHeaders = 0;     // seconds of silence before the status line
    size_t trickleBytes = 0;           // > 0: the body goes out this many bytes at a time...
    double trickleInterval = 0;        // ...with this pause before each piece
    std::optional<size_t> cutAfter{};  // announce the whole body's length, send this many bytes, close
    bool wrongBytes = false;           // every byte of the body inverted; the length stays right
    std::optional<int> status{};       // answer with this status and a short text body instead
};

class HttpServer {
public:
    // Starts at once. With a folder, a path without a route serves the file at that path under the folder.
    explicit HttpServer(std::filesystem::path folder = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    // BaseUrl() + path; the path begins with "/".
    std::string Url(std::string_view path) const;

    // Paths are matched exactly, after percent-decoding and without the query.
    void SetRoute(std::string path, std::string body, int status = 200,
                  std::string contentType = "application/octet-stream");
    void RemoveRoute(const std::string& path);
    void SetFault(std::string path, HttpFault fault);
    void ClearFault(const std::string& path);

    // Requests received for a path (counted when the request line arrives, before any delay).
    int RequestCount(const std::string& path) const;
    int TotalRequestCount() const;

private:
    struct Route {
        std::string body;
        int status;
        std::string contentType;
    };
    struct Connection {
        std::thread thread;
        int fd;
        bool done = false;
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    // Waits `seconds`; false when the server is stopping.
    bool Pause(double seconds);
    bool Stopping() const;
    void ReapFinished();

    std::filesystem::path folder_;
    int listenFd_ = -1;
    uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, HttpFault> faults_;
    std::map<std::string, int> counts_;
    int total_ = 0;
    std::list<Connection> connections_;
    std::thread acceptThread_;
};

}  // namespace test
