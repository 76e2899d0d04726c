#include "startup/application_loader.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "config/config_base.h"
#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "layers/back_key.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "localisation/language_manager.h"
#include "services/ad_iron_source_adapter.h"
#include "services/ad_manager.h"
#include "services/firebase_sdk.h"
#include "services/privacy_helper.h"
#include "startup/udid.h"
#include "widgets/tip_layer.h"

namespace App::Loading {

using App::UI::LayerTag;
using Tolmar::Layer::DefaultLayerController;
using Tolmar::Layer::LayerManager;
using Tolmar::Layer::StackLayerController;

namespace {

// A step whose failures are reported before they go on to the loading processor.
class ReportedStep final : public engine::IRoutine<float> {
public:
    ReportedStep(std::string name, engine::Routine<float> routine)
        : _name(std::move(name)), _routine(std::move(routine)) {}
    bool Advance() override {
        try {
            return _routine.Advance();
        } catch (...) {
            ApplicationLoader::ReportFailure("step " + _name, engine::DescribeException(std::current_exception()));
            throw;
        }
    }
    float Current() const override { return _routine.Current(); }
    void Dispose() override { _routine.Dispose(); }

private:
    std::string _name;
    engine::Routine<float> _routine;
};

StepRoutine Own(std::string name, engine::Routine<float> routine) {
    return std::make_unique<ReportedStep>(std::move(name), std::move(routine));
}

// The step's task counts as finished however it ended; a fault is still worth a line.
void ReportIfFaulted(const std::string& step, const engine::Task<>& task) {
    if (task.IsFaulted()) ApplicationLoader::ReportFailure("step " + step, engine::DescribeException(task.Exception()));
}

// Why progress cannot be saved in the writable folder, or empty when it can: the probe goes through the
// same atomic write as the save files.
std::string StorageProblem() {
    const std::filesystem::path probe = engine::platform::Paths::WritableFolder() / ".write-check";
    try {
        engine::platform::WriteFileAtomically(probe, engine::platform::AsBytes("ok"));
    } catch (const std::filesystem::filesystem_error& e) {
        return e.path1().string() + ": " + e.code().message();
    }
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return {};
}

engine::Task<> OpenMainScreenAsync() {
    engine::Ptr<Tolmar::Layer::LayerContent> main =
        co_await LayerManager::Instance()->LoadContentAsync(LayerTag::Main, ApplicationLoader::MainLayerPath);
    if (main.IsNull()) {
        ApplicationLoader::ReportFailure("main screen",
                                         std::string(ApplicationLoader::MainLayerPath) + " did not open");
    }
}

// A loading text in the current language; the English text until there is a language.
std::string LoadingText(const char* key, const char* english) {
    if (!Language::LanguageManager::Exists()) return english;
    return Language::LanguageManager::Instance().GetLanguage(key, english);
}

// The bundles of the configuration classes that did not load, in load order ("config/tables"); empty when
// every class loaded.
std::string UnreadConfigurationBundles() {
    std::vector<std::string> bundles;
    for (const App::Config::ConfigClass& type : App::Config::ConfigManager::ConfigClasses()) {
        if (App::Config::ConfigManager::Instance().GetConfig(type.type)) continue;
        const std::optional<std::string> path = type.FilePath();
        const std::string bundle = path ? path->substr(0, path->rfind('/')) : type.name;
        if (std::find(bundles.begin(), bundles.end(), bundle) == bundles.end()) bundles.push_back(bundle);
    }
    std::string list;
    for (const std::string& bundle : bundles) list += (list.empty() ? "" : ", ") + bundle;
    return list;
}

bool HasLanguageBundle() {
    for (const std::string& name : Tolmar::ABM::AssetBundleManager::Instance()->GetAllBundleNames()) {
        if (name == Language::LanguageManager::JsonBundle) return true;
    }
    return false;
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
        engine::Forget(OpenMainScreenAsync());
        // The loading screen may be gone already (closed by someone else); then there is nothing to close.
        if (auto* controller = layers->GetLayerController(LayerTag::Loading)) {
            if (auto* loading = controller->CurrentContent()) loading->Close();
        }
    });
}

std::vector<StepRoutine> ApplicationLoader::GetLoaders(std::shared_ptr<LoadStepWatch> watch) {
    std::vector<StepRoutine> loaders;
    loaders.push_back(Own("InitSDKs", InitSDKs(watch)));
    loaders.push_back(Own("LoadPreloadAssetBundles", LoadPreloadAssetBundles(watch)));
    loaders.push_back(Own("InitDataCenter", InitDataCenter(watch)));
    loaders.push_back(Own("LoadConfig", LoadConfig(watch)));
    loaders.push_back(Own("InitManagers", InitManagers(watch)));
    loaders.push_back(Own("PostProcessData", PostProcessData(watch)));
    return loaders;
}

