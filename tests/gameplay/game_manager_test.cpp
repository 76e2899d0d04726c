// Levels loaded through GameManager over packed content: a packaged level and a server-only one (fetched
// from a real HTTP server), the scene's nodes as the description places them, and the ways a load can fail,
// each of which brings the player back to the main screen.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "config/config_manager.h"
#include "config/level_config_table.h"
#include "content/asset_bundle_manager.h"
#include "content/asset_ref.h"
#include "content/config_text_loader.h"
#include "content/version_config.h"
#include "data/db.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/platform/paths.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "events/event_center.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "gameplay/level_target.h"
#include "layers/layer_controller.h"
#include "layers/layer_loader.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "support/engine_fixture.h"
#include "support/http_server.h"
#include "support/log_capture.h"
#include "tools/pack/content_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace App::GamePlay;
using App::UI::LayerTag;
using Tolmar::ABM::AssetBundleManager;
using Tolmar::Layer::LayerManager;

// WriteContent puts it in the pack's settings and SetUp hands it to Init. The two have to match,
// or the encrypted config bundle with the level table cannot be read.
constexpr const char* kPassword = "levels-test";

// Builds the smallest screen template the tests need: a root with a LayerContent component,
// anchored from 0 to 1 with size 0 so that it fills its parent. The name given here is what the
// tests later find as the node's name.
std::string Screen(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [0, 0],
               "components": [{"type": "LayerContent"}]})";
}

