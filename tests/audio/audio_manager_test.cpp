// The audio manager over the null backend, on the built audio table and clips.
#include <string>
#include <vector>

#include "audio_fixture.h"

namespace audiotest {
namespace {

using engine::AudioSource;

// Pins down how the audio manager shares five sound sources among its requests, holds back quick
// repeats and keeps one piece of music going. Most tests call Initialize first, ask for sounds or
// music, and run frames to move the clocks on. PlayingIndex tells which source was used last,
// while this helper lists the clip on each source in ring order, with "-" for one that is idle or
// has no clip, so one comparison covers the whole ring.
std::vector<std::string> PlayingClips() {
    std::vector<std::string> names;
    for (AudioSource* source : AudioTest::Manager().SoundSources()) {
        names.push_back(source->IsPlaying() && !source->Clip().IsNull() ? source->Clip()->Name() : "-");
    }
    return names;
}

TEST_F(AudioTest, TheRowsMarkedForItArePreloaded) {
    Initialize();
    for (const char* key : {"button_click", "item_collect", "item_collect_finish", "item_wrong", "stage_done"}) {
        EXPECT_NE(Manager().Info(key)->Clip(), nullptr) << key;
    }
    // Leaves a few frames for an unwanted preload to show itself before the clips are expected to
    // be missing.
    engine::Engine::Get().RunFrames(5);
    EXPECT_EQ(Manager().Info("level_victory")->Clip(), nullptr) << "loaded on its first play";
    EXPECT_EQ(Manager().Info("bgm_main")->Clip(), nullptr);
}

TEST_F(AudioTest, ABurstWithinTheIntervalPlaysOnce) {
    Initialize();
    // item_wrong waits 0.3 s between plays: 20 requests over 17 frames (0.28 s) make one sound.
    for (int i = 0; i < 20; ++i) {
        // Requests 0 to 16 are each followed by a frame; the last three fall together after the
        // seventeenth, still inside the interval.
        Manager().PlaySound("item_wrong", 0);
        if (i < 17) engine::Engine::Get().RunFrames(1);
    }
    // A request that is held back does not move the ring on either, otherwise the index would have
    // passed 0.
    EXPECT_EQ(Manager().PlayingIndex(), 0);
    EXPECT_EQ(PlayingClips(), (std::vector<std::string>{"item_wrong", "-", "-", "-", "-"}));
    // Twenty frames have now run, about 0.33 s, so the next request is accepted and takes the
    // following source.
    engine::Engine::Get().RunFrames(3);  // past the interval
    Manager().PlaySound("item_wrong", 0);
    EXPECT_EQ(Manager().PlayingIndex(), 1);
}

TEST_F(AudioTest, SixSoundsGoRoundTheFiveSourcesInOrder) {
    Initialize();
    // This clip is not preloaded, so it is loaded first; the checks right after its play expect it
    // to be sounding already.
    LoadClip("level_victory");
    const std::vector<std::string> keys = {"button_click", "item_collect", "item_collect_finish",
                                           "item_wrong",   "stage_done",   "level_victory"};
    for (size_t i = 0; i < 5; ++i) {
        Manager().PlaySound(keys[i], 0);
        EXPECT_EQ(Manager().PlayingIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(PlayingClips(), std::vector<std::string>(keys.begin(), keys.begin() + 5));
    Manager().PlaySound(keys[5], 0);
    // The ring wraps from source 4 to source 0 although every source is still busy.
    EXPECT_EQ(Manager().PlayingIndex(), 0);
    EXPECT_EQ(PlayingClips(), (std::vector<std::string>{"level_victory", "item_collect", "item_collect_finish",
                                                        "item_wrong", "stage_done"}))
        << "the sixth cuts off the first, the sound started longest ago";
    EXPECT_FLOAT_EQ(Manager().SoundSources()[0]->Volume(), 1.f) << "the row's volume";
    EXPECT_FLOAT_EQ(Manager().SoundSources()[1]->Volume(), 0.9f);
}

TEST_F(AudioTest, AnUnknownKeyChangesNothing) {
    Initialize();
    Manager().PlaySound("no_such_sound", 0);
    // Before the first sound the index is -1, so the first one lands on source 0.
    EXPECT_EQ(Manager().PlayingIndex(), -1);
    Manager().PlaySound("button_click", 0);
    Manager().PlaySound("no_such_sound", 0);
    EXPECT_EQ(Manager().PlayingIndex(), 0) << "not even the ring position";
    EXPECT_EQ(PlayingClips(), (std::vector<std::string>{"button_click", "-", "-", "-", "-"}));
    Manager().PlayMusic("no_such_music");
    // Music differs from sounds here: the unknown key is remembered even though nothing starts.
    EXPECT_EQ(Manager().MusicKey(), "no_such_music");
    EXPECT_FALSE(Manager().MusicSource()->IsPlaying());
}

TEST_F(AudioTest, TheSoundSwitchSilencesNewSoundsOnly) {
    Initialize();
    Manager().PlaySound("button_click", 0);
    Manager().SetSoundOn(false);
    Manager().PlaySound("item_collect", 0);
    // The request made while switched off is dropped, not queued: after switching on, the next
    // sound takes source 1.
    EXPECT_EQ(Manager().PlayingIndex(), 0);
    EXPECT_TRUE(Manager().SoundSources()[0]->IsPlaying()) << "what plays goes on";
    Manager().SetSoundOn(true);
    Manager().PlaySound("item_collect", 0);
    EXPECT_EQ(Manager().PlayingIndex(), 1);
}

TEST_F(AudioTest, TheMusicSwitchPausesAndResumesTheLoop) {
    Initialize();
    Manager().PlayMusic("bgm_main");
    AudioSource* music = Manager().MusicSource();
    // The music clip is loaded on demand, so its start has to be waited for.
    ASSERT_TRUE(StepUntil([&] { return music->IsPlaying(); }));
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    engine::Engine::Get().RunFrames(30);
    const float at = music->Time();

    Manager().SetMusicOn(false);
    EXPECT_FALSE(music->IsPlaying());
    // Switching off both pauses the source and takes its volume to zero; switching on has to
    // restore both, as checked below.
    EXPECT_FLOAT_EQ(music->Volume(), 0.f);
    engine::Engine::Get().RunFrames(30);
    EXPECT_FLOAT_EQ(music->Time(), at) << "paused where it was";

    Manager().SetMusicOn(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(music->Time(), at) << "resumed, not restarted";
}

TEST_F(AudioTest, MusicAskedForWhileSwitchedOffStartsWhenSwitchedOn) {
    Initialize();
    Manager().SetMusicOn(false);
    Manager().PlayMusic("bgm_main");
    // Leaves time for the clip to load, to show that its arrival does not start the music while
    // the switch is off.
    engine::Engine::Get().RunFrames(30);
    EXPECT_FALSE(Manager().MusicSource()->IsPlaying());
    Manager().SetMusicOn(true);
    EXPECT_TRUE(StepUntil([] { return Manager().MusicSource()->IsPlaying(); }));
}

TEST_F(AudioTest, TheSameMusicKeyDoesNothingUntilStopped) {
    Initialize();
    Manager().PlayMusic("bgm_main");
    AudioSource* music = Manager().MusicSource();
    ASSERT_TRUE(StepUntil([&] { return music->IsPlaying(); }));
    engine::Engine::Get().RunFrames(30);
    const float at = music->Time();
    Manager().PlayMusic("bgm_main");
    engine::Engine::Get().RunFrames(1);
    // A restart would have put the clock back to about one frame, well below the thirty frames
    // already played.
    EXPECT_GT(music->Time(), at) << "not restarted";

    Manager().StopMusic();
    // Stopping clears the key, which is what lets the same key start again below.
    EXPECT_EQ(Manager().MusicKey(), "");
    EXPECT_FALSE(music->IsPlaying());
    Manager().PlayMusic("bgm_main");
    EXPECT_TRUE(music->IsPlaying()) << "its clip is kept, so it starts at once";
    EXPECT_FLOAT_EQ(music->Time(), 0.f);
}

TEST_F(AudioTest, MusicVolumeChangesCompound) {
    Initialize();
    Manager().PlayMusic("bgm_main");
    ASSERT_TRUE(StepUntil([] { return Manager().MusicSource()->IsPlaying(); }));
    Manager().SetMusicVolume(0.5f);
    Manager().SetMusicVolume(0.5f);
    // Each call scales the current volume, not the row's: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Manager().MusicSource()->Volume(), 0.125f) << "a quarter of the row's 0.5";
    Manager().StopMusicVolume();
    EXPECT_FLOAT_EQ(Manager().MusicSource()->Volume(), 0.f);
    Manager().ResumeMusicVolume();
    // Resuming goes back to the row's own 0.5, so the two earlier scalings are forgotten.
    EXPECT_FLOAT_EQ(Manager().MusicSource()->Volume(), 0.5f);
}

TEST_F(AudioTest, TheSwitchesStartFromTheSettings) {
    App::Data::DB::Settings().SetMusicOn(false);
    App::Data::DB::Settings().SetSoundOn(false);
    // Initialize is not called here, so the switches have to follow the settings without it.
    EXPECT_FALSE(Manager().IsMusicOn());
    EXPECT_FALSE(Manager().IsSoundOn());
}

TEST_F(AudioTest, InitializeTwiceKeepsTheSounds) {
    Initialize();
    auto info = Manager().Info("item_collect");
    Manager().Initialize();
    // The same object must come back, since a new one would have lost the clip already loaded.
    EXPECT_EQ(Manager().Info("item_collect"), info);
}

}  // namespace
}  // namespace audiotest
