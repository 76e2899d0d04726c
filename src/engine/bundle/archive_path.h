#pragma once
// Names inside a bundle archive. A bundle is content from elsewhere (a download, a file anyone can replace),
// so every entry name and every file a manifest names must stay inside the archive: relative, "/"-separated,
// without "." or ".." parts, empty parts, backslashes, drive letters or NUL characters.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why `path` is refused, or none when it is a safe archive path. A directory entry's single trailing "/" is
// accepted when `directoryEntry` is true.
std::optional<std::string> ArchivePathProblem(std::string_view path, bool directoryEntry = false);

}  // namespace engine
