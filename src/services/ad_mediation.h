#pragma once
// The ad-mediation SDK seam: the operations the adapter calls and the notifications it relies on. Every
// notification is delivered on the main thread. The desktop build fills it with the test-ad provider
// (ad_test_provider.h); an Android build puts the mediation SDK's bridge behind the same interface.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace App::SDK {

struct AdInfo {
    std::string adNetwork;
    std::string adUnit;
};

struct AdError {
    int code = 0;
    std::string description;
    std::string ToString() const { return std::to_string(code) + " " + description; }
};

// The settings resource "IronSourceMediationSettings" of the packaged resources.
struct MediationSettings {
    bool enableInitialization = false;
    std::string androidAppKey;
    bool adapterDebug = false;
    bool integrationCheck = false;
    // Desktop test ads: "ok", "fail" or "slow" fill (see TestAdProvider).
    std::string testAdFill = "ok";
};

enum class BannerSize { Banner };
enum class BannerPosition { Top, Bottom };

class IAdMediationSdk {
public:
    static constexpr const char* SettingsResource = "IronSourceMediationSettings";

    virtual ~IAdMediationSdk() = default;

    // The settings resource, or none when the app carries none (or it cannot be read).
    virtual std::optional<MediationSettings> LoadSettings() = 0;
    virtual void SetManualLoadRewardedVideo(bool manual) = 0;
    // The plug-in's version string, which the app marks when it initialises the SDK itself.
    virtual std::string& PluginVersion() = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    engine::Signal<> InitializationCompleted{"InitializationCompleted listener"};

    engine::Signal<AdInfo> RewardedAdReady{"RewardedAdReady listener"};
    engine::Signal<AdInfo> RewardedAdOpened{"RewardedAdOpened listener"};
    engine::Signal<AdInfo> RewardedAdClosed{"RewardedAdClosed listener"};
    engine::Signal<AdInfo> RewardedAdAvailable{"RewardedAdAvailable listener"};
    engine::Signal<> RewardedAdUnavailable{"RewardedAdUnavailable listener"};
    engine::Signal<AdError, AdInfo> RewardedAdShowFailed{"RewardedAdShowFailed listener"};
    engine::Signal<std::string, AdInfo> RewardedAdRewarded{"RewardedAdRewarded listener"};  // the SDK's placement name

    engine::Signal<AdError> InterstitialAdLoadFailed{"InterstitialAdLoadFailed listener"};
    engine::Signal<AdInfo> InterstitialAdShowSucceeded{"InterstitialAdShowSucceeded listener"};
    engine::Signal<AdError, AdInfo> InterstitialAdShowFailed{"InterstitialAdShowFailed listener"};
    engine::Signal<AdInfo> InterstitialAdClosed{"InterstitialAdClosed listener"};

    // The platform's SDK, made on first use; SetCurrent replaces it (tests, the command line).
    static IAdMediationSdk& Current();
    static void SetCurrent(std::shared_ptr<IAdMediationSdk> sdk);
};

}  // namespace App::SDK
