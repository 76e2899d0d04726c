// The real window against the headless pictures: the game runs in an SDL window (as the player's, drawn by
// the system's SDL renderer: OpenGL where there is one) and shows the main, settings, how-to-play, gameplay
// and pause screens. Each frame is read back from the window and drawn again headless (SurfaceRenderer) in
// the same state; the headless picture must match tests/window/reference/<screen>.png, and the window's must
// match the headless one, block by block. A white slab or a missing label is far outside either. Last the
// window is resized mid-level to a wide shape, and the gameplay screen compared again.
//
// It needs a display: CTest runs it under xvfb-run (window_matches_headless), and it is skipped without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/start_scene.h"
#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/surface_renderer.h"
#include "engine/task/main_thread.h"
#include "engine/task/task.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_content.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/main_layer.h"
#include "screens/pause_layer.h"
#include "services/ad_test_provider.h"
#include "startup/application_loader.h"
#include "support/reference_image.h"
#include "widgets/how_to_play_layer.h"
#include "widgets/setting_layer.h"
#include "widgets/window_info.h"

namespace {

using App::UI::LayerTag;
using engine::render::Bitmap;

constexpr int kWidth = 540, kHeight = 960;
// Blocks of 16 x 16 pixels: their average colour smooths over how two rasterisers round an edge, but not over
// a label that is missing or a panel that turned white.
constexpr int kBlock = 16;
constexpr int kBlockTolerance = 28;

Tolmar::Layer::LayerContent* Current(int layer) {
    auto* controller = Tolmar::Layer::LayerManager::Instance()->GetLayerController(layer);
    return controller ? controller->CurrentContent() : nullptr;
}

// The largest difference of a block's average colour (per channel, 0..255) between the two pictures, and
// where it is.
struct BlockDifference {
    int worst = 0, x = 0, y = 0;
};

BlockDifference CompareBlocks(const Bitmap& a, const Bitmap& b) {
    BlockDifference result;
    for (int by = 0; by + kBlock <= a.height; by += kBlock) {
        for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int y = by; y < by + kBlock; ++y) {
                    for (int x = bx; x < bx + kBlock; ++x) sum += a.Pixel(x, y)[c] - b.Pixel(x, y)[c];
                }
                const int difference = std::abs(sum) / (kBlock * kBlock);
                if (difference > result.worst) result = {difference, bx, by};
            }
        }
    }
    return result;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display to open a window on (" << SDL_GetError() << "); CTest runs this under xvfb-run";
        }
        videoStarted_ = true;
        window_ = SDL_CreateWindow("findscape window test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                   kHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        handle_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!handle_) handle_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(handle_, nullptr) << SDL_GetError();
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(handle_, &info);
        driver_ = info.name;
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(handle_, &width, &height);
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);

        engine::platform::Device::SetScreenSize(kWidth, kHeight);
        engine::MainThread::SetWaitForBackgroundWork(true);
        App::Loading::ApplicationLoader::SetSdkInitialized(false);
        App::Config::ConfigManager::Instance().Destroy();
        App::SDK::TestAdProvider::SetFillOverride(App::SDK::TestAdFill::Ok);
        engine::platform::Paths::SetPackagedFolder(engine::platform::Paths::ExecutableFolder() / "assetpack");
        UseWindow();
    }
    void TearDown() override {
        engine::render::SetRenderer(nullptr);  // its textures go before SDL's renderer
        if (!videoStarted_) return;
        engine::MainThread::SetWaitForBackgroundWork(false);
        App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
        engine::platform::Paths::SetPackagedFolder({});
        WindowInfo::Instance().Destroy();  // measured against this test's canvas
        if (handle_) SDL_DestroyRenderer(handle_);
        if (window_) SDL_DestroyWindow(window_);
        // SDL's video stays up until the program ends: quitting it unloads the system's OpenGL driver, and
        // LeakSanitizer could no longer name (nor be told to pass over) what that driver keeps for good.
    }

    void UseWindow() {
        auto renderer = std::make_unique<engine::render::SdlRenderer>(handle_);
        renderer->SetKeepLastFrame(true);
        // The headless renderer that draws the same frame after it uploads the textures again.
        renderer->SetKeepUploadedPixels(true);
        engine::render::SetRenderer(std::move(renderer));
    }

    static void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }
    template <class F>
    static bool StepUntil(F done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }

    // The next frame in the window, then the same frame headless (time stands still for it).
    void Compare(const std::string& screen) {
        SCOPED_TRACE(screen + " through " + driver_);
        Step();
        Bitmap window;
        ASSERT_TRUE(engine::render::GetRenderer()->ReadPixels(window));
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
        engine::Engine::Get().Step(0);
        const Bitmap headless = static_cast<engine::render::SurfaceRenderer&>(*engine::render::GetRenderer()).Target();
        UseWindow();

        const auto folder = test::TestOutputFolder("window");
        std::filesystem::create_directories(folder);
        engine::render::WritePng(folder / (screen + ".window.png"), window);
        engine::render::WritePng(folder / (screen + ".headless.png"), headless);
        test::ExpectMatchesReference(
            test::QuarterSize(headless),
            std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/window/reference" / (screen + ".png"), folder, screen,
            8, "the headless picture");
        ASSERT_EQ(window.width, headless.width);
        ASSERT_EQ(window.height, headless.height);
        const BlockDifference d = CompareBlocks(window, headless);
        std::printf("%s: the window's worst block differs by %d\n", screen.c_str(), d.worst);
        EXPECT_LE(d.worst, kBlockTolerance)
            << "the window differs from the headless picture by " << d.worst << " in the block at " << d.x << "," << d.y
            << " (" << screen << ".window.png and .headless.png in " << folder.string() << ")";
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* handle_ = nullptr;
    std::string driver_;
    bool videoStarted_ = false;  // SetUp opened SDL's video (a test without a display is skipped)
};

