#pragma once
// The SDL_mixer backend: each voice is a mixer channel (allocated as sources need them), each clip a Mix_Chunk
// decoded from its WAV or OGG bytes by Mix_LoadWAV_RW. A start part-way into a clip plays a chunk that views
// the decoded samples from that point.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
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
    double DecodedLength(const AudioClip& clip);

private:
    struct Voice {
        bool open = false;
        uint64_t clip = 0;             // instance id of the clip it plays, 0 when silent
        Mix_Chunk* partial = nullptr;  // the view used for a start part-way in
        bool loopsFromStart = false;   // the whole chunk loops, so wrapping needs nothing
    };

    SdlMixerBackend(int frequency, int frameBytes, bool ownsSubsystem);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void Halt(int voice);
    bool Valid(int voice) const { return voice >= 0 && static_cast<size_t>(voice) < voices_.size(); }

    int frequency_;
    int frameBytes_;  // bytes per sample frame of the output format
    bool ownsSubsystem_;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;  // by clip instance id; null for data that did not decode
    std::vector<Voice> voices_;                        // by channel
    std::vector<int> freeVoices_;
};

}  // namespace engine
