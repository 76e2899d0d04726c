/*
 * Supplies the device identifier and gives the platform a fallback that recovers one from the
 * names of the save files.
 */
#include "startup/udid.h"

#include <system_error>

#include "engine/platform/device.h"
#include "engine/platform/save_file.h"

namespace App::Loading {

namespace fs = std::filesystem;

std::string UDID::Value() {
    return engine::platform::Device::UniqueIdentifier(
        [] { return AccountOfSaveFiles(engine::platform::SaveFile::Resolve(".")); });
}

std::optional<std::string> UDID::AccountOfSaveFiles(const fs::path& folder) {
    std::optional<std::string> account;
    fs::file_time_type newest;
    std::error_code ec;
    // Error codes replace exceptions here: a folder that cannot be opened yields no account, and a
    // failure while advancing ends the scan.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const std::string name = it->path().filename().string();
        // Block names hold no "_", so the account is everything before the last one.
        const size_t underscore = name.rfind('_');
        // For example "ab_c_level.gdb" gives "ab_c"; a name whose only "_" comes first would give
        // an empty account and is skipped.
        if (!name.ends_with(".gdb") || underscore == std::string::npos || underscore == 0) continue;
        const fs::file_time_type written = it->last_write_time(entryError);
        if (entryError) continue;
        // The first match is taken whatever its time, since newest holds nothing meaningful before
        // it.
        if (!account || written > newest) {
            account = name.substr(0, underscore);
            newest = written;
        }
    }
    return account;
}

}  // namespace App::Loading