// A 4 x 2 units scene with an atlas of a disc and a box (0.4 units each); level 1 is packaged, level 2 and its
// scene are server-only, level 9's description does not parse.
void WriteContent(test::ContentTree& tree) {
    tree.Write("content.json", std::string(R"({"versionNum": 1, "password": ")") + kPassword +
                                   R"(", "encrypted": ["config/*"], "remote": ["levels/far", "levels/farscene"]})");
    // The last column cuts the sequence into segments by length: for level 1, 3|1 makes 11, 12 and
    // 13 the first segment and 14 the second. Level 2 has a single segment of two targets. The ids
    // jump from 2 to 9, so there is no level 3 to go on to.
    tree.Write("bundles/config/tables/LevelConfig.csv",
               "#Id,Scene,TargetSequence,TargetSegment\n"
               "1,levels/near/Level001,11|12|13|14,3|1\n"
               "2,levels/far/Level002,21|22,2\n"
               "9,levels/broken/NotJson,11,1\n");
    // Both levels get the same art but in separate bundles, so that level 2 takes nothing from the
    // packaged scene. The background's 400 x 200 pixels make 4 x 2 units, that is 100 pixels to a
    // unit, and a 40 pixel sprite is 0.4 units wide.
    for (const char* scene : {"scene", "farscene"}) {
        const std::string folder = std::string("bundles/levels/") + scene;
        tree.Write(folder + "/Background.png", test::MakePng(400, 200, [](int, int) { return 0x806040FFu; }));
        tree.Write(folder + "/Objects.atlas/Disc.png", test::MakeDiscPng(40, 0xFF0000FFu));
        tree.Write(folder + "/Objects.atlas/Box.png", test::MakePng(40, 40, [](int, int) { return 0x00FF00FFu; }));
    }
    // Some members are left out on purpose for the test of level 1: target 13 has no y and no
    // scale. The covers show three cases: one follows a target in the sequence, one has
    // FollowTargetID 0 and stands by itself, and one follows target 15, which the sequence does
    // not name.
    tree.Write("bundles/levels/near/Level001.json", R"({
  "BackgroundPath": "levels/scene/Background",
  "AtlasPath": "levels/scene/Objects",
  "Targets": [
    {"Id": 11, "SpritePath": "Disc", "Position": {"x": -1, "y": 0.5}, "Rotation": 0, "ScaleX": 1, "ScaleY": 1, "SortingOrder": 2},
    {"Id": 12, "SpritePath": "Box", "Position": {"x": 1, "y": -0.5}, "Rotation": 90, "ScaleX": 0.5, "ScaleY": 0.75, "SortingOrder": 3},
    {"Id": 13, "SpritePath": "Disc", "Position": {"x": 0}, "Rotation": -30, "SortingOrder": 4},
    {"Id": 14, "SpritePath": "Box", "Position": {"x": 1.5, "y": 0.5}, "SortingOrder": 2},
    {"Id": 15, "SpritePath": "Disc", "Position": {"x": 0, "y": -0.7}, "SortingOrder": 2}
  ],
  "Covers": [
    {"SpritePath": "Box", "LocalPosition": {"x": 0.3, "y": 0}, "SortingOrder": 5, "FollowTargetID": 11},
    {"SpritePath": "Disc", "LocalPosition": {"x": -1.5, "y": -0.5}, "SortingOrder": 1, "FollowTargetID": 0},
    {"SpritePath": "Box", "LocalPosition": {"x": 0.35, "y": 0}, "SortingOrder": 5, "FollowTargetID": 15}
  ]
}
)");
    // This description has no Covers member, so loading level 2 also shows that covers are
    // optional.
    tree.Write("bundles/levels/far/Level002.json", R"({
  "BackgroundPath": "levels/farscene/Background",
  "AtlasPath": "levels/farscene/Objects",
  "Targets": [
    {"Id": 21, "SpritePath": "Disc", "Position": {"x": -0.5, "y": 0}, "SortingOrder": 1},
    {"Id": 22, "SpritePath": "Box", "Position": {"x": 0.5, "y": 0.25}, "Rotation": 45, "SortingOrder": 1}
  ]
}
)");
    // Descriptions the content build does not read as such (text, not .json), so they reach the game.
    tree.Write("bundles/levels/broken/NotJson.txt", "{\"Targets\": [");
    // Ends inside the open Targets array, so the text added to it has to close both the array and
    // the object. The descriptions built on it have a valid background and atlas, which leaves the
    // member under test as the one thing wrong.
    const std::string head =
        R"({"BackgroundPath": "levels/scene/Background", "AtlasPath": "levels/scene/Objects", "Targets": [)";
    tree.Write("bundles/levels/broken/MissingSprite.txt", head + R"({"Id": 11, "SpritePath": "Lamp"}]})");
    tree.Write("bundles/levels/broken/ZeroId.txt", head + R"({"Id": 0, "SpritePath": "Disc"}]})");
    tree.Write("bundles/levels/broken/TwiceId.txt",
               head + R"({"Id": 11, "SpritePath": "Disc"}, {"Id": 11, "SpritePath": "Box"}]})");
    // Written without the shared head because the background path itself has to be wrong. It lists
    // no targets either, yet the error expected for it is the background's.
    tree.Write("bundles/levels/broken/NoBackground.txt",
               R"({"BackgroundPath": "levels/scene/Nothing", "AtlasPath": "levels/scene/Objects"})");
    tree.Write("bundles/levels/broken/BadCoverSprite.txt",
               head + R"({"Id": 11, "SpritePath": "Disc"}], "Covers": [{"SpritePath": "Curtain"}]})");
    tree.Write("bundles/ui/gameplay/GamePlayLayer.template.json", Screen("GamePlayLayer"));
    tree.Write("bundles/ui/main/MainLayer.template.json", Screen("MainLayer"));
}

using test::StepUntil;

// Makes a level row without the config table, so that a description can be loaded under a chosen
// sequence.
App::Config::LevelConfig Row(int32_t id, const std::string& scene, std::vector<int32_t> sequence) {
    App::Config::LevelConfig row;
    row.SetId(id);
    row.SetScene(Tolmar::ABM::AssetRef::Parse(scene));
    // One segment covers the whole sequence: {11} gives {1}. The size has to be read before the
    // next line moves the vector away.
    row.TargetSegment = {static_cast<int32_t>(sequence.size())};
    row.TargetSequence = std::move(sequence);
    return row;
}

