/*
 * Checks how argument lists become options or an error text, and how a folder path becomes a file
 * URL that the HTTP client can read. The parser's result carries both `options` and `error`, and
 * an empty error means success. Refused input is listed in a table and matched by a fragment of
 * its message. The URL test goes further: it writes a real file and steps the engine until the
 * request has completed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "engine/core/engine.h"
#include "engine/platform/http/http.h"
#include "engine/platform/temp_folder.h"

namespace {

TEST(CommandLineTest, ParsesEveryOption) {
    auto r = app::ParseCommandLine(
        {"--headless", "--frames",  "240",        "--screenshot",     "main.png",
         "--size",     "1080x1920", "--data-dir", "/tmp/d",           "--content",
         "/tmp/c",     "--seed",    "7",          "--script",         "s.txt",
         "--autoplay", "--level",   "7",          "--content-server", "http://127.0.0.1:8080/root/"});
    // Stops the test on a parse error, before the optional values below are dereferenced.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.sizeGiven);
    EXPECT_EQ(*o.frames, 240);
    EXPECT_EQ(o.screenshot, "main.png");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "/tmp/c");
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(*o.level, 7);
    EXPECT_EQ(o.contentServer, "http://127.0.0.1:8080/root") << "without the trailing slash";
    // Without --level the option stays empty instead of holding a default number.
    EXPECT_FALSE(app::ParseCommandLine({}).options.level);
}

TEST(CommandLineTest, BotRangeAndAdFill) {
    auto r = app::ParseCommandLine({"--autoplay", "--levels", "3-30", "--ads", "slow"});
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.options.levels.has_value());
    EXPECT_EQ(r.options.levels->first, 3);
    EXPECT_EQ(r.options.levels->second, 30);
    EXPECT_EQ(r.options.ads, "slow");
    // A range of a single level is valid, as both ends are included; the table below has the
    // reversed 9-2 refused.
    EXPECT_EQ(app::ParseCommandLine({"--levels", "7-7"}).options.levels->second, 7);
    EXPECT_EQ(app::ParseCommandLine({"--consent", "yes"}).options.consent, "yes");
    // Empty is a third state beside yes and no, so the program can tell that no answer was given.
    EXPECT_EQ(app::ParseCommandLine({}).options.consent, "") << "ask (headless: no)";
    EXPECT_EQ(app::ParseCommandLine({"--headless", "--screenshots", "shots"}).options.screenshots, "shots");
}

TEST(CommandLineTest, BadInputNamesTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // The quoted fragments check that the message repeats what was typed. "0x10" is listed twice
    // because its message must both quote the value and state the rule. 99999999999 does not fit
    // in 32 bits and must be refused as too large, not wrap round to a smaller number. Zero frames
    // with a screenshot comes in both orders, since the check must not depend on which option is
    // read first.
    for (const Case& c : std::vector<Case>{{{"--frames"}, "--frames needs a value"},
                                           {{"--frames", "-3"}, "'-3'"},
                                           {{"--frames", "12x"}, "'12x'"},
                                           {{"--size", "100"}, "WIDTHxHEIGHT"},
                                           {{"--size", "0x10"}, "'0x10'"},
                                           {{"--seed", "abc"}, "'abc'"},
                                           {{"--size", "99999x99999"}, "at most 16384 pixels a side"},
                                           {{"--size", "16385x10"}, "at most 16384"},
                                           {{"--size", "99999999999x1"}, "at most 16384"},
                                           {{"--size", "0x10"}, "above 0"},
                                           {{"--seed", "-1"}, "0 or more"},
                                           {{"--frames", "0", "--screenshot", "x.png"}, "at least one frame"},
                                           {{"--screenshot", "x.png", "--frames", "0"}, "at least one frame"},
                                           {{"--level", "0"}, "--level takes a level number from 1, not '0'"},
                                           {{"--level", "x"}, "'x'"},
                                           {{"--content-server", "ftp://host"}, "'ftp://host'"},
                                           {{"--levels", "5"}, "FIRST-LAST"},
                                           {{"--levels", "0-3"}, "'0-3'"},
                                           {{"--levels", "9-2"}, "'9-2'"},
                                           {{"--ads", "maybe"}, "ok, fail or slow, not 'maybe'"},
                                           {{"--consent", "maybe"}, "--consent takes yes or no, not 'maybe'"},
                                           {{"--screenshots", "shots"}, "--screenshots goes with --headless"},
                                           {{"--fly"}, "unknown option '--fly'"}}) {
        auto r = app::ParseCommandLine(c.args);
        // This also fails when bad input is accepted, because an empty error contains none of the
        // fragments.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args[0] << ": " << r.error;
    }
}

TEST(CommandLineTest, SaveSoakIsOffUnlessAsked) {
    EXPECT_FALSE(app::ParseCommandLine({"--headless"}).options.saveSoak);
    EXPECT_TRUE(app::ParseCommandLine({"--headless", "--save-soak"}).options.saveSoak);
}

// The accepting side of two limits in the table above: 16384 is still allowed where 16385 is not,
// and zero frames is wrong only together with a screenshot.
TEST(CommandLineTest, TheLargestSizeAndNoFramesWithoutAScreenshotAreGood) {
    auto r = app::ParseCommandLine({"--size", "16384x16384", "--frames", "0"});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 16384);
}

}  // namespace

namespace {

// A blank, "#" or "%41" in the install path used to break every download of a file:// content server: the
// URL was "file://" + the path, unencoded.
TEST(ContentServerUrlTest, AFolderWithABlankAHashAndAPercentIsReadThroughItsFileUrl) {
    test::TempFolder temp;
    const std::filesystem::path folder = temp.Path() / "my games #1 %41";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the request reads it.
    std::ofstream(folder / "version.txt") << "7";

    const std::string url = app::FileUrl(folder);
    // The blank becomes %20, the hash %23 and the percent sign itself %25, so "%41" turns into
    // "%2541". Decoding once gives "%41" back; left as it was, it would decode to "A" and name
    // another folder.
    EXPECT_NE(url.find("my%20games%20%231%20%2541"), std::string::npos) << url;
    auto get = engine::platform::Http::GetAsync(url + "/version.txt", {.allowFileUrls = true});
    // The request moves on while the engine is stepped; 600 steps of a sixtieth of a second allow
    // it 10 seconds of engine time.
    for (int i = 0; i < 600 && !get.IsCompleted(); ++i) engine::Engine::Get().Step(1 / 60.f);
    ASSERT_TRUE(get.IsCompleted());
    EXPECT_EQ(get.Result().outcome, engine::platform::HttpOutcome::Success) << get.Result().error;
    EXPECT_EQ(get.Result().Text(), "7");

    // The same folder given as it is on the command line becomes that URL; an encoded URL stays as given.
    auto raw = app::ParseCommandLine({"--content-server", "file://" + folder.string() + "/"});
    ASSERT_EQ(raw.error, "");
    EXPECT_EQ(raw.options.contentServer, url);
    auto encoded = app::ParseCommandLine({"--content-server", url});
    // Encoding the URL a second time would turn "%2541" into "%252541", which no longer names the
    // folder.
    EXPECT_EQ(encoded.options.contentServer, url);
}

}  // namespace
