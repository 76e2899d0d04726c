// The SDL_mixer backend, on SDL's "dummy" audio driver: it mixes without any sound device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_info.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "support/log_capture.h"
#include "wav_bytes.h"

using namespace engine;

namespace {

class SdlMixerTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the mixer is opened, which is when SDL picks its driver. The last
        // argument replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real device
        // A skip here also skips the test's body, so backend_ is not used while null; TearDown
        // still runs.
        if (!Audio::OpenSdlMixer()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        // A borrowed pointer, needed for DecodedLength, which the tests call on the SDL backend
        // itself. It is no use after Audio::Close.
        backend_ = dynamic_cast<SdlMixerBackend*>(&Audio::Backend());
        ASSERT_NE(backend_, nullptr);
    }
    void TearDown() override { Audio::Close(); }

    SdlMixerBackend* backend_ = nullptr;
};

platform::Bytes ToneOgg() {
    std::ifstream in(FINDSCAPE_SOURCE_DIR "/tests/engine/audio/data/tone.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Long enough to stream, small as a fixture: 12 s of 8-bit mono at 2 kHz, 24 KB.
std::shared_ptr<AudioClip> LongClip(const std::string& name) {
    auto clip =
        std::make_shared<AudioClip>(audio_test::MakeWav({.rate = 2000, .frames = 2000 * 12}), AudioFormat::Wav, name);
    EXPECT_GT(clip->Length(), SdlMixerBackend::kStreamedLength);
    return clip;
}

AudioSource* LoopingSource(const std::shared_ptr<AudioClip>& clip) {
    auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);  // the mixer runs in real time: a loop cannot end under the test
    return source;
}

// Where the music stream is, in seconds into its clip.
double StreamPosition() { return Mix_GetMusicPosition(nullptr); }

// Counts the times the music stream stops (it is halted, or it comes to its end).
std::atomic<int> streamStops{0};
void SDLCALL CountStreamStop() { ++streamStops; }

TEST_F(SdlMixerTest, DecodedLengthsMatchTheHeaders) {
    AudioClip wav(audio_test::MakeWav({.rate = 22050, .channels = 2, .bits = 16, .frames = 11025}), AudioFormat::Wav);
    AudioClip ogg(ToneOgg(), AudioFormat::Ogg);
    // The margin of 0.01 s is about 220 frames at 22050 Hz.
    EXPECT_NEAR(backend_->DecodedLength(wav), wav.Length(), 0.01);
    EXPECT_NEAR(backend_->DecodedLength(ogg), ogg.Length(), 0.01);
}

TEST_F(SdlMixerTest, SourcesDriveTheirChannels) {
    auto clip = std::make_shared<AudioClip>(audio_test::MakeWav({}), AudioFormat::Wav, "tone");
    auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
    auto* other = Node::Create("other")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);  // the mixer runs in real time: a loop cannot end under the test
    other->SetClip(clip);
    other->SetLoop(true);

    source->Play();
    other->Play();
    // -1 asks about all channels together. Mix_Playing counts paused channels too, so the pause
    // below is checked with Mix_Paused.
    EXPECT_EQ(Mix_Playing(-1), 2) << "a channel per source";
    source->Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    source->UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    source->SetTime(0.25f);  // plays a view of the decoded samples from there
    // Still two: the jump took no additional channel.
    EXPECT_EQ(Mix_Playing(-1), 2);
    source->Stop();
    EXPECT_EQ(Mix_Playing(-1), 1);

    // Closed while the other source plays. From here the tests ask the source and not the mixer,
    // which is no longer open.
    Audio::Close();
    EXPECT_FALSE(Audio::IsSdlMixerOpen());
    EXPECT_TRUE(other->IsPlaying()) << "the source plays on, silently";
}

TEST_F(SdlMixerTest, APauseHoldsAtTickZero) {
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "on a channel");
        auto clip = streamed ? LongClip("music")
                             : std::make_shared<AudioClip>(audio_test::MakeWav({}), AudioFormat::Wav, "tone");
        AudioSource* source = LoopingSource(clip);
        const auto paused = [] { return Mix_Paused(-1) + (Mix_PlayingMusic() && Mix_PausedMusic()); };
        Audio::Close();
        SDL_Quit();  // SDL's clock starts again from 0: on an idle machine the pause below comes at tick 0
        ASSERT_TRUE(Audio::OpenSdlMixer());

        source->Play();
        source->Pause();
        EXPECT_EQ(paused(), 1);
        source->UnPause();
        EXPECT_EQ(paused(), 0);
        source->Stop();
    }
}

