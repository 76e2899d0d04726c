/*
 * Runs the first part of the start-up as one coroutine: process-wide settings, then the asset
 * bundles and the hooks that read from them, then the loading layer with its screen, and last
 * ApplicationLoader::StartLoading. Each stage prepares what the next one uses, so the order has to
 * stay. LocalTimeTicksLow32 supplies the random seed when none was set.
 */
#include "startup/application_initializer.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "content/config_text_loader.h"
#include "content/template_asset_resolver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/platform/culture.h"
#include "engine/platform/screen_sleep.h"
#include "layers/layer_controller.h"
#include "layers/layer_loader.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "startup/application_loader.h"
#include "widgets/save_failure_notice.h"

namespace App::Loading {

using App::UI::LayerTag;
using Tolmar::Layer::LayerManager;

uint32_t ApplicationInitializer::LocalTimeTicksLow32() {
    using namespace std::chrono;
    // 100-nanosecond units between 0001-01-01 and 1970-01-01.
    constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    // Fills tm_gmtoff with the local offset from UTC in seconds, daylight saving included. At
    // UTC+2 it is 7200, which adds 72,000,000,000 ticks below.
    localtime_r(&seconds, &local);
    const int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    const int64_t ticks = kUnixEpochTicks + unixTicks + static_cast<int64_t>(local.tm_gmtoff) * 10'000'000LL;
    // The low 32 bits wrap around about every 429.5 seconds (2^32 ticks), so the result varies
    // enough for a seed but cannot be used as a time.
    return static_cast<uint32_t>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
}

void ApplicationInitializer::Start() { engine::Forget(StartAsync()); }

engine::Task<> ApplicationInitializer::StartAsync() {
    engine::Time::SetTargetFrameRate(TargetFrameRate);
    // Tests whether a seed is present, not its value, so a fixed seed of 0 counts. It has to be
    // set before this line runs.
    engine::Random::InitState(_randomSeed ? *_randomSeed : LocalTimeTicksLow32());
    engine::platform::ScreenSleep::SetTimeout(engine::platform::ScreenSleep::NeverSleep);
    engine::platform::Culture::SetDefaultThreadCurrentCulture(engine::platform::Culture::Get(DefaultCulture));
    engine::Debug::SetEnabled(false);

    auto* bundles = Tolmar::ABM::AssetBundleManager::Instance();
    bundles->Init(LocalVersionFilePath, _assetBundleCode);
    // Templates and configuration files are read out of the bundles from here on.
    Tolmar::ABM::InstallTemplateAssetResolver();
    App::Config::ConfigManager::SetTextLoader(&Tolmar::ABM::LoadConfigTextAsync);

    // A save that cannot be written (a full disk) is said on screen for as long as the game runs.
    if (!GetNode()->GetComponent<App::UI::SaveFailureNotice>()) GetNode()->AddComponent<App::UI::SaveFailureNotice>();

    LayerManager* layers = LayerManager::Instance();
    // Only the loading layer is made here, because its screen opens first; ApplicationLoader adds
    // others during its preload step.
    layers->CreateLayer(LayerTag::Loading, std::make_shared<Tolmar::Layer::DefaultLayerController>());
    layers->AddAsyncLayerLoader(&App::UI::LayerLoader::LoadLayerAsync);
    // Waits for the screen before the loading steps begin. The returned content is not examined,
    // so the loader starts even if nothing opened, and its finish handler checks for content
    // before closing it.
    co_await layers->LoadContentAsync(LayerTag::Loading, StartLoadingPath);
    ApplicationLoader::StartLoading();
}

void ApplicationInitializer::Register(engine::Registration<ApplicationInitializer>& r) {
    // Binds the field by name, so the string has to match the name used in the scene data.
    r.Field("_assetBundleCode", &ApplicationInitializer::_assetBundleCode);
}

ENGINE_REGISTER_COMPONENT(ApplicationInitializer);

}  // namespace App::Loading
