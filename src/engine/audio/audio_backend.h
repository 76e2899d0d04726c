#pragma once
// The seam between audio sources and whatever makes the sound. A source keeps its own playback state and clock,
// the same under every backend; the backend is told what to start, pause, resume and stop. A voice is the
// backend's playback slot (an SDL_mixer channel, or its music stream); each source that has played holds one.

#include <cstdint>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual int OpenVoice() = 0;
    virtual void CloseVoice(int voice) = 0;

    // Makes the clip ready ahead of its first play (decodes it, where the backend decodes at all).
    virtual void Prepare(const AudioClip& clip) = 0;
    // Drops what Prepare made; voices playing the clip stop.
    virtual void Release(const AudioClip& clip) = 0;

    // Plays the clip on the voice from `offset` seconds, cutting off what the voice played before.
    virtual void Start(int voice, const AudioClip& clip, double offset, bool loop, float volume) = 0;
    // The source's clock passed the clip's end and the source loops: the voice goes on from the clip's start.
    virtual void Wrap(int voice, const AudioClip& clip, float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1
};

// Makes no sound: headless runs and tests. Sources keep their timing and state all the same.
class NullAudioBackend final : public AudioBackend {
public:
    int OpenVoice() override { return nextVoice_++; }
    void CloseVoice(int) override {}
    void Prepare(const AudioClip&) override {}
    void Release(const AudioClip&) override {}
    void Start(int, const AudioClip&, double, bool, float) override {}
    void Wrap(int, const AudioClip&, float) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}

private:
    int nextVoice_ = 0;
};

}  // namespace engine
