// Thirty levels played by the bot in one process: each level leaves nothing behind. After each level's
// unload, back on the main screen, the nodes, the bundles held and their references, the event handlers and
// the updating components are what they were after the first level's, and no "GameRoot" is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/command_line.h"
#include "app/start_scene.h"
#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/task/main_thread.h"
#include "events/event_dispatcher.h"
#include "events/event_subscriber.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "services/ad_test_provider.h"
#include "startup/application_initializer.h"
#include "startup/application_loader.h"
#include "support/built_game_fixture.h"
#include "widgets/how_to_play_layer.h"

namespace {

using Tolmar::ABM::AssetBundleManager;
using Tolmar::EventCenter::EventHandler;

// Counts the nodes of the subtree, and by name path down to `depth` levels, where they differ.
int CountNodes(const engine::Node& node, const std::string& path, int depth, std::map<std::string, int>& where) {
    const std::string here = path + "/" + node.Name();
    int count = 1;
    for (const auto& child : node.Children()) count += CountNodes(*child, depth > 0 ? here : path, depth - 1, where);
    if (depth >= 0) where[here] += 1;
    return count;
}

// What a level could leave behind.
struct Leftovers {
    int nodes = 0;
    std::map<std::string, int> where;  // the nodes by their path, for the message
    int gameRoots = 0;
    int bundles = 0;     // cached bundle entries
    int references = 0;  // their reference counts together
    size_t handlers = 0;
    size_t updates = 0;

    bool operator==(const Leftovers& o) const {
        return nodes == o.nodes && gameRoots == o.gameRoots && bundles == o.bundles && references == o.references &&
               handlers == o.handlers && updates == o.updates;
    }
};

std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
    return out << l.nodes << " nodes, " << l.gameRoots << " GameRoots, " << l.bundles << " bundles (" << l.references
               << " references), " << l.handlers << " handlers, " << l.updates << " updating components";
}

// A pop-up is open or still closing on the pop-up layer.
bool PopupShown() {
    const std::string layer = "Layer:" + std::to_string(App::UI::LayerTag::Popup);
    for (const auto& node : Tolmar::Layer::LayerManager::Instance()->GetNode()->Children()) {
        if (node->Name().rfind(layer, 0) == 0 && node->ChildCount() > 0) return true;
    }
    return false;
}

// The node paths and bundles whose counts differ, for the message.
std::string NodesDiffer(const Leftovers& now, const Leftovers& then) {
    std::string text;
    std::map<std::string, std::pair<int, int>> counts;
    for (const auto& [path, count] : now.where) counts[path].first = count;
    for (const auto& [path, count] : then.where) counts[path].second = count;
    for (const auto& [path, count] : counts) {
        if (count.first != count.second)
            text += path + ": " + std::to_string(count.first) + " against " + std::to_string(count.second) + "\n";
    }
    return text;
}

Leftovers Take() {
    Leftovers now;
    for (engine::Scene* scene : engine::Engine::Get().LoadedScenes()) {
        for (const auto& node : scene->Roots()) {
            now.nodes += CountNodes(*node, "", 4, now.where);
            now.gameRoots += node->Name() == "GameRoot";
        }
    }
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    for (const std::string& name : bundles->GetAllBundleNames()) {
        if (auto* entry = bundles->GetCachedAssetBundle(name)) {
            ++now.bundles;
            now.references += entry->ReferenceCount();
            now.where["bundle " + name] = entry->ReferenceCount();
        }
    }
    now.handlers = Tolmar::EventCenter::EventDispatcher::Global().HandlerCount();
    now.updates = engine::Engine::Get().UpdateListSize();
    return now;
}

using LevelUnload = test::BuiltGameTest;

TEST_F(LevelUnload, ThirtyLevelsLeaveNothingBehind) {
    std::vector<std::string> failures;
    engine::SetUnobservedFailureHandler(
        [&](std::exception_ptr e) { failures.push_back(engine::DescribeException(e)); });

    engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(7);
    AssetBundleManager::Instance()->SetupRemote(app::BuiltContentServerUrl());
    App::UI::HowToPlayLayer::MarkShown();  // the guide shows on the first level only: every level alike

    // One bot a level: it plays the level and goes on to the next, which is then left at once (a load cut
    // short); once the main screen is back and no pop-up is open or closing, what is left is taken.
    std::vector<std::pair<int, Leftovers>> taken;
    std::string played;
    auto step = [] { engine::Engine::Get().RunFrames(1); };
    for (int level = 1; level <= 30; ++level) {
        std::ostringstream out;
        app::AutoplaySettings settings;
        settings.levels = {{level, level}};
        settings.seed = static_cast<uint64_t>(level);
        app::AutoplayBot bot(out, settings);
        bot.Attach();
        for (int i = 0; i < 40000 && !bot.Done(); ++i) step();
        played += out.str();
        ASSERT_TRUE(bot.Done()) << played;
        ASSERT_EQ(bot.Results().size(), 1u) << played;
        EXPECT_TRUE(bot.Results()[0].won) << played;
        App::GamePlay::GameManager::Instance()->ExitLevel();
        for (int i = 0; i < 600 && PopupShown(); ++i) step();
        for (int i = 0; i < 60; ++i) step();  // the effects' last frames
        taken.emplace_back(level, Take());
    }
    EXPECT_TRUE(failures.empty()) << failures.front();

    const Leftovers& first = taken.front().second;
    EXPECT_EQ(first.gameRoots, 0);
    for (const auto& [level, now] : taken) {
        EXPECT_EQ(now, first) << "after level " << level << " against level 1\n" << NodesDiffer(now, first);
    }

    engine::MainThread::SetWaitForBackgroundWork(false);
    engine::SetUnobservedFailureHandler(nullptr);
    App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
    engine::platform::Paths::SetPackagedFolder({});
}

}  // namespace
