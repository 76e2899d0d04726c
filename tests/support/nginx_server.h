#pragma once
// Debian's nginx serving a folder on 127.0.0.1 at a free port, for tests that want a real web server rather
// than our own test server. Started by the constructor (in the foreground, one process, its files in a
// scratch folder) and stopped by the destructor.
//
//   test::NginxServer nginx(folder);
//   if (!nginx.Available()) GTEST_SKIP() << nginx.Why();
//   ... GET nginx.BaseUrl() + "/bundles/..." ...

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace test {

class NginxServer {
public:
    explicit NginxServer(std::filesystem::path root);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Listening; otherwise Why() says what is missing or what failed.
    bool Available() const { return pid_ > 0; }
    const std::string& Why() const { return why_; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;

private:
    bool Start(int port);
    void Stop();

    std::filesystem::path root_;
    std::filesystem::path scratch_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string why_;
};

}  // namespace test