TEST_F(WindowTest, EveryScreenLooksAsItsHeadlessPicture) {
    app::InstantiateStartScene(*app::LoadStartScene());
    Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(app::BuiltContentServerUrl());
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 900));
    Step(90);
    Compare("main");

    engine::Forget(Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(
        LayerTag::Popup, App::UI::Setting::SettingLayer::ResourcePath));
    ASSERT_TRUE(StepUntil(
        [] { return dynamic_cast<App::UI::Setting::SettingLayer*>(Current(LayerTag::Popup)) != nullptr; }, 300));
    Step(60);
    Compare("settings");
    Current(LayerTag::Popup)->Close();
    Step(60);

    engine::Forget(App::UI::HowToPlayLayer::ShowAsync());
    ASSERT_TRUE(StepUntil([] { return App::UI::HowToPlayLayer::Showing(); }, 300));
    Step(60);
    Compare("how_to_play");
    Current(LayerTag::Guide)->Close();
    Step(60);

    App::UI::HowToPlayLayer::MarkShown();
    App::GamePlay::GameManager::Instance()->LoadLevel(1);
    ASSERT_TRUE(StepUntil(
        [] {
            auto* game = App::GamePlay::GameManager::Instance()->Game();
            return game && !game->ActiveTargets().empty();
        },
        1500));
    Step(240);  // the targets come into their slots
    Compare("gameplay");

    engine::Forget(
        Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, App::UI::PauseLayer::ResourcePath));
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::PauseLayer*>(Current(LayerTag::Popup)) != nullptr; }, 300));
    Step(60);
    Compare("pause");
    Current(LayerTag::Popup)->Close();
    Step(60);

    // The window resized mid-level, wide, as the window runner takes it: the screen becomes its drawable size.
    SDL_SetWindowSize(window_, 900, 600);
    int width = 0, height = 0;
    for (int i = 0; i < 200 && width != 900; ++i) {
        SDL_PumpEvents();
        SDL_GetRendererOutputSize(handle_, &width, &height);
        if (width != 900) SDL_Delay(10);
    }
    ASSERT_EQ(width, 900) << "the window did not take its new size";
    ASSERT_EQ(height, 600);
    engine::platform::Device::SetScreenSize(width, height);
    Step(30);
    Compare("gameplay_resized");
}

}  // namespace
