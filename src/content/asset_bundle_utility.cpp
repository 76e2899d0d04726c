/*
 * Splits content paths into bundle and asset, hands enciphered bundle bytes to the engine's XXTEA
 * routine and stores the app version text. SplitPath is the throwing form of TrySplitPath, so both
 * follow one rule. The version is one process-wide string that SetAppVersion replaces.
 */
#include "content/asset_bundle_utility.h"

#include <stdexcept>

#include "engine/bundle/xxtea_framing.h"

namespace Tolmar::ABM {

namespace {
std::string& AppVersionText() {
    static std::string version = "1.0.0";
    return version;
}
}  // namespace

bool AssetBundleUtility::TrySplitPath(std::string_view path, std::string& bundle, std::string& asset) {
    const size_t slash = path.rfind(PathSeparator);
    // A "/" in first place would leave the bundle name empty, so "/Logo" is refused just like
    // "Logo".
    if (slash == std::string_view::npos || slash == 0) {
        bundle.clear();
        asset.clear();
        return false;
    }
    bundle.assign(path.substr(0, slash));
    // A path ending in "/" still splits, with an empty asset name.
    asset.assign(path.substr(slash + 1));
    return true;
}

std::pair<std::string, std::string> AssetBundleUtility::SplitPath(std::string_view path) {
    std::pair<std::string, std::string> parts;
    if (!TrySplitPath(path, parts.first, parts.second))
        throw std::invalid_argument("Invalid path: " + std::string(path));
    return parts;
}

std::optional<engine::platform::Bytes> AssetBundleUtility::Decrypt(engine::platform::Bytes data,
                                                                   std::string_view password) {
    return engine::XxteaDecipherFramed(std::move(data), password);
}

const std::string& AppVersion() { return AppVersionText(); }

void SetAppVersion(std::string version) { AppVersionText() = std::move(version); }

}  // namespace Tolmar::ABM
