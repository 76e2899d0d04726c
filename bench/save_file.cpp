// One save of a small save file: a settings block of five fields, as the game writes after every change.
// The cost is dominated by the two fsyncs of the atomic write, so it depends on the file system under
// the temporary folder (set TMPDIR to measure another disk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/save_file.h"

namespace {

using engine::platform::SaveFile;

void BM_SaveSettingsBlock(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("findscape-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        SaveFile file = SaveFile::Create(folder / "A_SettingsDataModel.gdb", {"0123456789abcdef0123456789abcdef"});
        nlohmann::json model = {
            {"MusicOn", true}, {"SoundOn", true}, {"VibrateOn", true}, {"Language", "English"}, {"Version", 1}};
        bool music = true;
        for (auto _ : state) {
            music = !music;
            model["MusicOn"] = music;
            file.Set("SettingsDataModel", model);
            file.Save();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveSettingsBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
