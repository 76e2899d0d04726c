#pragma once
// The screens on real content: the game's bundles "ui/main", "ui/common", "ui/gameplay", "ui/tip" and the language
// tables of "config/json" packed once per test program from assets/, opened through the asset bundle manager and loaded
// by the game's screen loader onto a layer manager set up like the start scene's (1080 x 1920 screen, canvas scaled to
// the reference).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/task/task.h"
#include "layers/layer_content.h"
#include "layers/layer_manager.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace screens_test {

class ScreenTest : public test::EngineTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static Tolmar::Layer::LayerManager& Manager() { return *Tolmar::Layer::LayerManager::Instance(); }

    static bool StepUntil(const std::function<bool()>& done) { return test::StepUntil(done); }

    // Steps frames until the task ends (bundle files open in the background; the real-time bound only keeps
    // a broken load from hanging the run).
    template <class T>
    static void Finish(engine::Task<T>& task) {
        StepUntil([&task] { return task.IsCompleted(); });
    }

    // Loads the screen onto the layer and waits for it to be shown; fails the test when it cannot.
    Tolmar::Layer::LayerContent* Open(int layer, const std::string& path);
    // The content on show on the layer, or null.
    Tolmar::Layer::LayerContent* Current(int layer);
    int ContentCount(int layer);

    // Taps the centre of the node's rectangle, or a screen point, through the input and event systems.
    void Tap(const engine::Node& node);
    void Tap(engine::Vector2 screen);

    test::LogCapture log;

private:
    static inline std::filesystem::path* content_ = nullptr;
};

using test::ExpectSucceeded;

}  // namespace screens_test
