#pragma once
// IronSourceAdapter: the game's one ad source, over the ad-mediation SDK (ad_mediation.h). It serves rewarded
// ads, interstitials and the banner, refuses every show until the SDK reports its initialisation, and keeps
// the callbacks of the last show until the SDK's notifications call them. IronSourceMonitor passes the app's
// pause state to the SDK.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "services/ad_mediation.h"
#include "services/ad_sources.h"

namespace App::SDK {

namespace detail {
// The rewarded and interstitial sources both have IsReady and ShowAd; these give each its own slot.
class RewardedSlot : public App::Ad::IRewardedAdSource {
public:
    bool IsReady() final { return RewardedIsReady(); }
    bool ShowAd(const std::string& placement, App::Ad::Action onClosed, App::Ad::Action onRewarded) final {
        return RewardedShowAd(placement, std::move(onClosed), std::move(onRewarded));
    }

protected:
    virtual bool RewardedIsReady() = 0;
    virtual bool RewardedShowAd(const std::string& placement, App::Ad::Action onClosed, App::Ad::Action onRewarded) = 0;
};
class InterstitialSlot : public App::Ad::IInterstitialAdSource {
public:
    bool IsReady() final { return InterstitialIsReady(); }
    bool ShowAd(const std::string& placement, App::Ad::Action onFinish) final {
        return InterstitialShowAd(placement, std::move(onFinish));
    }

protected:
    virtual bool InterstitialIsReady() = 0;
    virtual bool InterstitialShowAd(const std::string& placement, App::Ad::Action onFinish) = 0;
};
}  // namespace detail

class IronSourceMonitor : public engine::Component {
public:
    static constexpr const char* NodeName = "IronSourceMonitor";
    static void Register(engine::Registration<IronSourceMonitor>& r);

protected:
    void OnApplicationPause(bool paused) override;
};

class IronSourceAdapter : public detail::RewardedSlot,
                          public detail::InterstitialSlot,
                          public App::Ad::IBannerAdSource,
                          public std::enable_shared_from_this<IronSourceAdapter> {
public:
    // Reads the SDK's settings, initialises the SDK when they ask for it, and listens for its readiness.
    std::shared_ptr<IronSourceAdapter> Init();

    void ShowBanner() override;
    void HideBanner() override;

    bool Initialized() const { return _initialized; }
    static IronSourceMonitor* Monitor() { return _monitor.TryGet(); }

protected:
    bool RewardedIsReady() override;
    bool RewardedShowAd(const std::string& placement, App::Ad::Action onClosed, App::Ad::Action onRewarded) override;
    bool InterstitialIsReady() override;
    bool InterstitialShowAd(const std::string& placement, App::Ad::Action onFinish) override;

private:
    static IAdMediationSdk& Sdk() { return IAdMediationSdk::Current(); }
    void OnSdkInitialized();
    void SubscribeRewarded();
    void SubscribeInterstitial();

    static inline engine::Ptr<IronSourceMonitor> _monitor;

    bool _initialized = false;
    App::Ad::Action _interstitialAdOnClose;
    std::string _interstitialPlacement;
    App::Ad::Action _rewardedAdOnClose;
    App::Ad::Action _rewardedAdOnRewarded;
    std::string _rewardedPlacement;
};

}  // namespace App::SDK
