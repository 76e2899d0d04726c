#pragma once
// The seam that opens a web address outside the game (the store page, legal pages). Windowed runs hand it to
// the desktop's browser; until a runner sets an opener (headless runs, tests) the address is only logged.

#include <functional>
#include <string>

namespace engine::platform {

class UrlOpener {
public:
    using Opener = std::function<void(const std::string& url)>;

    static void Open(const std::string& url);
    // Null: back to logging. Returns the previous opener.
    static Opener SetOpener(Opener opener);
};

}  // namespace engine::platform