// The content is packed once for the suite and shared through tree_, while the server, the log
// capture and the list of announced levels are new for each test. SetUp brings up content, config
// and layers in the order they depend on each other and ends with the main screen open, the state
// a player starts a level from.
class GameManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new test::ContentTree();
        WriteContent(*tree_);
        const pack::PackResult result = tree_->Pack(false, true);
        ASSERT_EQ(result.exitCode, 0) << tree_->Errors();
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(tree_, nullptr);
        // The order matters: the content manager is pointed at the packed output before Init, and
        // the config tables are read from bundles, so they can be loaded only after it.
        engine::platform::Paths::SetPackagedFolder(tree_->Out());
        AssetBundleManager::Instance()->Init("assetpack/vc", kPassword);
        AssetBundleManager::Instance()->SetupRemote(server_.BaseUrl());
        App::Data::DB::Init("levels");
        App::Config::ConfigManager::SetTextLoader(&Tolmar::ABM::LoadConfigTextAsync);
        auto config = App::Config::ConfigManager::Instance().LoadConfigsAsync(
            {App::Config::ConfigClass::Of<App::Config::LevelConfigTable>()});
        ASSERT_TRUE(StepUntil([&] { return config.IsCompleted(); }));
        // A faulted task counts as completed too, so the wait above does not prove success; the
        // result is asked for as well.
        config.Result();

        engine::Node* node = engine::Node::CreateUI("LayerManager");
        node->AddComponent<engine::ui::Canvas>();
        node->AddComponent<LayerManager>();
        // No controller is passed for this layer, yet it has one afterwards: GamePlayScreens reads
        // its content count. The main layer is given a stack controller explicitly.
        Layers().CreateLayer(LayerTag::GamePlay, nullptr);
        Layers().CreateLayer(LayerTag::Main, std::make_shared<Tolmar::Layer::StackLayerController>());
        Layers().AddAsyncLayerLoader(&App::UI::LayerLoader::LoadLayerAsync);
        engine::Engine::Get().Step(1 / 60.f);
        // The main screen has to be there before a level starts, since the tests check that it is
        // hidden during play and comes back afterwards.
        auto main = Layers().LoadContentAsync(LayerTag::Main, "ui/main/MainLayer");
        ASSERT_TRUE(StepUntil([&] { return main.IsCompleted(); }));
        ASSERT_FALSE(main.Result().IsNull());

        subscriber_.Subscribe(Tolmar::EventCenter::EventHandler<LevelLoadedEvent>([this](LevelLoadedEvent& e) {
            announced_.push_back(e.Game());
            // Every target has its hit area by the time the level is announced.
            for (engine::Node* target : Targets()) {
                EXPECT_NE(target->GetComponent<engine::PolygonCollider2D>(), nullptr) << target->Name();
            }
        }));
    }
    // The subscribed handler captures this fixture, so it is removed before the fixture goes away.
    // The config manager and the packaged folder are global and would otherwise carry over into
    // the next test.
    void TearDown() override {
        subscriber_.Dispose();
        App::Config::ConfigManager::Instance().Destroy();
        engine::platform::Paths::SetPackagedFolder({});
    }

    static LayerManager& Layers() { return *LayerManager::Instance(); }
    static GameManager& Manager() { return *GameManager::Instance(); }
    bool MainShown() const { return Layers().GetLayer(LayerTag::Main)->GetNode()->ActiveSelf(); }
    int GamePlayScreens() const { return Layers().GetLayerController(LayerTag::GamePlay)->ContentCount(); }

    // Gives null both when there is no root and when the root has no scene, so tests use it to
    // find the scene as well as to show that it is gone.
    engine::Node* Scene() const {
        engine::Transform* root = Manager().Root();
        return root ? root->GetNode()->FindChild("Scene") : nullptr;
    }
    // Without a scene the list is empty, and a loop over it then checks nothing. Tests that loop
    // over it therefore also check the scene's children by name.
    std::vector<engine::Node*> Targets() const {
        std::vector<engine::Node*> targets;
        if (engine::Node* scene = Scene()) {
            for (auto* target : scene->GetComponentsInChildren<LevelTarget>(true)) targets.push_back(target->GetNode());
        }
        return targets;
    }
    // Lists direct children in order, so comparing the whole list catches an extra node or a
    // changed order as well as an absent one.
    std::vector<std::string> ChildNames(const engine::Node& node) const {
        std::vector<std::string> names;
        for (const auto& child : node.Children()) names.push_back(child->Name());
        return names;
    }

    // Starts the level and runs until it is announced or its Game is gone.
    bool Play(int32_t level) {
        // announced_ keeps the levels announced earlier in the test, so success is measured
        // against the count at the start. False means that the game went away or that the wait ran
        // out, and the latter also fails the expectation below.
        const size_t before = announced_.size();
        Manager().LoadLevel(level);
        EXPECT_TRUE(StepUntil([&] { return announced_.size() > before || !Manager().Game(); }));
        return announced_.size() > before;
    }

    // Builds the request path from the loaded version data, so the tests need not know the file
    // names the packer chose. It works only after Init, and at() throws for a bundle name that is
    // not listed.
    std::string ServerPath(const std::string& bundle) const {
        const auto& info = AssetBundleManager::Instance()->BundleInfoDict().at(bundle);
        return "/" + AssetBundleManager::Instance()->GetVersionConfig().BundleRelativePath + "/" +
               info.GetUpdatedBundleName() + ".bytes";
    }

    static inline test::ContentTree* tree_ = nullptr;
    // Members are constructed before SetUp runs, so a null tree_ has to be handled here; SetUp
    // then stops the test with its own assertion.
    test::HttpServer server_{tree_ ? tree_->Server() : fs::path()};
    test::LogCapture log_;
    Tolmar::EventCenter::EventSubscriber subscriber_;
    // Used for counting and for comparing addresses. After a replay or an exit the earlier games
    // may be gone, so old entries must not be dereferenced.
    std::vector<Game*> announced_;
};

