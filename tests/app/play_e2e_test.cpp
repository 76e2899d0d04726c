// The real game headless over the built content, played by the bot through the pointer input: the start-up,
// the play button, levels 1 to 3 won (level 2 lost once by five wrong taps and revived through a rewarded
// test ad; the stage rewards claimed through ads), the level-pass reward after level 3, then the pause and
// quit screens back to the main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/command_line.h"
#include "app/start_scene.h"
#include "config/ad_const.h"
#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "config/level_config_table.h"
#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/task/main_thread.h"
#include "engine/ui/button.h"
#include "events/event_subscriber.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "gameplay/level_download.h"
#include "gameplay/level_target.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/game_play_layer.h"
#include "screens/game_quit_layer.h"
#include "screens/game_victory_layer.h"
#include "screens/levels_layer.h"
#include "screens/main_layer.h"
#include "screens/pause_layer.h"
#include "screens/stage_clear_layer.h"
#include "screens/title_bar_layer.h"
#include "services/ad_mediation.h"
#include "services/ad_test_provider.h"
#include "startup/application_initializer.h"
#include "startup/application_loader.h"
#include "support/built_game_fixture.h"
#include "widgets/how_to_play_layer.h"

namespace {

using App::UI::LayerTag;
using Tolmar::EventCenter::EventHandler;
using Tolmar::Layer::LayerManager;

using test::StepUntil;

class PlayEndToEnd : public test::BuiltGameTest {
protected:
    void SetUp() override {
        BuiltGameTest::SetUp();
        engine::SetUnobservedFailureHandler(
            [this](std::exception_ptr e) { failures.push_back(engine::DescribeException(e)); });
    }
    void TearDown() override {
        subscriber.Dispose();
        engine::SetUnobservedFailureHandler(nullptr);
        BuiltGameTest::TearDown();
    }
    void Note(std::string what) { events.push_back(std::move(what)); }
    void Tap(const engine::Node& node) {
        const engine::Vector2 at = node.GetTransform()->Position().xy();
        engine::input::Input::FeedPointerDown(0, at);
        Step();
        engine::input::Input::FeedPointerUp(0, at);
        Step(2);
    }
    static engine::Node* Child(const engine::Node& root, const std::string& name) {
        for (auto* button : root.GetComponentsInChildren<engine::ui::Button>()) {
            if (button->GetNode()->Name() == name) return button->GetNode();
        }
        return nullptr;
    }

