#include "layers/layer_loader.h"

#include <stdexcept>

#include "content/asset_bundle_manager.h"
#include "content/asset_bundle_utility.h"
#include "engine/core/template.h"
#include "layers/bundle_reference.h"

namespace App::UI {

engine::Task<engine::Ptr<engine::Node>> LayerLoader::LoadLayerAsync(std::string path, Tolmar::Layer::Layer& layer) {
    engine::Ptr<Tolmar::Layer::Layer> target = &layer;  // the reference is not safe across the wait
    std::string bundle, asset;
    // A path that does not split gives two empty names, which the bundle manager then refuses.
    Tolmar::ABM::AssetBundleUtility::TrySplitPath(path, bundle, asset);
    std::shared_ptr<engine::Template> layerTemplate =
        co_await Tolmar::ABM::AssetBundleManager::Instance()->LoadAssetAsync<engine::Template>(bundle, asset);
    if (!layerTemplate) {
        // The bundle's own failure names its file and the cause.
        const std::string cause = Tolmar::ABM::AssetBundleManager::Instance()->LastFailure(bundle);
        throw std::runtime_error("LoadLayerAsync: the screen template '" + path + "' could not be loaded" +
                                 (cause.empty() ? std::string() : ": " + cause));
    }
    engine::Node* node = layerTemplate->Instantiate(target->Root()->GetNode());
    node->SetName(layerTemplate->Name());
    node->AddComponent<BundleReference>()->Hold(bundle);
    co_return engine::Ptr<engine::Node>(node);
}

}  // namespace App::UI
