// Feeds bytes to the content catalogue reader as a catalogue from the server or the disk, then uses what it
// accepted as the bundle manager does: names, paths and dependencies. A CatalogueError is the reader's answer
// to bad content; anything else escaping, or a sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>

#include "content/version_config.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tolmar::ABM::VersionConfig;
    try {
        VersionConfig config = VersionConfig::ParseJson(engine::platform::ByteView(data, size));
        for (const auto& info : config.Bundles) (void)info.GetUpdatedBundleName();
        // What was accepted writes back and reads again the same.
        if (VersionConfig::ParseJson(engine::platform::AsBytes(config.ToJson())) != config) __builtin_trap();
    } catch (const Tolmar::ABM::CatalogueError&) {
    }
    return 0;
}
