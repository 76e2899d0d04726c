#pragma once
<<<<<<< HEAD
// Opens a web page in the system browser. On the desktop: xdg-open, started without a shell (the address is
// one argument, never parsed as a command), and only with a display to show it on; otherwise the address is
// logged. Tests put a handler in its place to see what would open.
=======
// The seam that opens a web address outside the game (the store page, legal pages). Windowed runs hand it to
// the desktop's browser; until a runner sets an opener (headless runs, tests) the address is only logged.
>>>>>>> main

#include <functional>
#include <string>

namespace engine::platform {

class UrlOpener {
public:
<<<<<<< HEAD
    using Handler = std::function<void(const std::string& url)>;

    // Only http and https addresses open; anything else is refused with an error in the log.
    static void Open(const std::string& url);
    // Replaces the system browser; an empty handler brings it back.
    static void SetHandler(Handler handler);
=======
    using Opener = std::function<void(const std::string& url)>;

    static void Open(const std::string& url);
    // Null: back to logging. Returns the previous opener.
    static Opener SetOpener(Opener opener);
>>>>>>> main
};

}  // namespace engine::platform
