#pragma once
// TestAdProvider: the desktop ad-mediation SDK. It serves test ads, not a network's: loads complete after a
// short time of game time, a shown ad is the overlay of ad_test_overlay.h, and a rewarded ad grants its reward
// only when watched to the end, as a network's does. Fill is a setting ("testAdFill" in the settings
// resource) or the command line's `--ads ok|fail|slow`: fail makes every load fail, slow makes loads take
// seconds, so the no-fill paths of the game run.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "services/ad_mediation.h"
#include "services/ad_test_overlay.h"

namespace App::SDK {

enum class TestAdFill { Ok, Fail, Slow };

// "ok", "fail" or "slow"; none for anything else.
std::optional<TestAdFill> ParseTestAdFill(const std::string& text);

class TestAdProvider : public IAdMediationSdk, public std::enable_shared_from_this<TestAdProvider> {
public:
    static constexpr double OkLoadSeconds = 0.1;
    static constexpr double SlowLoadSeconds = 5;
    static constexpr double FailLoadSeconds = 1;
    static constexpr float RewardedSeconds = 5;
    static constexpr float InterstitialSeconds = 3;
    static inline const AdInfo TestAd{"TestAds", "findscape-test"};

    // A fill that overrides the settings resource's (the command line's `--ads`), for every provider.
    static void SetFillOverride(std::optional<TestAdFill> fill) { _fillOverride = fill; }
    TestAdFill Fill() const;

    std::optional<MediationSettings> LoadSettings() override;
    void SetManualLoadRewardedVideo(bool manual) override { _manualRewarded = manual; }
    std::string& PluginVersion() override { return _pluginVersion; }
    void Init(const std::string& appKey) override;
    void SetAdaptersDebug(bool on) override { _adaptersDebug = on; }
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override;

    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() override { return _rewardedLoaded; }
    void ShowRewardedVideo() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return _interstitialLoaded; }
    void ShowInterstitial(const std::string& placement) override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    bool Initialized() const { return _initialized; }
    bool ManualRewarded() const { return _manualRewarded; }
    bool BannerLoaded() const { return _bannerLoaded; }
    // The overlay, once an ad or the banner has been shown (null before, or after an engine reset).
    TestAdOverlay* Overlay() const { return _overlay.TryGet(); }

private:
    enum class Format { Rewarded, Interstitial, Banner };
    void Load(Format format);
    void Loaded(Format format, bool filled);
    TestAdOverlay& EnsureOverlay();
    double LoadSeconds() const;

    static inline std::optional<TestAdFill> _fillOverride;
    std::optional<TestAdFill> _settingsFill;
    std::string _pluginVersion = "8.1.0";
    bool _manualRewarded = false;
    bool _adaptersDebug = false;
    bool _initialized = false;
    bool _initializing = false;
    bool _rewardedLoaded = false, _rewardedLoading = false;
    bool _interstitialLoaded = false, _interstitialLoading = false;
    bool _bannerLoaded = false, _bannerLoading = false, _bannerWanted = false;
    engine::Ptr<TestAdOverlay> _overlay;
};

}  // namespace App::SDK
