#pragma once
// The error of everything that reads a bundle: a file that is not a bundle, a manifest that does not describe
// its archive, an asset whose data does not decode. The message names the bundle and, when there is one, the
// asset, so a content problem can be traced to its source.

#include <stdexcept>
#include <string>

namespace engine {

class BundleError : public std::runtime_error {
public:
    BundleError(std::string bundle, std::string asset, const std::string& problem)
        : std::runtime_error(Describe(bundle, asset, problem)), bundle_(std::move(bundle)), asset_(std::move(asset)) {}

    // The bundle's name, or the file or label it was opened from while its name is not known yet.
    const std::string& Bundle() const { return bundle_; }
    // Empty for problems of the bundle as a whole.
    const std::string& Asset() const { return asset_; }

private:
    static std::string Describe(const std::string& bundle, const std::string& asset, const std::string& problem) {
        std::string text = "Bundle '" + bundle + "'";
        if (!asset.empty()) text += ", asset '" + asset + "'";
        return text + ": " + problem;
    }

    std::string bundle_;
    std::string asset_;
};

}  // namespace engine