engine::Routine<float> ApplicationLoader::InitSDKs(std::shared_ptr<LoadStepWatch> watch) {
    if (_sdkInitialized) co_return;
    auto step = watch->NewStep("InitSDKs");
    _sdkInitialized = true;
    App::SDK::FirebaseSDK::Initialize(false);
    _consentAnswered = false;
    Privacy::PrivacyHelper::Instance()->CheckUMP([](bool) { _consentAnswered = true; });
    co_yield 0.2f;
    co_yield 0.6f;
    // The ad adapter becomes the ad manager's rewarded, interstitial and banner source. The manager only
    // refers to its sources, so the loader keeps the adapter for the run.
    _adAdapter = std::make_shared<App::SDK::IronSourceAdapter>()->Init();
    App::Ad::AdManager::Instance().Initialize(_adAdapter, _adAdapter, _adAdapter);
    App::Ad::AdManager::Instance().SetTipShower(&App::UI::TipLayer::Show);
    co_yield 0.8f;
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::LoadPreloadAssetBundles(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("LoadPreloadAssetBundles");
    InitLayers();
    // Its outcome is not examined: a failed load counts as finished, and the start-up goes on.
    engine::Task<> loading = LoadPreloadAssetBundlesAsync();
    while (!loading.IsCompleted()) co_yield 0.3f;
    ReportIfFaulted("LoadPreloadAssetBundles", loading);
    // The language tables come with the preloaded "config/json": the screens open with their texts.
    if (HasLanguageBundle()) {
        while (!Language::LanguageManager::Instance().Ready()) co_yield 0.3f;
    }
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::InitDataCenter(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("InitDataCenter");
    // A folder that cannot be written would lose everything played from now on: say so before play.
    if (const std::string problem = StorageProblem(); !problem.empty()) {
        ReportFailure("data folder", problem);
        LoadingManager::Instance()->SetInfo(Tolmar::CSVConfig::ConfigBase::FormatComposite(
            LoadingText(InfoKeyStorageProblem, InfoStorageProblem), {problem}));
        for (int frame = 1; frame < StorageWarningFrames; ++frame) co_yield 0.0f;
    }
    App::Data::DB::Init(UDID::Value());
    LoadingManager::Instance()->SetInfo(LoadingText(InfoKeyInitialize, InfoInitialize));
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::LoadConfig(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("LoadConfig");
    LoadingManager::Instance()->SetInfo(LoadingText(InfoKeyLoadConfig, InfoLoadConfig));
    // As with the preload: a configuration load that fails still lets the start-up go on.
    engine::Task<> loading = App::Config::ConfigManager::Instance().LoadAllConfigsAsync();
    while (!loading.IsCompleted()) co_yield 0.3f;
    ReportIfFaulted("LoadConfig", loading);
    // Without its configuration the game has no level to play: the start-up stops here and says so on the
    // loading screen (a headless run ends on the failure).
    if (const std::string unread = UnreadConfigurationBundles(); !unread.empty()) {
        if (!loading.IsFaulted()) ReportFailure("step LoadConfig", "the configuration cannot be read from " + unread);
        LoadingManager::Instance()->SetInfo(LoadingText(InfoKeyConfigProblem, InfoConfigProblem));
        for (;;) co_yield 0.3f;
    }
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::InitManagers(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("InitManagers");
    LoadingManager::Instance()->SetInfo(LoadingText(InfoKeyLoadResource, InfoLoadResource));
    App::Audio::AudioManager::Instance()->Initialize();
    co_yield 1.0f;
}

engine::Routine<float> ApplicationLoader::PostProcessData(std::shared_ptr<LoadStepWatch> watch) {
    auto step = watch->NewStep("PostProcessData");
    LoadingManager::Instance()->SetInfo(LoadingText(InfoKeyCompleted, InfoCompleted));
    co_yield 1.0f;
}

void ApplicationLoader::ReportFailure(const std::string& what, const std::string& cause) {
    engine::Debug::LogError("Start-up: " + what + " failed: " + cause);
    if (_failureListener) _failureListener(what, cause);
}

void ApplicationLoader::InitLayers() {
    LayerManager* layers = LayerManager::Instance();
    layers->CreateLayer(LayerTag::Main, std::make_shared<StackLayerController>());
    layers->CreateLayer(LayerTag::Dialog, std::make_shared<StackLayerController>());
    layers->CreateLayer(LayerTag::Popup, std::make_shared<StackLayerController>());
    layers->CreateLayer(LayerTag::Tip, std::make_shared<DefaultLayerController>());
    layers->CreateLayer(LayerTag::Guide, std::make_shared<DefaultLayerController>());
    // The screens the player can leave with the back action, top first as they are drawn.
    layers->GetNode()->AddComponent<Tolmar::Layer::BackKey>()->SetLayers(
        {LayerTag::GamePlay, LayerTag::Main, LayerTag::Dialog, LayerTag::Popup, LayerTag::Guide, LayerTag::Waiting});
}

std::vector<std::string> ApplicationLoader::GetPreloadBundles() {
    std::vector<std::string> bundles{ShadersBundle, TmpShadersBundle};
    for (std::string& name : Tolmar::ABM::AssetBundleManager::Instance()->GetAllBundleNames()) {
        // The match is case-sensitive and may fall anywhere in the name: "ui/config_a" is taken,
        // "ui/Config_a" is not.
        if (name.find(ConfigBundleMark) != std::string::npos) bundles.push_back(std::move(name));
    }
    return bundles;
}

engine::Task<> ApplicationLoader::LoadPreloadAssetBundlesAsync() {
    // The temporary list lives in the coroutine frame for the whole loop, so the names stay valid
    // across each wait. Each can be moved out because the list is dropped afterwards.
    for (std::string& name : GetPreloadBundles()) {
        co_await Tolmar::ABM::AssetBundleManager::Instance()->LoadAssetBundleAsync(std::move(name), true);
    }
}

}  // namespace App::Loading
