// The screens in windows of every shape from 9:21 to 21:9, and after a resize mid-level: the main, settings,
// how-to-play, gameplay and pause screens have every button whole on the screen, on the gameplay screen the
// scene covers the play area between the top bar and the slot shelf, and each picture matches
// tests/app/reference/shape_<case>_<screen>.png (a quarter-size copy; the frames go to test-output/shapes).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/start_scene.h"
#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/bitmap.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/surface_renderer.h"
#include "engine/task/main_thread.h"
#include "engine/task/task.h"
#include "engine/ui/selectable.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_content.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/game_play_operate_area.h"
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

// Plays the real start-up, pop-ups and first level once per window shape, moving time on by
// running frames. The window size and a null renderer are set before the start scene is made; each
// step then waits until the wanted screen is current, measures its corners in screen pixels, and
// swaps in a surface renderer for the one frame that becomes the picture. Screens and the play
// area are looked up in the layer manager when needed, so StartGame has to come before the pop-ups
// and StartLevel before the play area checks.
Tolmar::Layer::LayerContent* Current(int layer) {
    auto* controller = Tolmar::Layer::LayerManager::Instance()->GetLayerController(layer);
    return controller ? controller->CurrentContent() : nullptr;
}

struct Size {
    int width, height;
};

// A case with resized set skips the main, settings and how-to-play pictures and has its gameplay
// screen measured twice, before and after the change of size.
struct ShapeCase {
    const char* name;
    Size start;
    std::optional<Size> resized;  // a resize mid-level to this size
};

