/*
 * Builds and takes down the surroundings of the ad tests and steps the engine for them. SetUp puts
 * a new provider in place as the current mediation SDK, and StartAds then writes the settings
 * before it makes the adapter. TearDown resets the static state and the manager singleton, which
 * outlive a test.
 */
#include "ad_test_support.h"

#include <fstream>

#include "engine/platform/paths.h"

namespace services_test {

void AdTest::SetUp() {
    previousPackaged_ = engine::platform::Paths::PackagedFolder();
    packaged_ = engine::platform::Paths::WritableFolder() / "packaged";
    std::filesystem::create_directories(packaged_ / "resources");
    engine::platform::Paths::SetPackagedFolder(packaged_);
    App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
    provider = std::make_shared<App::SDK::TestAdProvider>();
    App::SDK::IAdMediationSdk::SetCurrent(provider);
}

void AdTest::TearDown() {
    App::SDK::IAdMediationSdk::SetCurrent(nullptr);
    App::SDK::TestAdProvider::SetFillOverride(std::nullopt);
    engine::platform::Paths::SetPackagedFolder(previousPackaged_);
    ads.Initialize({}, {}, {});
}

void AdTest::StartAds(const std::string& json) {
    if (!json.empty()) {
        std::ofstream(packaged_ / "resources" / "IronSourceMediationSettings.json") << json;
    }
    adapter = std::make_shared<App::SDK::IronSourceAdapter>()->Init();
    ads.Initialize(adapter, adapter, adapter);
}

// The second load time and the two extra frames leave room for initialisation. A load time of 1
// second would give 60 * 2 + 2 = 122 frames.
void AdTest::WaitForFill() { Step(Frames(App::SDK::TestAdProvider::OkLoadSeconds) * 2 + 2); }

App::SDK::TestAdOverlay& AdTest::Overlay() {
    App::SDK::TestAdOverlay* overlay = provider->Overlay();
    if (!overlay) throw std::runtime_error("no test-ad overlay");
    return *overlay;
}

void AdTest::WatchToEnd() {
    // The frame limit ends the loop even if the countdown never finishes, so the caller's checks
    // fail instead of hanging.
    for (int i = 0; i < Frames(App::SDK::TestAdProvider::RewardedSeconds) + 2 && !Overlay().Watched(); ++i) Step();
}

}  // namespace services_test
