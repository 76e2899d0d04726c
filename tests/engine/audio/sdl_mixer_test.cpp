// The SDL_mixer backend, on SDL's "dummy" audio driver: it mixes without any sound device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/node.h"
#include "support/log_capture.h"
#include "wav_bytes.h"

using namespace engine;

namespace {

class SdlMixerTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real device
        if (!Audio::OpenSdlMixer()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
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

TEST_F(SdlMixerTest, DecodedLengthsMatchTheHeaders) {
    AudioClip wav(audio_test::MakeWav({.rate = 22050, .channels = 2, .bits = 16, .frames = 11025}), AudioFormat::Wav);
    AudioClip ogg(ToneOgg(), AudioFormat::Ogg);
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
    EXPECT_EQ(Mix_Playing(-1), 2) << "a channel per source";
    source->Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    source->UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    source->SetTime(0.25f);  // plays a view of the decoded samples from there
    EXPECT_EQ(Mix_Playing(-1), 2);
    source->Stop();
    EXPECT_EQ(Mix_Playing(-1), 1);

    Audio::Close();
    EXPECT_FALSE(Audio::IsSdlMixerOpen());
    EXPECT_TRUE(other->IsPlaying()) << "the source plays on, silently";
}

TEST_F(SdlMixerTest, APauseHoldsAtTickZero) {
    auto clip = std::make_shared<AudioClip>(audio_test::MakeWav({}), AudioFormat::Wav, "tone");
    auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    Audio::Close();
    SDL_Quit();  // SDL's clock starts again from 0: on an idle machine the pause below comes at tick 0
    ASSERT_TRUE(Audio::OpenSdlMixer());

    source->Play();
    source->Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    source->UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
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

TEST_F(SdlMixerTest, UndecodableDataStaysSilent) {
    test::LogCapture log;
    platform::Bytes bytes = ToneOgg();
    ASSERT_GT(bytes.size(), 1200u);
    std::fill(bytes.begin() + 1000, bytes.begin() + 1100, 0xFF);  // inside the setup header; the headers we read stay
    auto clip = std::make_shared<AudioClip>(bytes, AudioFormat::Ogg, "broken");
    EXPECT_TRUE(log.Contains("The audio clip 'broken' does not decode"));
    EXPECT_EQ(backend_->DecodedLength(*clip), 0);

    auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "its clock runs as ever";
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
