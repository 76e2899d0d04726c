#pragma once
// The SDL_mixer backend: each voice is a mixer channel (allocated as sources need them), each short clip a
// Mix_Chunk decoded from its WAV or OGG bytes by Mix_LoadWAV_RW. A start part-way into a clip plays a chunk that
// views the decoded samples from that point.
//
// A long clip (the music) is not decoded whole: it plays through SDL_mixer's one music stream, a Mix_Music that
// decodes the clip's own bytes as it plays. While one voice holds the stream, a second long clip that starts
// is decoded into a chunk and plays on its channel like a short one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    // Clips longer than this stream: the sound effects are a second or two, the music tens of seconds.
    static constexpr double kStreamedLength = 10;  // seconds

    // Opens the default output (initialising SDL's audio subsystem when the runner has not); null, with the
    // reason in `error`, when it cannot.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    // SDL keeps state for each thread that calls it (its error text); a thread SDL did not start hands it
    // back with this before it ends.
    static void ReleaseThreadState();
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    ~SdlMixerBackend() override;

    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Prepare(const AudioClip& clip) override;
    void Release(const AudioClip& clip) override;
    void Start(int voice, const AudioClip& clip, double offset, bool loop, float volume) override;
    void Wrap(int voice, const AudioClip& clip, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

    // The decoded length of a clip in seconds (0 when it does not decode); for checks against the headers.
    // It decodes a long clip too.
    double DecodedLength(const AudioClip& clip);
    // The bytes of decoded samples the backend holds, for all clips.
    size_t DecodedBytes() const;

private:
    struct Voice {
        bool open = false;
        uint64_t clip = 0;             // instance id of the clip it plays, 0 when silent
        Mix_Chunk* partial = nullptr;  // the view used for a start part-way in
        bool loopsFromStart = false;   // the whole chunk (or the stream) loops, so wrapping needs nothing
    };

    SdlMixerBackend(int frequency, int frameBytes, bool ownsSubsystem);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    Mix_Music* MusicFor(const AudioClip& clip);
    static bool Streams(const AudioClip& clip);
    // Plays a long clip through the music stream when the stream is free (silent when the clip does not open as
    // a stream); false, having done nothing, for a short clip or when the clip is to be decoded instead.
    bool StartStream(int voice, const AudioClip& clip, double offset, bool loop, float volume);
    void Halt(int voice);
    bool Valid(int voice) const { return voice >= 0 && static_cast<size_t>(voice) < voices_.size(); }

    int frequency_;
    int frameBytes_;  // bytes per sample frame of the output format
    bool ownsSubsystem_;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;  // by clip instance id; null for data that did not decode
    std::unordered_map<uint64_t, Mix_Music*> musics_;  // the long clips, likewise
    int streamVoice_ = -1;                             // the voice that holds the music stream
    std::vector<Voice> voices_;                        // by channel
    std::vector<int> freeVoices_;
};

}  // namespace engine
