// Feeds bytes to the level scene description reader. LevelSceneConfigError is the reader's answer to bad
// content; anything else escaping, a sanitizer report, or a description that does not read back as itself
// once written is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "gameplay/level_scene_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using App::GamePlay::LevelSceneConfig;
    LevelSceneConfig config;
    try {
        config = LevelSceneConfig::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const App::GamePlay::LevelSceneConfigError&) {
        return 0;
    }
    if (!(LevelSceneConfig::FromJson(config.ToJson()) == config)) std::abort();
    return 0;
}
