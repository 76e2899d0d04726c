#pragma once
// Small helpers of the content library: content paths ("ui/loading/StartLoading" is the asset
// "StartLoading" of the bundle "ui/loading"), the deciphering of enciphered bundle files, and the app's
// version text, under which updated content is kept.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/bytes.h"

namespace Tolmar::ABM {

class AssetBundleUtility {
public:
    static constexpr char PathSeparator = '/';

    // Splits at the last "/": true with the bundle (before it) and the asset (after it) when that "/" is
    // past the first character; false with both texts empty otherwise.
    static bool TrySplitPath(std::string_view path, std::string& bundle, std::string& asset);
    // The same; std::invalid_argument "Invalid path: " + path when it cannot be split.
    static std::pair<std::string, std::string> SplitPath(std::string_view path);

    // Deciphers a bundle file enciphered with `password` (engine/bundle/xxtea_framing.h); none when it does
    // not decipher.
    static std::optional<engine::platform::Bytes> Decrypt(engine::platform::Bytes data, std::string_view password);
};

// The published version text of the installed app ("1.0.0" unless set); updated content lives per app
// version, so a new app version starts from its own packaged catalogue.
const std::string& AppVersion();
void SetAppVersion(std::string version);

}  // namespace Tolmar::ABM