    Tolmar::EventCenter::EventSubscriber subscriber;
    std::vector<std::string> events;
    std::vector<std::string> failures;
};

TEST_F(PlayEndToEnd, ThreeLevelsWonOneRevivedThenHome) {
    engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(7);
    // Later levels are server-only: the build's content-server tree serves them, as it does for findscape.
    Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(app::FileUrl(
        std::filesystem::weakly_canonical(engine::platform::Paths::ExecutableFolder() / ".." / "content-server")));
    using namespace App::GamePlay;
    subscriber.Subscribe(EventHandler<LevelLoadedEvent>(
        [this](LevelLoadedEvent& e) { Note("loaded " + std::to_string(e.Game()->LevelID())); }));
    subscriber.Subscribe(EventHandler<LevelSegmentStartedEvent>(
        [this](LevelSegmentStartedEvent& e) { Note("segment " + std::to_string(e.Segment())); }));
    subscriber.Subscribe(EventHandler<LevelSegmentFinishedEvent>(
        [this](LevelSegmentFinishedEvent& e) { Note("finished " + std::to_string(e.Segment())); }));
    subscriber.Subscribe(EventHandler<LevelTargetClickedEvent>([this](LevelTargetClickedEvent&) { Note("clicked"); }));
    subscriber.Subscribe(
        EventHandler<LevelTargetCollectedEvent>([this](LevelTargetCollectedEvent&) { Note("collected"); }));
    subscriber.Subscribe(EventHandler<LevelHitWrongEvent>([this](LevelHitWrongEvent&) { Note("wrong"); }));
    subscriber.Subscribe(
        EventHandler<RestoreHpEvent>([this](RestoreHpEvent& e) { Note("restore " + std::to_string(e.AddHp())); }));

    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 600));
    App::Data::DB::Bag().ChangeItemCount(App::Data::BagItemType::Gold, 500);  // hints are bought, not watched
    const int goldBefore = App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold);

    // The screens each level shows, in the order they open, by layer.
    std::vector<std::string> screens;
    std::map<int, const void*> seen;
    auto watchScreens = [&] {
        for (int layer : {LayerTag::GamePlay, LayerTag::Popup}) {
            Tolmar::Layer::LayerContent* content = Current(layer);
            if (content && seen[layer] != content) {
                seen[layer] = content;
                screens.push_back(std::to_string(layer) + " " + content->TypeName());
            }
            if (!content) seen[layer] = nullptr;
        }
    };

    std::ostringstream out;
    app::AutoplaySettings settings;
    settings.levels = {{1, 3}};
    settings.seed = 3;
    settings.failLevel = 2;
    settings.adRewardChance = 1;
    settings.hintChance = 1;
    settings.wrongTapChance = 0;
    app::AutoplayBot bot(out, settings);
    bot.Attach();
    for (int i = 0; i < 20000 && !bot.Done(); ++i) {
        Step();
        watchScreens();
    }
    ASSERT_TRUE(bot.Done()) << out.str();
    EXPECT_TRUE(failures.empty()) << failures.front();

    // Three levels won; the second was lost once and revived by the rewarded ad.
    ASSERT_EQ(bot.Results().size(), 3u) << out.str();
    for (const auto& result : bot.Results()) EXPECT_TRUE(result.won) << app::AutoplayBot::Line(result);
    EXPECT_EQ(bot.Results()[1].wrong, 5);
    EXPECT_EQ(bot.Results()[1].revives, 1);
    EXPECT_NE(out.str().find("autoplay: 3 levels, 3 won, 0 failed"), std::string::npos) << out.str();
    EXPECT_EQ(App::Data::DB::User().Level(), 4);

    // Gold changed by the rewards granted less the hints bought, and nothing else.
    auto constants = App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
    int rewards = 0, bought = 0;
    for (const auto& result : bot.Results()) {
        rewards += result.rewards;
        bought += result.hintsBought;
    }
    EXPECT_GT(rewards, 0);
    EXPECT_EQ(bought, 3);
    const int goldAfter = App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold);
    EXPECT_EQ(goldAfter - goldBefore, rewards - bought * constants->TipConsume());

    // The gameplay events of level 2, in order: loaded, the first segment, then its end with a loss (five
    // wrong taps), the revival, and every target clicked before it is collected.
    auto from = std::find(events.begin(), events.end(), "loaded 2");
    auto to = std::find(events.begin(), events.end(), "loaded 3");
    ASSERT_NE(from, events.end());
    std::vector<std::string> level2(from, to);
    EXPECT_EQ(level2[1], "segment 0");
    EXPECT_EQ(std::count(level2.begin(), level2.end(), "wrong"), 5);
    auto restore = std::find(level2.begin(), level2.end(), "restore 1");
    ASSERT_NE(restore, level2.end());
    EXPECT_EQ(std::count(level2.begin(), restore, "wrong"), 5) << "the revival follows the fifth wrong tap";
    int clicked = 0, collected = 0;
    for (const auto& e : level2) {
        clicked += e == "clicked";
        collected += e == "collected";
        EXPECT_LE(collected, clicked);
    }
    EXPECT_EQ(collected, 7);  // level 2's seven targets
    EXPECT_EQ(level2.back(), "finished 1");

    // The screens on their layers: gameplay on 32, the result screens on 38.
    auto has = [&](const std::string& s) { return std::find(screens.begin(), screens.end(), s) != screens.end(); };
    EXPECT_TRUE(has("32 GamePlayLayer"));
    EXPECT_TRUE(has("38 StageClearLayer"));
    EXPECT_TRUE(has("38 GameFailLayer"));
    EXPECT_TRUE(has("38 GameVictoryLayer"));
    EXPECT_TRUE(has("38 LevelPassRewardLayer"));  // level 3 ends the first level stage

    // Level 4 is on: pause, home, quit, and the main screen is back.
    auto* now = App::GamePlay::GameManager::Instance()->Game();
    ASSERT_NE(now, nullptr) << out.str();
    EXPECT_EQ(now->LevelID(), 4);
    ASSERT_TRUE(StepUntil(
        [] {
            return App::GamePlay::GameManager::Instance()->Game() &&
                   App::GamePlay::GameManager::Instance()->Game()->CurrentSegment() == 0 &&
                   !App::GamePlay::GameManager::Instance()->Game()->ActiveTargets().empty();
        },
        600));
    auto* play = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    ASSERT_NE(play, nullptr);
    engine::Node* pause = Child(*play->GetNode(), "Pause");
    ASSERT_NE(pause, nullptr);
    Tap(*pause);
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::PauseLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
    Step(20);
    Tap(*Child(*Current(LayerTag::Popup)->GetNode(), "Home"));
    ASSERT_TRUE(
        StepUntil([] { return dynamic_cast<App::UI::GameQuitLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
    Step(20);
    Tap(*Child(*Current(LayerTag::Popup)->GetNode(), "Quit"));
    ASSERT_TRUE(StepUntil([] { return App::GamePlay::GameManager::Instance()->Game() == nullptr; }, 120));
    Step(30);
    EXPECT_TRUE(LayerManager::Instance()->IsLayerVisible(LayerTag::Main));
    EXPECT_NE(dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)), nullptr);
    EXPECT_EQ(Current(LayerTag::GamePlay), nullptr);
    EXPECT_EQ(Current(LayerTag::Popup), nullptr);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// ---- the play area on a real level ----

class PlayAreaTest : public PlayEndToEnd {
protected:
    void StartLevel(int level) {
        engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
        scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(7);
        ASSERT_TRUE(
            StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 600));
        subscriber.Subscribe(EventHandler<App::GamePlay::LevelTargetClickedEvent>(
            [this](App::GamePlay::LevelTargetClickedEvent& e) { clickedIds.push_back(e.Target()->Id); }));
        // A player who has read how to play: the level starts at once.
        App::UI::HowToPlayLayer::MarkShown();
        App::GamePlay::GameManager::Instance()->LoadLevel(level);
        ASSERT_TRUE(StepUntil(
            [] {
                auto* game = App::GamePlay::GameManager::Instance()->Game();
                return game && !game->ActiveTargets().empty() && game->ActiveTargets()[0] != 0;
            },
            600));
        Step(30);  // the slots' appear animation
        game = App::GamePlay::GameManager::Instance()->Game();
        area = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay))->OperateArea();
        camera = engine::render::Camera::Main();
    }
    App::GamePlay::LevelTarget* Target(int32_t id) {
        for (auto* t : game->Root()->GetNode()->GetComponentsInChildren<App::GamePlay::LevelTarget>(true)) {
            if (t->Id == id) return t;
        }
        return nullptr;
    }
    engine::Vector2 Screen(engine::Vector2 world) { return camera->WorldToScreenPoint(world).xy(); }
    // Moves the scene so that the target stands as near the view's centre as the bounds allow.
    void Centre(App::GamePlay::LevelTarget& target) {
        engine::Transform* root = area->SceneRoot();
        root->SetPosition(root->Position() + area->ViewBounds().center - target.GetTransform()->Position());
        area->RestrictSceneInViewBounds();
        Step();
    }
    void TapScreen(engine::Vector2 at) {
        engine::input::Input::FeedPointerDown(0, at);
        Step();
        engine::input::Input::FeedPointerUp(0, at);
        Step(2);
    }
    // A point inside the target's hit area, nearest the middle of its picture.
    engine::Vector2 Inside(App::GamePlay::LevelTarget& target) {
        const engine::Rect b = target.SpriteRenderer()->WorldBounds();
        for (int r = 0; r < 20; ++r) {
            for (int a = 0; a < 16; ++a) {
                const float angle = static_cast<float>(a) * 0.3927f;
                const engine::Vector2 p =
                    b.Center() + engine::Vector2{std::cos(angle), std::sin(angle)} * (b.width * 0.025f * r);
                if (engine::Physics2D::OverlapPoint(p) == target.PolygonCollider()) return p;
            }
        }
        ADD_FAILURE() << "no point inside target " << target.Id;
        return b.Center();
    }

    App::GamePlay::Game* game = nullptr;
    App::UI::GamePlayOperateArea* area = nullptr;
    engine::render::Camera* camera = nullptr;
    std::vector<int32_t> clickedIds;
};

