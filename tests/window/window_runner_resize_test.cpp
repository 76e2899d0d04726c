// The window runner's own handling of a resize: the player's window is resized from outside, by the X server
// on xdotool's request, as a window manager does when the player drags its border. The runner must take the
// new drawable size as the screen's (what the layout and the play area measure) and draw its frames at it.
//
// It needs a display and xdotool (both installed by scripts/setup); without either it is skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/window_runner.h"
#include "engine/platform/device.h"
#include "engine/render/bitmap.h"
#include "engine/render/window_events.h"
#include "support/reference_image.h"

namespace {

constexpr int kStartWidth = 540, kStartHeight = 960;
constexpr int kWideWidth = 900, kWideHeight = 600;
// Frames allowed for the X server to carry the resize back as an event (a few, on any machine).
constexpr int64_t kFrameLimit = 900;

class WindowRunnerResizeTest : public testing::Test {
protected:
    void SetUp() override {
        // Opened here as well as by the runner, so SDL's video outlives the run (see window_test.cpp).
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display to open a window on (" << SDL_GetError() << "); CTest runs this under xvfb-run";
        }
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xdotool is missing (scripts/setup installs it)";
        }
    }
};

TEST_F(WindowRunnerResizeTest, TheScreenFollowsTheWindowResizedFromOutside) {
    const std::string title = "findscape resize test";
    const auto folder = test::TestOutputFolder("window");
    std::filesystem::create_directories(folder);
    const auto picture = folder / "runner_resized.png";
    std::filesystem::remove(picture);

    app::RunOptions options;
    options.width = kStartWidth;
    options.height = kStartHeight;
    options.title = title;
    options.screenshot = picture.string();
    int64_t frame = 0;
    int startWidth = 0, startHeight = 0;
    bool resizeAsked = false, resizeAccepted = false;
    int64_t resizedAt = -1;
    options.presented = [&] {
        ++frame;
        if (frame == 3) {
            startWidth = engine::platform::Device::ScreenWidth();
            startHeight = engine::platform::Device::ScreenHeight();
            // --sync waits until the window is mapped and named, so the search cannot miss it.
            const std::string command = "xdotool search --sync --name '^" + title + "$' windowsize " +
                                        std::to_string(kWideWidth) + " " + std::to_string(kWideHeight);
            resizeAsked = true;
            resizeAccepted = std::system(command.c_str()) == 0;
        }
    };
    options.finished = [&] {
        if (!resizeAsked || !resizeAccepted) return resizeAsked;
        const bool wide = engine::platform::Device::ScreenWidth() == kWideWidth &&
                          engine::platform::Device::ScreenHeight() == kWideHeight;
        if (wide && resizedAt < 0) resizedAt = frame;
        // A few frames drawn at the new size, the last of them kept as the picture.
        return (resizedAt >= 0 && frame >= resizedAt + 3) || frame >= kFrameLimit;
    };

    ASSERT_EQ(app::RunWindow(options), 0);
    ASSERT_TRUE(resizeAccepted) << "xdotool could not resize the window";
    EXPECT_EQ(startWidth, kStartWidth);
    EXPECT_EQ(startHeight, kStartHeight);
    EXPECT_EQ(engine::platform::Device::ScreenWidth(), kWideWidth) << "the screen did not follow the window";
    EXPECT_EQ(engine::platform::Device::ScreenHeight(), kWideHeight);
    const engine::Vector2 scale = engine::render::WindowPixelScale();
    EXPECT_FLOAT_EQ(scale.x, 1.f);
    EXPECT_FLOAT_EQ(scale.y, 1.f);
    const engine::render::Bitmap last = engine::render::ReadPng(picture);
    EXPECT_EQ(last.width, kWideWidth) << "the last frame was not drawn at the window's new size";
    EXPECT_EQ(last.height, kWideHeight);
}

}  // namespace
