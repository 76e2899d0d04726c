#include "engine/platform/url_opener.h"

<<<<<<< HEAD
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace engine::platform {

namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

UrlOpener::Handler& CurrentHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

bool IsWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7F) return false;  // no spaces or control characters in an address
    }
    return true;
}

void OpenInBrowser(const std::string& url) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Debug::Log("Open URL " + url + ": no display to show a browser on");
        return;
    }
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Debug::LogError("Open URL " + url + ": xdg-open could not be started");
        return;
    }
    // Reap the opener without holding up the frame loop.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace

void UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("Open URL refused, not a web address: " + url);
        return;
    }
    Handler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = CurrentHandler();
    }
    if (handler) {
        handler(url);
    } else {
        OpenInBrowser(url);
    }
}

void UrlOpener::SetHandler(Handler handler) {
    std::lock_guard lock(HandlerMutex());
    CurrentHandler() = std::move(handler);
}
=======
#include <utility>

#include "engine/core/log.h"

namespace engine::platform {
namespace {
UrlOpener::Opener opener;
}

void UrlOpener::Open(const std::string& url) {
    if (opener) {
        opener(url);
    } else {
        Debug::Log("Opening the address " + url);
    }
}

UrlOpener::Opener UrlOpener::SetOpener(Opener next) { return std::exchange(opener, std::move(next)); }
>>>>>>> main

}  // namespace engine::platform