TEST_F(PlayAreaTest, ATapJustOffTheOutlineIsFoundByARetryRing) {
    StartLevel(1);
    App::GamePlay::LevelTarget* target = Target(game->ActiveTargets()[0]);
    ASSERT_NE(target, nullptr);
    Centre(*target);
    // Walk right from inside until the outline is passed, then 0.015 units (x the scene's scale) further.
    engine::Vector2 p = Inside(*target);
    const float scale = area->SceneRoot()->LocalScale().x;
    while (engine::Physics2D::OverlapPoint(p) == target->PolygonCollider()) p.x += 0.002f * scale;
    p.x += 0.013f * scale;
    ASSERT_EQ(engine::Physics2D::OverlapPoint(p), nullptr);
    const int hp = game->HP();
    TapScreen(Screen(p));
    ASSERT_EQ(clickedIds.size(), 1u);
    EXPECT_EQ(clickedIds[0], target->Id);
    EXPECT_EQ(game->HP(), hp);
}

TEST_F(PlayAreaTest, TapsOnAnInactiveTargetOrTheBackgroundCostAHitPoint) {
    StartLevel(1);
    // A target of the level that is not in a slot: its hit area is off.
    const auto& active = game->ActiveTargets();
    App::GamePlay::LevelTarget* idle = nullptr;
    for (auto* t : game->Root()->GetNode()->GetComponentsInChildren<App::GamePlay::LevelTarget>()) {
        if (std::find(active.begin(), active.end(), t->Id) == active.end()) idle = t;
    }
    ASSERT_NE(idle, nullptr);
    Centre(*idle);
    const engine::Vector2 onIdle = idle->SpriteRenderer()->WorldBounds().Center();
    const int hp = game->HP();
    ASSERT_EQ(engine::Physics2D::OverlapPoint(onIdle), nullptr) << "an active target lies over the idle one";
    TapScreen(Screen(onIdle));
    EXPECT_EQ(game->HP(), hp - 1);
    // The background, far from every target.
    const engine::Vector2 corner = (area->ViewBounds().center - area->ViewBounds().extents * 0.9f).xy();
    ASSERT_EQ(engine::Physics2D::OverlapPoint(corner), nullptr);
    const int before = game->HP();
    TapScreen(Screen(corner));
    EXPECT_EQ(game->HP(), before - 1);
    EXPECT_TRUE(clickedIds.empty());
}

