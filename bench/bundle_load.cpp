// Opening an enciphered 8 MiB bundle and loading a 2048 x 2048 texture and a 200-sprite atlas from it.
// The content is support/big_bundle.h's, made once with the pack library.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/xxtea_framing.h"
#include "support/big_bundle.h"

namespace {

namespace fs = std::filesystem;
using bench::kBundlePassword;

// Four benchmarks call AssetBundle directly on the file BigBundle provides, each opening it with
// the function that Decipher() returns. Two of them open and unload the bundle inside the timed
// loop, one also loading the texture and the atlas in between. The other two open it once before
// the loop and time a single kind of load, destroying what they loaded in each round.
const bench::BigBundle& TheContent() { return bench::BigBundle::Get(); }

// The lambda needs no capture, as kBundlePassword has namespace scope, and it moves the bytes it
// receives on to the decipher call.
engine::AssetBundle::Decipher Decipher() {
    return [](engine::platform::Bytes bytes) { return engine::XxteaDecipherFramed(std::move(bytes), kBundlePassword); };
}

void BM_OpenEncipheredAndLoad(benchmark::State& state) {
    const auto& content = TheContent();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(content.File(), Decipher());
        auto texture = bundle->LoadAsset<engine::Texture>("Big");
        auto atlas = bundle->LoadAssetWithSubAssets("Items");
        // The 201 entries are the 200 sprites and the main asset itself.
        if (!texture || texture->Width() != 2048 || atlas.size() != 201) state.SkipWithError("wrong content");
        // Unloading stays inside the loop, so closing the bundle is part of the measured time.
        bundle->Unload(true);
    }
    state.counters["bundle_MiB"] = static_cast<double>(fs::file_size(content.File())) / (1 << 20);
}
BENCHMARK(BM_OpenEncipheredAndLoad)->Unit(benchmark::kMillisecond);

void BM_OpenEnciphered(benchmark::State& state) {
    const auto& content = TheContent();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(content.File(), Decipher());
        benchmark::DoNotOptimize(bundle.get());
        bundle->Unload(true);
    }
}
BENCHMARK(BM_OpenEnciphered)->Unit(benchmark::kMillisecond);

void BM_LoadTexture2048(benchmark::State& state) {
    // Opened before the loop, which keeps reading and deciphering out of the figure.
    auto bundle = engine::AssetBundle::LoadFromFile(TheContent().File(), Decipher());
    for (auto _ : state) {
        auto texture = bundle->LoadAsset<engine::Texture>("Big");
        benchmark::DoNotOptimize(texture.get());
        engine::Object::DestroyImmediate(texture.get());  // so the next load decodes again
    }
}
BENCHMARK(BM_LoadTexture2048)->Unit(benchmark::kMillisecond);

void BM_LoadAtlas200(benchmark::State& state) {
    auto bundle = engine::AssetBundle::LoadFromFile(TheContent().File(), Decipher());
    for (auto _ : state) {
        auto objects = bundle->LoadAssetWithSubAssets("Items");
        benchmark::DoNotOptimize(objects.data());
        engine::Object::DestroyImmediate(objects[0].get());
    }
}
BENCHMARK(BM_LoadAtlas200)->Unit(benchmark::kMillisecond);

}  // namespace
