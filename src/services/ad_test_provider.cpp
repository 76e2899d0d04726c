/*
 * Stands in for an ad network: load requests become delayed tasks, a filled load sets its format's
 * flag, and the full-screen show calls spend that flag and open the overlay, whose callbacks come
 * back as SDK events. Loads are ignored until Init has completed, and a full-screen ad must be
 * loaded before each show. Delayed work and overlay callbacks hold the provider weakly, so they do
 * nothing once it is gone. The last part keeps the one current SDK, made on first use and dropped
 * on an engine reset.
 */
#include "services/ad_test_provider.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"

namespace App::SDK {

namespace {

// Parameters are taken by value because the coroutine outlives the call that starts it; references
// would dangle after the delay.
engine::Task<> After(double seconds, std::weak_ptr<TestAdProvider> provider,
                     std::function<void(TestAdProvider&)> then) {
    co_await engine::Delay(seconds);
    // The lock keeps the provider alive while `then` runs, even if a listener replaces the current
    // SDK meanwhile.
    if (auto alive = provider.lock()) then(*alive);
}

}  // namespace

std::optional<TestAdFill> ParseTestAdFill(const std::string& text) {
    if (text == "ok") return TestAdFill::Ok;
    if (text == "fail") return TestAdFill::Fail;
    if (text == "slow") return TestAdFill::Slow;
    return std::nullopt;
}

// The static override wins over this provider's settings; with neither, or with an unknown
// settings text, ads fill.
TestAdFill TestAdProvider::Fill() const {
    if (_fillOverride) return *_fillOverride;
    return _settingsFill.value_or(TestAdFill::Ok);
}

double TestAdProvider::LoadSeconds() const {
    switch (Fill()) {
        case TestAdFill::Fail:
            return FailLoadSeconds;
        case TestAdFill::Slow:
            return SlowLoadSeconds;
        case TestAdFill::Ok:
            break;
    }
    return OkLoadSeconds;
}

// A missing file gives no settings and no log line. Absent keys take the defaults below, while
// malformed JSON or a value of the wrong type throws and ends in the catch.
std::optional<MediationSettings> TestAdProvider::LoadSettings() {
    const auto path = engine::platform::Paths::ResourcesFolder() / (std::string(SettingsResource) + ".json");
    try {
        auto bytes = engine::platform::ReadFileIfExists(path);
        if (!bytes) return std::nullopt;
        auto json = nlohmann::json::parse(bytes->begin(), bytes->end());
        MediationSettings settings;
        settings.enableInitialization = json.value("enableInitialization", false);
        settings.androidAppKey = json.value("androidAppKey", "");
        settings.adapterDebug = json.value("adapterDebug", false);
        settings.integrationCheck = json.value("integrationCheck", false);
        settings.testAdFill = json.value("testAdFill", "ok");
        // An unknown text leaves this empty, so Fill() falls back to Ok, while the returned
        // settings keep the text as written.
        _settingsFill = ParseTestAdFill(settings.testAdFill);
        if (!_settingsFill) {
            engine::Debug::LogError(path.string() + ": testAdFill \"" + settings.testAdFill +
                                    "\" is none of ok, fail, slow; the test ads fill");
        }
        return settings;
    } catch (const std::exception& error) {
        // A settings resource that cannot be read is one the app does not carry: no ads.
        engine::Debug::LogError(path.string() + ": " + error.what());
        return std::nullopt;
    }
}

// Repeated calls and an empty key are ignored, so the completion event fires once per provider.
void TestAdProvider::Init(const std::string& appKey) {
    if (_initialized || _initializing || appKey.empty()) return;
    _initializing = true;
    engine::Forget(After(OkLoadSeconds, weak_from_this(), [](TestAdProvider& self) {
        self._initializing = false;
        // Set before the event, so that a listener can start loads from inside it.
        self._initialized = true;
        self.InitializationCompleted.Invoke();
    }));
}

void TestAdProvider::ValidateIntegration() {
    engine::Debug::Log("[TestAds]: integration valid: test ads for every format");
}

void TestAdProvider::OnApplicationPause(bool paused) {
    if (TestAdOverlay* overlay = Overlay()) overlay->SetPaused(paused);
}

// At most one load per format is in flight; a second request meanwhile is dropped without an
// event.
void TestAdProvider::Load(Format format) {
    if (!_initialized) return;
    bool& loading = format == Format::Rewarded       ? _rewardedLoading
                    : format == Format::Interstitial ? _interstitialLoading
                                                     : _bannerLoading;
    if (loading) return;
    loading = true;
    // The outcome is fixed at the request: changing the override during the delay does not alter
    // this load.
    const bool filled = Fill() != TestAdFill::Fail;
    engine::Forget(After(LoadSeconds(), weak_from_this(),
                         [format, filled](TestAdProvider& self) { self.Loaded(format, filled); }));
}

void TestAdProvider::Loaded(Format format, bool filled) {
    switch (format) {
        case Format::Rewarded:
            // The loading flag is cleared before events go out, here and for interstitials, so a
            // listener can request the next load at once.
            _rewardedLoading = false;
            // A failed manual load has its own notification, which the game does not listen to.
            if (!filled || _rewardedLoaded) return;
            _rewardedLoaded = true;
            RewardedAdReady.Invoke(TestAd);
            RewardedAdAvailable.Invoke(TestAd);
            return;
        case Format::Interstitial:
            _interstitialLoading = false;
            if (!filled) {
                InterstitialAdLoadFailed.Invoke(AdError{509, "No fill: test ads set to fail"});
                return;
            }
            _interstitialLoaded = true;
            return;
        case Format::Banner:
            _bannerLoading = false;
            _bannerLoaded = filled;
            // Covers DisplayBanner called before the load was done: it only noted the wish, and
            // the banner appears here.
            if (_bannerLoaded && _bannerWanted) EnsureOverlay().SetBannerVisible(true);
            return;
    }
}

void TestAdProvider::LoadRewardedVideo() { Load(Format::Rewarded); }
void TestAdProvider::LoadInterstitial() { Load(Format::Interstitial); }
void TestAdProvider::LoadBanner(BannerSize, BannerPosition) { Load(Format::Banner); }

// Makes the overlay on first need and again once the old one is gone. Pausing and hiding use
// Overlay() instead, so they never create one.
TestAdOverlay& TestAdProvider::EnsureOverlay() {
    if (_overlay.IsNull()) _overlay = TestAdOverlay::Create();
    return *_overlay.Get();
}

// An ad watched to the end gives opened, rewarded, closed, unavailable; one closed early skips
// rewarded.
void TestAdProvider::ShowRewardedVideo() {
    TestAdOverlay& overlay = EnsureOverlay();
    if (!_rewardedLoaded || overlay.Showing()) {
        RewardedAdShowFailed.Invoke(AdError{520, "No rewarded test ad to show"}, TestAd);
        return;
    }
    // One load pays for one show: a second call without a new load fails with 520. A call refused
    // because an ad is on screen leaves the flag as it was.
    _rewardedLoaded = false;
    std::weak_ptr<TestAdProvider> weak = weak_from_this();
    overlay.Open(
        "Rewarded video", RewardedSeconds,
        [weak] {
            if (auto self = weak.lock()) self->RewardedAdRewarded.Invoke("DefaultRewardedVideo", TestAd);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->RewardedAdClosed.Invoke(TestAd);
            // Shown is spent: with manual loading the next one is the game's to request.
            self->RewardedAdUnavailable.Invoke();
        });
    RewardedAdOpened.Invoke(TestAd);
}

void TestAdProvider::ShowInterstitial(const std::string&) {
    TestAdOverlay& overlay = EnsureOverlay();
    if (!_interstitialLoaded || overlay.Showing()) {
        InterstitialAdShowFailed.Invoke(AdError{520, "No interstitial test ad to show"}, TestAd);
        return;
    }
    _interstitialLoaded = false;
    std::weak_ptr<TestAdProvider> weak = weak_from_this();
    // No watched callback, as an interstitial has no reward. With fill Ok the next one is ready
    // 0.1 seconds after the close.
    overlay.Open("Interstitial", InterstitialSeconds, nullptr, [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->InterstitialAdClosed.Invoke(TestAd);
        // The next interstitial loads as a network's auto-load would.
        self->LoadInterstitial();
    });
    InterstitialAdShowSucceeded.Invoke(TestAd);
}

void TestAdProvider::DisplayBanner() {
    _bannerWanted = true;
    if (_bannerLoaded) EnsureOverlay().SetBannerVisible(true);
}

void TestAdProvider::HideBanner() {
    // Dropping the wish keeps a load still in flight from showing the banner. The loaded flag
    // stays, so DisplayBanner can bring it back without a new load.
    _bannerWanted = false;
    if (TestAdOverlay* overlay = Overlay()) overlay->SetBannerVisible(false);
}

// ---- the platform's SDK ----

namespace {
std::shared_ptr<IAdMediationSdk>& CurrentSdk() {
    static std::shared_ptr<IAdMediationSdk> sdk;
    return sdk;
}
}  // namespace

IAdMediationSdk& IAdMediationSdk::Current() {
    // The static's initialiser runs once, so repeated calls add a single reset handler.
    static bool resetHandled = [] {
        // A fresh engine has no SDK state: its overlay and pending loads are gone.
        engine::Engine::Get().AddResetHandler([] { CurrentSdk().reset(); });
        return true;
    }();
    (void)resetHandled;
    auto& sdk = CurrentSdk();
    if (!sdk) sdk = std::make_shared<TestAdProvider>();
    return *sdk;
}

// After a null, the next Current() makes a fresh TestAdProvider. References from earlier Current()
// calls may dangle once the SDK is replaced.
void IAdMediationSdk::SetCurrent(std::shared_ptr<IAdMediationSdk> sdk) { CurrentSdk() = std::move(sdk); }

}  // namespace App::SDK
