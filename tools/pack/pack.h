#pragma once
// One run of the content build: findscape-pack SRC OUT [--check] [--server-out DIR] [--quiet].
//
// OUT is the packaged content folder (the game's "assetpack"):
//   OUT/<bundleRelativePath>/<bundle>.bytes       every bundle but the server-only ones
//   OUT/resources/<cataloguePath>.bytes           the catalogue (content/version_config.h), a resource
//   OUT/.findscape-pack-state.json                what the last build made, for rebuilding only changes
// --server-out DIR is the content server's tree:
//   DIR/<bundleRelativePath>/<bundle>_<md5>.bytes the server-only bundles, under their updated names
//   DIR/<cataloguePath>.bytes                     the catalogue
//   DIR/version.txt                               the catalogue's VersionNum
//
// Every run scans SRC and runs the content checks (content_checks.h) first; with content errors nothing is
// written. --check stops after building what changed in memory.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/version_config.h"
#include "pack/diagnostics.h"

namespace pack {

// Bundle files end in this.
inline constexpr const char* kBundleSuffix = ".bytes";

struct PackOptions {
    std::filesystem::path source;
    std::filesystem::path output;
    bool check = false;
    std::optional<std::filesystem::path> serverOut;
    bool quiet = false;
    std::optional<bool> progressBar;  // default: when `out` is a terminal and not quiet
    unsigned jobs = 0;                // build threads; 0 uses every core
};

struct PackResult {
    int exitCode = 0;                // 0 done, 1 content errors
    std::vector<std::string> built;  // bundles built this run
    std::vector<std::string> unchanged;
    Tolmar::ABM::VersionConfig catalogue;
    std::vector<Diagnostic> diagnostics;
};

// Errors go to `err` (always) and progress and the summary to `out` (unless quiet).
PackResult RunPack(const PackOptions& options, std::ostream& out, std::ostream& err);

}  // namespace pack
