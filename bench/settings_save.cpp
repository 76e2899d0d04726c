// One save of the player's settings block, as every options change makes: the block's setter writes its
// whole model through the save-file plant (encrypt, atomic write with fsync).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/db.h"
#include "engine/platform/paths.h"

namespace {

void BM_SettingsBlockSave(benchmark::State& state) {
    // The writable folder sits where the player's would: on the system's temporary disk, not in memory.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "findscape-bench-settings";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::platform::Paths::SetWritableFolder(folder);
    App::Data::DB::Init("bench-account");
    bool on = false;
    for (auto _ : state) {
        App::Data::DB::Settings().SetMusicOn(on);
        on = !on;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsBlockSave)->Unit(benchmark::kMicrosecond);

}  // namespace