// Position and rotation are world values that go through float arithmetic, so x, y and the angle
// get a tolerance. Depth and local scale are expected to arrive exactly as given.
void ExpectPlacement(const engine::Node& node, engine::Vector3 position, float rotation, engine::Vector3 scale,
                     int order) {
    SCOPED_TRACE(node.Name());
    const engine::Transform* transform = node.GetTransform();
    EXPECT_NEAR(transform->Position().x, position.x, 1e-5);
    EXPECT_NEAR(transform->Position().y, position.y, 1e-5);
    EXPECT_EQ(transform->Position().z, position.z);
    EXPECT_NEAR(transform->Rotation(), rotation, 1e-4);
    EXPECT_EQ(transform->LocalScale().x, scale.x);
    EXPECT_EQ(transform->LocalScale().y, scale.y);
    EXPECT_EQ(transform->LocalScale().z, scale.z);
    EXPECT_EQ(node.GetComponent<engine::render::SpriteRenderer>()->SortingOrder(), order);
}

TEST_F(GameManagerTest, APackagedLevelBuildsItsSceneAsTheDescriptionPlacesIt) {
    ASSERT_TRUE(Play(1)) << Manager().LastLoadError();
    ASSERT_EQ(announced_.size(), 1u);
    Game* game = Manager().Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(announced_[0], game);
    EXPECT_EQ(game->LevelID(), 1);
    EXPECT_EQ(game->HP(), 5);

    // The gameplay screen opened on its layer and the main screen's layer is hidden.
    ASSERT_EQ(GamePlayScreens(), 1);
    EXPECT_EQ(Layers().GetLayerController(LayerTag::GamePlay)->CurrentContent()->GetNode()->Name(), "GamePlayLayer");
    EXPECT_FALSE(MainShown());

    engine::Node* root = Manager().Root()->GetNode();
    EXPECT_EQ(root->Name(), "GameRoot");
    EXPECT_EQ(root->Parent(), nullptr);
    engine::Node* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // There are two roots: the manager's is the outer GameRoot node, the game's is the Scene node
    // inside it.
    EXPECT_EQ(game->Root(), scene->GetTransform());
    EXPECT_EQ(scene->GetTransform()->LocalPosition().x, 0);
    // Target 15 is not in the sequence and gets no node, nor does the cover that follows it; the cover of
    // target 11 hangs under it.
    EXPECT_EQ(ChildNames(*scene), (std::vector<std::string>{"Background", "Target_11", "Target_12", "Target_13",
                                                            "Target_14", "Cover_Disc"}));
    engine::Node* background = scene->FindChild("Background");
    EXPECT_EQ(game->BackgroundRenderer(), background->GetComponent<engine::render::SpriteRenderer>());
    EXPECT_EQ(game->BackgroundRenderer()->GetSprite()->Name(), "Background");

    ExpectPlacement(*scene->FindChild("Target_11"), {-1, 0.5f, 0}, 0, {1, 1, 1}, 2);
    ExpectPlacement(*scene->FindChild("Target_12"), {1, -0.5f, 0}, 90, {0.5f, 0.75f, 1}, 3);
    // Missing members keep their defaults: y 0, scale 1 x 1.
    ExpectPlacement(*scene->FindChild("Target_13"), {0, 0, 0}, -30, {1, 1, 1}, 4);
    ExpectPlacement(*scene->FindChild("Target_14"), {1.5f, 0.5f, 0}, 0, {1, 1, 1}, 2);
    ExpectPlacement(*scene->FindChild("Cover_Disc"), {-1.5f, -0.5f, 0}, 0, {1, 1, 1}, 1);
    engine::Node* cover = scene->FindChild("Target_11/Cover_Box");
    ASSERT_NE(cover, nullptr);
    // The offset is relative to the followed target: with Target_11 at x -1, a local 0.3 puts the
    // cover at -0.7 in the world.
    EXPECT_EQ(cover->GetTransform()->LocalPosition().x, 0.3f);
    EXPECT_EQ(cover->GetTransform()->LocalRotation(), 0);
    EXPECT_EQ(cover->GetComponent<engine::render::SpriteRenderer>()->SortingOrder(), 5);
    EXPECT_EQ(cover->GetComponent<engine::render::SpriteRenderer>()->GetSprite()->Name(), "Box");

    for (engine::Node* target : Targets()) {
        SCOPED_TRACE(target->Name());
        auto* levelTarget = target->GetComponent<LevelTarget>();
        EXPECT_EQ(target->Name(), "Target_" + std::to_string(levelTarget->Id));
        // Compares addresses, not names: the sprite the game returns for an id has to be the very
        // object the target's renderer shows.
        EXPECT_EQ(levelTarget->SpriteRenderer()->GetSprite().Get(), game->GetTargetSprite(levelTarget->Id).get());
        auto* collider = levelTarget->PolygonCollider();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->Enabled()) << "not hit before it is activated";
        EXPECT_TRUE(collider->IsTrigger());
        EXPECT_GT(collider->PathCount(), 0);
    }
    EXPECT_EQ(game->GetTargetSprite(12)->Name(), "Box");

    // Activation switches the hit areas of the segment's targets on; collection hides the target with its cover.
    game->StartSegment();
    EXPECT_TRUE(scene->FindChild("Target_11")->GetComponent<engine::PolygonCollider2D>()->Enabled());
    EXPECT_FALSE(scene->FindChild("Target_14")->GetComponent<engine::PolygonCollider2D>()->Enabled());
    game->CollectTarget(11);
    EXPECT_FALSE(scene->FindChild("Target_11")->ActiveSelf());
    // The cover is a child of Target_11 and disappears with it, which shows in its state in the
    // hierarchy rather than in a flag of its own.
    EXPECT_FALSE(cover->ActiveInHierarchy());
    EXPECT_FALSE(scene->FindChild("Target_11")->GetComponent<engine::PolygonCollider2D>()->Enabled());
    EXPECT_TRUE(scene->FindChild("Cover_Disc")->ActiveInHierarchy()) << "a cover of its own stays";
    // The message after << is evaluated only if the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(GameManagerTest, AServerOnlyLevelIsDownloadedOnFirstPlay) {
    ASSERT_TRUE(Play(2)) << Manager().LastLoadError();
    // Description and art lie in two bundles, and each is requested once, even though the
    // background and the atlas both come from the second.
    EXPECT_EQ(server_.RequestCount(ServerPath("levels/far")), 1);
    EXPECT_EQ(server_.RequestCount(ServerPath("levels/farscene")), 1);
    engine::Node* scene = Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(ChildNames(*scene), (std::vector<std::string>{"Background", "Target_21", "Target_22"}));
    ExpectPlacement(*scene->FindChild("Target_22"), {0.5f, 0.25f, 0}, 45, {1, 1, 1}, 1);
    for (engine::Node* target : Targets()) {
        EXPECT_FALSE(target->GetComponent<engine::PolygonCollider2D>()->Enabled()) << target->Name();
    }

    // Played again, it comes from the writable folder.
    Manager().ReplayGame();
    ASSERT_TRUE(StepUntil([&] { return announced_.size() == 2; }));
    // The count is still 1 after the second announcement, so the replay made no further request
    // for the scene's bundle.
    EXPECT_EQ(server_.RequestCount(ServerPath("levels/farscene")), 1);
}

