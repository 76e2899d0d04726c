/*
 * Builds a small content pack for a test: copies the named bundles from the source tree to
 * root/src, writes the given content.json beside them and runs the packer in-process into
 * root/out.
 */
#include "support/packed_content.h"

#include <fstream>
#include <sstream>

#include "pack/pack.h"

namespace test {

namespace fs = std::filesystem;

std::string PackGameBundles(const fs::path& root, std::initializer_list<const char*> bundles,
                            const std::string& contentJson) {
    const fs::path assets = fs::path(FINDSCAPE_SOURCE_DIR) / "assets/bundles";
    for (const char* bundle : bundles) {
        fs::create_directories(root / "src/bundles" / bundle);
        fs::copy(assets / bundle, root / "src/bundles" / bundle, fs::copy_options::recursive);
    }
    std::ofstream(root / "src/content.json") << contentJson;
    pack::PackOptions options;
    options.source = root / "src";
    options.output = root / "out";
    options.quiet = true;
    std::ostringstream out, errors;
    // An empty string means success, so a failure without error text still needs a message.
    if (pack::RunPack(options, out, errors).exitCode == 0) return {};
    return errors.str().empty() ? "findscape-pack failed" : errors.str();
}

}  // namespace test