TEST_F(PlayAreaTest, ADragPansAndNeverTaps) {
    StartLevel(1);
    const engine::Vector3 before = area->SceneRoot()->Position();
    const int hp = game->HP();
    const engine::Vector2 from = Screen(area->ViewBounds().center.xy());
    engine::input::Input::FeedPointerDown(0, from);
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::input::Input::FeedPointerMove(0, from + engine::Vector2{-30.f * static_cast<float>(i), 0});
        Step();
    }
    Step(15);
    engine::input::Input::FeedPointerUp(0, from + engine::Vector2{-300, 0});
    Step(3);
    const engine::Vector3 after = area->SceneRoot()->Position();
    EXPECT_LT(after.x, before.x - 1.f) << "the scene follows the finger to the left";
    EXPECT_EQ(game->HP(), hp);
    EXPECT_TRUE(clickedIds.empty());
}

TEST_F(PlayAreaTest, PanningStopsAtTheViewBounds) {
    StartLevel(1);
    const engine::Vector2 from = Screen(area->ViewBounds().center.xy());
    engine::input::Input::FeedPointerDown(0, from);
    Step();
    for (int i = 1; i <= 40; ++i) {
        engine::input::Input::FeedPointerMove(0, from + engine::Vector2{80.f * static_cast<float>(i), 0});
        Step();
    }
    Step(10);
    const auto& view = area->ViewBounds();
    const float halfWidth = area->SceneRoot()->LocalScale().x * 0.5f * game->BackgroundRenderer()->LocalBounds().width;
    // Dragged far right: the scene's left edge stops at the view's left edge.
    EXPECT_NEAR(area->SceneRoot()->Position().x - halfWidth, view.center.x - view.extents.x, 1e-3f);
    // Turning back moves it at once.
    const float atEdge = area->SceneRoot()->Position().x;
    engine::input::Input::FeedPointerMove(0, from + engine::Vector2{3000.f, 0});
    Step(10);
    EXPECT_LT(area->SceneRoot()->Position().x, atEdge - 0.5f);
    engine::input::Input::FeedPointerUp(0, from);
    Step(2);
}

