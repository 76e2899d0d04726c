#pragma once
// The game's own bundles, packed for a test: a copy of some of assets/bundles under ROOT/src, built by
// findscape-pack into ROOT/out as the content build does.

#include <filesystem>
#include <initializer_list>
#include <string>

namespace test {

// Returns findscape-pack's errors; empty when the content built.
std::string PackGameBundles(const std::filesystem::path& root, std::initializer_list<const char*> bundles,
                            const std::string& contentJson);

}  // namespace test
