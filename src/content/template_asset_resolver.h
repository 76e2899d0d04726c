#pragma once
// Lets templates name assets of the content bundles: a template field "@ui/loading/Logo" is the asset "Logo"
// of the bundle "ui/loading". The bundle must be open already (a screen's own bundle and its dependencies
// are, once the screen's template has been loaded through AssetBundleManager); no reference is added.

namespace Tolmar::ABM {

// Makes template instantiation resolve "@bundle/asset" through AssetBundleManager's open bundles.
void InstallTemplateAssetResolver();

}  // namespace Tolmar::ABM
