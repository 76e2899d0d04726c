#pragma once
// The fixture of the tests that run the real game headless over the built content (the build's assetpack),
// as a headless findscape run does: a 1080 x 1920 screen, test ads that fill, the configuration and the SDK
// start made afresh, and headless frames that wait for the loads in flight.

#include <optional>

#include "config/config_manager.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/task/main_thread.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "services/ad_test_provider.h"
#include "startup/application_loader.h"
#include "support/engine_fixture.h"

namespace test {

class BuiltGameTest : public EngineTest {
protected:
    void SetUp() override {
        engine::platform::Device::SetScreenSize(1080, 1920);
        engine::MainThread::SetWaitForBackgroundWork(true);
        App::Loading::ApplicationLoader::SetSdkInitialized(false);
        App::Config::ConfigManager::Instance().Destroy();
        App::SDK::TestAdProvider::SetFillOverride(App::SDK::TestAdFill::Ok);
        engine::platform::Paths::SetPackagedFolder(engine::platform::Paths::ExecutableFolder() / "assetpack");
    }
    void TearDown() override {
        engine::MainThread::SetWaitForBackgroundWork(false);
        App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
        engine::platform::Paths::SetPackagedFolder({});
    }

    // The content on show on `layer`, or null.
    static Tolmar::Layer::LayerContent* Current(int layer) {
        auto* controller = Tolmar::Layer::LayerManager::Instance()->GetLayerController(layer);
        return controller ? controller->CurrentContent() : nullptr;
    }
};

}  // namespace test
