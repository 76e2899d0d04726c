#pragma once
// A shared handle on one asset, written as a content path in tables and scene descriptions: the bundle
// name, "/" and the asset name, or a path ending in "*" for an asset in a bundle named after its whole path
// ("fx/Sparkle*" is the asset "Sparkle" in the bundle "fx/Sparkle"). One handle per distinct text.
//
// Loading and releasing through the bundle manager belong here too; they come with the bundle manager.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Tolmar::ABM {

class AssetRef {
public:
    // The shared handle for the text; none for blank text or text without "/".
    static std::shared_ptr<AssetRef> Parse(const std::string& content);

    const std::string& AssetBundlePath() const { return _assetBundlePath; }
    void SetAssetBundlePath(std::string value) { _assetBundlePath = std::move(value); }
    const std::string& AssetName() const { return _assetName; }
    void SetAssetName(std::string value) { _assetName = std::move(value); }
    // Loads not yet released.
    int32_t RefCounter() const { return _refCounter; }
    void SetRefCounter(int32_t value) { _refCounter = value; }

private:
    static inline std::unordered_map<std::string, std::shared_ptr<AssetRef>> Cache;

    std::string _assetBundlePath;
    std::string _assetName;
    int32_t _refCounter = 0;
};

}  // namespace Tolmar::ABM