TEST_F(PlayAreaTest, WheelZoomStaysWithinTheScaleLimits) {
    StartLevel(1);
    const engine::Vector2 at = Screen(area->ViewBounds().center.xy());
    const float start = area->SceneRoot()->LocalScale().x;
    EXPECT_FLOAT_EQ(start, area->SceneScaleDefault());
    engine::input::Input::FeedWheel(at, 2);
    Step(30);
    EXPECT_GT(area->SceneRoot()->LocalScale().x, start);
    for (int i = 0; i < 10; ++i) {
        engine::input::Input::FeedWheel(at, 5);
        Step(3);
    }
    Step(30);
    EXPECT_LE(area->SceneRoot()->LocalScale().x, area->SceneScaleMax() + 1e-4f);
    EXPECT_GT(area->SceneRoot()->LocalScale().x, area->SceneScaleMax() * 0.95f);
    for (int i = 0; i < 20; ++i) {
        engine::input::Input::FeedWheel(at, -5);
        Step(3);
    }
    Step(30);
    EXPECT_GE(area->SceneRoot()->LocalScale().x, area->SceneScaleMin() - 1e-4f);
    EXPECT_TRUE(clickedIds.empty());
}

TEST_F(PlayAreaTest, WheelZoomKeepsThePointUnderTheCursor) {
    StartLevel(1);
    // Off the centre, where a zoom about the view's middle would carry the point away.
    const auto& view = area->ViewBounds();
    const engine::Vector2 cursor =
        Screen((view.center + engine::Vector3{view.extents.x * 0.45f, view.extents.y * 0.3f, 0}).xy());
    auto underCursor = [&] { return area->SceneRoot()->InverseTransformPoint(area->GetPointerWorldPosition(cursor)); };
    const engine::Vector3 before = underCursor();
    const float start = area->SceneRoot()->LocalScale().x;
    for (int i = 0; i < 4; ++i) {
        engine::input::Input::FeedWheel(cursor, 2);
        Step(4);
    }
    Step(40);
    ASSERT_GT(area->SceneRoot()->LocalScale().x, start * 1.5f);
    const engine::Vector3 after = underCursor();
    const engine::Vector2 drift = Screen(area->SceneRoot()->TransformPoint(before).xy()) - cursor;
    EXPECT_LT(std::hypot(drift.x, drift.y), 2.f)
        << "the scene point under the cursor moved " << drift.x << ", " << drift.y << " px (" << after.x - before.x
        << ", " << after.y - before.y << " scene units)";
    EXPECT_TRUE(clickedIds.empty());
}

// Every level's smallest target can be brought to a fair size to tap on the default window: at the closest
// zoom the shorter side of the box round its outline takes at least 64 px.
TEST_F(PlayAreaTest, TheSmallestTargetOfEveryLevelReaches64PxAtTheClosestZoom) {
    StartLevel(1);
    Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(app::BuiltContentServerUrl());
    auto table = App::Config::ConfigManager::Instance().GetConfig<App::Config::LevelConfigTable>();
    ASSERT_NE(table, nullptr);
    auto* manager = App::GamePlay::GameManager::Instance();
    int levels = 0;
    for (const auto& [level, row] : table->Rows()) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (level != 1) {
            manager->ExitLevel();
            Step();
            manager->LoadLevel(level);
            ASSERT_TRUE(StepUntil(
                [&] {
                    auto* playing = manager->Game();
                    return playing && playing->LevelID() == level && !playing->ActiveTargets().empty() &&
                           playing->ActiveTargets()[0] != 0 && manager->Root();
                },
                1200))
                << manager->LastLoadError();
            Step(2);
            game = manager->Game();
            area = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay))->OperateArea();
        }
        const float toClosest = area->SceneScaleMax() / area->SceneRoot()->LocalScale().x;
        float smallest = 1e9f;
        for (auto* t : game->Root()->GetNode()->GetComponentsInChildren<App::GamePlay::LevelTarget>(true)) {
            const engine::Rect b = t->PolygonCollider()->Bounds();
            const engine::Vector2 size = Screen(b.Max()) - Screen(b.Min());
            smallest = std::min(smallest, std::min(std::fabs(size.x), std::fabs(size.y)) * toClosest);
        }
        EXPECT_GE(smallest, 64.f);
        ++levels;
    }
    EXPECT_GE(levels, 30);
}