TEST_F(GameManagerTest, ALevelThatCannotBeDownloadedLeavesThePlayerOnTheMainScreenAndCanBeRetried) {
    std::vector<std::string> told;
    engine::Connection listening =
        Manager().OnLoadFailed().Connect([&](const std::string& message) { told.push_back(message); });
    // Only the art bundle fails. The description's bundle can still arrive, so the load breaks off
    // halfway, and the checks below have to cover both bundles.
    server_.SetFault(ServerPath("levels/farscene"), {.status = 503});
    EXPECT_FALSE(Play(2));
    EXPECT_EQ(Manager().Game(), nullptr);
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(GamePlayScreens(), 0);
    EXPECT_TRUE(announced_.empty());
    const std::string& error = Manager().LastLoadError();
    EXPECT_EQ(
        error,
        "Level 2 could not be loaded: its download failed: the content server could not be reached or refused it");
    // Comparing the whole list shows that the listener was told exactly once, with the same text
    // that LastLoadError keeps.
    EXPECT_EQ(told, std::vector<std::string>{error});
    // Nothing half-written: the scene's bundle is not in the writable folder, and no bundle stays open.
    const auto& farscene = AssetBundleManager::Instance()->BundleInfoDict().at("levels/farscene");
    EXPECT_FALSE(fs::exists(AssetBundleManager::Instance()->GetUpdatedPath(farscene)));
    for (const char* bundle : {"levels/far", "levels/farscene"}) {
        EXPECT_EQ(AssetBundleManager::Instance()->GetCachedAssetBundle(bundle), nullptr) << bundle;
    }
    for (const auto& entry : fs::recursive_directory_iterator(engine::platform::Paths::WritableFolder())) {
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }

    // With the server answering again, the same call succeeds. The message of the failed attempt
    // has to be cleared by then, or it would look like an error of the new load.
    server_.ClearFault(ServerPath("levels/farscene"));
    EXPECT_TRUE(Play(2)) << Manager().LastLoadError();
    EXPECT_TRUE(Manager().LastLoadError().empty());
    EXPECT_FALSE(MainShown());
}

