/*
 * Runs nginx as a child process with a generated configuration. The constructor finds the program,
 * makes a scratch folder and calls Start with free ports until one attempt is seen listening; the
 * destructor ends the process and then deletes the folder. A positive pid_ marks a running server,
 * and why_ keeps the reason for the latest failure.
 */
#include "support/nginx_server.h"

#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace test {
namespace {

namespace fs = std::filesystem;

// The nginx program: Debian puts it in /usr/sbin, which a plain user's PATH may lack.
fs::path FindNginx() {
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

bool Accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The root is resolved up front because nginx would read a relative one against its -p prefix, the
// scratch folder.
NginxServer::NginxServer(fs::path root) : root_(fs::weakly_canonical(std::move(root))) {
    if (FindNginx().empty()) {
        why_ = "nginx is not installed (scripts/setup installs Debian's nginx)";
        return;
    }
    // The process id and the object's address keep the folders of servers alive at the same time
    // apart.
    scratch_ = fs::temp_directory_path() / ("findscape-nginx-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(scratch_);
    for (int attempt = 0; attempt < 5 && !Available(); ++attempt) {
        if (Start(FreeLoopbackPort())) break;  // nginx may lose the port to another program: a new one then
    }
}

NginxServer::~NginxServer() {
    Stop();
    std::error_code ignored;
    // scratch_ is empty when nginx was not found. The error_code keeps a failed removal from
    // throwing out of the destructor.
    if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
}

std::string NginxServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool NginxServer::Start(int port) {
    // One process in the foreground with every file of its own in the scratch folder: no root, no service.
    const std::string s = scratch_.string();
    // The temporary stream closes at the end of the statement, so the configuration is written
    // before nginx starts.
    std::ofstream(scratch_ / "nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
        << "error_log " << s << "/error.log warn;\npid " << s << "/nginx.pid;\n"
        << "events { worker_connections 64; }\n"
        << "http {\n  access_log off;\n"
        << "  client_body_temp_path " << s << "/body;\n  proxy_temp_path " << s << "/proxy;\n"
        << "  fastcgi_temp_path " << s << "/fastcgi;\n  uwsgi_temp_path " << s << "/uwsgi;\n"
        << "  scgi_temp_path " << s << "/scgi;\n"
        << "  default_type application/octet-stream;\n"
        << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root_.string() << ";\n  }\n}\n";
    const std::string program = FindNginx().string();
    const std::string conf = (scratch_ / "nginx.conf").string();
    // -e names the error log for messages that come before the configuration is read.
    std::vector<std::string> args{program, "-p", s, "-c", conf, "-e", s + "/error.log"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away before the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        why_ = "nginx could not be started";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Checked before the port: if nginx has ended because another program holds the port, that
        // program's listener must not pass for ours. This waitpid also reaps the child, so nothing
        // is left to kill.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            why_ = "nginx ended at once: " + ReadAll(scratch_ / "error.log");
            return false;  // most likely the port was taken meanwhile
        }
        if (Accepts(port)) {
            // Set only once the port accepts, so Available() stays false during start-up and after
            // a failed attempt.
            pid_ = pid;
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    why_ = "nginx did not listen within 20 s: " + ReadAll(scratch_ / "error.log");
    return false;
}

void NginxServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);  // a fast shutdown
    ::waitpid(pid_, nullptr, 0);
    // Makes a second Stop do nothing, rather than signal a process id that may have been reused.
    pid_ = -1;
}

}  // namespace test
