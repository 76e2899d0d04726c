#pragma once
// The ad sources the ad manager forwards to, and the ad records of the game. Screens never talk to an ad
// network: they call AdManager, which asks these.

#include <functional>
#include <string>

namespace App::Ad {

using Action = std::function<void()>;

class IRewardedAdSource {
public:
    virtual ~IRewardedAdSource() = default;
    virtual bool IsReady() = 0;
    // False when no ad is shown; then neither callback is ever called.
    virtual bool ShowAd(const std::string& placement, Action onClosed, Action onRewarded) = 0;
};

class IInterstitialAdSource {
public:
    virtual ~IInterstitialAdSource() = default;
    virtual bool IsReady() = 0;
    // False when no ad is shown; otherwise `onFinish` runs when the ad closes or fails to show.
    virtual bool ShowAd(const std::string& placement, Action onFinish) = 0;
};

class IBannerAdSource {
public:
    virtual ~IBannerAdSource() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// Ad places the game declares; no operation takes them (screens pass placement names).
enum class REWARD_PLACE {
    None = 0,
    AdPower = 1,
    AdClearGarbage = 2,
    AdGetProp = 3,
    AdDoubleVictoryCoin = 4,
    AdAddStep = 5
};
enum class INTER_PLACE { AdGameOverInterstitial = 1, AdGameInterstitial = 2 };

// One impression's revenue data. Nothing in the game fills or reads it.
struct AdImpressionData {
    std::string AdsType;
    std::string Mediation;
    std::string AdUnit;
    float Value = 0;
    std::string Precision;
    std::string Placement;
    std::string CurrencyCode;
};

}  // namespace App::Ad