// A level won before, played again from the levels screen: its stage-clear gold is paid again, its stage's
// gift (the level-pass reward after level 3) is not, and the saved level stays where the player had got to.
TEST_F(PlayAreaTest, ALevelReplayedFromTheLevelsScreenPaysItsRewardsButNoStageGift) {
    engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(7);
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 600));
    App::UI::HowToPlayLayer::MarkShown();
    App::Data::DB::User().SetLevel(6);  // levels 1 to 5 won
    auto& bag = App::Data::DB::Bag();
    const int goldBefore = bag.GetItem(App::Data::BagItemType::Gold);

    Tap(*Current(LayerTag::Main)->GetNode()->GetTransform()->Find("SafeArea/LevelsButton")->GetNode());
    ASSERT_TRUE(
        StepUntil([] { return dynamic_cast<App::UI::LevelsLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
    auto* levels = dynamic_cast<App::UI::LevelsLayer*>(Current(LayerTag::Popup));
    ASSERT_TRUE(StepUntil([&] { return levels->Grid()->GetItemByIndex(5) != nullptr; }, 120)) << "six levels reached";
    Step(20);
    EXPECT_EQ(levels->Grid()->GetItemByIndex(6), nullptr) << "level 7 is not reached";
    engine::Vector3 corners[4];
    levels->Grid()->GetItemByIndex(1)->GetRectTransform()->GetWorldCorners(corners);
    TapScreen({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    auto* manager = App::GamePlay::GameManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return manager->Game() && !manager->Game()->ActiveTargets().empty(); }, 600));
    EXPECT_EQ(manager->Game()->LevelID(), 2);
    Step(30);
    auto* play = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->LevelText()->GetText(), "Level 2");

    // Wins the level being played as the game would have it after each flight: every active target
    // collected, each stage-clear screen's gold claimed without an ad; returns with the victory screen up.
    auto winByCollecting = [&](std::vector<std::string>& seen) {
        for (int frame = 0; frame < 6000; ++frame) {
            Tolmar::Layer::LayerContent* top = Current(LayerTag::Popup);
            if (top) {
                if (seen.empty() || seen.back() != top->TypeName()) seen.push_back(top->TypeName());
                if (dynamic_cast<App::UI::GameVictoryLayer*>(top)) return;
                if (dynamic_cast<App::UI::StageClearLayer*>(top)) {
                    engine::Node* normal = top->GetNode()->GetTransform()->Find("Panel/Normal")->GetNode();
                    if (normal->GetComponent<engine::ui::Button>()->IsInteractable()) Tap(*normal);
                }
            } else if (App::GamePlay::Game* playing = App::GamePlay::GameManager::Instance()->Game()) {
                for (int32_t id : std::vector<int32_t>(playing->ActiveTargets())) {
                    if (id != 0) playing->CollectTarget(id);
                }
            }
            Step();
        }
        ADD_FAILURE() << "the level did not end";
    };
    // Level 2, then on to level 3, the last of the first level stage.
    std::vector<std::string> screens;
    auto constants = App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
    int expected = 0;
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(StepUntil(
            [&] {
                return manager->Game() && manager->Game()->LevelID() == level &&
                       !manager->Game()->ActiveTargets().empty();
            },
            600));
        expected += (manager->Game()->SegmentCount() - 1) * constants->SegmentNormalRewardCount();
        winByCollecting(screens);
        Step(240);  // the victory screen's animation: a stage's gift would open the level-pass reward now
        EXPECT_NE(dynamic_cast<App::UI::GameVictoryLayer*>(Current(LayerTag::Popup)), nullptr);
        EXPECT_EQ(App::Data::DB::User().Level(), 6);
        Tap(*Current(LayerTag::Popup)
                 ->GetNode()
                 ->GetTransform()
                 ->Find(level == 2 ? "Panel/Continue" : "Panel/Home")
                 ->GetNode());
    }
    ASSERT_TRUE(StepUntil([&] { return manager->Game() == nullptr; }, 600));
    EXPECT_GT(expected, 0);
    EXPECT_EQ(bag.GetItem(App::Data::BagItemType::Gold) - goldBefore, expected) << "the stage-clear gold, and no gift";
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "LevelPassRewardLayer"), 0);
    EXPECT_EQ(App::Data::DB::User().Level(), 6);
}

// Escape is the back key: during play it pauses, on a pop-up it closes the pop-up on top.
TEST_F(PlayAreaTest, EscapePausesThePlayAndClosesTheTopPopUp) {
    StartLevel(1);
    auto escape = [] {
        engine::input::Input::FeedKey(engine::input::KeyCode::Escape, true);
        Step();
        engine::input::Input::FeedKey(engine::input::KeyCode::Escape, false);
        Step();
    };
    auto top = [] { return Current(LayerTag::Popup); };
    escape();
    ASSERT_TRUE(StepUntil([&] { return dynamic_cast<App::UI::PauseLayer*>(top()) != nullptr; }, 120));
    Step(20);
    // The settings over the pause screen: back closes the settings only, then the pause screen.
    auto* pause = top();
    Tap(*pause->GetNode()->GetTransform()->Find("Panel/Settings")->GetNode());
    ASSERT_TRUE(StepUntil([&] { return top() != pause && top() != nullptr; }, 120));
    Step(20);
    escape();
    ASSERT_TRUE(StepUntil([&] { return top() == pause; }, 120));
    Step(20);
    escape();
    ASSERT_TRUE(StepUntil([&] { return top() == nullptr; }, 120));
    EXPECT_NE(App::GamePlay::GameManager::Instance()->Game(), nullptr) << "still playing";
    EXPECT_EQ(game->HP(), 5);
}

