#pragma once
// The content catalogue: every bundle with its checksum, size, dependencies, encryption flag and kind.
//
//   {"VersionNum":3,"BundleRelativePath":"bundles","Bundles":[
//     {"Dependency":["ui/common"],"Encrypted":false,"MD5":"<32 hex digits>","Name":"ui/main","Size":1234,"_type":1}]}
//
// The packaged catalogue, the updated one stored by a content update and the server's all have this form.
// A catalogue comes from outside the program (the server's above all), and its names become file paths and
// URLs, so reading one refuses, naming the culprit: text that is not JSON, missing members or members of
// the wrong type, bundle names, dependencies or a bundle folder that would leave the content folders
// ("..", ".", an absolute path, a backslash, an empty part), digests that are not 32 hexadecimal
// digits (of either case), a "_type" other than 1 or 2, names listed twice, and dependency cycles.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/bytes.h"

namespace Tolmar::ABM {

class CatalogueError : public std::runtime_error {
public:
    explicit CatalogueError(const std::string& what) : std::runtime_error(what) {}
};

enum class AssetBundleStoreType : int32_t {
    Local = 1,   // a version of the bundle ships in the app package
    Remote = 2,  // the bundle is only on the content server and is fetched when first needed
};

// One catalogue entry.
class AssetBundleInfo {
public:
    std::vector<std::string> Dependency;  // bundles opened before this one; empty when there are none
    bool Encrypted = false;               // the file is enciphered (engine/bundle/xxtea_framing.h)
    std::string MD5;                      // digest of the file as stored on the server
    std::string Name;                     // "config/tables"; the key of all lookups
    uint32_t Size = 0;                    // bytes of the file
    int32_t _type = static_cast<int32_t>(AssetBundleStoreType::Local);

    AssetBundleStoreType Type() const { return static_cast<AssetBundleStoreType>(_type); }
    void SetType(AssetBundleStoreType type) { _type = static_cast<int32_t>(type); }

    // The name of the updated or server copy, without ".bytes": "ui/main" with digest d is "ui/main_d".
    std::string GetUpdatedBundleName() const;

    // MD5 of the bytes as 32 lower-case hexadecimal digits.
    static std::string EncryptMD5(engine::platform::ByteView data);
    // Two digests are the same whatever the case of their letters: a catalogue written by another tool may
    // use upper case.
    static bool SameMD5(std::string_view a, std::string_view b);

    bool operator==(const AssetBundleInfo&) const = default;
};

class VersionConfig {
public:
    int32_t VersionNum = 0;          // higher is newer
    std::string BundleRelativePath;  // the folder of the bundle files under each root
    std::vector<AssetBundleInfo> Bundles;

    // Name to entry, in list order. A name listed twice raises CatalogueError.
    std::unordered_map<std::string, AssetBundleInfo> CreateDictionary() const;

    // Decodes UTF-8 JSON; CatalogueError for anything listed at the top of this file.
    static VersionConfig ParseJson(engine::platform::ByteView data);
    // CatalogueError for the problems listed at the top of this file (all but the JSON ones).
    void Validate() const;
    // Every member, in the order above, without indentation.
    std::string ToJson() const;

    bool operator==(const VersionConfig&) const = default;
};

// Why a bundle name (or a dependency, or the bundle folder) cannot be used as a relative path inside the
// content folders; none when it can.
std::optional<std::string> BundlePathProblem(std::string_view name);

}  // namespace Tolmar::ABM
