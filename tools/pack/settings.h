#pragma once
// The content settings, SRC/content.json (optional; every member has a default):
//
//   { "versionNum": 3,                      the catalogue's VersionNum                     default 1
//     "bundleRelativePath": "bundles",      folder of the bundle files under OUT (and the
//                                           server root)                                   default "bundles"
//     "cataloguePath": "assetpack/vc",      the catalogue's resource name                  default "assetpack/vc"
//     "password": "...",                    the XXTEA password of enciphered bundles       required with "encrypted"
//     "encrypted": ["config/*", "ui/main"], bundles stored enciphered
//     "remote": ["levels/extra/*"],         server-only bundles: kept out of OUT, written to --server-out
//     "paged": ["ui/*"],                    bundles whose images share pages (bundle_builder.h)
//     "sprites": { ... } }                  default sprite settings (sprite_settings.h)
//
// Bundle lists hold names or patterns where "*" stands for any run of characters ("/" included). A plain name
// that is not a bundle is an error (a typo would otherwise ship content unenciphered).

#include <filesystem>
#include <string>
#include <vector>

#include "pack/diagnostics.h"
#include "pack/sprite_settings.h"

namespace pack {

inline constexpr const char* kSettingsFileName = "content.json";

struct BundlePattern {
    std::string pattern;
    size_t line = 0;
};

struct ContentSettings {
    std::filesystem::path file;  // where they were read from (empty: defaults)
    std::string text;            // the file's text, for the lines of later errors
    int versionNum = 1;
    std::string bundleRelativePath = "bundles";
    std::string cataloguePath = "assetpack/vc";
    std::string password;
    std::vector<BundlePattern> encrypted;
    std::vector<BundlePattern> remote;
    std::vector<BundlePattern> paged;
    SpriteSettings sprites;

    bool IsEncrypted(const std::string& bundle) const;
    bool IsRemote(const std::string& bundle) const;
    bool IsPaged(const std::string& bundle) const;
};

// Reads SRC/content.json when it exists; problems are errors naming it.
ContentSettings ReadSettings(const std::filesystem::path& sourceRoot, Diagnostics& diagnostics);

// Whether `name` matches `pattern`, where "*" matches any run of characters.
bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace pack
