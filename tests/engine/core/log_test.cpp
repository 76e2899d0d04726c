/*
 * Checks what the log lets through when it is switched off, how its file is limited in size, and
 * what happens when that file cannot be opened. The tests write through Debug's static functions
 * and compare the result with the file's text or with the lines a LogCapture collected. Since the
 * switch and the file belong to the whole process, the fixture puts both back after each test.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/paths.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::Debug;
using engine::LogLevel;

// Binary mode keeps line breaks as they are on disk, so the exact comparisons below hold on every
// platform. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LogTest : public testing::Test {
protected:
    void TearDown() override {
        Debug::SetLogFile({});
        Debug::SetEnabled(true);
    }
    fs::path File() const { return engine::platform::Paths::WritableFolder() / "logs" / "game.log"; }
};

// The game switches the log off at start-up; a damaged bundle must still leave a trace.
TEST_F(LogTest, TheSwitchSilencesOrdinaryLinesButNeverWarningsOrErrors) {
    ASSERT_TRUE(Debug::SetLogFile(File()));
    test::LogCapture log;
    Debug::SetEnabled(false);
    Debug::Log("ordinary");
    Debug::LogWarning("a warning");
    Debug::LogError("an error");
    Debug::LogException(std::runtime_error("thrown"), "step");
    Debug::WriteUnfiltered(LogLevel::Log, "asked for");
    // Five calls, four lines: only "ordinary" is held back. WriteUnfiltered passes even at the
    // level the switch silences.
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0].message, "a warning");
    EXPECT_EQ(log.lines[2].message, "step: thrown");
    EXPECT_EQ(log.lines[3].message, "asked for");
    EXPECT_EQ(ReadText(File()), "[Warning] a warning\n[Error] an error\n[Exception] step: thrown\n[Log] asked for\n");
}

TEST_F(LogTest, TheFileIsRotatedAndBounded) {
    ASSERT_TRUE(Debug::SetLogFile(File(), 1000));
    const std::string line(90, 'x');  // 100 bytes with "[Error] " and the line break
    for (int i = 0; i < 95; ++i) Debug::LogError(line + std::to_string(i % 10));
    fs::path older = File();
    older += ".1";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(File()), 1000u);
    // The rotated file may exceed the limit of 1000 by one line of 100 bytes.
    EXPECT_LE(fs::file_size(older), 1100u);
    // The last of the 95 lines has i = 94, so it ends in 4.
    EXPECT_NE(ReadText(File()).find(line + "4\n"), std::string::npos) << "the newest lines are kept";
    // A new run appends to what is there and rotates when it is full already.
    ASSERT_TRUE(Debug::SetLogFile(File(), 100));
    Debug::LogError("after");
    EXPECT_EQ(ReadText(File()), "[Error] after\n");
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsReported) {
    std::ofstream(engine::platform::Paths::WritableFolder() / "logs") << "a file where the folder should be";
    EXPECT_FALSE(Debug::SetLogFile(File()));
    EXPECT_NO_THROW(Debug::LogError("still fine"));
}

}  // namespace
