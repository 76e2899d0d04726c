/*
 * Drives the mediation SDK from its settings and turns its notifications into the game's ad
 * callbacks and log events. Init configures the SDK and waits for its completion signal;
 * OnSdkInitialized then creates the pause monitor, subscribes to the ad signals and requests the
 * first ads. A show call stores its placement and callbacks in members, and the signal listeners
 * read them later, so one set per ad kind is held at a time.
 */
#include "services/ad_iron_source_adapter.h"
#include "services/log_event.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace App::SDK {

namespace {

const char* Bool(bool value) { return value ? "True" : "False"; }

void Log(const std::string& message) { engine::Debug::Log(message); }

}  // namespace

void IronSourceMonitor::OnApplicationPause(bool paused) { IAdMediationSdk::Current().OnApplicationPause(paused); }

void IronSourceMonitor::Register(engine::Registration<IronSourceMonitor>&) {}

ENGINE_REGISTER_COMPONENT(IronSourceMonitor);

// The adapter must already be owned by a shared_ptr: without an owner weak_from_this gives an
// empty pointer and shared_from_this throws. Without settings the SDK is not initialised here, but
// the listener is still added.
std::shared_ptr<IronSourceAdapter> IronSourceAdapter::Init() {
    IAdMediationSdk& sdk = Sdk();
    // With manual loading the adapter requests rewarded videos itself: after initialisation, when
    // none is available, after a failed show, and when a show finds none.
    sdk.SetManualLoadRewardedVideo(true);
    if (std::optional<MediationSettings> settings = sdk.LoadSettings()) {
        if (settings->enableInitialization) {
            if (settings->androidAppKey.empty()) {
                engine::Debug::LogWarning("IronSourceInitializer Cannot init without AppKey");
            } else {
                // PluginVersion returns a reference, so the suffix changes the SDK's own string,
                // and does so before Init runs. For example "1.0" becomes "1.0-i", while "1.0-r"
                // becomes "1.0-ri".
                std::string& version = sdk.PluginVersion();
                version += version.find("-r") != std::string::npos ? "i" : "-i";
                sdk.Init(settings->androidAppKey);
            }
        }
        if (settings->adapterDebug) sdk.SetAdaptersDebug(true);
        if (settings->integrationCheck) sdk.ValidateIntegration();
    }
    // The listeners capture a weak pointer, so the SDK's signals do not keep the adapter alive;
    // once it is gone they do nothing for it.
    std::weak_ptr<IronSourceAdapter> weak = weak_from_this();
    sdk.InitializationCompleted.AddListener([weak] {
        if (auto self = weak.lock()) self->OnSdkInitialized();
    });
    return shared_from_this();
}

void IronSourceAdapter::OnSdkInitialized() {
    Log("[IronSource]: SDK Initialized");
    _initialized = true;
    // The monitor is static and its node survives scene changes, so another adapter reuses the
    // living one instead of adding a second that would report each pause twice.
    if (_monitor.IsNull()) {
        engine::Node* node = engine::Node::Create(IronSourceMonitor::NodeName);
        _monitor = node->AddComponent<IronSourceMonitor>();
        node->SetSurviveSceneChange(true);
    }
    // Subscribing comes before the load requests, so a result reported during a load call still
    // finds its listener.
    SubscribeRewarded();
    SubscribeInterstitial();
    IAdMediationSdk& sdk = Sdk();
    sdk.LoadInterstitial();
    sdk.LoadRewardedVideo();
    sdk.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
}

void IronSourceAdapter::SubscribeRewarded() {
    IAdMediationSdk& sdk = Sdk();
    std::weak_ptr<IronSourceAdapter> weak = weak_from_this();
    sdk.RewardedAdReady.AddListener(
        [](const AdInfo& info) { Log("[IronSource]: Rewarded Ad Ready " + info.adNetwork + " " + info.adUnit); });
    sdk.RewardedAdOpened.AddListener([](const AdInfo&) { Log("[IronSource]: Rewarded Ad Opened"); });
    sdk.RewardedAdClosed.AddListener([weak](const AdInfo&) {
        Log("[IronSource]: Rewarded Ad Closed");
        auto self = weak.lock();
        if (self && self->_rewardedAdOnClose) self->_rewardedAdOnClose();
    });
    sdk.RewardedAdAvailable.AddListener([](const AdInfo&) { Log("[IronSource]: Rewarded Ad Available"); });
    sdk.RewardedAdUnavailable.AddListener([weak] {
        Log("[IronSource]: Rewarded Ad Unavailable");
        if (auto self = weak.lock()) self->Sdk().LoadRewardedVideo();
    });
    sdk.RewardedAdShowFailed.AddListener([weak](const AdError& error, const AdInfo&) {
        Log("[IronSource]: Rewarded Ad Show Failed " + error.ToString());
        LogEvent::LogAdRewardedShowFailed(error.ToString());
        auto self = weak.lock();
        if (!self) return;
        // A failed show also ends the ad for the caller, so the close callback runs here too,
        // before the next video is requested.
        if (self->_rewardedAdOnClose) self->_rewardedAdOnClose();
        self->Sdk().LoadRewardedVideo();
    });
    sdk.RewardedAdRewarded.AddListener([weak](const std::string&, const AdInfo&) {
        auto self = weak.lock();
        if (!self) return;
        // The SDK's own placement name is ignored: ShowRewardedVideo was given none, so the one
        // stored by RewardedShowAd is logged.
        LogEvent::LogAdRewarded(self->_rewardedPlacement);
        if (self->_rewardedAdOnRewarded) self->_rewardedAdOnRewarded();
    });
}

