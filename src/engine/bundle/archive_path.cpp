/*
 * Judges a path by its text alone, without touching the file system, and returns the first problem
 * found. Checks on the whole string come first, then a loop looks at each part between slashes.
 */
#include "engine/bundle/archive_path.h"

#include <cctype>

namespace engine {

std::optional<std::string> ArchivePathProblem(std::string_view path, bool directoryEntry) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
    if (path.find('\\') != std::string_view::npos) return "the path holds a backslash";
    if (path.front() == '/') return "the path is absolute";
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        return "the path starts with a drive letter";
    }
    // Removes one slash only: "a/" is checked as "a", but "a//" becomes "a/" and is refused for
    // its empty last part.
    if (directoryEntry && path.back() == '/') path.remove_suffix(1);
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "the path has an empty part";
        if (part == "..") return "the path leaves the archive through \"..\"";
        if (part == ".") return "the path has a \".\" part";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::nullopt;
}

}  // namespace engine
