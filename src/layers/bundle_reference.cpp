/*
 * Ties one bundle name to the manager that counted it, so that destroying the component unloads
 * that bundle.
 */
#include "layers/bundle_reference.h"

#include "content/asset_bundle_manager.h"
#include "engine/core/registry.h"

namespace App::UI {

void BundleReference::Hold(std::string bundle) {
    _bundle = std::move(bundle);
    _manager = engine::Ptr<engine::Object>(Tolmar::ABM::AssetBundleManager::Instance());
}

void BundleReference::OnDestroy() {
    auto* manager = dynamic_cast<Tolmar::ABM::AssetBundleManager*>(_manager.TryGet());
    if (!manager || _bundle.empty()) return;
    // The exchange empties _bundle before the unload runs, so a repeated call stops at the check
    // above.
    manager->UnloadAssetBundle(std::exchange(_bundle, {}));
}

void BundleReference::Register(engine::Registration<BundleReference>&) {}

ENGINE_REGISTER_COMPONENT(BundleReference);

}  // namespace App::UI
