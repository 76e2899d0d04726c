/*
 * Forwards each ad request to its source, locking the weak pointer for the length of the call so
 * the source cannot be destroyed midway. An expired source is handled like one that refuses.
 */
#include "services/ad_manager.h"

#include "engine/core/log.h"

namespace App::Ad {

void AdManager::Initialize(std::weak_ptr<IRewardedAdSource> rewardedAdSource,
                           std::weak_ptr<IInterstitialAdSource> interstitialAdSource,
                           std::weak_ptr<IBannerAdSource> bannerAdSource) {
    _rewardedAdSource = std::move(rewardedAdSource);
    _interstitialAdSource = std::move(interstitialAdSource);
    _bannerAdSource = std::move(bannerAdSource);
}

bool AdManager::IsRewardedAdReady() const {
    auto source = _rewardedAdSource.lock();
    return source && source->IsReady();
}

bool AdManager::ShowRewardedAd(const std::string& placement, Action onClosed, Action onRewarded) {
    auto source = _rewardedAdSource.lock();
    // The callbacks can be moved because nothing uses them after a refusal.
    if (source && source->ShowAd(placement, std::move(onClosed), std::move(onRewarded))) return true;
    // The tip layer shows this once it exists; until then the log has it.
    engine::Debug::Log(NoAdTip);
    return false;
}

void AdManager::ShowInterstitialAd(const std::string& placement, Action onFinish) {
    auto source = _interstitialAdSource.lock();
    // The callback is copied, not moved: if ShowAd refuses, the line below still needs it. Moving
    // it would leave the caller waiting for a follow-up that never runs.
    if (source && source->IsReady() && source->ShowAd(placement, onFinish)) return;
    if (onFinish) onFinish();
}

void AdManager::ShowBanner() {
    if (auto source = _bannerAdSource.lock()) source->ShowBanner();
}

void AdManager::HideBanner() {
    if (auto source = _bannerAdSource.lock()) source->HideBanner();
}

}  // namespace App::Ad
