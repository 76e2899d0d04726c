/*
 * Writes the catalogue as compact JSON and forms the digest-bearing names of bundle copies. Both
 * work purely on the values passed in.
 */
#include "pack/catalogue.h"

#include <nlohmann/json.hpp>

namespace pack {

std::string SerializeCatalogue(const Catalogue& catalogue) {
    using ordered = nlohmann::ordered_json;
    // The ordered variant keeps members as inserted, where plain json would sort them by key. The
    // order of the assignments below is therefore the order in the output.
    ordered root;
    root["VersionNum"] = catalogue.versionNum;
    root["BundleRelativePath"] = catalogue.bundleRelativePath;
    ordered bundles = ordered::array();
    for (const CatalogueEntry& entry : catalogue.bundles) {
        ordered item;
        item["Dependency"] = entry.dependency;
        item["Encrypted"] = entry.encrypted;
        item["MD5"] = entry.md5;
        item["Name"] = entry.name;
        item["Size"] = entry.size;
        item["_type"] = entry.type;
        bundles.push_back(std::move(item));
    }
    root["Bundles"] = std::move(bundles);
    return root.dump();
}

std::string UpdatedBundleName(const CatalogueEntry& entry) { return entry.name + "_" + entry.md5; }

}  // namespace pack