// Leaving a level through pause, home and quit brings the main screen back with its gold bar, as leaving
// from the victory screen does.
TEST_F(PlayAreaTest, QuittingALevelBringsTheGoldBarBack) {
    StartLevel(1);
    auto barShown = [] {
        auto* bar = App::UI::TitleBarLayer::Instance();
        return bar && bar->GetNode()->ActiveInHierarchy();
    };
    EXPECT_FALSE(barShown()) << "no gold bar during play";
    dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay))->OpenPause();
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::PauseLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
    Step(20);
    Tap(*Current(LayerTag::Popup)->GetNode()->GetTransform()->Find("Panel/Home")->GetNode());
    ASSERT_TRUE(
        StepUntil([] { return dynamic_cast<App::UI::GameQuitLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
    Step(20);
    Tap(*Current(LayerTag::Popup)->GetNode()->GetTransform()->Find("Panel/Quit")->GetNode());
    ASSERT_TRUE(StepUntil(
        [] {
            return App::GamePlay::GameManager::Instance()->Game() == nullptr &&
                   LayerManager::Instance()->IsLayerVisible(LayerTag::Main);
        },
        120));
    Step(30);
    EXPECT_TRUE(barShown());
}

// Play tapped for a server-only level whose cached bundles are there but damaged, with no content server to
// fetch them again: the gameplay screen opened and hid the gold bar before the level failed to load; the main
// screen, which stayed up all along, keeps its bar.
TEST_F(PlayEndToEnd, ALevelThatCannotLoadLeavesTheGoldBarOnTheMainScreen) {
    app::InstantiateStartScene(*app::LoadStartScene());
    auto* bundles = Tolmar::ABM::AssetBundleManager::Instance();
    bundles->SetupRemote(app::FileUrl(std::filesystem::path(::testing::TempDir()) / "findscape-no-content-server"));
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main)) != nullptr; }, 600));
    auto barShown = [] {
        auto* bar = App::UI::TitleBarLayer::Instance();
        return bar && bar->GetNode()->ActiveInHierarchy();
    };
    ASSERT_TRUE(StepUntil(barShown, 120));
    const auto cached = App::GamePlay::LevelDownload::MissingBundles(4);
    ASSERT_FALSE(cached.empty());
    for (const auto& info : cached) {
        const std::filesystem::path path = bundles->GetUpdatedPath(info);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "not a bundle";
    }
    ASSERT_TRUE(App::GamePlay::LevelDownload::MissingBundles(4).empty());

    App::UI::HowToPlayLayer::MarkShown();
    App::Data::DB::User().SetLevel(4);
    dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main))->EnterLevel();
    ASSERT_TRUE(StepUntil([] { return !App::GamePlay::GameManager::Instance()->LastLoadError().empty(); }, 600))
        << "level 4 should fail to load";
    Step(30);
    EXPECT_EQ(App::GamePlay::GameManager::Instance()->Game(), nullptr);
    EXPECT_TRUE(LayerManager::Instance()->IsLayerVisible(LayerTag::Main));
    EXPECT_TRUE(barShown()) << "the gold bar went with the level that did not load";
}

// The stage's counter counts the last target found in it: "3/3" until the next stage starts, not the next
// stage's "0/3" the moment its last target is found.
TEST_F(PlayAreaTest, TheStageCounterShowsAFullStageWhenItsLastTargetIsFound) {
    StartLevel(1);
    auto* play = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    ASSERT_NE(play, nullptr);
    const int full = game->GetSegmentFullTargetCount(0);
    ASSERT_GT(game->SegmentCount(), 1);
    for (int found = 1; found <= full; ++found) {
        const std::vector<int32_t> active = game->ActiveTargets();
        auto it = std::find_if(active.begin(), active.end(), [](int32_t id) { return id != 0; });
        ASSERT_NE(it, active.end());
        game->CollectTarget(*it);
        EXPECT_EQ(play->SegmentProgressText()->GetText(), std::to_string(found) + "/" + std::to_string(full));
    }
    EXPECT_FLOAT_EQ(play->SegmentProgressBar()->FillAmount(), 1.f);
}

