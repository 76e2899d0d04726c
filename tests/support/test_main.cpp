// The test main: every test starts and ends with a fresh engine and an empty writable folder of its own
// (never the player's real one), and the engine log goes only to the tests' own handlers unless
// FINDSCAPE_TEST_LOG is set. The engine validates its bookkeeping after every frame and after every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"

namespace {

class EngineReset : public testing::EmptyTestEventListener {
public:
    explicit EngineReset(std::filesystem::path root) : root_(std::move(root)) {}

private:
    void OnTestStart(const testing::TestInfo&) override {
        engine::Debug::SetEnabled(true);
        engine::Engine::Reset();
        engine::Engine::Get().SetValidation(true);
        std::filesystem::path folder = root_ / std::to_string(++count_);
        std::filesystem::create_directories(folder);
        engine::platform::Paths::SetWritableFolder(folder);
        engine::platform::Device::Reset();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (!engine::Engine::Get().InFrame()) engine::Engine::Get().Validate();
        engine::Engine::Reset();
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path root_;
    int count_ = 0;
};

std::filesystem::path MakeTestRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "findscape-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetConsoleOutput(std::getenv("FINDSCAPE_TEST_LOG") != nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new EngineReset(MakeTestRoot()));
    return RUN_ALL_TESTS();
}
