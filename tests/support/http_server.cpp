/*
 * Answers HTTP requests over plain POSIX sockets, with one accepting thread and one thread per
 * connection. The constructor binds and starts AcceptLoop, which hands each connection to Serve;
 * Serve reads the request head, copies the matching route and fault, and sends one answer shaped
 * by that fault. Routes, faults, counters, the connection list and the stop flag share one mutex,
 * which is not held while a thread sends or receives. The destructor raises the stop flag, wakes
 * the waiting threads and joins them before the listening socket closes.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace test {
namespace {

constexpr size_t kMaxRequestHead = 16 * 1024;
// The longest a poll blocks before its loop looks at the stop flag again.
constexpr int kPollMilliseconds = 20;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// The value of a hex digit in either case ('b' gives 11), or -1, which DecodePath uses to spot a
// broken escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a request target: the query dropped, %XX decoded.
std::string DecodePath(std::string_view target) {
    target = target.substr(0, target.find_first_of("?#"));
    std::string out;
    for (size_t i = 0; i < target.size(); ++i) {
        // "%2F" becomes 2 * 16 + 15 = 47, a slash. An incomplete or invalid escape such as "%2" at
        // the end or "%zz" is kept as it stands.
        if (target[i] == '%' && i + 2 < target.size() && HexDigit(target[i + 1]) >= 0 && HexDigit(target[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(target[i + 1]) * 16 + HexDigit(target[i + 2]));
            i += 2;
        } else {
            out += target[i];
        }
    }
    return out;
}

// No value means Serve answers 404. The path arrives decoded, so an escaped ".." is seen here too:
// "/a/../b.txt" normalizes to "b.txt" and is served, while "/../b.txt" keeps its ".." and is
// refused.
std::optional<std::string> ReadFile(const std::filesystem::path& folder, const std::string& path) {
    if (folder.empty() || path.empty() || path[0] != '/') return std::nullopt;
    std::filesystem::path relative = std::filesystem::path(path.substr(1)).lexically_normal();
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;  // never outside the folder
    }
    std::filesystem::path file = folder / relative;
    std::error_code ec;
    // The error_code overload reports a missing file without throwing; a directory, as for "/",
    // also yields no value.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // send may take only part of the data, hence the loop. Without MSG_NOSIGNAL, a client that
        // hung up would raise SIGPIPE and end the test program.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

HttpServer::HttpServer(std::filesystem::path folder) : folder_(std::move(folder)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("test HTTP server: socket: ") + std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads back the choice for port_.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Saved first, because close may overwrite errno. The socket is closed by hand since the
        // destructor does not run when a constructor throws.
        int error = errno;
        ::close(listenFd_);
        throw std::runtime_error(std::string("test HTTP server: cannot listen: ") + std::strerror(error));
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is listening and port_ is set.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& c : connections_) {
            // A done connection has already closed its descriptor, and the system may have given
            // that number to something else.
            if (!c.done) ::shutdown(c.fd, SHUT_RDWR);  // wakes a blocked send or recv
        }
    }
    stopSignal_.notify_all();
    // Joined outside the lock, which both thread kinds need in order to end. Once it is joined,
    // nothing else adds or erases connections, so the list can be walked without the mutex.
    acceptThread_.join();
    // No new connections now; the ones left end promptly.
    for (auto& c : connections_) c.thread.join();
    ::close(listenFd_);
}

std::string HttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string HttpServer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

void HttpServer::SetRoute(std::string path, std::string body, int status, std::string contentType) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = Route{std::move(body), status, std::move(contentType)};
}

void HttpServer::RemoveRoute(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_.erase(path);
}

// Replaces the whole earlier fault for the path; fields are not merged. A request that has already
// copied its fault is unaffected.
void HttpServer::SetFault(std::string path, HttpFault fault) {
    std::lock_guard lock(mutex_);
    faults_[std::move(path)] = fault;
}

void HttpServer::ClearFault(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

int HttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int HttpServer::TotalRequestCount() const {
    std::lock_guard lock(mutex_);
    return total_;
}

bool HttpServer::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool HttpServer::Pause(double seconds) {
    std::unique_lock lock(mutex_);
    if (seconds > 0) {
        // The wait releases the mutex, so other requests go on meanwhile; the predicate ignores
        // spurious wakeups.
        stopSignal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    }
    return !stopping_;
}

// Runs as each new connection is accepted, so finished threads do not pile up during a long test.
void HttpServer::ReapFinished() {
    // Called with the mutex held; a finished connection's thread has nothing left to do but return.
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (it->done) {
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpServer::AcceptLoop() {
    while (!Stopping()) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, kPollMilliseconds) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        ReapFinished();
        if (stopping_) {
            ::close(fd);
            break;
        }
        // A std::list keeps its elements in place, so the reference given to the thread survives
        // later insertions and erasures. The mutex is held until c.thread is assigned, so the
        // connection cannot be marked done before that.
        Connection& c = connections_.emplace_back();
        c.fd = fd;
        c.thread = std::thread([this, &c] { Serve(c); });
    }
}

void HttpServer::Serve(Connection& connection) {
    const int fd = connection.fd;
    // Closing and marking done happen under one lock, so the destructor cannot shut down a
    // descriptor that is already closed. Every way out of Serve must go through here.
    auto finish = [&] {
        std::lock_guard lock(mutex_);
        ::close(fd);
        connection.done = true;
    };

    // The request head, up to the blank line.
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // The size is tested before each read, so a head can reach 16384 + 4096 = 20480 bytes.
        if (Stopping() || head.size() > kMaxRequestHead) return finish();
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, kPollMilliseconds);
        if (ready < 0 && errno != EINTR) return finish();
        if (ready <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return finish();
        head.append(buffer, static_cast<size_t>(n));
    }

    std::string_view line(head.data(), head.find("\r\n"));
    size_t firstSpace = line.find(' ');
    // A missing first space is passed on as npos, since npos + 1 would wrap to 0 and search from
    // the start. For "GET /a%20b?x=1 HTTP/1.1" the spaces are at 3 and 14, and the path becomes
    // "/a b".
    size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos) {
        SendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return finish();
    }
    std::string method(line.substr(0, firstSpace));
    std::string path = DecodePath(line.substr(firstSpace + 1, secondSpace - firstSpace - 1));

    // Copies, so a test can change routes and faults while this answer is delayed or trickling.
    std::optional<Route> route;
    HttpFault fault;
    {
        std::lock_guard lock(mutex_);
        ++counts_[path];
        ++total_;
        if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
        if (auto it = faults_.find(path); it != faults_.end()) fault = it->second;
    }

    if (!Pause(fault.delayBeforeHeaders)) return finish();

    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    // The first match wins: a wrong method, then the fault's status, then a route, then a file.
    // The delay above and the body faults below apply to all of these.
    if (method != "GET" && method != "HEAD") {
        status = 405;
        body = "method not allowed\n";
        contentType = "text/plain";
    } else if (fault.status) {
        status = *fault.status;
        body = std::to_string(status) + " " + Reason(status) + "\n";
        contentType = "text/plain";
    } else if (route) {
        status = route->status;
        body = route->body;
        contentType = route->contentType;
    } else if (auto file = ReadFile(folder_, path)) {
        body = std::move(*file);
    } else {
        status = 404;
        body = "not found\n";
        contentType = "text/plain";
    }

    if (fault.wrongBytes) {
        for (char& c : body) c = static_cast<char>(~static_cast<unsigned char>(c));
    }

    std::string header = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n" +
                         "Content-Type: " + contentType + "\r\n" + "Content-Length: " + std::to_string(body.size()) +
                         "\r\n" + "Connection: close\r\n\r\n";
    // HEAD announces the length of the body that GET would send, but sends none of it.
    if (!SendAll(fd, header) || method == "HEAD") return finish();

    std::string_view rest = body;
    // With a 10-byte body and cutAfter 4, the header says 10 and 4 bytes follow. A cut at or
    // beyond the body's size changes nothing.
    if (fault.cutAfter && *fault.cutAfter < rest.size()) rest = rest.substr(0, *fault.cutAfter);
    // Trickling 4 bytes at a time sends 10 bytes as 4, 4 and 2; without trickling, one piece holds
    // everything.
    size_t piece = fault.trickleBytes > 0 ? fault.trickleBytes : rest.size();
    while (!rest.empty()) {
        if (fault.trickleBytes > 0 && !Pause(fault.trickleInterval)) return finish();
        size_t n = std::min(piece, rest.size());
        if (!SendAll(fd, rest.substr(0, n))) return finish();
        rest.remove_prefix(n);
    }
    ::shutdown(fd, SHUT_WR);
    finish();
}

int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The zeroed sin_port asks the system for a port. The socket is bound but never listens.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace test
