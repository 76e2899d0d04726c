#pragma once
// Lets the configuration framework read its files as text assets of the content bundles
// ("config/tables/LevelConfig" is the text asset "LevelConfig" of the bundle "config/tables").

#include <optional>
#include <string>

#include "engine/task/task.h"

namespace Tolmar::ABM {

// The whole text of a text asset through AssetBundleManager; none (logged by the manager) when the bundle or
// the asset cannot be had.
engine::Task<std::optional<std::string>> LoadConfigTextAsync(std::string bundle, std::string asset);

// Makes ConfigManager read through LoadConfigTextAsync.
void InstallConfigTextLoader();

}  // namespace Tolmar::ABM
