#pragma once
// Opens a web page in the system browser. On the desktop: xdg-open, started without a shell (the address is
// one argument, never parsed as a command), and only with a display to show it on; otherwise the address is
// logged. Tests put a handler in its place to see what would open.

#include <functional>
#include <string>

namespace engine::platform {

class UrlOpener {
public:
    using Handler = std::function<void(const std::string& url)>;

    // Only http and https addresses open; anything else is refused with an error in the log.
    static void Open(const std::string& url);
    // Replaces the system browser; an empty handler brings it back.
    static void SetHandler(Handler handler);
};

}  // namespace engine::platform
