// scripts/check-layers on small trees of its own: it must refuse what the real tree must never hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/paths.h"
#include "scripts/run_script.h"

namespace {

namespace fs = std::filesystem;

using test_scripts::Output;

// The script is started by its path, without naming an interpreter, so it must be executable. The
// single quotes keep a root with spaces in it as one argument.
Output RunCheckLayers(const fs::path& root) {
    return test_scripts::RunScript(std::string(FINDSCAPE_SOURCE_DIR) + "/scripts/check-layers --root '" +
                                   root.string() + "'");
}

struct LayerCase {
    const char* name;
    // Paths start at the root and not at src, because one case puts a file under tools. An empty
    // text is enough for a header that just has to exist.
    std::vector<std::pair<const char*, const char*>> files;  // path under the tree, its text
    int exitCode;
    // It is searched for in passing runs too. An empty string would match whatever the script
    // printed.
    const char* message;  // a part of the output
};

class CheckLayersTest : public testing::TestWithParam<LayerCase> {};

TEST_P(CheckLayersTest, JudgesTheTree) {
    const fs::path root = engine::platform::Paths::WritableFolder() / "tree";
    for (const auto& [path, text] : GetParam().files) {
        // An ofstream does not create folders, so the file's parents have to exist first.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    const Output output = RunCheckLayers(root);
    EXPECT_EQ(output.exitCode, GetParam().exitCode) << output.text;
    EXPECT_NE(output.text.find(GetParam().message), std::string::npos) << output.text;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, CheckLayersTest,
    testing::Values(
        LayerCase{"DownwardIncludes",
                  {{"src/engine/core/node.h", ""},
                   {"src/content/bundle.h", "#include \"engine/core/node.h\"\n#include <vector>\n"},
                   {"src/startup/loader.cpp", "#include \"content/bundle.h\"\n"}},
                  0,
                  "every include points down"},
        LayerCase{"UpwardInclude",
                  {{"src/startup/loading.h", ""}, {"src/content/update.cpp", "#include \"startup/loading.h\"\n"}},
                  1,
                  "src/content/update.cpp:1: includes \"startup/loading.h\": content may not include startup"},
        LayerCase{
            "EngineIncludesTheGame",
            {{"src/foundation/singleton.h", ""},
             {"src/engine/ui/canvas.cpp", "\n  #  include \"foundation/singleton.h\"\n"}},
            1,
            "src/engine/ui/canvas.cpp:2: includes \"foundation/singleton.h\": engine/ui may not include foundation"},
        LayerCase{"CycleBetweenPeers",
                  {{"src/audio/audio_manager.h", "#include \"services/ads.h\"\n"},
                   {"src/services/ads.h", "#include \"audio/audio_manager.h\"\n"}},
                  1,
                  "cycle between folders audio -> services -> audio"},
        LayerCase{"FolderInNoLayer",
                  {{"src/engine/core/node.h", ""}, {"src/minigames/puzzle.cpp", "#include \"engine/core/node.h\"\n"}},
                  1,
                  "minigames is in no layer"},
        LayerCase{
            "ToolIncludesTheCatalogue",
            {{"src/content/version_config.h", ""}, {"tools/pack/pack.cpp", "#include \"content/version_config.h\"\n"}},
            0,
            "every include points down"}),
    [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

}  // namespace