TEST_F(GameManagerTest, LeavingWhileTheLevelDownloadsAnnouncesNothingAndHoldsNothing) {
    // Holding back the headers for 0.3 s keeps the download open long enough for ExitLevel to fall
    // between the request and its answer.
    server_.SetFault(ServerPath("levels/farscene"), {.delayBeforeHeaders = 0.3});
    Manager().LoadLevel(2);
    ASSERT_TRUE(StepUntil([&] { return server_.RequestCount(ServerPath("levels/farscene")) == 1; }));
    Manager().ExitLevel();
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(GamePlayScreens(), 0);

    // The download ends; the load gives back what it opened and neither builds nor announces the level.
    auto* bundles = AssetBundleManager::Instance();
    const auto& farscene = bundles->BundleInfoDict().at("levels/farscene");
    // The file in the writable folder shows that the download ran to its end although the level
    // was left. The two uncached bundles show that the load has since let go of what it held.
    ASSERT_TRUE(StepUntil([&] {
        return fs::exists(bundles->GetUpdatedPath(farscene)) && !bundles->GetCachedAssetBundle("levels/far") &&
               !bundles->GetCachedAssetBundle("levels/farscene");
    }));
    // That something does not happen can be checked only after giving it time, so a few more
    // frames run in which a late announcement could still come.
    for (int i = 0; i < 5; ++i) engine::Engine::Get().Step(1 / 60.f);
    EXPECT_TRUE(announced_.empty());
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(Scene(), nullptr);
    EXPECT_EQ(Manager().Game(), nullptr);
    // Leaving a level is not a failure, so no message may remain from the load that was cut short.
    EXPECT_TRUE(Manager().LastLoadError().empty()) << Manager().LastLoadError();
    EXPECT_EQ(bundles->GetCachedAssetBundle("levels/far"), nullptr);
}

TEST_F(GameManagerTest, AContentErrorEndsTheLoadNamingThePathAndBringsThePlayerBack) {
    EXPECT_FALSE(Play(9));
    // Looks only for the part that names the path and the step that failed; whatever detail the
    // parser adds after it is left open.
    EXPECT_NE(Manager().LastLoadError().find("levels/broken/NotJson: the description: is not valid JSON"),
              std::string::npos)
        << Manager().LastLoadError();
    EXPECT_TRUE(log_.Contains("Level 9 could not be loaded"));
    EXPECT_EQ(Manager().Game(), nullptr);
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(GamePlayScreens(), 0);
    EXPECT_EQ(Scene(), nullptr) << "the half-built scene is gone";
    EXPECT_EQ(AssetBundleManager::Instance()->GetCachedAssetBundle("levels/broken"), nullptr);
}

