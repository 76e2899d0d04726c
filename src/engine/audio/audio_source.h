#pragma once
// AudioSource: plays one clip at a time on its node. The source keeps its own clock (seconds into the clip),
// which advances with the frame under every backend, so playback state reads the same with or without sound.
//
// States: stopped; waiting out a PlayDelayed delay (counts as playing, the clock stays at the start); playing;
// and paused, from either of the last two (not playing, clock kept). A clip that does not loop stops at its
// end, its clock back at 0; a looping one wraps. Disabling the source, or its node, stops it.

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // the settings; a copy starts stopped
    ~AudioSource() override;

    const Ptr<AudioClip>& Clip() const { return clip_; }
    // A different clip stops the source.
    void SetClip(Ptr<AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    // Plays from the clock's position (0 unless SetTime or Pause left it elsewhere); a source that is already
    // playing starts again from 0. Without a clip nothing happens; a disabled source logs a warning.
    void Play();
    // Like Play, after `seconds` (at once when 0 or less).
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();

    // Playing or waiting out a delay; false when paused or stopped.
    bool IsPlaying() const { return state_ != State::Stopped && !paused_; }
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float Time() const { return static_cast<float>(position_); }
    // Moves the clock, clamped to the clip's length; a playing source goes on from there.
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    enum class State { Stopped, Delayed, Playing };

    void Begin(double delay);
    void Advance(double seconds);
    void StartVoice();
    void CloseVoice();
    float EffectiveVolume() const;
    void PushVolume();
    // The backend was replaced: its voices are gone; an audible source starts again on the new one.
    void MoveToBackend();

    Ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;

    State state_ = State::Stopped;
    bool paused_ = false;
    double position_ = 0;
    double delay_ = 0;
    int64_t changedFrame_ = -1;  // the clock does not run in the frame that started or resumed it
    int voice_ = -1;
    int32_t listSlot_ = -1;
};

// AudioListener: the ear of the scene. Its volume scales every source.
class AudioListener : public Component {
public:
    static float Volume();
    static void SetVolume(float volume);  // clamped to 0..1; 1 again after an engine reset
};

}  // namespace engine
