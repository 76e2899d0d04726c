#pragma once
// OUT/.findscape-pack-state.json: what the last build made from which inputs, so the next one rebuilds only
// bundles whose inputs (or settings) changed. Files are recognised by size and modification time, and their
// digest is recomputed only when those differ; a bundle is rebuilt when the digest of all its inputs changes.
// A missing or unreadable state file means a full build.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace pack {

inline constexpr const char* kStateFileName = ".findscape-pack-state.json";

struct FileStamp {
    uint64_t size = 0;
    int64_t mtime = 0;
    std::string md5;
};

struct BundleState {
    std::string inputHash;
    std::string md5;  // of the bundle file as stored
    uint32_t size = 0;
    bool remote = false;
};

struct BuildState {
    std::map<std::string, FileStamp> files;      // by path relative to SRC
    std::map<std::string, BundleState> bundles;  // by bundle name
};

BuildState ReadBuildState(const std::filesystem::path& file);
// Written atomically: a build cut short leaves the previous state, never a torn one.
void WriteBuildState(const std::filesystem::path& file, const BuildState& state);

}  // namespace pack
