#pragma once
// The content catalogue the game reads: one JSON object, members in this order, no indentation:
//
//   {"VersionNum":3,"BundleRelativePath":"bundles","Bundles":[
//     {"Dependency":["ui/common"],"Encrypted":false,"MD5":"<32 lower-case hex>","Name":"ui/main","Size":1234,"_type":1},
//     ...]}
//
// "Dependency" is always an array (empty when there are none), "MD5" and "Size" describe the bundle file as
// stored (enciphered when "Encrypted"), "_type" is 1 for bundles that ship in the package and 2 for
// server-only ones. Bundles are listed by name.

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

inline constexpr int kStoreLocal = 1;
inline constexpr int kStoreRemote = 2;

struct CatalogueEntry {
    std::vector<std::string> dependency;
    bool encrypted = false;
    std::string md5;
    std::string name;
    uint32_t size = 0;
    int type = kStoreLocal;
};

struct Catalogue {
    int versionNum = 1;
    std::string bundleRelativePath;
    std::vector<CatalogueEntry> bundles;
};

std::string SerializeCatalogue(const Catalogue& catalogue);

// The name of a bundle's updated or server copy, without ".bytes": "ui/main" with digest d is "ui/main_d".
std::string UpdatedBundleName(const CatalogueEntry& entry);

// Bundle files end in this.
inline constexpr const char* kBundleSuffix = ".bytes";

}  // namespace pack
