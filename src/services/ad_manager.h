#pragma once
// AdManager: the one entry for ads. It forwards to the rewarded, interstitial and banner sources handed to it
// at start-up; it does not own them, and a source that is gone counts as one that has no ad.

#include <memory>
#include <string>

#include "foundation/singleton.h"
#include "services/ad_sources.h"

namespace App::Ad {

class AdManager : public Tolmar::Singleton::Singleton<AdManager> {
public:
    static constexpr const char* NoAdTip = "No AD available";

    void Initialize(std::weak_ptr<IRewardedAdSource> rewardedAdSource,
                    std::weak_ptr<IInterstitialAdSource> interstitialAdSource,
                    std::weak_ptr<IBannerAdSource> bannerAdSource);

    bool IsRewardedAdReady() const;
    // True when an ad is shown. Otherwise the tip says there is none, and neither callback is ever called.
    bool ShowRewardedAd(const std::string& placement, Action onClosed, Action onRewarded);
    // The follow-up runs once: at once when no ad is shown, otherwise when the ad closes or fails to show.
    void ShowInterstitialAd(const std::string& placement, Action onFinish);
    void ShowBanner();
    void HideBanner();

private:
    std::weak_ptr<IRewardedAdSource> _rewardedAdSource;
    std::weak_ptr<IInterstitialAdSource> _interstitialAdSource;
    std::weak_ptr<IBannerAdSource> _bannerAdSource;
};

}  // namespace App::Ad
