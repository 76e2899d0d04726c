// The gameplay screen in windows of every shape from 9:21 to 21:9, and after a resize mid-level: the scene
// covers the play area between the top bar and the slot shelf, the slots and the hint button lie whole on the
// screen, and the picture matches tests/app/reference/shape_<case>.png (a quarter-size copy; the frames go to
// test-output/shapes).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/level_start.h"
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
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_manager.h"
#include "screens/game_play_operate_area.h"
#include "services/ad_test_provider.h"
#include "startup/application_loader.h"
#include "support/reference_image.h"

namespace {

using engine::render::Bitmap;

struct Size {
    int width, height;
};

struct ShapeCase {
    const char* name;
    Size start;
    std::optional<Size> resized;  // a resize mid-level to this size
};

std::string Describe(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class WindowShapes : public testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override {
        engine::platform::Device::SetScreenSize(GetParam().start.width, GetParam().start.height);
        engine::MainThread::SetWaitForBackgroundWork(true);
        App::Loading::ApplicationLoader::SetSdkInitialized(false);
        App::Config::ConfigManager::Instance().Destroy();
        App::SDK::TestAdProvider::SetFillOverride(App::SDK::TestAdFill::Ok);
        engine::platform::Paths::SetPackagedFolder(engine::platform::Paths::ExecutableFolder() / "assetpack");
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }
    void TearDown() override {
        engine::render::SetRenderer(nullptr);
        engine::MainThread::SetWaitForBackgroundWork(false);
        App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
        engine::platform::Paths::SetPackagedFolder({});
    }
    static void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }

    static App::UI::GamePlayOperateArea* PlayArea() {
        return Tolmar::Layer::LayerManager::Instance()->GetNode()->GetComponentInChildren<App::UI::GamePlayOperateArea>();
    }

    // Starts level 1 as `findscape --level 1` does and waits until its scene is in place.
    void StartLevel() {
        engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
        Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(
            "file://" +
            std::filesystem::weakly_canonical(engine::platform::Paths::ExecutableFolder() / ".." / "content-server").string());
        (void)scene;
        levelStart_ = std::make_unique<app::LevelStart>(log_, 1);
        levelStart_->Attach();
        for (int i = 0; i < 1500 && !levelStart_->AnnouncedFrame() && !levelStart_->Failed(); ++i) Step();
        ASSERT_TRUE(levelStart_->AnnouncedFrame()) << log_.str();
        Step(240);  // the targets come into their slots
        ASSERT_NE(PlayArea(), nullptr);
    }

    // The scene covers the play area, the play area lies between the top bar and the shelf, and the slots
    // and the hint button are whole on the screen.
    static void ExpectWholeAndCovered(const std::string& where) {
        App::UI::GamePlayOperateArea* area = PlayArea();
        App::GamePlay::Game* game = App::GamePlay::GameManager::Instance()->Game();
        ASSERT_TRUE(game && game->BackgroundRenderer()) << where;
        const auto& view = area->ViewBounds();
        EXPECT_GT(view.extents.x, 0) << where << ": the play area has no width";
        EXPECT_GT(view.extents.y, 0) << where << ": the play area has no height";
        const engine::Rect scene = game->BackgroundRenderer()->WorldBounds();
        const float slack = 0.01f;
        EXPECT_LE(scene.xMin(), view.center.x - view.extents.x + slack) << where << ": black left of the scene";
        EXPECT_GE(scene.xMax(), view.center.x + view.extents.x - slack) << where << ": black right of the scene";
        EXPECT_LE(scene.yMin(), view.center.y - view.extents.y + slack) << where << ": black below the scene";
        EXPECT_GE(scene.yMax(), view.center.y + view.extents.y - slack) << where << ": black above the scene";

        // The screens' canvas is an overlay: its world space is the screen's pixels.
        const float width = static_cast<float>(engine::platform::Device::ScreenWidth());
        const float height = static_cast<float>(engine::platform::Device::ScreenHeight());
        for (const char* name : {"Well0", "Well2", "Hint"}) {
            engine::Node* node = Tolmar::Layer::LayerManager::Instance()->GetNode()->FindDescendant(name);
            ASSERT_NE(node, nullptr) << name;
            engine::Vector3 corners[4];
            node->GetRectTransform()->GetWorldCorners(corners);  // lower left first, upper right third
            EXPECT_GE(corners[0].x, 0) << where << ": " << name << " runs off the left";
            EXPECT_LE(corners[2].x, width) << where << ": " << name << " runs off the right";
            EXPECT_GE(corners[0].y, 0) << where << ": " << name << " runs off the bottom";
            EXPECT_LE(corners[2].y, height) << where << ": " << name << " runs off the top";
        }
    }

    static void Shoot(const std::string& name) {
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
        Step();
        const Bitmap& frame = static_cast<engine::render::SurfaceRenderer&>(*engine::render::GetRenderer()).Target();
        const auto folder = test::TestOutputFolder("shapes");
        std::filesystem::create_directories(folder);
        engine::render::WritePng(folder / (name + ".png"), frame);
        test::ExpectMatchesReference(test::QuarterSize(frame),
                                     std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/app/reference" /
                                         ("shape_" + name + ".png"),
                                     folder, name, 8);
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }

    std::ostringstream log_;
    std::unique_ptr<app::LevelStart> levelStart_;
};

TEST_P(WindowShapes, TheSceneFillsThePlayAreaAndTheShelfIsWhole) {
    const ShapeCase& c = GetParam();
    StartLevel();
    if (HasFatalFailure()) return;
    ExpectWholeAndCovered("at " + Describe(c.start));
    if (c.resized) {
        engine::platform::Device::SetScreenSize(c.resized->width, c.resized->height);
        Step(30);
        ExpectWholeAndCovered("after a resize to " + Describe(*c.resized));
    }
    Shoot(c.name);
}

const ShapeCase kShapes[] = {
    {"Portrait1080x1920", {1080, 1920}, {}},
    {"Portrait720x1280", {720, 1280}, {}},
    {"Tall1080x2400", {1080, 2400}, {}},
    {"Landscape1920x1080", {1920, 1080}, {}},
    {"Landscape1280x720", {1280, 720}, {}},
    {"Landscape2048x1536", {2048, 1536}, {}},
    {"Portrait480x640", {480, 640}, {}},
    {"Wide2520x1080", {2520, 1080}, {}},   // 21:9
    {"Narrow540x1260", {540, 1260}, {}},   // 9:21
    {"ResizedToLandscape", {540, 960}, Size{900, 600}},
    {"ResizedToPortrait", {1280, 720}, Size{700, 1000}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
