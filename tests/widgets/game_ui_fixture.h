#pragma once
// The game's own user interface on its real content: every "ui/..." bundle and the language tables of
// "config/json" packed from assets/ once per test program, opened through the asset bundle manager and shown
// by the game's screen loader on layers set up as start-up makes them (1080 x 1920, canvas scaled to the
// reference). Each test starts with the language table loaded, as after start-up.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/render/bitmap.h"
#include "engine/task/task.h"
#include "layers/layer_content.h"
#include "layers/layer_manager.h"
#include "support/log_capture.h"

namespace widgets_test {

class GameUiTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static Tolmar::Layer::LayerManager& Manager() { return *Tolmar::Layer::LayerManager::Instance(); }
    static void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }
    // Steps frames until `done` holds; the real-time bound only keeps a broken load from hanging the run.
    static bool StepUntil(const std::function<bool()>& done);
    template <class T>
    static void Finish(engine::Task<T>& task) {
        StepUntil([&task] { return task.IsCompleted(); });
    }

    // The screen loaded onto the layer and shown; null (and a failure) when it cannot be.
    Tolmar::Layer::LayerContent* Open(int layer, const std::string& path);
    Tolmar::Layer::LayerContent* Current(int layer);
    // Switches the language as the settings do and steps until its table has loaded.
    static void SwitchLanguage(const std::string& language);
    // Taps the centre of the node's rectangle through the input and event systems.
    void Tap(const engine::Node& node);

    // The asset files of the packed content's source tree (a copy of assets/).
    static std::filesystem::path SourceBundles();

    test::LogCapture log;

private:
    static inline std::filesystem::path* content_ = nullptr;
};

// The software renderer's last frame; tests that take screenshots set the renderer first.
const engine::render::Bitmap& Frame();
// Writes the frame to the build's test-output/widgets folder and compares its quarter-size copy with
// tests/widgets/reference/<name>.png (FINDSCAPE_UPDATE_REFERENCES=1 writes the reference instead).
void ExpectMatchesReference(const engine::render::Bitmap& frame, const std::string& name, int tolerance = 6);

}  // namespace widgets_test
