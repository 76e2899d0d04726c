// scripts/check-co-await on one-file trees: a lambda that captures by value inside a co_await expression is
// refused (GCC 12 destroys it twice); a named one, or one capturing only `this` or by reference, passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/paths.h"
#include "scripts/run_script.h"

namespace {

namespace fs = std::filesystem;

// The name becomes the last part of the gtest name, so it must be unique in the list and hold just
// letters, digits or underscores.
struct AwaitCase {
    const char* name;
    const char* body;  // a coroutine's statements
    // The script's own exit status: 1 for a refused tree, 0 for one that passes.
    int exitCode;
};

class CheckCoAwaitTest : public testing::TestWithParam<AwaitCase> {};

TEST_P(CheckCoAwaitTest, JudgesTheLambda) {
    const fs::path root = engine::platform::Paths::WritableFolder() / "tree";
    fs::create_directories(root / "src");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the script runs. The parameters p and n are there for the bodies to capture. The test
    // does not compile the text, so names such as items and token need no declaration.
    std::ofstream(root / "src/wait.cpp") << "engine::Task<> Wait(std::shared_ptr<int> p, int n) {\n"
                                         << GetParam().body << "\n}\n";
    const auto output = test_scripts::RunScript("python3 " + std::string(FINDSCAPE_SOURCE_DIR) +
                                                "/scripts/check-co-await --root '" + root.string() + "'");
    EXPECT_EQ(output.exitCode, GetParam().exitCode) << output.text;
    // A refusal must also name the file, relative to the root. A crash of the script could exit
    // with 1 too, and this tells the two apart.
    if (GetParam().exitCode != 0) {
        EXPECT_NE(output.text.find("src/wait.cpp:"), std::string::npos) << output.text;
    }
}

// ByValueOnTheNextLine puts the capture a line below its co_await, which a search line by line
// would miss. AnIndexIsNoCapture has square brackets inside the await that are a subscript.
INSTANTIATE_TEST_SUITE_P(
    Lambdas, CheckCoAwaitTest,
    testing::Values(
        AwaitCase{"ByValueInsideTheAwait", "    co_await engine::WaitUntil([p] { return *p > 0; });", 1},
        AwaitCase{"ByValueOnTheNextLine", "    co_await engine::WaitUntil(\n        [p, n] { return *p > n; }, token);",
                  1},
        AwaitCase{"CopyDefaultInsideTheAwait", "    co_await Run([=] { return n; });", 1},
        AwaitCase{"NamedFirst",
                  "    std::function<bool()> done = [p] { return *p > 0; };\n    co_await engine::WaitUntil(done);", 0},
        AwaitCase{"ThisAndReferences", "    co_await engine::WaitUntil([this, &p] { return *p > 0; });", 0},
        AwaitCase{"NoCapture", "    co_await engine::WaitUntil([] { return true; });", 0},
        AwaitCase{"AnIndexIsNoCapture", "    co_await Next(items[n]);", 0},
        AwaitCase{"InACommentOrString", "    // co_await WaitUntil([p] { ... });\n    Log(\"co_await X([p] {})\");",
                  0}),
    [](const testing::TestParamInfo<AwaitCase>& info) { return std::string(info.param.name); });

}  // namespace
