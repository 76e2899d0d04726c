// The gameplay screens as the surface renderer draws them in a real game at 1080 x 1920: mid-level with a
// collect flight, the stage-clear, victory, failure and level-pass reward screens. Play runs on the null
// renderer; the surface renderer draws the one frame that is kept. The frames go to test-output/play; a
// quarter-size copy of each is compared with tests/app/reference/<name>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/autoplay_bot.h"
#include "app/command_line.h"
#include "app/start_scene.h"
#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/bitmap.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "engine/task/main_thread.h"
#include "engine/ui/image.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/game_fail_layer.h"
#include "screens/game_victory_layer.h"
#include "screens/levels_layer.h"
#include "screens/main_layer.h"
#include "screens/stage_clear_layer.h"
#include "services/ad_test_provider.h"
#include "startup/application_initializer.h"
#include "startup/application_loader.h"
#include "support/built_game_fixture.h"
#include "support/reference_image.h"
#include "widgets/how_to_play_layer.h"

namespace {

using App::UI::LayerTag;
using engine::render::Bitmap;

using test::StepUntil;

class PlayScreenshots : public test::BuiltGameTest {
protected:
    void SetUp() override {
        BuiltGameTest::SetUp();
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }
    void TearDown() override {
        engine::render::SetRenderer(nullptr);
        BuiltGameTest::TearDown();
    }
    // Draws the next frame with the surface renderer and checks it.
    static void Shoot(const std::string& name) {
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
        Step();
        const Bitmap& frame = static_cast<engine::render::SurfaceRenderer&>(*engine::render::GetRenderer()).Target();
        const auto folder = test::TestOutputFolder("play");
        std::filesystem::create_directories(folder);
        engine::render::WritePng(folder / (name + ".png"), frame);
        test::ExpectMatchesReference(
            test::QuarterSize(frame),
            std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/app/reference" / (name + ".png"), folder, name, 8);
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }
};

TEST_F(PlayScreenshots, GameplayAndResultScreens) {
    engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(5);
    Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(app::FileUrl(
        std::filesystem::weakly_canonical(engine::platform::Paths::ExecutableFolder() / ".." / "content-server")));
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 600));

    std::ostringstream out;
    app::AutoplaySettings settings;
    settings.levels = {{1, 1}};
    settings.seed = 2;
    settings.hintChance = 0;
    settings.wrongTapChance = 0;
    settings.adRewardChance = 0;
    app::AutoplayBot bot(out, settings);
    bot.Attach();

    // A new player's first level opens with how to play; the bot reads and closes it.
    ASSERT_TRUE(StepUntil([] { return App::UI::HowToPlayLayer::Showing(); }, 600));
    Step(30);
    Shoot("how_to_play_first_level");

    // Mid-level: the second target on its way into its slot.
    ASSERT_TRUE(StepUntil(
        [] {
            auto* game = App::GamePlay::GameManager::Instance()->Game();
            return game && game->CurrentSegment() == 0 && game->GetSegmentRemainingTargetCount(0) == 2;
        },
        3000));
    ASSERT_TRUE(StepUntil(
        [] {
            return engine::tween::ActiveCount() > 0 &&
                   App::GamePlay::GameManager::Instance()->Game()->GetSegmentRemainingTargetCount(0) == 2;
        },
        600));
    Step(10);
    Shoot("gameplay_mid_level");

    ASSERT_TRUE(
        StepUntil([] { return dynamic_cast<App::UI::StageClearLayer*>(Current(LayerTag::Popup)) != nullptr; }, 3000));
    Step(30);
    Shoot("stage_clear");

    ASSERT_TRUE(
        StepUntil([] { return dynamic_cast<App::UI::GameVictoryLayer*>(Current(LayerTag::Popup)) != nullptr; }, 3000));
    Step(30);
    Shoot("victory");

    // Level 2: five misses end it.
    ASSERT_TRUE(StepUntil([&] { return bot.Done(); }, 600));
    ASSERT_TRUE(StepUntil(
        [] {
            auto* game = App::GamePlay::GameManager::Instance()->Game();
            return game && game->LevelID() == 2 && !game->ActiveTargets().empty();
        },
        600));
    for (int i = 0; i < 5; ++i) App::GamePlay::GameManager::Instance()->Game()->HitWrongTarget({0, 0});
    ASSERT_TRUE(
        StepUntil([] { return dynamic_cast<App::UI::GameFailLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
    Step(30);
    Shoot("fail");

    // The level-pass reward over it, its cursor sweeping.
    engine::Forget(
        Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, "ui/gameplay/LevelPassRewardLayer"));
    Step(40);
    Shoot("level_pass_reward");
}

}  // namespace

namespace {

// The levels screen of a player at level 12: eleven levels won (ticked) and the twelfth, each with its scene's
// picture and its number.
TEST_F(PlayScreenshots, TheLevelsScreen) {
    engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(5);
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 600));
    App::Data::DB::User().SetLevel(12);
    App::UI::LevelsLayer::Create();
    ASSERT_TRUE(
        StepUntil([] { return dynamic_cast<App::UI::LevelsLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
    auto* levels = dynamic_cast<App::UI::LevelsLayer*>(Current(LayerTag::Popup));
    ASSERT_TRUE(StepUntil([&] { return levels->Grid()->GetItemByIndex(11) != nullptr; }, 120));
    Step(30);
    for (int index = 0; index < 12; ++index) {
        engine::Node* cell = levels->Grid()->GetItemByIndex(index);
        auto* picture = cell->GetTransform()->Find("Picture")->GetNode()->GetComponent<engine::ui::Image>();
        EXPECT_FALSE(picture->GetSprite().IsNull()) << "level " << index + 1 << " has its picture";
        EXPECT_EQ(cell->GetTransform()->Find("Done")->GetNode()->ActiveSelf(), index < 11) << "level " << index + 1;
    }
    Shoot("levels_screen");
}

}  // namespace
