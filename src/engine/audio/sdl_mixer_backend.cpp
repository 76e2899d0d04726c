#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    const bool ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Debug::LogWarning(std::string("SDL_mixer has no OGG decoder, OGG clips stay silent: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int frameBytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8 * channels);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(frequency, frameBytes, ownsSubsystem));
}

void SdlMixerBackend::ReleaseThreadState() { SDL_TLSCleanup(); }

SdlMixerBackend::SdlMixerBackend(int frequency, int frameBytes, bool ownsSubsystem)
    : frequency_(frequency), frameBytes_(frameBytes), ownsSubsystem_(ownsSubsystem) {}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (Voice& v : voices_) {
        if (v.partial) Mix_FreeChunk(v.partial);
    }
    for (auto& [id, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::OpenVoice() {
    int voice;
    if (!freeVoices_.empty()) {
        voice = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        voice = static_cast<int>(voices_.size());
        voices_.emplace_back();
        const int allocated = Mix_AllocateChannels(-1);
        if (voice >= allocated) Mix_AllocateChannels(std::max(8, allocated * 2));  // existing channels play on
    }
    voices_[static_cast<size_t>(voice)].open = true;
    return voice;
}

void SdlMixerBackend::CloseVoice(int voice) {
    if (!Valid(voice) || !voices_[static_cast<size_t>(voice)].open) return;
    Halt(voice);
    voices_[static_cast<size_t>(voice)].open = false;
    freeVoices_.push_back(voice);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    auto found = chunks_.find(clip.InstanceId());
    if (found != chunks_.end()) return found->second;
    const platform::Bytes& bytes = clip.Bytes();
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
        chunk = Mix_LoadWAV_RW(rw, 1);
    }
    if (!chunk) Debug::LogError("The audio clip '" + clip.Name() + "' does not decode: " + Mix_GetError());
    chunks_[clip.InstanceId()] = chunk;  // a failure is remembered, so it is logged once
    return chunk;
}

void SdlMixerBackend::Prepare(const AudioClip& clip) { ChunkFor(clip); }

void SdlMixerBackend::Release(const AudioClip& clip) {
    auto found = chunks_.find(clip.InstanceId());
    if (found == chunks_.end()) return;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].clip == clip.InstanceId()) Halt(static_cast<int>(i));
    }
    if (found->second) Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

double SdlMixerBackend::DecodedLength(const AudioClip& clip) {
    const Mix_Chunk* chunk = ChunkFor(clip);
    return chunk ? static_cast<double>(chunk->alen) / frameBytes_ / frequency_ : 0;
}

void SdlMixerBackend::Halt(int voice) {
    Voice& v = voices_[static_cast<size_t>(voice)];
    Mix_HaltChannel(voice);
    if (v.partial) Mix_FreeChunk(v.partial);  // frees the view only: its samples belong to the clip's chunk
    v.partial = nullptr;
    v.clip = 0;
    v.loopsFromStart = false;
}

void SdlMixerBackend::Start(int voice, const AudioClip& clip, double offset, bool loop, float volume) {
    if (!Valid(voice)) return;
    Halt(voice);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    Mix_Volume(voice, MixVolume(volume));
    const auto offsetBytes = static_cast<Uint32>(std::max(0.0, offset) * frequency_) * static_cast<Uint32>(frameBytes_);
    if (offsetBytes == 0) {
        Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
        v.loopsFromStart = loop;
    } else if (offsetBytes < chunk->alen) {
        v.partial = Mix_QuickLoad_RAW(chunk->abuf + offsetBytes, chunk->alen - offsetBytes);
        if (!v.partial) return;
        Mix_PlayChannel(voice, v.partial, 0);  // Wrap starts the whole chunk when a loop comes round
    } else {
        return;  // at the very end: nothing left to hear
    }
    v.clip = clip.InstanceId();
}

void SdlMixerBackend::Wrap(int voice, const AudioClip& clip, float volume) {
    if (!Valid(voice) || voices_[static_cast<size_t>(voice)].loopsFromStart) return;
    Start(voice, clip, 0, true, volume);
}

void SdlMixerBackend::Pause(int voice) {
    if (!Valid(voice)) return;
    Mix_Pause(voice);
    // SDL_mixer stores a pause as the tick it came at, and tick 0 reads as "not paused" (the first millisecond
    // of SDL's clock, and again each time its 32-bit count wraps): let the clock move on and pause again.
    while (Mix_Playing(voice) && !Mix_Paused(voice)) {
        SDL_Delay(1);
        Mix_Pause(voice);
    }
}

void SdlMixerBackend::Resume(int voice) {
    if (Valid(voice)) Mix_Resume(voice);
}

void SdlMixerBackend::Stop(int voice) {
    if (Valid(voice)) Halt(voice);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    if (Valid(voice)) Mix_Volume(voice, MixVolume(volume));
}

}  // namespace engine
