// Feeds bytes to the bundle reader as a bundle file (a zip archive with its manifest), then loads every asset,
// so the manifest reader and every asset decoder (text, PNG texture, sprite, atlas, WAV and OGG audio,
// template, font) see what the archive holds. A BundleError is the reader's answer to bad content; anything
// else escaping, or a sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_error.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<engine::AssetBundle> bundle;
    try {
        bundle = engine::AssetBundle::LoadFromMemory(engine::platform::Bytes(data, data + size), "fuzz.bytes");
    } catch (const engine::BundleError&) {
        return 0;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        try {
            (void)bundle->LoadAssetWithSubAssets(name);
        } catch (const engine::BundleError&) {
        }
    }
    bundle->Unload(true);
    return 0;
}
