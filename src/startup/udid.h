#pragma once
// The device's unique identifier, which names the player's save files.

#include <filesystem>
#include <optional>
#include <string>

namespace App::Loading {

class UDID {
public:
    // The platform's identifier of this device; the same on every run. When its file is damaged, the
    // identifier is taken back from the save files, so the player's progress stays theirs.
    static std::string Value();

    // The account of the most recently written "<account>_<block>.gdb" file in the folder; none when there
    // is no such file.
    static std::optional<std::string> AccountOfSaveFiles(const std::filesystem::path& folder);
};

}  // namespace App::Loading
