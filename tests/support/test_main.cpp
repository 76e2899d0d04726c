// The test main: every test starts and ends with a fresh engine, and the engine log goes only to the
// tests' own handlers unless FINDSCAPE_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

class EngineReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        engine::Debug::SetEnabled(true);
        engine::Engine::Reset();
    }
    void OnTestEnd(const testing::TestInfo&) override { engine::Engine::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetConsoleOutput(std::getenv("FINDSCAPE_TEST_LOG") != nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new EngineReset);
    return RUN_ALL_TESTS();
}
