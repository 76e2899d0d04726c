// scripts/check-format on a small tree with the repository's .clang-format: it passes a formatted file and
// names one that differs; --fix rewrites it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/paths.h"
#include "scripts/run_script.h"

namespace {

namespace fs = std::filesystem;

const char* const kFormatted = "int Add(int a, int b) { return a + b; }\n";
const char* const kMisformatted = "int Add(int a,int b){return a+b;}\n";

class CheckFormatTest : public testing::Test {
protected:
    // copy_file throws when the target exists, so each test needs a writable folder without a tree
    // left by an earlier one.
    void SetUp() override {
        fs::create_directories(root_ / "src");
        fs::copy_file(fs::path(FINDSCAPE_SOURCE_DIR) / ".clang-format", root_ / ".clang-format");
        std::ofstream(root_ / "src/good.cpp") << kFormatted;
    }
    test_scripts::Output Check(const std::string& flags = "") {
        return test_scripts::RunScript(std::string(FINDSCAPE_SOURCE_DIR) + "/scripts/check-format --root '" +
                                       root_.string() + "' " + flags);
    }
    // Stream-buffer iterators keep whitespace and newlines, so the comparison covers the exact
    // text. A missing file reads as an empty string.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const fs::path root_ = engine::platform::Paths::WritableFolder() / "tree";
};

TEST_F(CheckFormatTest, PassesAFormattedTree) {
    const auto output = Check();
    EXPECT_EQ(output.exitCode, 0) << output.text;
}

TEST_F(CheckFormatTest, NamesAFileThatDiffersAndFixRewritesIt) {
    std::ofstream(root_ / "src/bad.h") << kMisformatted;
    const auto output = Check();
    EXPECT_EQ(output.exitCode, 1) << output.text;
    EXPECT_NE(output.text.find("not formatted: src/bad.h"), std::string::npos) << output.text;
    EXPECT_EQ(output.text.find("good.cpp"), std::string::npos) << output.text;

    // The plain check after the fix shows that the rewritten file satisfies the script itself,
    // besides matching the expected text.
    EXPECT_EQ(Check("--fix").exitCode, 0);
    EXPECT_EQ(Read(root_ / "src/bad.h"), kFormatted);
    EXPECT_EQ(Check().exitCode, 0);
}

}  // namespace
