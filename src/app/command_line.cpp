#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "engine/platform/http/url_path.h"
#include "engine/platform/paths.h"

namespace app {
namespace {

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, and the
// end check turns down leftovers, so "30x" fails although 30 has already been written to out.
// Empty text and values too big for T fail as well and leave out as it was. With an unsigned T a
// minus sign fails too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr int kMaxSide = 16384;

// Empty when the text is a good size; otherwise what is wrong with it.
std::string ParseSize(const std::string& text, int& w, int& h) {
    const std::string form = "--size takes WIDTHxHEIGHT, such as 540x960, not '" + text + "'";
    auto x = text.find('x');
    if (x == std::string::npos) return form;
    // Read in 64 bits so that a side such as 3000000000 still parses and gets the message about
    // the limit; in an int it would overflow and be reported as a malformed size.
    int64_t width = 0, height = 0;
    if (!ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height)) return form;
    if (width <= 0 || height <= 0) return "--size takes a width and a height above 0, not '" + text + "'";
    if (width > kMaxSide || height > kMaxSide) {
        return "--size allows at most " + std::to_string(kMaxSide) + " pixels a side, not '" + text + "'";
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return {};
}

// Splits at the first dash: "1-30" gives 1 and 30. "-3-5" fails, since nothing stands before its
// first dash, and "5-3" fails on the order, while "4-4" passes. The range may be half written when
// this returns false, so the caller passes a local.
bool ParseRange(const std::string& text, std::pair<int, int>& range) {
    auto dash = text.find('-');
    if (dash == std::string::npos) return false;
    return ParseNumber(text.substr(0, dash), range.first) && ParseNumber(text.substr(dash + 1), range.second) &&
           range.first >= 1 && range.first <= range.second;
}

}  // namespace

// The defaults quoted here are plain text, not taken from Options, so a changed default has to be
// changed in both places.
std::string Usage() {
    return "Usage: findscape [options]\n"
           "  --headless         run without a window or sound\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot PATH  write the last frame as PNG\n"
           "  --screenshots DIR  headless: write a PNG of each screen once it has opened into DIR\n"
           "  --size WxH         window or headless screen size (default 540x960)\n"
           "  --data-dir DIR     the writable folder (save files, preferences)\n"
           "  --content DIR      the packaged content folder (default: assetpack next to the executable)\n"
           "  --seed N           seed the random generator\n"
           "  --script FILE      replay timed pointer input from FILE\n"
           "  --autoplay         let a bot play and print what happened\n"
           "  --level N          go straight into level N once the start-up is done\n"
           "  --content-server URL  where server-only content is fetched from (http://, https:// or file://;\n"
           "                     default: the content-server tree the build wrote beside the program)\n"
           "  --levels A-B       the levels the bot plays (default: from the saved level on)\n"
           "  --ads MODE         test ads fill: ok, fail (no ads) or slow (ads load in seconds)\n"
           "  --save-soak        from the main screen on, change and save gold and level every frame, printing\n"
           "                     each save (the load of scripts/kill-test)\n"
           "  --consent yes|no   answer the personalised-ads question (default: ask once; headless: no)\n"
           "  --help             show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value, whatever it looks like, and moves i past
        // it so the loop does not read it as an option. At the end of the list it sets the error
        // and returns false. arg still names the option after the step, being bound to its element
        // and not to i.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--save-soak") {
            o.saveSoak = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            if (!value(v)) return result;
            int64_t n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                result.error = "--frames takes a whole number of frames of 0 or more, not '" + v + "'";
                return result;
            }
            o.frames = n;
        } else if (arg == "--seed") {
            if (!value(v)) return result;
            uint64_t n = 0;
            if (!ParseNumber(v, n)) {
                result.error = "--seed takes a whole number of 0 or more, not '" + v + "'";
                return result;
            }
            o.seed = n;
        } else if (arg == "--size") {
            if (!value(v)) return result;
            result.error = ParseSize(v, o.width, o.height);
            if (!result.error.empty()) return result;
            o.sizeGiven = true;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return result;
        } else if (arg == "--screenshots") {
            if (!value(o.screenshots)) return result;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return result;
        } else if (arg == "--content") {
            if (!value(o.contentDir)) return result;
        } else if (arg == "--level") {
            if (!value(v)) return result;
            int32_t n = 0;
            // Level 0 is kept out because main passes 0 to LevelStart when no level was asked for.
            if (!ParseNumber(v, n) || n < 1) {
                result.error = "--level takes a level number from 1, not '" + v + "'";
                return result;
            }
            o.level = n;
        } else if (arg == "--content-server") {
            if (!value(o.contentServer)) return result;
            const std::string& url = o.contentServer;
            if (!url.starts_with("http://") && !url.starts_with("https://") && !url.starts_with("file://")) {
                result.error = "--content-server takes an http://, https:// or file:// URL, not '" + url + "'";
                return result;
            }
            // A folder written as it is ("file:///my games/#1") becomes its encoded URL; anything else is
            // taken as an encoded URL already.
            std::error_code ignored;
            if (url.starts_with("file://") && std::filesystem::is_directory(url.substr(7), ignored)) {
                o.contentServer = FileUrl(url.substr(7));
            }
            while (o.contentServer.ends_with('/')) o.contentServer.pop_back();
        } else if (arg == "--levels") {
            if (!value(v)) return result;
            std::pair<int, int> range;
            if (!ParseRange(v, range)) {
                result.error = "--levels takes FIRST-LAST, such as 1-30, not '" + v + "'";
                return result;
            }
            o.levels = range;
        } else if (arg == "--ads") {
            if (!value(o.ads)) return result;
            if (o.ads != "ok" && o.ads != "fail" && o.ads != "slow") {
                result.error = "--ads takes ok, fail or slow, not '" + o.ads + "'";
                return result;
            }
        } else if (arg == "--consent") {
            if (!value(o.consent)) return result;
            if (o.consent != "yes" && o.consent != "no") {
                result.error = "--consent takes yes or no, not '" + o.consent + "'";
                return result;
            }
        } else if (arg == "--script") {
            if (!value(o.script)) return result;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // Checked after the loop because the options may come in any order. An unset frame count does
    // not equal 0, so --screenshot without --frames passes.
    if (o.frames == 0 && !o.screenshot.empty()) {
        result.error = "--screenshot needs at least one frame; --frames 0 draws none";
    } else if (!o.screenshots.empty() && !o.headless) {
        result.error = "--screenshots goes with --headless";
    }
    return result;
}

std::string FileUrl(const std::filesystem::path& folder) {
    return "file://" + engine::platform::PercentEncodePath(folder.lexically_normal().string());
}

// weakly_canonical resolves the ".." and any links against the disk but accepts a tail that does
// not exist, so the URL can be built even when the tree is not there.
std::string BuiltContentServerUrl() {
    return FileUrl(
        std::filesystem::weakly_canonical(engine::platform::Paths::ExecutableFolder() / ".." / "content-server"));
}

}  // namespace app