TEST_F(SdlMixerTest, ABackgroundOpenTakesOverThePlayingSources) {
    auto clip = std::make_shared<AudioClip>(audio_test::MakeWav({}), AudioFormat::Wav, "tone");
    auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    Audio::Close();
    Audio::OpenSdlMixerInBackground();
    source->Play();  // before the output is there: on the null backend
    Audio::WaitForOutput();
    ASSERT_TRUE(Audio::IsSdlMixerOpen());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the playing source goes on through the mixer";

    Audio::Close();
    Audio::OpenSdlMixerInBackground();
    Audio::Close();  // before it was taken: waits for it, and closes what it opened
    EXPECT_FALSE(Audio::IsSdlMixerOpen());
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SdlMixerTest, ALongClipPlaysThroughTheMusicStream) {
    auto effect = std::make_shared<AudioClip>(audio_test::MakeWav({}), AudioFormat::Wav, "effect");
    const size_t effectBytes = backend_->DecodedBytes();
    EXPECT_GT(effectBytes, 0u) << "a short clip is decoded when it is made";
    auto music = LongClip("music");
    EXPECT_EQ(backend_->DecodedBytes(), effectBytes) << "a long one is not";

    AudioSource* effectSource = LoopingSource(effect);
    AudioSource* musicSource = LoopingSource(music);
    effectSource->Play();
    musicSource->Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the short clip on a channel, the long one on none";
    EXPECT_EQ(backend_->DecodedBytes(), effectBytes);

    musicSource->SetVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    musicSource->Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 0) << "the effect plays on";
    musicSource->SetTime(7);  // paused, so the stream holds still there
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_NEAR(StreamPosition(), 7, 0.5);
    musicSource->UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    musicSource->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(backend_->DecodedBytes(), effectBytes);
}

TEST_F(SdlMixerTest, AStreamLoopsByItself) {
    auto music = LongClip("music");
    AudioSource* source = LoopingSource(music);
    source->Play();
    source->SetTime(music->Length() - 0.05f);
    streamStops = 0;
    Mix_HookMusicFinished(CountStreamStop);
    Engine::Get().RunFrames(6);  // the source's clock comes round to the start
    Mix_HookMusicFinished(nullptr);
    EXPECT_LT(source->Time(), 0.1f);
    EXPECT_EQ(streamStops, 0) << "the looping stream was not started again";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SdlMixerTest, ASecondLongClipIsDecodedWhileTheStreamIsTaken) {
    auto first = LongClip("first");
    auto second = LongClip("second");
    AudioSource* firstSource = LoopingSource(first);
    AudioSource* secondSource = LoopingSource(second);
    firstSource->Play();
    secondSource->Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the second plays on a channel";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const double bytesPerSecond = rate * channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    EXPECT_NEAR(static_cast<double>(backend_->DecodedBytes()), second->Length() * bytesPerSecond, bytesPerSecond * 0.1)
        << "decoded whole, in the output's format";
    secondSource->Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    secondSource->UnPause();

    firstSource->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    secondSource->Play();  // starts over: the stream is free now
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerTest, AStreamMovesWithTheBackendAndEndsWithItsClip) {
    auto music = LongClip("music");
    AudioSource* source = LoopingSource(music);
    source->Play();
    source->Pause();
    source->SetTime(5);
    Audio::Close();
    EXPECT_TRUE(source->IsPaused());

    ASSERT_TRUE(Audio::OpenSdlMixer());
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "back on the stream, where it was";
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_NEAR(StreamPosition(), 5, 0.5);
    source->UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);

    music.reset();  // the stream reads the clip's bytes: it stops before they go
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// An OGG whose setup header is broken (the headers we read stay whole), short or made to say it lasts 20 s.
platform::Bytes BrokenOgg(bool isLong) {
    platform::Bytes bytes = ToneOgg();
    EXPECT_GT(bytes.size(), 1200u);
    std::fill(bytes.begin() + 1000, bytes.begin() + 1100, 0xFF);
    if (isLong) {
        const std::string tag = "OggS";
        const auto lastPage = std::find_end(bytes.begin(), bytes.end(), tag.begin(), tag.end()) - bytes.begin();
        const auto frames = static_cast<uint64_t>(audio::ReadOggVorbisInfo(bytes).frequency) * 20;
        for (int i = 0; i < 8; ++i)
            bytes[static_cast<size_t>(lastPage + 6 + i)] = static_cast<uint8_t>(frames >> 8 * i);
    }
    return bytes;
}

TEST_F(SdlMixerTest, UndecodableDataStaysSilent) {
    for (const bool isLong : {false, true}) {
        SCOPED_TRACE(isLong ? "long" : "short");
        test::LogCapture log;
        auto clip = std::make_shared<AudioClip>(BrokenOgg(isLong), AudioFormat::Ogg, "broken");
        EXPECT_EQ(clip->Length() > SdlMixerBackend::kStreamedLength, isLong);
        EXPECT_TRUE(log.Contains("The audio clip 'broken' does not decode"));

        auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "its clock runs as ever";
        EXPECT_EQ(Mix_Playing(-1), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_EQ(log.Errors().size(), 1u) << "logged once";
        EXPECT_EQ(backend_->DecodedLength(*clip), 0);
    }
}

}  // namespace