std::string Describe(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its reports;
// without it the parameter would show as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class WindowShapes : public testing::TestWithParam<ShapeCase> {
protected:
    // These settings belong to the process, not to the fixture, so each case sets them again
    // before anything of the game is created.
    void SetUp() override {
        engine::platform::Device::SetScreenSize(GetParam().start.width, GetParam().start.height);
        engine::MainThread::SetWaitForBackgroundWork(true);
        App::Loading::ApplicationLoader::SetSdkInitialized(false);
        // Drops the configuration that an earlier case in the same process loaded, so this case
        // goes through its own load.
        App::Config::ConfigManager::Instance().Destroy();
        App::SDK::TestAdProvider::SetFillOverride(App::SDK::TestAdFill::Ok);
        engine::platform::Paths::SetPackagedFolder(engine::platform::Paths::ExecutableFolder() / "assetpack");
        // The frames that only let time pass go to the null renderer; Shoot installs a real one
        // for a single frame.
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }
    // Undoes the process-wide overrides of SetUp, so that tests of other suites in the same
    // program do not inherit them.
    void TearDown() override {
        engine::render::SetRenderer(nullptr);
        engine::MainThread::SetWaitForBackgroundWork(false);
        App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
        engine::platform::Paths::SetPackagedFolder({});
        WindowInfo::Instance().Destroy();  // measured against this test's canvas
    }
    static void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }

    // StartLevel asserts that this is not null, and ExpectWholeAndCovered uses the result without
    // a check of its own, so it may only run after StartLevel succeeded.
    static App::UI::GamePlayOperateArea* PlayArea() {
        return Tolmar::Layer::LayerManager::Instance()
            ->GetNode()
            ->GetComponentInChildren<App::UI::GamePlayOperateArea>();
    }

    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last, so one met on the final frame still counts. With a limit of 300 a
    // condition that stays false is called 301 times; it must have no side effects.
    template <class F>
    static bool StepUntil(F done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }

    void StartGame() {
        app::InstantiateStartScene(*app::LoadStartScene());
        Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(app::BuiltContentServerUrl());
        // The cast tells the main screen from other content on the same layer, and gives null
        // while the layer is empty. A failed ASSERT leaves only this function, which is why the
        // test asks HasFatalFailure afterwards.
        ASSERT_TRUE(
            StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 900));
        Step(90);
    }

    // Opens a pop-up, lets it settle, checks and pictures it, and closes it again.
    template <class Screen>
    void ShootPopup(const std::string& name, int layer, const char* path) {
        // The task is dropped because the load is followed by polling the layer below, which also
        // shows that the screen really became current.
        engine::Forget(Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(layer, path));
        // Settings and pause share the pop-up layer, so the check is for the exact screen type and
        // not just for some content.
        ASSERT_TRUE(StepUntil([layer] { return dynamic_cast<Screen*>(Current(layer)) != nullptr; }, 300)) << name;
        Step(60);
        ExpectButtonsWhole(*Current(layer), name);
        Shoot(name);
        Current(layer)->Close();
        // Lets the closing finish, so the pop-up is not in the way of the next screen's checks and
        // picture.
        Step(60);
    }

    void StartLevel() {
        App::UI::HowToPlayLayer::MarkShown();
        App::GamePlay::GameManager::Instance()->LoadLevel(1);
        // A Game object alone is not enough: the wait goes on until it has active targets, since
        // the play area is measured and pictured with them.
        ASSERT_TRUE(StepUntil(
            [] {
                auto* game = App::GamePlay::GameManager::Instance()->Game();
                return game && !game->ActiveTargets().empty();
            },
            1500));
        Step(240);  // the targets come into their slots
        ASSERT_NE(PlayArea(), nullptr);
    }

    // Every button and switch of the screen lies whole on the screen (the screens' canvas is an overlay: its
    // world space is the screen's pixels).
    static void ExpectButtonsWhole(const Tolmar::Layer::LayerContent& screen, const std::string& where) {
        const float width = static_cast<float>(engine::platform::Device::ScreenWidth());
        const float height = static_cast<float>(engine::platform::Device::ScreenHeight());
        // Counted because a screen without a single button would otherwise pass the loop with
        // nothing checked.
        int buttons = 0;
        for (engine::ui::Selectable* selectable : screen.GetNode()->GetComponentsInChildren<engine::ui::Selectable>()) {
            engine::Vector3 corners[4];
            selectable->GetNode()->GetRectTransform()->GetWorldCorners(corners);  // lower left first, upper right third
            const std::string name = where + ": " + selectable->GetNode()->Name();
            // Half a pixel is allowed for rounding in the layout: in a window 1080 wide a right
            // edge at 1080.4 passes and one at 1080.6 fails.
            EXPECT_GE(corners[0].x, -0.5f) << name << " runs off the left";
            EXPECT_LE(corners[2].x, width + 0.5f) << name << " runs off the right";
            EXPECT_GE(corners[0].y, -0.5f) << name << " runs off the bottom";
            EXPECT_LE(corners[2].y, height + 0.5f) << name << " runs off the top";
            ++buttons;
        }
        EXPECT_GT(buttons, 0) << where;
    }

    // The scene covers the play area, the play area lies between the top bar and the shelf, and the slots
    // and the hint button are whole on the screen.
    static void ExpectWholeAndCovered(const std::string& where) {
        App::UI::GamePlayOperateArea* area = PlayArea();
        App::GamePlay::Game* game = App::GamePlay::GameManager::Instance()->Game();
        // Stops here when the game or its background is missing, because the lines below
        // dereference both.
        ASSERT_TRUE(game && game->BackgroundRenderer()) << where;
        const auto& view = area->ViewBounds();
        // An empty play area would count as covered by nearly any scene, so its size is checked
        // before the coverage.
        EXPECT_GT(view.extents.x, 0) << where << ": the play area has no width";
        EXPECT_GT(view.extents.y, 0) << where << ": the play area has no height";
        const engine::Rect scene = game->BackgroundRenderer()->WorldBounds();
        const float slack = 0.01f;
        // Extents are half sizes, so centre minus extents is the left edge. The scene may reach
        // beyond the play area on each side; only falling short by more than the slack fails.
        EXPECT_LE(scene.xMin(), view.center.x - view.extents.x + slack) << where << ": black left of the scene";
        EXPECT_GE(scene.xMax(), view.center.x + view.extents.x - slack) << where << ": black right of the scene";
        EXPECT_LE(scene.yMin(), view.center.y - view.extents.y + slack) << where << ": black below the scene";
        EXPECT_GE(scene.yMax(), view.center.y + view.extents.y - slack) << where << ": black above the scene";

        const float width = static_cast<float>(engine::platform::Device::ScreenWidth());
        // The slots get no half-pixel allowance, unlike the buttons, and their top edge is not
        // checked.
        for (const char* name : {"Well0", "Well2"}) {
            engine::Node* node = Tolmar::Layer::LayerManager::Instance()->GetNode()->FindDescendant(name);
            ASSERT_NE(node, nullptr) << name;
            engine::Vector3 corners[4];
            node->GetRectTransform()->GetWorldCorners(corners);
            EXPECT_GE(corners[0].x, 0) << where << ": " << name << " runs off the left";
            EXPECT_LE(corners[2].x, width) << where << ": " << name << " runs off the right";
            EXPECT_GE(corners[0].y, 0) << where << ": " << name << " runs off the bottom";
        }
        ExpectButtonsWhole(*Current(LayerTag::GamePlay), where + ", gameplay");
    }

    static void Shoot(const std::string& name) {
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
        Step();
        // The cast holds because the surface renderer was installed just above, and the step in
        // between has drawn the frame into it.
        const Bitmap& frame = static_cast<engine::render::SurfaceRenderer&>(*engine::render::GetRenderer()).Target();
        const auto folder = test::TestOutputFolder("shapes");
        std::filesystem::create_directories(folder);
        // Written before the comparison, so the full-size frame is there to look at when the
        // comparison fails.
        engine::render::WritePng(folder / (name + ".png"), frame);
        test::ExpectMatchesReference(
            test::QuarterSize(frame),
            std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/app/reference" / ("shape_" + name + ".png"), folder,
            name, 8);
        // Comes last because it destroys the surface renderer, whose target the frame may still
        // refer to.
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }
};

