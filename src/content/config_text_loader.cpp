/*
 * Awaits a text asset from the bundle manager and copies its text into a string that no longer
 * depends on the asset.
 */
#include "content/config_text_loader.h"

#include "content/asset_bundle_manager.h"

namespace Tolmar::ABM {

engine::Task<std::optional<std::string>> LoadConfigTextAsync(std::string bundle, std::string asset) {
    auto text =
        co_await AssetBundleManager::Instance()->LoadAssetAsync<engine::TextAsset>(std::move(bundle), std::move(asset));
    if (!text) co_return std::nullopt;
    co_return std::string(text->Text());
}

}  // namespace Tolmar::ABM
