#pragma once
// The ad tests run the adapter over a fresh desktop test-ad provider, with a settings resource written into
// a packaged folder of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "services/ad_iron_source_adapter.h"
#include "services/ad_manager.h"
#include "services/ad_test_provider.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace services_test {

class AdTest : public test::EngineTest {
protected:
    static constexpr const char* DefaultSettings =
        R"({"enableInitialization": true, "androidAppKey": "test-key", "testAdFill": "ok"})";

    void SetUp() override;
    void TearDown() override;

    // Writes the settings resource (none when `json` is empty), then makes and initialises the adapter and
    // hands it to the ad manager, as the start-up does.
    void StartAds(const std::string& json = DefaultSettings);
    // Steps frames until the adapter is initialised and the first ads have loaded.
    void WaitForFill();

    static int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

    App::SDK::TestAdOverlay& Overlay();
    // Steps through the rewarded countdown, to the frame on which the reward is granted.
    void WatchToEnd();

    std::shared_ptr<App::SDK::TestAdProvider> provider;
    std::shared_ptr<App::SDK::IronSourceAdapter> adapter;
    App::Ad::AdManager& ads = App::Ad::AdManager::Instance();
    test::LogCapture log;

private:
    std::filesystem::path packaged_;
    std::filesystem::path previousPackaged_;
};

}  // namespace services_test
