// Through AssetBundleManager: opening an enciphered 8 MiB bundle and loading a 2048 x 2048 texture and a
// 200-sprite atlas from it, then closing it. The file is read and deciphered, and the PNGs decoded, on
// background threads; the frame loop is stepped (without sleeping) until the loads complete.
// The content is support/big_bundle.h's, made once with the pack library.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/paths.h"
#include "support/big_bundle.h"

namespace {

namespace fs = std::filesystem;
using bench::kBundlePassword;
using Tolmar::ABM::AssetBundleManager;

// The manager opens the bundle from the packaged folder, and keeps what it must in a writable one.
const bench::BigBundle& TheContent() {
    const bench::BigBundle& content = bench::BigBundle::Get();
    engine::platform::Paths::SetPackagedFolder(content.Output());
    engine::platform::Paths::SetWritableFolder(content.Root() / "data");
    return content;
}

template <class T>
T Run(engine::Task<T> task) {
    while (!task.IsCompleted()) engine::Engine::Get().Step(1 / 60.f);
    return std::move(task.Result());
}

void BM_ManagerOpenEncipheredAndLoad(benchmark::State& state) {
    const bench::BigBundle& content = TheContent();
    AssetBundleManager* manager = AssetBundleManager::Instance();
    manager->Init("assetpack/vc", kBundlePassword);
    for (auto _ : state) {
        auto texture = Run(manager->LoadAssetAsync<engine::Texture>("bench/big", "Big"));
        auto sprites = Run(manager->LoadAssetWithSubAssetsAsync<engine::Sprite>("bench/big", "Items"));
        if (!texture || texture->Width() != 2048 || !sprites || sprites->size() != 200) {
            state.SkipWithError("wrong content");
            break;
        }
        manager->UnloadAssetBundle("bench/big", 2);  // closes it with everything loaded from it
    }
    state.counters["bundle_MiB"] = static_cast<double>(fs::file_size(content.File())) / (1 << 20);
}
BENCHMARK(BM_ManagerOpenEncipheredAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManagerOpenEnciphered(benchmark::State& state) {
    TheContent();
    AssetBundleManager* manager = AssetBundleManager::Instance();
    manager->Init("assetpack/vc", kBundlePassword);
    for (auto _ : state) {
        auto bundle = Run(manager->LoadAssetBundleAsync("bench/big"));
        benchmark::DoNotOptimize(bundle.Raw());
        manager->UnloadAssetBundle("bench/big");
    }
}
BENCHMARK(BM_ManagerOpenEnciphered)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
