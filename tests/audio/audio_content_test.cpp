// Every key of the built audio table has a clip that decodes, is long enough to hear, is not silent and does
// not clip; the background music is long and loops without a click. Decoded by SDL_mixer on the "dummy"
// driver, into its output format (16-bit samples).
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "config/audio_config_table.h"
#include "content/asset_ref.h"
#include "engine/audio/audio.h"
#include "engine/bundle/assets.h"

namespace audiotest {
namespace {

struct Decoded {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;
    int rate = 0;

    double Seconds() const { return channels && rate ? static_cast<double>(samples.size()) / channels / rate : 0; }
    double Peak() const {
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak / 32768.0;
    }
    double Rms() const {
        double sum = 0;
        for (int16_t s : samples) sum += static_cast<double>(s) * s;
        return samples.empty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
    }
    // The largest and the typical change between neighbouring frames of the first channel, and the change
    // from the last frame back to the first (what a loop plays at its seam).
    double Step(size_t frame) const {
        const size_t frames = samples.size() / channels;
        return std::abs(samples[(frame + 1) % frames * channels] - samples[frame * channels]) / 32768.0;
    }
};

double Db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

class AudioContentTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!engine::Audio::OpenSdlMixer()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    void TearDown() override { engine::Audio::Close(); }

    Decoded Decode(const App::Config::AudioConfig& row) {
        Decoded out;
        auto asset = row.Asset();
        if (!asset) return out;
        auto load = asset->LoadAsync<engine::AudioClipData>();
        if (!StepUntil([&] { return load.IsCompleted(); }) || !load.Result()) return out;
        const auto& bytes = load.Result()->Bytes();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) return out;
        Uint16 format = 0;
        Mix_QuerySpec(&out.rate, &format, &out.channels);
        EXPECT_EQ(format, AUDIO_S16SYS);
        out.samples.assign(reinterpret_cast<const int16_t*>(chunk->abuf),
                           reinterpret_cast<const int16_t*>(chunk->abuf) + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return out;
    }
};

TEST_F(AudioContentTest, EveryKeyHasAClipThatIsHeardAndDoesNotClip) {
    auto table = App::Config::ConfigManager::Instance().GetConfig<App::Config::AudioConfigTable>();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->Rows().size(), 6u);
    for (const auto& [key, row] : table->Rows()) {
        SCOPED_TRACE(key);
        const Decoded clip = Decode(*row);
        ASSERT_FALSE(clip.samples.empty()) << "does not load or decode";
        EXPECT_GT(clip.Seconds(), 0.05);
        EXPECT_LT(Db(clip.Peak()), -1.0) << "clips (peak " << Db(clip.Peak()) << " dBFS)";
        EXPECT_GT(Db(clip.Rms()), -30.0) << "too quiet (RMS " << Db(clip.Rms()) << " dBFS)";
        EXPECT_GT(row->Volume(), 0.f);
    }
}

TEST_F(AudioContentTest, TheBackgroundMusicIsLongAndLoopsWithoutAClick) {
    auto table = App::Config::ConfigManager::Instance().GetConfig<App::Config::AudioConfigTable>();
    ASSERT_NE(table, nullptr);
    auto row = table->GetRowData("bgm_main");
    ASSERT_NE(row, nullptr);
    const Decoded music = Decode(*row);
    ASSERT_FALSE(music.samples.empty());
    EXPECT_GE(music.Seconds(), 30.0);
    const size_t frames = music.samples.size() / music.channels;
    double largest = 0;
    for (size_t i = 0; i + 1 < frames; ++i) largest = std::max(largest, music.Step(i));
    const double seam = music.Step(frames - 1);
    EXPECT_LE(seam, largest) << "the seam jumps more than anywhere inside the music";
    EXPECT_LT(seam, 0.02) << "a click at the loop's seam";
}

}  // namespace
}  // namespace audiotest
