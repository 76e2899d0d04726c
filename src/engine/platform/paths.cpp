/*
 * Works out each folder on every call: an override set by the caller wins, otherwise the default
 * is computed from the environment or the executable's location. Both overrides sit in one
 * process-wide struct, whose mutex is held while an override is read or replaced but not while a
 * default is computed.
 */
#include "engine/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace engine::platform {
namespace {

struct Overrides {
    std::mutex mutex;
    std::filesystem::path packaged;
    std::filesystem::path writable;
};

Overrides& State() {
    static Overrides state;
    return state;
}

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset; the user database is asked next, and the temporary folder is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}

// An empty path has to stay empty, because that is how the getters recognise that no override is
// set.
std::filesystem::path AbsoluteOrEmpty(const std::filesystem::path& folder) {
    return folder.empty() ? folder : std::filesystem::absolute(folder).lexically_normal();
}

}  // namespace

std::filesystem::path Paths::ExecutableFolder() {
    std::error_code ec;
    // On Linux this link names the running program, whatever the current directory is; if it
    // cannot be read, the current directory stands in.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path Paths::PackagedFolder() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().packaged.empty()) return State().packaged;
    }
    return ExecutableFolder() / "assetpack";
}

std::filesystem::path Paths::WritableFolder() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().writable.empty()) return State().writable;
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::filesystem::path(data) / "findscape";
    }
    return HomeFolder() / ".local" / "share" / "findscape";
}

std::filesystem::path Paths::ResourcesFolder() { return PackagedFolder() / "resources"; }

void Paths::SetPackagedFolder(const std::filesystem::path& folder) {
    std::filesystem::path absolute = AbsoluteOrEmpty(folder);
    std::lock_guard lock(State().mutex);
    State().packaged = std::move(absolute);
}

void Paths::SetWritableFolder(const std::filesystem::path& folder) {
    std::filesystem::path absolute = AbsoluteOrEmpty(folder);
    std::lock_guard lock(State().mutex);
    State().writable = std::move(absolute);
}

}  // namespace engine::platform