TEST_F(GameManagerTest, ALevelWithoutARowStartsNothing) {
    // No frames are run here: the absent row is noticed within the call itself, before a game or a
    // screen is made.
    Manager().LoadLevel(42);
    EXPECT_TRUE(log_.Contains("Level 42 not found"));
    EXPECT_EQ(Manager().Game(), nullptr);
    EXPECT_EQ(GamePlayScreens(), 0);
}

TEST_F(GameManagerTest, NextLevelGoesOnAndAfterTheLastBringsThePlayerBackToTheMainScreen) {
    ASSERT_TRUE(Play(1));
    Manager().NextLevel();
    // The wait also ends when the game goes away, so a failed load shows up at once with its
    // message instead of running into the time limit.
    ASSERT_TRUE(StepUntil([&] { return announced_.size() == 2 || !Manager().Game(); }));
    ASSERT_NE(Manager().Game(), nullptr) << Manager().LastLoadError();
    EXPECT_EQ(Manager().Game()->LevelID(), 2);
    EXPECT_EQ(GamePlayScreens(), 1) << "the new gameplay screen replaced the old one";
    EXPECT_EQ(AssetBundleManager::Instance()->GetCachedAssetBundle("levels/scene"), nullptr) << "level 1 is unloaded";

    // The next level is the current id plus one, not the next row of the table, which would be 9.
    Manager().NextLevel();  // there is no level 3
    EXPECT_TRUE(log_.Contains("Level 3 not found"));
    EXPECT_EQ(Manager().Game(), nullptr);
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(GamePlayScreens(), 0);
    // Level 3 has no row, so the answer falls back to 2, while 2 has a row and is returned
    // unchanged.
    EXPECT_EQ(GameManager::PlayableLevel(3), 2) << "the play button replays the last level";
    EXPECT_EQ(GameManager::PlayableLevel(2), 2);
}

TEST_F(GameManagerTest, ReplayBuildsAFreshGameOfTheSameLevel) {
    ASSERT_TRUE(Play(1));
    Game* first = Manager().Game();
    first->StartSegment();
    // A wrong hit and a collected target leave traces that a reused game would carry over. The new
    // one has to show 5 HP and three targets left in segment 0, namely 11, 12 and 13.
    first->HitWrongTarget({0, 0});
    first->CollectTarget(12);
    // The first game may be gone after this call, so its pointer is not used again; the new one is
    // fetched from the manager after the second announcement.
    Manager().ReplayGame();
    ASSERT_TRUE(StepUntil([&] { return announced_.size() == 2; }));
    Game* second = Manager().Game();
    EXPECT_EQ(second->LevelID(), 1);
    EXPECT_EQ(second->HP(), 5);
    EXPECT_EQ(second->GetSegmentRemainingTargetCount(0), 3);
    EXPECT_EQ(GamePlayScreens(), 1);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_TRUE(Scene()->FindChild("Target_12")->ActiveSelf());
}

TEST_F(GameManagerTest, ExitLevelShowsTheMainScreenAndReleasesTheLevel) {
    ASSERT_TRUE(Play(1));
    Manager().ExitLevel();
    engine::Engine::Get().Step(1 / 60.f);  // destroys take effect at the end of the frame
    EXPECT_EQ(Manager().Game(), nullptr);
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(GamePlayScreens(), 0);
    EXPECT_EQ(Scene(), nullptr);
    // The description and the art come from different bundles, and leaving the level has to
    // release both.
    for (const char* bundle : {"levels/near", "levels/scene"}) {
        EXPECT_EQ(AssetBundleManager::Instance()->GetCachedAssetBundle(bundle), nullptr) << bundle;
    }
}

TEST_F(GameManagerTest, AWonLevelRaisesTheSavedLevel) {
    // Set explicitly, so the result does not depend on what another test saved. Level 2 has one
    // segment, so collecting 21 and 22 wins it and the saved level goes from 1 to 2.
    App::Data::DB::User().SetLevel(1);
    ASSERT_TRUE(Play(2));
    Game* game = Manager().Game();
    game->StartSegment();
    game->CollectTarget(21);
    game->CollectTarget(22);
    EXPECT_EQ(App::Data::DB::User().Level(), 2);
}

