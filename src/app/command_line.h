#pragma once
// The findscape command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::string screenshot;         // PNG of the last frame
    std::string screenshots;        // headless: a PNG of each screen that opens goes into this folder
    int width = 540, height = 960;  // window (or headless screen) size
    bool sizeGiven = false;
    std::string dataDir;
    std::string contentDir;
    std::optional<uint64_t> seed;
    std::string script;  // timed pointer input to replay
    bool autoplay = false;
    std::optional<int32_t> level;  // straight into this level once the start-up is done
    std::string contentServer;     // the content server's root URL; empty: the built tree beside the program
    std::optional<std::pair<int, int>> levels;  // the bot's first and last level, --levels A-B
    std::string ads;                            // test-ad fill: ok, fail or slow; empty: the setting's
    bool saveSoak = false;                      // change and save gold and level every frame (kill test)
    std::string consent;                        // the consent answer, yes or no; empty: ask (headless: no)
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

// The file:// URL of a folder, each path segment percent-encoded, so a blank, "#" or "%41" in the path stays
// part of it.
std::string FileUrl(const std::filesystem::path& folder);
// The file:// URL of the content-server tree the build writes beside the program (build/content-server).
std::string BuiltContentServerUrl();

}  // namespace app