TEST_P(WindowShapes, EveryScreenIsWholeAndTheSceneFillsThePlayArea) {
    const ShapeCase& c = GetParam();
    const std::string name = c.name;
    StartGame();
    // A fatal assertion in a helper ends only the helper; without this the test would go on to
    // dereference a screen that never opened.
    if (HasFatalFailure()) return;
    if (!c.resized) {
        ExpectButtonsWhole(*Current(LayerTag::Main), "main");
        Shoot(name + "_main");
        ShootPopup<App::UI::Setting::SettingLayer>(name + "_settings", LayerTag::Popup,
                                                   App::UI::Setting::SettingLayer::ResourcePath);
        ShootPopup<App::UI::HowToPlayLayer>(name + "_how_to_play", LayerTag::Guide,
                                            App::UI::HowToPlayLayer::ResourcePath);
    }
    StartLevel();
    if (HasFatalFailure()) return;
    ExpectWholeAndCovered("at " + Describe(c.start));
    if (c.resized) {
        engine::platform::Device::SetScreenSize(c.resized->width, c.resized->height);
        // Gives the layout frames to follow the new size before it is measured again.
        Step(30);
        ExpectWholeAndCovered("after a resize to " + Describe(*c.resized));
    }
    // For a resized case this shows the new size: ResizedToLandscape starts at 540x960, is
    // pictured at 900x600 and compared with shape_ResizedToLandscape_gameplay.png.
    Shoot(name + "_gameplay");
    ShootPopup<App::UI::PauseLayer>(name + "_pause", LayerTag::Popup, App::UI::PauseLayer::ResourcePath);
}

// The names become both test names and picture names, so they must be unique and made of letters,
// digits and underscores. Nine fixed cases with five pictures and two resized ones with two make
// 49 references; a new row needs its own.
const ShapeCase kShapes[] = {
    {"Portrait1080x1920", {1080, 1920}, {}},
    {"Portrait720x1280", {720, 1280}, {}},
    {"Tall1080x2400", {1080, 2400}, {}},
    {"Landscape1920x1080", {1920, 1080}, {}},
    {"Landscape1280x720", {1280, 720}, {}},
    {"Landscape2048x1536", {2048, 1536}, {}},
    {"Portrait480x640", {480, 640}, {}},
    {"Wide2520x1080", {2520, 1080}, {}},  // 21:9
    {"Narrow540x1260", {540, 1260}, {}},  // 9:21
    {"ResizedToLandscape", {540, 960}, Size{900, 600}},
    {"ResizedToPortrait", {1280, 720}, Size{700, 1000}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