TEST_F(PlayAreaTest, TwoFingersPinchWithinTheLimitsAndTheirCentrePans) {
    StartLevel(1);
    const engine::Vector2 centre = Screen(area->ViewBounds().center.xy());
    const float start = area->SceneRoot()->LocalScale().x;
    const int hp = game->HP();
    auto fingers = [&](engine::Vector2 middle, float apart) {
        engine::input::Input::FeedPointerMove(0, middle - engine::Vector2{apart, 0});
        engine::input::Input::FeedPointerMove(1, middle + engine::Vector2{apart, 0});
        Step();
    };
    engine::input::Input::FeedPointerDown(0, centre - engine::Vector2{60, 0});
    Step();
    engine::input::Input::FeedPointerDown(1, centre + engine::Vector2{60, 0});
    Step();
    for (int i = 1; i <= 12; ++i) fingers(centre, 60.f + 20.f * static_cast<float>(i));
    Step(30);
    const float spread = area->SceneRoot()->LocalScale().x;
    EXPECT_GT(spread, start * 1.2f) << "fingers apart zoom in";
    EXPECT_LE(spread, area->SceneScaleMax() + 1e-4f);

    // Both fingers to the right at the same distance: the scene follows their centre, at the same scale.
    const float x = area->SceneRoot()->Position().x;
    for (int i = 1; i <= 10; ++i) fingers(centre + engine::Vector2{12.f * static_cast<float>(i), 0}, 300);
    Step(30);
    EXPECT_GT(area->SceneRoot()->Position().x, x + 0.1f);
    EXPECT_NEAR(area->SceneRoot()->LocalScale().x, spread, spread * 0.02f);

    // Far together: down to the smallest scale and no further.
    for (int i = 1; i <= 40; ++i) fingers(centre, std::max(300.f - 10.f * static_cast<float>(i), 4.f));
    Step(30);
    EXPECT_GE(area->SceneRoot()->LocalScale().x, area->SceneScaleMin() - 1e-4f);
    EXPECT_LT(area->SceneRoot()->LocalScale().x, spread);
    engine::input::Input::FeedPointerUp(1, centre);
    Step();
    engine::input::Input::FeedPointerUp(0, centre);
    Step(3);
    EXPECT_EQ(game->HP(), hp) << "a pinch is no tap";
    EXPECT_TRUE(clickedIds.empty());
}

// Resuming from the pause screen shows an interstitial from the level the ad table names on, never before.
TEST_F(PlayAreaTest, ResumingFromPauseShowsAnInterstitialFromItsLevelOn) {
    StartLevel(1);
    auto ads = App::Config::ConfigManager::Instance().GetConfig<App::Config::AdConst>();
    ASSERT_TRUE(ads);
    auto* screen = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    for (const int saved : {ads->PauseInterstitialStartLevel() - 1, ads->PauseInterstitialStartLevel()}) {
        App::Data::DB::User().SetLevel(saved);
        ASSERT_TRUE(StepUntil(
            [] {
                return dynamic_cast<App::SDK::TestAdProvider&>(App::SDK::IAdMediationSdk::Current())
                    .IsInterstitialReady();
            },
            600));
        Tap(*Child(*screen->GetNode(), "Pause"));
        ASSERT_TRUE(
            StepUntil([] { return dynamic_cast<App::UI::PauseLayer*>(Current(LayerTag::Popup)) != nullptr; }, 120));
        Step(30);
        Tap(*Child(*Current(LayerTag::Popup)->GetNode(), "Resume"));
        Step(30);
        auto* overlay = dynamic_cast<App::SDK::TestAdProvider&>(App::SDK::IAdMediationSdk::Current()).Overlay();
        const bool shown = overlay && overlay->Showing();
        EXPECT_EQ(shown, saved >= ads->PauseInterstitialStartLevel()) << "saved level " << saved;
        if (shown) {
            ASSERT_TRUE(StepUntil([&] { return overlay->Remaining() <= 0; }, 1200));
            overlay->OnClickClose();
            Step(10);
        }
        EXPECT_EQ(Current(LayerTag::Popup), nullptr) << "back in the level";
    }
}

}  // namespace
