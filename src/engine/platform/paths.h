#pragma once
// Where the game's files are: the packaged folder (read-only content that ships with the game), the
// writable folder (save files, preferences, downloaded content) and the built-in resources.
//
// Desktop defaults: packaged = the "assetpack" folder next to the executable; writable =
// $XDG_DATA_HOME/findscape, or ~/.local/share/findscape when XDG_DATA_HOME is unset or not absolute;
// resources = packaged / "resources". The command line's --content DIR and --data-dir DIR override the first
// two. Nothing here creates folders; writers create what they need.

#include <filesystem>

namespace engine::platform {

class Paths {
public:
    static std::filesystem::path PackagedFolder();
    static std::filesystem::path WritableFolder();
    static std::filesystem::path ResourcesFolder();
    static std::filesystem::path ExecutableFolder();

    // An empty path goes back to the default. Relative paths are made absolute at once.
    static void SetPackagedFolder(const std::filesystem::path& folder);
    static void SetWritableFolder(const std::filesystem::path& folder);
};

}  // namespace engine::platform
