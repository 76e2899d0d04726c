// The findscape program itself, run headless over the built content: a run whose start-up failed must
// never exit 0, and must say why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/paths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::platform::Paths;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Outcome RunFindscape(std::vector<std::string> args) {
    const fs::path folder = Paths::WritableFolder();
    const fs::path out = folder / "run.out", err = folder / "run.err";
    args.insert(args.begin(), (Paths::ExecutableFolder() / "findscape").string());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

fs::path Assetpack() { return Paths::ExecutableFolder() / "assetpack"; }

class HeadlessExitTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Paths::ExecutableFolder() / "findscape") || !fs::exists(Assetpack())) {
            GTEST_SKIP() << "needs the findscape program and the built content beside this test";
        }
    }
    fs::path Data() const { return Paths::WritableFolder() / "data"; }
};

TEST_F(HeadlessExitTest, AGoodStartUpExitsZero) {
    Outcome run = RunFindscape(
        {"--headless", "--frames", "200", "--content", Assetpack().string(), "--data-dir", Data().string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("main screen after"), std::string::npos) << run.out;
}

// A damaged catalogue ends the start-up in its first task; the run used to exit 0 after its frames.
TEST_F(HeadlessExitTest, AFailedStartUpExitsNonZeroWithTheFirstCause) {
    const fs::path content = Paths::WritableFolder() / "content";
    fs::copy(Assetpack(), content, fs::copy_options::recursive);
    std::ofstream(content / "resources" / "assetpack" / "vc.bytes", std::ios::trunc) << "{\"VersionNum\": ";
    Outcome run =
        RunFindscape({"--headless", "--frames", "60", "--content", content.string(), "--data-dir", Data().string()});
    EXPECT_NE(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("the start-up failed: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("vc"), std::string::npos) << "names the file: " << run.err;
}

// A packaged configuration bundle that cannot be read: the run ends non-zero, with the loading screen's text.
TEST_F(HeadlessExitTest, AnUnreadableConfigurationFailsTheRunWithAMessage) {
    const fs::path content = Paths::WritableFolder() / "content";
    fs::copy(Assetpack(), content, fs::copy_options::recursive);
    std::ofstream(content / "bundles" / "config" / "tables.bytes", std::ios::trunc) << "not a bundle";
    Outcome run = RunFindscape({"--headless", "--content", content.string(), "--data-dir", Data().string()});
    EXPECT_NE(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Damaged data. Please reinstall."), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(
                  "the start-up failed: step LoadConfig failed: the configuration cannot be read from config/tables"),
              std::string::npos)
        << run.err;
}

// Nothing could be saved: the player must hear of it before playing, and a headless run must fail.
TEST_F(HeadlessExitTest, AnUnwritableDataFolderIsReportedAndFailsTheRun) {
    std::ofstream(Data()) << "a regular file where the data folder should be";
    Outcome run = RunFindscape({"--headless", "--content", Assetpack().string(), "--data-dir", Data().string()});
    EXPECT_NE(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Progress cannot be saved: "), std::string::npos) << "on the loading screen: " << run.out;
    EXPECT_NE(run.err.find("data folder failed: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Data().string()), std::string::npos) << run.err;
}

// A save that fails mid-game (here the user block's temporary name is taken by a folder that is not empty;
// a full disk fails it the same way): the game goes on, and the run ends non-zero saying which save failed and why, not
// that the start-up failed.
TEST_F(HeadlessExitTest, ASaveFailureMidGameIsReportedAsSuch) {
    const std::string account = "0123456789abcdef0123456789abcdef";
    fs::create_directories(Data() / (account + "_UserDataModel.gdb.tmp") / "not-empty");
    std::ofstream(Data() / "device-id") << account;
    Outcome run = RunFindscape({"--headless", "--autoplay", "--levels", "1-1", "--seed", "1", "--content",
                                Assetpack().string(), "--data-dir", Data().string()});
    EXPECT_NE(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("autoplay: 1 levels, 1 won"), std::string::npos) << "the game went on: " << run.out;
    EXPECT_NE(run.out.find("save failed: UserDataModel: "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("findscape: progress could not be saved: UserDataModel: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("start-up failed"), std::string::npos) << run.err;
}

// Warnings and errors reach the data folder's log file although the start-up switches the log off.
TEST_F(HeadlessExitTest, ErrorsReachTheLogFileOfTheDataFolder) {
    fs::create_directories(Data());
    std::ofstream(Data() / "device-id") << "damaged";
    Outcome run = RunFindscape(
        {"--headless", "--frames", "200", "--content", Assetpack().string(), "--data-dir", Data().string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string log = ReadText(Data() / "findscape.log");
    EXPECT_NE(log.find("device-id"), std::string::npos) << log;
    EXPECT_NE(run.err.find("device-id"), std::string::npos) << "and standard error: " << run.err;
}

}  // namespace
