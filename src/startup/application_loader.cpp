#include "startup/application_loader.h"

#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/platform/device.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "services/ad_iron_source_adapter.h"
#include "services/ad_manager.h"

namespace App::Loading {

using App::UI::LayerTag;
using Tolmar::Layer::DefaultLayerController;
using Tolmar::Layer::LayerManager;
using Tolmar::Layer::StackLayerController;

namespace {

template <class R>
StepRoutine Own(R routine) {
    return std::make_unique<R>(std::move(routine));
}

}  // namespace

void ApplicationLoader::StartLoading() {
    auto watch = std::make_shared<LoadStepWatch>([](const std::string& step, int64_t past, int64_t ms) {
        if (_stepTimingListener) _stepTimingListener(step, past, ms);
    });
    auto processor = LoadingManager::Instance()->CreateLoadingProcess(GetLoaders(watch));
    processor->SetOnFinish([watch] {
        watch->Stop();
        LayerManager* layers = LayerManager::Instance();
        engine::Forget(layers->LoadContentAsync(LayerTag::Main, MainLayerPath));
        // The loading screen may be gone already (closed by someone else); then there is nothing to close.
        if (auto* controller = layers->GetLayerController(LayerTag::Loading)) {
            if (auto* loading = controller->CurrentContent()) loading->Close();
        }
    });
}

std::vector<StepRoutine> ApplicationLoader::GetLoaders(std::shared_ptr<LoadStepWatch> watch) {
    std::vector<StepRoutine> loaders;
    loaders.push_back(Own(InitSDKs(watch)));
    loaders.push_back(Own(LoadPreloadAssetBundles(watch)));
    loaders.push_back(Own(InitDataCenter(watch)));
    loaders.push_back(Own(LoadConfig(watch)));
    loaders.push_back(Own(InitManagers(watch)));
    loaders.push_back(Own(PostProcessData(watch)));
    return loaders;
}

engine::Routine<float> ApplicationLoader::InitSDKs(std::shared_ptr<LoadStepWatch> watch) {
    if (_sdkInitialized) co_return;
    auto step = watch->NewStep("InitSDKs");
    _sdkInitialized = true;
    // The analytics plug-in starts here, and the consent check begins without being awaited.
    co_yield 0.2f;
    co_yield 0.6f;
    // The ad adapter becomes the ad manager's rewarded, interstitial and banner source. The manager only
    // refers to its sources, so the loader keeps the adapter for the run.
    _adAdapter = std::make_shared<App::SDK::IronSourceAdapter>()->Init();
    App::Ad::AdManager::Instance().Initialize(_adAdapter, _adAdapter, _adAdapter);
    co_yield 0.8f;
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::LoadPreloadAssetBundles(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("LoadPreloadAssetBundles");
    InitLayers();
    // Its outcome is not examined: a failed load counts as finished, and the start-up goes on.
    engine::Task<> loading = LoadPreloadAssetBundlesAsync();
    while (!loading.IsCompleted()) co_yield 0.3f;
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::InitDataCenter(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("InitDataCenter");
    App::Data::DB::Init(engine::platform::Device::UniqueIdentifier());
    LoadingManager::Instance()->SetInfo(InfoInitialize);
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::LoadConfig(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("LoadConfig");
    LoadingManager::Instance()->SetInfo(InfoLoadConfig);
    // As with the preload: a configuration load that fails still lets the start-up go on.
    engine::Task<> loading = App::Config::ConfigManager::Instance().LoadAllConfigsAsync();
    while (!loading.IsCompleted()) co_yield 0.3f;
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::InitManagers(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("InitManagers");
    LoadingManager::Instance()->SetInfo(InfoLoadResource);
    // The audio manager is initialised here.
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::PostProcessData(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("PostProcessData");
    LoadingManager::Instance()->SetInfo(InfoCompleted);
    co_yield 1.0f;
}

void ApplicationLoader::InitLayers() {
    LayerManager* layers = LayerManager::Instance();
    layers->CreateLayer(LayerTag::Main, std::make_shared<StackLayerController>());
    layers->CreateLayer(LayerTag::Dialog, std::make_shared<StackLayerController>());
    layers->CreateLayer(LayerTag::Popup, std::make_shared<StackLayerController>());
    layers->CreateLayer(LayerTag::Tip, std::make_shared<DefaultLayerController>());
    layers->CreateLayer(LayerTag::Guide, std::make_shared<DefaultLayerController>());
}

std::vector<std::string> ApplicationLoader::GetPreloadBundles() {
    std::vector<std::string> bundles{ShadersBundle, TmpShadersBundle};
    for (std::string& name : Tolmar::ABM::AssetBundleManager::Instance()->GetAllBundleNames()) {
        if (name.find(ConfigBundleMark) != std::string::npos) bundles.push_back(std::move(name));
    }
    return bundles;
}

engine::Task<> ApplicationLoader::LoadPreloadAssetBundlesAsync() {
    for (std::string& name : GetPreloadBundles()) {
        co_await Tolmar::ABM::AssetBundleManager::Instance()->LoadAssetBundleAsync(std::move(name), true);
    }
}

}  // namespace App::Loading
