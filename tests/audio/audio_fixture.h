#pragma once
// The audio tests run on the built content (the assetpack the content target puts next to the test program):
// the configuration bundles and the audio table loaded as start-up loads them, then the audio manager made and
// initialised. The null backend plays: sources keep their state and clocks without a sound device.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "audio/audio_manager.h"
#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "content/config_text_loader.h"
#include "data/db.h"
#include "engine/core/engine.h"
#include "engine/platform/paths.h"
#include "engine/task/task.h"
#include "support/engine_fixture.h"

namespace audiotest {

inline std::string ContentPassword() {
    std::ifstream in(std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "assets" / "content.json");
    return nlohmann::json::parse(in).at("password").get<std::string>();
}

using test::StepUntil;

class AudioTest : public testing::Test {
public:
    static App::Audio::AudioManager& Manager() { return *App::Audio::AudioManager::Instance(); }

protected:
    void SetUp() override {
        engine::platform::Paths::SetPackagedFolder(engine::platform::Paths::ExecutableFolder() / "assetpack");
        auto* bundles = Tolmar::ABM::AssetBundleManager::Instance();
        bundles->Init("assetpack/vc", ContentPassword());
        App::Data::DB::Init("audio-test");
        for (const std::string& name : bundles->GetAllBundleNames()) {
            if (name.find("config") == std::string::npos) continue;
            auto load = bundles->LoadAssetBundleAsync(name, true);
            ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); })) << name;
        }
        App::Config::ConfigManager::SetTextLoader(&Tolmar::ABM::LoadConfigTextAsync);
        auto configs = App::Config::ConfigManager::Instance().LoadAllConfigsAsync();
        ASSERT_TRUE(StepUntil([&] { return configs.IsCompleted(); }));
    }

    // Initialises the manager and waits until the clips it preloads are loaded.
    void Initialize() {
        Manager().Initialize();
        ASSERT_TRUE(StepUntil([] { return Manager().Info("button_click") && Manager().Info("button_click")->Clip(); }));
        ASSERT_TRUE(StepUntil([] { return Manager().Info("stage_done")->Clip(); }));
    }

    // Loads the clip of a sound that is not preloaded.
    void LoadClip(const std::string& key) {
        auto info = Manager().Info(key);
        ASSERT_NE(info, nullptr) << key;
        auto load = info->GetClipAsync();
        ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); })) << key;
        ASSERT_NE(info->Clip(), nullptr) << key;
    }
};

}  // namespace audiotest