void IronSourceAdapter::SubscribeInterstitial() {
    IAdMediationSdk& sdk = Sdk();
    std::weak_ptr<IronSourceAdapter> weak = weak_from_this();
    sdk.InterstitialAdLoadFailed.AddListener([weak](const AdError& error) {
        Log("[IronSource]: Interstitial Ad Load Failed " + error.ToString());
        if (auto self = weak.lock()) self->Sdk().LoadInterstitial();
    });
    sdk.InterstitialAdShowSucceeded.AddListener([weak](const AdInfo&) {
        Log("[IronSource]: Interstitial Ad Show Succeeded");
        if (auto self = weak.lock()) LogEvent::LogAdInterstitialShown(self->_interstitialPlacement);
    });
    sdk.InterstitialAdShowFailed.AddListener([weak](const AdError& error, const AdInfo&) {
        Log("[IronSource]: Interstitial Ad Show Failed " + error.ToString());
        LogEvent::LogAdInterstitialShowFailed(error.ToString());
        auto self = weak.lock();
        if (!self) return;
        // The callback is taken out and the member emptied before it runs, so it runs once, and a
        // new interstitial started from inside it can store its own callback without losing it.
        // The explicit null is needed because a moved-from std::function may still hold something.
        if (auto finish = std::move(self->_interstitialAdOnClose)) {
            self->_interstitialAdOnClose = nullptr;
            finish();
        }
        self->Sdk().LoadInterstitial();
    });
    sdk.InterstitialAdClosed.AddListener([weak](const AdInfo&) {
        Log("[IronSource]: Interstitial Ad Closed");
        auto self = weak.lock();
        if (!self) return;
        if (auto finish = std::move(self->_interstitialAdOnClose)) {
            self->_interstitialAdOnClose = nullptr;
            finish();
        }
    });
}

bool IronSourceAdapter::RewardedIsReady() { return Sdk().IsRewardedVideoAvailable(); }

bool IronSourceAdapter::RewardedShowAd(const std::string& placement, App::Ad::Action onClosed,
                                       App::Ad::Action onRewarded) {
    IAdMediationSdk& sdk = Sdk();
    const bool available = sdk.IsRewardedVideoAvailable();
    Log("[IronSource]: Show Rewarded Ad Placement:" + placement + ", " + Bool(_initialized) + ", " + Bool(available));
    if (!_initialized) return false;
    if (!available) {
        // This attempt is refused, but the request gives a later one a chance to find a video.
        sdk.LoadRewardedVideo();
        return false;
    }
    _rewardedPlacement = placement;
    // The callbacks are stored after the show: an SDK that reports synchronously calls the previous ones.
    sdk.ShowRewardedVideo();
    _rewardedAdOnClose = std::move(onClosed);
    _rewardedAdOnRewarded = std::move(onRewarded);
    return true;
}

bool IronSourceAdapter::InterstitialIsReady() { return Sdk().IsInterstitialReady(); }

bool IronSourceAdapter::InterstitialShowAd(const std::string& placement, App::Ad::Action onFinish) {
    IAdMediationSdk& sdk = Sdk();
    // A refusal returns before the members are touched, so the placement and callback of an
    // earlier show stay in place.
    if (!_initialized || !sdk.IsInterstitialReady()) return false;
    _interstitialPlacement = placement;
    // Stored before the show, so an SDK that reports a failure or close from inside
    // ShowInterstitial finds this callback.
    _interstitialAdOnClose = std::move(onFinish);
    sdk.ShowInterstitial(placement);
    return true;
}

void IronSourceAdapter::ShowBanner() {
    // A banner call before initialisation is dropped, not remembered; the caller has to repeat it
    // later.
    if (_initialized) Sdk().DisplayBanner();
}

void IronSourceAdapter::HideBanner() {
    if (_initialized) Sdk().HideBanner();
}

}  // namespace App::SDK
