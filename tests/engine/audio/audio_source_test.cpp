/*
 * Checks how an audio source keeps its own clock and what it tells the audio backend. The engine
 * is run in fixed steps of 1/60 s, so positions in the half-second clip can be worked out as frame
 * counts. The first tests look at the source's state alone; some of the later ones put in a
 * recording backend, whose calls land in a list of the fixture's, and compare that list with the
 * steps taken. The fixture closes the audio after each test, while that list still exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "support/log_capture.h"
#include "wav_bytes.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;
// 1/60 has no exact float value, so times are compared with a margin. 1e-4 s is far below a
// frame's 0.0167 s: a clock that is one frame off still fails.
constexpr float kTolerance = 1e-4f;

// What a backend was told, for the tests that check what reaches SDL_mixer.
struct Call {
    std::string op;
    // -1 stands for no voice: prepare and release concern a clip and leave this field at its
    // default.
    int voice = -1;
    double offset = 0;
    bool loop = false;
    float volume = 0;
};

// Writes each call down as one entry and plays nothing. The list is borrowed, and Audio takes over
// the backend itself, so the list has to outlive it.
class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<Call>& calls) : calls_(calls) {}
    int OpenVoice() override {
        // The number is written down before it is raised, so the entry and the returned voice
        // agree: first 0, then 1. Closed numbers are not handed out again.
        calls_.push_back({"open", next_});
        return next_++;
    }
    void CloseVoice(int v) override { calls_.push_back({"close", v}); }
    void Prepare(const AudioClip&) override { calls_.push_back({"prepare"}); }
    void Release(const AudioClip&) override { calls_.push_back({"release"}); }
    void Start(int v, const AudioClip&, double offset, bool loop, float volume) override {
        calls_.push_back({"start", v, offset, loop, volume});
    }
    void Wrap(int v, const AudioClip&, float volume) override { calls_.push_back({"wrap", v, 0, true, volume}); }
    void Pause(int v) override { calls_.push_back({"pause", v}); }
    void Resume(int v) override { calls_.push_back({"resume", v}); }
    void Stop(int v) override { calls_.push_back({"stop", v}); }
    void SetVolume(int v, float volume) override { calls_.push_back({"volume", v, 0, false, volume}); }

private:
    std::vector<Call>& calls_;
    int next_ = 0;
};

class AudioSourceTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so calls_, which a recording backend refers
    // to, is still there.
    void TearDown() override { Audio::Close(); }

    // A 0.5 s clip: 30 frames at 60 per second.
    static std::shared_ptr<AudioClip> HalfSecondClip() {
        // Each call makes a new clip object with equal contents, which lets a test swap one clip
        // for another that differs in identity alone.
        return std::make_shared<AudioClip>(audio_test::MakeWav({}), AudioFormat::Wav, "half");
    }

    AudioSource* MakeSource(bool loop = false) {
        auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(clip_);
        source->SetLoop(loop);
        return source;
    }

    // The step is given, not measured, so results do not depend on how fast the machine runs.
    static void Frames(int n) { Engine::Get().RunFrames(n, kFrame); }

    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const Call& c : calls_) ops.push_back(c.op);
        return ops;
    }

    std::shared_ptr<AudioClip> clip_ = HalfSecondClip();
    std::vector<Call> calls_;
};

TEST_F(AudioSourceTest, PlaysUntilTheEndOfTheClip) {
    AudioSource* source = MakeSource();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
    Frames(1);
    EXPECT_NEAR(source->Time(), kFrame, kTolerance);
    // 29 frames are 0.4833 s and 31 are 0.5167 s. The checks stand on either side of frame 30,
    // where rounding would decide whether the end had been reached.
    Frames(28);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 29 * kFrame, kTolerance);
    Frames(2);
    EXPECT_FALSE(source->IsPlaying()) << "a clip that does not loop stops at its end";
    EXPECT_EQ(source->Time(), 0);
    Frames(5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingClipWraps) {
    AudioSource* source = MakeSource(true);
    source->Play();
    // 40 frames less one pass of 30 leave 10. The 150 frames after that are five whole passes and
    // end at 10 again, with a wider margin for rounding that builds up. Later, 19 frames reach
    // frame 29 of the pass and two more go past its end.
    Frames(40);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 10 * kFrame, kTolerance);
    Frames(30 * 5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 10 * kFrame, 1e-3f);

    source->SetLoop(false);  // the loop ends at the next pass of the clip's end
    Frames(19);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayCountsAsPlayingFromTheStart) {
    AudioSource* source = MakeSource();
    source->PlayDelayed(0.25f);
    EXPECT_TRUE(source->IsPlaying());
    // 14 frames are 0.2333 s, just short of the delay. Time stays at exactly 0 meanwhile.
    Frames(14);
    EXPECT_EQ(source->Time(), 0) << "still waiting";
    Frames(6);  // 20 frames: 1/12 s past the delay
    EXPECT_NEAR(source->Time(), 20 * kFrame - 0.25f, kTolerance);
    Frames(23);  // 43 frames: 0.4667 s in
    EXPECT_TRUE(source->IsPlaying());
    Frames(3);  // 46 frames: past 0.75 s
    EXPECT_FALSE(source->IsPlaying());

    source->PlayDelayed(0);  // no delay: at once
    Frames(1);
    EXPECT_NEAR(source->Time(), kFrame, kTolerance);
}

TEST_F(AudioSourceTest, PauseKeepsTheClockAndUnPauseGoesOn) {
    AudioSource* source = MakeSource();
    source->Play();
    Frames(6);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // A full second, twice the clip's length: a clock that ran on would have ended the clip.
    Frames(60);
    EXPECT_NEAR(source->Time(), 0.1f, kTolerance);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Frames(6);
    EXPECT_NEAR(source->Time(), 0.2f, kTolerance);

    source->Pause();
    source->Play();  // from a pause, Play goes on where it was
    EXPECT_NEAR(source->Time(), 0.2f, kTolerance);
    source->Play();  // while playing, Play starts over
    EXPECT_EQ(source->Time(), 0);

    source->UnPause();  // not paused: nothing
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PausedDelayWaitsToo) {
    AudioSource* source = MakeSource();
    source->PlayDelayed(0.1f);
    Frames(3);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Longer than the rest of the delay and the whole clip together (0.55 s), so a delay that ran
    // on through the pause would leave the source finished here.
    Frames(60);
    source->UnPause();
    Frames(3);  // 6 frames of waiting: exactly the delay
    EXPECT_NEAR(source->Time(), 0, kTolerance);
    Frames(6);
    EXPECT_NEAR(source->Time(), 0.1f, kTolerance);
}

TEST_F(AudioSourceTest, StopAndSetTime) {
    AudioSource* source = MakeSource();
    source->Play();
    Frames(10);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(source->Time(), 0);

    // A position set while stopped is where the next Play starts. From 0.4 s, five frames reach
    // 0.4833 s and seven reach 0.5167 s, past the end.
    source->SetTime(0.4f);
    source->Play();
    EXPECT_NEAR(source->Time(), 0.4f, kTolerance);
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying()) << "0.1 s was left";

    source->SetTime(9);
    EXPECT_FLOAT_EQ(source->Time(), 0.5f) << "clamped to the clip";
    source->SetTime(-1);
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, RunsOnUnscaledTime) {
    AudioSource* source = MakeSource();
    Time::SetTimeScale(0);
    source->Play();
    Frames(6);
    EXPECT_NEAR(source->Time(), 0.1f, kTolerance) << "game pauses do not hold the sound";
}

TEST_F(AudioSourceTest, ClipChangesAndMissingClips) {
    AudioSource* source = MakeSource();
    source->Play();
    Frames(3);
    source->SetClip(clip_);  // the same clip: nothing changes
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(HalfSecondClip());
    EXPECT_FALSE(source->IsPlaying()) << "another clip stops the source";

    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "nothing to play";

    auto doomed = HalfSecondClip();
    source->SetClip(doomed);
    source->Play();
    // The shared pointer still holds the object, so the source can not rely on its pointer going
    // null; it has to see that the clip was destroyed, here by the next frame.
    Object::DestroyImmediate(doomed.get());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying()) << "a destroyed clip stops its source";
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlay) {
    test::LogCapture log;
    AudioSource* source = MakeSource();
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying()) << "disabling stops";
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));

    source->SetEnabled(true);
    source->Play();
    source->GetNode()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "so does deactivating the node";
    // Activating the node again does not bring the sound back; it takes a new Play.
    source->GetNode()->SetActive(true);
    Frames(3);
    EXPECT_FALSE(source->IsPlaying());
}

// Plays its source in Update, as game code does.
class PlayOnUpdate : public Component {
public:
    AudioSource* source = nullptr;

protected:
    void Update() override {
        // The IsPlaying check matters: Play on a playing source starts over, so without it each
        // frame would set the clock back to 0.
        if (source && !source->IsPlaying()) source->Play();
    }
};

TEST_F(AudioSourceTest, TheClockStartsTheFrameAfterPlay) {
    AudioSource* source = MakeSource();
    source->GetNode()->AddComponent<PlayOnUpdate>()->source = source;
    // Play happens inside this frame, and the frame's own 1/60 s is not counted; the second frame
    // is the first to move the clock.
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
    Frames(1);
    EXPECT_NEAR(source->Time(), kFrame, kTolerance);
}

TEST_F(AudioSourceTest, TheBackendHearsStartsPausesWrapsAndStops) {
    Audio::UseBackend(std::make_unique<RecordingBackend>(calls_));
    AudioSource* source = MakeSource(true);
    // The voice is opened by the first Play, not when the source is made. Stop leaves it open, so
    // the delayed start further down needs no second open.
    source->Play();
    ASSERT_EQ(Ops(), (std::vector<std::string>{"open", "start"}));
    EXPECT_EQ(calls_[1].offset, 0);
    EXPECT_TRUE(calls_[1].loop);
    EXPECT_EQ(calls_[1].volume, 1);

    // 31 frames pass the end at frame 30 just once, hence a single wrap.
    Frames(31);
    source->Pause();
    Frames(2);
    source->UnPause();
    source->Stop();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"open", "start", "wrap", "pause", "resume", "stop"}));

    calls_.clear();
    source->SetLoop(false);
    // Five frames are 0.0833 s and six are 0.1 s, so the voice starts 0.01 s into the clip. Thirty
    // frames more make 0.51 s, past its end.
    source->PlayDelayed(0.09f);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"stop"})) << "silent while waiting";
    Frames(5);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"stop"}));
    Frames(1);  // the delay ends 0.01 s before the sixth frame does
    ASSERT_EQ(Ops(), (std::vector<std::string>{"stop", "start"}));
    EXPECT_NEAR(calls_[1].offset, 6 * kFrame - 0.09f, kTolerance) << "the voice starts where the clock is";
    Frames(30);
    EXPECT_EQ(Ops().back(), "stop") << "the end of the clip";

    calls_.clear();
    source->Play();
    Frames(10);
    source->SetTime(0.25f);
    ASSERT_EQ(calls_.back().op, "start");
    EXPECT_NEAR(calls_.back().offset, 0.25f, kTolerance);

    calls_.clear();
    // Disabling gives the voice back as well, where Stop alone keeps it.
    source->SetEnabled(false);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"stop", "close"}));
}

TEST_F(AudioSourceTest, VolumeMuteAndListener) {
    Audio::UseBackend(std::make_unique<RecordingBackend>(calls_));
    AudioSource* source = MakeSource();
    source->SetVolume(0.5f);
    EXPECT_EQ(Ops(), std::vector<std::string>{}) << "no voice yet";
    source->Play();
    EXPECT_FLOAT_EQ(calls_.back().volume, 0.5f);
    // The voice gets the product of both volumes: 0.5 * 0.5 = 0.25. Muting sends 0 but keeps the
    // source's own volume, so unmuting gives 0.25 again.
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(calls_.back().volume, 0.25f);
    source->SetMute(true);
    EXPECT_EQ(calls_.back().volume, 0);
    EXPECT_TRUE(source->IsPlaying()) << "a muted source plays on";
    source->SetMute(false);
    EXPECT_FLOAT_EQ(calls_.back().volume, 0.25f);
    source->SetVolume(3);
    EXPECT_EQ(source->Volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::Volume(), 0);

    // The listener's volume is static and belongs to no single source, so the reset has to put it
    // back to 1.
    Engine::Reset();
    EXPECT_EQ(AudioListener::Volume(), 1);
}

TEST_F(AudioSourceTest, PlayingSourcesMoveToANewBackend) {
    AudioSource* playing = MakeSource();
    AudioSource* paused = MakeSource();
    AudioSource* waiting = MakeSource();
    playing->Play();
    paused->Play();
    waiting->PlayDelayed(1);
    // Puts the playing and the paused source at 0.1 s and leaves 0.9 s of the third one's delay,
    // which is why that one has no voice to start yet.
    Frames(6);
    paused->Pause();

    Audio::UseBackend(std::make_unique<RecordingBackend>(calls_));
    // Counts are compared, not the whole list, which leaves open the order in which the sources
    // move over.
    std::vector<std::string> ops = Ops();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "start"), 2) << "the playing and the paused source";
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "pause"), 1);
    for (const Call& c : calls_) {
        if (c.op == "start") {
            EXPECT_NEAR(c.offset, 0.1f, kTolerance);
        }
    }
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(waiting->IsPlaying());
}

TEST_F(AudioSourceTest, TemplatesSetTheSettings) {
    Template tpl(R"({"components": [{"type": "AudioSource", "volume": 0.25, "loop": true, "mute": true},
                                    {"type": "AudioListener"}]})",
                 "test/Speaker");
    Node* node = tpl.Instantiate();
    auto* source = node->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Volume(), 0.25f);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->Mute());
    EXPECT_NE(node->GetComponent<AudioListener>(), nullptr);
}

}  // namespace