TEST_F(GameManagerTest, WinningAnOlderLevelPlayedMeanwhileKeepsTheSavedLevel) {
    // Level 2 is played while level 3 cannot come: winning it must not skip level 3.
    App::Data::DB::User().SetLevel(3);
    // The win is the same as in the previous test, but the saved level is already above 2, so it
    // is neither lowered nor raised.
    ASSERT_TRUE(Play(2));
    Game* game = Manager().Game();
    game->StartSegment();
    game->CollectTarget(21);
    game->CollectTarget(22);
    EXPECT_EQ(App::Data::DB::User().Level(), 3);
}

// One case for the test below. The name becomes part of the test's name, and the error is the text
// expected after the scene's path and a colon, so the path is not written twice.
struct BrokenScene {
    const char* name;
    const char* scene;
    std::vector<int32_t> sequence;
    const char* error;
};

// Inherits the packed content and the whole setup. It counts as a suite of its own, so the content
// is packed again for it.
class BrokenScenes : public GameManagerTest, public testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenScenes, EndTheLoadWithAnErrorNamingThePathAndTheMember) {
    const BrokenScene& c = GetParam();
    // The game is built directly rather than through GameManager, so the test gets at the
    // exception itself. The id 5 is in no table, which does not matter because the row is passed
    // in.
    Game game(Row(5, c.scene, c.sequence));
    engine::Node* root = engine::Node::Create("GameRoot");
    engine::Task<> load = game.LoadGameAsync(root->GetTransform(), {});
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(load.IsFaulted());
    try {
        // Rethrowing is how the stored exception's type is checked: one that is not a
        // LevelContentError is not caught here and fails the test.
        std::rethrow_exception(load.Exception());
    } catch (const LevelContentError& error) {
        // For the zero id case, the full text is "levels/broken/ZeroId: Targets[0].Id: 0 is not a
        // target id" and so on.
        EXPECT_EQ(std::string(error.what()), std::string(c.scene) + ": " + c.error);
    }
    EXPECT_TRUE(announced_.empty());
    // No manager is here to end the load, so the test unloads the game itself before checking that
    // no bundle stays cached.
    game.UnloadGame();
    for (const char* bundle : {"levels/broken", "levels/scene"}) {
        EXPECT_EQ(AssetBundleManager::Instance()->GetCachedAssetBundle(bundle), nullptr) << bundle;
    }
}

// Most cases ask for target 11, so that the error comes from the description. The sequence case
// turns this round: it takes level 1's good description and asks for 16, an id it does not list.
// In the duplicate case the error names the second entry, Targets[1], and points back to the
// first.
const BrokenScene kBrokenScenes[] = {
    {"SpriteNotInTheAtlas",
     "levels/broken/MissingSprite",
     {11},
     "Targets[0].SpritePath: \"Lamp\" is not a sprite of \"levels/scene/Objects\""},
    {"CoverSpriteNotInTheAtlas",
     "levels/broken/BadCoverSprite",
     {11},
     "Covers[0].SpritePath: \"Curtain\" is not a sprite of \"levels/scene/Objects\""},
    {"SequenceIdWithoutATarget",
     "levels/near/Level001",
     {16},
     "Targets: no target has the Id 16 of the level's TargetSequence"},
    {"TargetIdZero",
     "levels/broken/ZeroId",
     {11},
     "Targets[0].Id: 0 is not a target id (the game uses it for an empty slot)"},
    {"TargetIdTwice", "levels/broken/TwiceId", {11}, "Targets[1].Id: target 11 is listed twice (first at Targets[0])"},
    {"BackgroundMissing",
     "levels/broken/NoBackground",
     {11},
     "BackgroundPath \"levels/scene/Nothing\" could not be loaded"},
    {"DescriptionMissing", "levels/broken/Absent", {11}, "the scene description could not be loaded"},
};

// Without the last argument the cases would be numbered. GoogleTest accepts only letters, digits
// and underscores in these names and wants them unique, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Descriptions, BrokenScenes, testing::ValuesIn(kBrokenScenes),
                         [](const testing::TestParamInfo<BrokenScene>& info) { return std::string(info.param.name); });

}  // namespace
