#pragma once
// The configuration framework's files as text assets of the content bundles ("config/tables/LevelConfig" is
// the text asset "LevelConfig" of the bundle "config/tables"). Start-up hands it to ConfigManager.

#include <optional>
#include <string>

#include "engine/task/task.h"

namespace Tolmar::ABM {

// The whole text of a text asset through AssetBundleManager; none (logged by the manager) when the bundle or
// the asset cannot be had.
engine::Task<std::optional<std::string>> LoadConfigTextAsync(std::string bundle, std::string asset);

}  // namespace Tolmar::ABM
