// The runners: headless runs (frames, screenshots, endings) and the window's frame pacing. The window itself
// needs a display, so tests never open one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/window_runner.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace {

// Counts its own Update calls, so a test can tell how many frames the engine really ran, apart
// from what the runner or the clock reports.
class FrameCounter : public engine::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// Holds what the tests read back from a run. The counter stays null until the runner calls the
// setup function, so it may be read only after that.
struct Scene {
    FrameCounter* counter = nullptr;
    // The returned function captures this, so the Scene must outlive the run. The nodes are
    // created when the runner calls it, not when the options are filled in.
    std::function<void()> Setup() {
        return [this] {
            engine::Node* camera = engine::Node::Create("Main Camera");
            camera->AddComponent<engine::render::Camera>()->SetBackgroundColor(engine::Color::FromBytes(10, 200, 30));
            counter = engine::Node::Create("counter")->AddComponent<FrameCounter>();
        };
    }
};

// Only builds the path; it creates neither the folder nor the file.
std::filesystem::path Shot(const std::string& name) { return engine::platform::Paths::WritableFolder() / name; }

TEST(HeadlessRunTest, RunsTheFramesAndWritesTheLastAsPng) {
    Scene scene;
    app::RunOptions options;
    options.width = 12;
    options.height = 20;
    options.frames = 5;
    // Nothing in this test creates the "out" folder, so the run has to cope with a subfolder in
    // the path.
    options.screenshot = Shot("out/last.png").string();
    options.setup = scene.Setup();
    EXPECT_EQ(app::RunHeadless(options), 0);
    EXPECT_EQ(scene.counter->updates, 5);
    EXPECT_EQ(engine::Time::FrameCount(), 5);
    // The delta is exactly one sixtieth however fast the machine gets through the frames: headless
    // time advances by a fixed step, not by the wall clock.
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.f / 60);
    EXPECT_EQ(engine::platform::Device::ScreenWidth(), 12);
    EXPECT_EQ(engine::render::GetRenderer(), nullptr) << "the run leaves no renderer behind";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "headless runs never start SDL's video";

    const engine::render::Bitmap shot = engine::render::ReadPng(options.screenshot);
    ASSERT_EQ(shot.width, 12);
    ASSERT_EQ(shot.height, 20);
    // Index 1 is the green channel, 200 in the camera's colour (10, 200, 30), read at the middle
    // of the 12 x 20 picture.
    EXPECT_EQ(shot.Pixel(6, 10)[1], 200) << "the camera's background";
}

TEST(HeadlessRunTest, EndsWhenFinishedSaysSoAndDrawsThatFrame) {
    Scene scene;
    app::RunOptions options;
    options.width = options.height = 4;
    options.frames = 100;
    options.screenshot = Shot("early.png").string();
    options.setup = scene.Setup();
    // Tested after a frame's updates: the run stops with the count at 3, far below the limit of
    // 100 frames. It reads the counter, so setup has to run first.
    options.finished = [&] { return scene.counter->updates == 3; };
    EXPECT_EQ(app::RunHeadless(options), 0);
    EXPECT_EQ(scene.counter->updates, 3);
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));
}

TEST(HeadlessRunTest, WithoutAnEndItRunsOneFrame) {
    Scene scene;
    app::RunOptions options;
    options.setup = scene.Setup();
    EXPECT_EQ(app::RunHeadless(options), 0);
    EXPECT_EQ(scene.counter->updates, 1);
}

TEST(HeadlessRunTest, AScreenshotWithoutAFrameOrAPlaceFails) {
    app::RunOptions options;
    // Zero frames draw nothing, so there is no picture to save and the exit code is 1.
    options.frames = 0;
    options.screenshot = Shot("none.png").string();
    EXPECT_EQ(app::RunHeadless(options), 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshot));

    options.frames = 1;
    options.screenshot = "/proc/findscape/cannot/be/here.png";
    EXPECT_EQ(app::RunHeadless(options), 1);
}

TEST(FramePacerTest, SpacesFramesAtTheTargetRateWithoutCatchingUp) {
    app::FramePacer pacer;
    pacer.Start(0);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.005, 60), 1.0 / 60 - 0.005, 1e-9) << "a quick frame waits out its period";
    // The second frame began at 1/60 and took 40 ms, more than its 16.7 ms period. The next period
    // counts from its late end, not from the missed slot.
    EXPECT_NEAR(pacer.WaitAfterFrame(1.0 / 60 + 0.040, 60), 0, 1e-9) << "a slow frame does not wait";
    const double behind = 1.0 / 60 + 0.040;
    EXPECT_NEAR(pacer.WaitAfterFrame(behind + 0.001, 60), 1.0 / 60 - 0.001, 1e-9) << "and is not made up for";
    // That frame started at behind + 1/60 and took no time; at 30 per second it waits a whole 1/30.
    EXPECT_NEAR(pacer.WaitAfterFrame(behind + 1.0 / 60, 30), 1.0 / 30, 1e-9) << "a new target applies at once";
}

TEST(FramePacerTest, UnsetTargetsMeanSixtyAndMatchingVsyncPacesAlone) {
    app::FramePacer unset;
    unset.Start(10);
    EXPECT_NEAR(unset.WaitAfterFrame(10, -1), 1.0 / 60, 1e-9);

    app::FramePacer vsync60(60);
    vsync60.Start(0);
    EXPECT_EQ(vsync60.WaitAfterFrame(0.002, 60), 0) << "presenting waited for the display already";
    // The unpaced call still moved the frame start to 0.002, so 8 ms of the 33.3 ms period have
    // passed at 0.010.
    EXPECT_NEAR(vsync60.WaitAfterFrame(0.010, 30), 1.0 / 30 - 0.008, 1e-9) << "slower than the display: paced";

    app::FramePacer still(60);
    still.Start(0);
    EXPECT_EQ(still.WaitAfterFrame(0.002, 60), 0);
    EXPECT_NEAR(still.WaitAfterFrame(0.003, 60, false), 1.0 / 60 - 0.001, 1e-9)
        << "an unchanged frame was not shown, so the display did not pace it: the clock does";

    app::FramePacer vsync144(144);
    vsync144.Start(0);
    // The display's period is about 6.9 ms, so the pacer adds the remaining 9.7 ms to reach 16.7
    // ms.
    EXPECT_NEAR(vsync144.WaitAfterFrame(1.0 / 144, 60), 1.0 / 60 - 1.0 / 144, 1e-9) << "a fast display is held to 60";
}

TEST(FramePacerTest, FrameDeltasStayWithinAThirdOfASecond) {
    EXPECT_FLOAT_EQ(app::FramePacer::FrameDelta(1.0 / 60), 1.f / 60);
    // A clock that steps backwards gives a delta of zero, so game time never runs in reverse; a
    // four-second stall is cut to a third of a second.
    EXPECT_FLOAT_EQ(app::FramePacer::FrameDelta(-0.5), 0);
    EXPECT_FLOAT_EQ(app::FramePacer::FrameDelta(4), 1.f / 3);
}

}  // namespace
