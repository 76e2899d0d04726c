// A real web server in front of the game: Debian's nginx serves the build's content-server tree on
// 127.0.0.1, and the bot plays levels 4 to 6 (the first ones from the server) through it. Our own test
// server stays for the hostile cases.
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay_bot.h"
#include "app/start_scene.h"
#include "config/config_manager.h"
#include "config/level_config_table.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/task/main_thread.h"
#include "gameplay/level_download.h"
#include "services/ad_test_provider.h"
#include "startup/application_initializer.h"
#include "startup/application_loader.h"
#include "support/built_game_fixture.h"
#include "support/nginx_server.h"

namespace {

using NginxTest = test::BuiltGameTest;

TEST_F(NginxTest, TheBotPlaysTheServersLevelsFourToSixThroughNginx) {
    test::NginxServer nginx(engine::platform::Paths::ExecutableFolder() / ".." / "content-server");
    if (!nginx.Available()) GTEST_SKIP() << nginx.Why();

    engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(5);
    Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(nginx.BaseUrl());
    std::ostringstream out;
    app::AutoplaySettings settings;
    settings.levels = {{4, 6}};
    settings.seed = 5;
    app::AutoplayBot bot(out, settings);
    bot.Attach();
    std::vector<std::string> fetched;  // what levels 4 to 6 need from the server
    for (int i = 0; i < 30000 && !bot.Done(); ++i) {
        engine::Engine::Get().RunFrames(1);
        if (fetched.empty() && App::Config::ConfigManager::Instance().GetConfig<App::Config::LevelConfigTable>()) {
            for (int level = 4; level <= 6; ++level) {
                for (const auto& info : App::GamePlay::LevelDownload::MissingBundles(level))
                    fetched.push_back(info.Name);
            }
        }
    }

    EXPECT_TRUE(bot.Done()) << out.str();
    EXPECT_NE(out.str().find("autoplay: 3 levels, 3 won, 0 failed"), std::string::npos) << out.str();
    auto* bundles = Tolmar::ABM::AssetBundleManager::Instance();
    EXPECT_GE(fetched.size(), 4u) << "three levels and at least one scene";
    for (const std::string& name : fetched) {
        EXPECT_TRUE(std::filesystem::exists(bundles->GetUpdatedPath(bundles->BundleInfoDict().at(name)))) << name;
    }

    engine::MainThread::SetWaitForBackgroundWork(false);
    App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
    engine::platform::Paths::SetPackagedFolder({});
}

}  // namespace
