/*
 * Turns play, pause and seek requests into a clock for the source and calls on one backend voice.
 * Begin picks the state, Advance moves the clock by the seconds it is given and ends or wraps the
 * clip, and StartVoice hands the clock's position to the backend. The clock alone decides when a
 * clip is over. The voice is opened at the first start, kept through Stop, and closed when the
 * source is disabled or destroyed.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace engine {

// The voice number and playback state keep their defaults, so a copy never drives the original's
// voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), loop_(other.loop_), mute_(other.mute_) {}

AudioSource::~AudioSource() {
    CloseVoice();
    Audio::Remove(*this);
}

void AudioSource::SetClip(Ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stopping also sets the clock to 0, so a position in the old clip is not carried into the new
    // one.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    PushVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushVolume();
}

void AudioSource::Play() { Begin(0); }

void AudioSource::PlayDelayed(float seconds) { Begin(std::max(seconds, 0.f)); }

void AudioSource::Begin(double delay) {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source: " + Describe());
        return;
    }
    if (clip_.IsNull()) return;
    // A paused source fails IsPlaying and keeps its clock: paused at 3 s, Play goes on from 3 s.
    if (IsPlaying() && state_ == State::Playing) position_ = 0;  // playing again starts over
    paused_ = false;
    changedFrame_ = engine::Time::FrameCount();
    if (delay > 0) {
        state_ = State::Delayed;
        delay_ = delay;
        // Silences a voice left from an earlier Play while the delay runs; Advance starts it
        // afterwards.
        if (voice_ >= 0) Audio::Backend().Stop(voice_);
    } else {
        state_ = State::Playing;
        delay_ = 0;
        StartVoice();
    }
}

void AudioSource::Stop() {
    // The clock is tested too, since SetTime can move it while the source is stopped.
    if (state_ == State::Stopped && position_ == 0) return;
    if (voice_ >= 0) Audio::Backend().Stop(voice_);
    state_ = State::Stopped;
    paused_ = false;
    position_ = 0;
    delay_ = 0;
}

void AudioSource::Pause() {
    if (state_ == State::Stopped || paused_) return;
    paused_ = true;
    if (state_ == State::Playing && voice_ >= 0) Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    changedFrame_ = engine::Time::FrameCount();
    if (state_ == State::Playing && voice_ >= 0) Audio::Backend().Resume(voice_);
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* clip = clip_.TryGet();
    position_ = clip ? std::clamp(static_cast<double>(seconds), 0.0, clip->ExactLength()) : 0.0;
    if (state_ != State::Playing) return;
    StartVoice();
    // Restarting is how the voice gets its new offset, but it also sets it running, so a paused
    // source has to be paused again.
    if (paused_ && voice_ >= 0) Audio::Backend().Pause(voice_);
}

void AudioSource::Advance(double seconds) {
    if (state_ == State::Stopped || paused_ || changedFrame_ == engine::Time::FrameCount()) return;
    const AudioClip* clip = clip_.TryGet();
    if (!clip) {  // destroyed with its bundle
        Stop();
        return;
    }
    bool starting = false;
    if (state_ == State::Delayed) {
        if (delay_ > seconds) {
            delay_ -= seconds;
            return;
        }
        // The rest of the frame counts as playing time: with 0.02 s of delay left in a 0.05 s
        // frame, a clock at 0 moves to 0.03 s.
        seconds -= delay_;
        delay_ = 0;
        state_ = State::Playing;
        starting = true;
    }
    position_ += seconds;
    const double length = clip->ExactLength();
    if (position_ >= length) {
        // The length test also keeps fmod below from dividing by zero.
        if (!loop_ || length <= 0) {
            Stop();
            return;
        }
        // At 5.5 s in a 2 s clip the clock wraps to 1.5 s.
        position_ = std::fmod(position_, length);
        if (!starting && voice_ >= 0) Audio::Backend().Wrap(voice_, *clip, EffectiveVolume());
    }
    if (starting) StartVoice();
}

void AudioSource::StartVoice() {
    const AudioClip* clip = clip_.TryGet();
    if (!clip) return;
    AudioBackend& backend = Audio::Backend();
    if (voice_ < 0) voice_ = backend.OpenVoice();
    backend.Start(voice_, *clip, position_, loop_, EffectiveVolume());
}

void AudioSource::CloseVoice() {
    if (voice_ < 0) return;
    Audio::Backend().CloseVoice(voice_);
    voice_ = -1;
}

// Muting is volume 0, so the clock and the voice run on.
float AudioSource::EffectiveVolume() const { return mute_ ? 0.f : volume_ * Audio::ListenerVolume(); }

void AudioSource::PushVolume() {
    if (voice_ >= 0) Audio::Backend().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::MoveToBackend() {
    // The old number means nothing to the new backend, so it is dropped without a close. A delayed
    // source needs no more, because Advance starts its voice later.
    voice_ = -1;
    if (state_ != State::Playing) return;
    StartVoice();
    if (paused_ && voice_ >= 0) Audio::Backend().Pause(voice_);
}

void AudioSource::OnEnable() { Audio::Add(*this); }

void AudioSource::OnDisable() {
    Stop();
    CloseVoice();
    Audio::Remove(*this);
}

float AudioListener::Volume() { return Audio::ListenerVolume(); }

void AudioListener::SetVolume(float volume) { Audio::SetListenerVolume(std::clamp(volume, 0.f, 1.f)); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::AudioSource, [](engine::Registration<engine::AudioSource>& r) {
    r.Property("volume", &engine::AudioSource::Volume, &engine::AudioSource::SetVolume);
    r.Property("loop", &engine::AudioSource::Loop, &engine::AudioSource::SetLoop);
    r.Property("mute", &engine::AudioSource::Mute, &engine::AudioSource::SetMute);
});
ENGINE_REGISTER_COMPONENT(engine::AudioListener, [](engine::Registration<engine::AudioListener>&) {});
