#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/core/log.h"

extern char** environ;

namespace engine::platform {
namespace {

UrlOpener::Opener opener;

bool IsWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7F) return false;  // no spaces or control characters in an address
    }
    return true;
}

}  // namespace

void UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("Not opening " + url + ": not a web address");
        return;
    }
    if (opener) {
        opener(url);
    } else {
        Debug::Log("Opening the address " + url);
    }
}

UrlOpener::Opener UrlOpener::SetOpener(Opener next) { return std::exchange(opener, std::move(next)); }

void UrlOpener::OpenInBrowser(const std::string& url) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Debug::Log("Opening the address " + url + ": no display to show a browser on");
        return;
    }
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Debug::LogError("Opening the address " + url + ": xdg-open could not be started");
        return;
    }
    // Reap the browser's starter without holding up the frame loop.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace engine::platform
