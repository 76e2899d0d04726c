#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Scales 0..1 to the mixer's range, so 0.5 becomes 64 of 128. The clamp matters because Mix_Volume
// takes a negative volume as a query.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    // Noted before initialising, so that only a subsystem started here is shut down again.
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
    // The device may open with other settings than those asked for, and the byte offsets below
    // depend on the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes. The minimum of 1 keeps DecodedLength from dividing
    // by zero.
    const int frameBytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8 * channels);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(frequency, frameBytes, ownsSubsystem));
}

void SdlMixerBackend::ReleaseThreadState() { SDL_TLSCleanup(); }

SdlMixerBackend::SdlMixerBackend(int frequency, int frameBytes, bool ownsSubsystem)
    : frequency_(frequency), frameBytes_(frameBytes), ownsSubsystem_(ownsSubsystem) {}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Voice& v : voices_) {
        if (v.partial) Mix_FreeChunk(v.partial);
    }
    for (auto& [id, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [id, music] : musics_) {
        if (music) Mix_FreeMusic(music);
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
        // With 8 channels, voice 8 is the first without one, and the count grows to 16.
        if (voice >= allocated) Mix_AllocateChannels(std::max(8, allocated * 2));  // existing channels play on
    }
    voices_[static_cast<size_t>(voice)].open = true;
    return voice;
}

void SdlMixerBackend::CloseVoice(int voice) {
    // The open test keeps a number from entering freeVoices_ twice, which would give one channel
    // to two owners.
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
        // The 1 makes the mixer close rw, also on failure.
        chunk = Mix_LoadWAV_RW(rw, 1);
    }
    if (!chunk) Debug::LogError("The audio clip '" + clip.Name() + "' does not decode: " + Mix_GetError());
    chunks_[clip.InstanceId()] = chunk;  // a failure is remembered, so it is logged once
    return chunk;
}

Mix_Music* SdlMixerBackend::MusicFor(const AudioClip& clip) {
    auto found = musics_.find(clip.InstanceId());
    if (found != musics_.end()) return found->second;
    const platform::Bytes& bytes = clip.Bytes();
    Mix_Music* music = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
        music = Mix_LoadMUSType_RW(rw, clip.Format() == AudioFormat::Wav ? MUS_WAV : MUS_OGG, 1);
    }
    if (!music) Debug::LogError("The audio clip '" + clip.Name() + "' does not decode: " + Mix_GetError());
    musics_[clip.InstanceId()] = music;  // a failure is remembered, so it is logged once
    return music;
}

// A long clip is only opened as a stream: that reads its headers, and its samples are decoded as they play.
void SdlMixerBackend::Prepare(const AudioClip& clip) {
    if (Streams(clip)) {
        MusicFor(clip);
    } else {
        ChunkFor(clip);
    }
}

void SdlMixerBackend::Release(const AudioClip& clip) {
    auto chunk = chunks_.find(clip.InstanceId());
    auto music = musics_.find(clip.InstanceId());
    if (chunk == chunks_.end() && music == musics_.end()) return;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].clip == clip.InstanceId()) Halt(static_cast<int>(i));
    }
    // Both go before the clip's bytes: the stream reads them as it plays.
    if (chunk != chunks_.end()) {
        if (chunk->second) Mix_FreeChunk(chunk->second);
        chunks_.erase(chunk);
    }
    if (music != musics_.end()) {
        if (music->second) Mix_FreeMusic(music->second);
        musics_.erase(music);
    }
}

double SdlMixerBackend::DecodedLength(const AudioClip& clip) {
    const Mix_Chunk* chunk = ChunkFor(clip);
    // The chunk is already in the output format: 352800 bytes / 4 / 44100 is 2 seconds.
    return chunk ? static_cast<double>(chunk->alen) / frameBytes_ / frequency_ : 0;
}

size_t SdlMixerBackend::DecodedBytes() const {
    size_t bytes = 0;
    for (const auto& [id, chunk] : chunks_) {
        if (chunk) bytes += chunk->alen;
    }
    return bytes;  // the views of voices started part-way in share their chunk's samples
}

bool SdlMixerBackend::Streams(const AudioClip& clip) { return clip.ExactLength() > kStreamedLength; }

void SdlMixerBackend::Halt(int voice) {
    Voice& v = voices_[static_cast<size_t>(voice)];
    Mix_HaltChannel(voice);
    if (voice == streamVoice_) {
        Mix_HaltMusic();
        streamVoice_ = -1;
    }
    if (v.partial) Mix_FreeChunk(v.partial);  // frees the view only: its samples belong to the clip's chunk
    v.partial = nullptr;
    v.clip = 0;
    v.loopsFromStart = false;
}

void SdlMixerBackend::Start(int voice, const AudioClip& clip, double offset, bool loop, float volume) {
    if (!Valid(voice)) return;
    Halt(voice);
    if (StartStream(voice, clip, offset, loop, volume)) return;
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

bool SdlMixerBackend::StartStream(int voice, const AudioClip& clip, double offset, bool loop, float volume) {
    if (!Streams(clip)) return false;
    if (streamVoice_ >= 0) {
        if (Mix_PlayingMusic()) return false;                 // another voice holds the stream: this one decodes
        voices_[static_cast<size_t>(streamVoice_)].clip = 0;  // its clip came to its end
        streamVoice_ = -1;
    }
    Mix_Music* music = MusicFor(clip);
    if (!music || offset >= clip.ExactLength()) return true;  // silent: does not decode, or nothing left to hear
    Mix_VolumeMusic(MixVolume(volume));
    // The stream loops from the clip's start by itself, wherever it started.
    if (Mix_FadeInMusicPos(music, loop ? -1 : 1, 0, std::max(0.0, offset)) != 0) {
        Debug::LogWarning("The audio clip '" + clip.Name() + "' does not stream, it is decoded: " + Mix_GetError());
        return false;
    }
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.clip = clip.InstanceId();
    v.loopsFromStart = loop;
    streamVoice_ = voice;
    return true;
}

void SdlMixerBackend::Wrap(int voice, const AudioClip& clip, float volume) {
    if (!Valid(voice) || voices_[static_cast<size_t>(voice)].loopsFromStart) return;
    Start(voice, clip, 0, true, volume);
}

void SdlMixerBackend::Pause(int voice) {
    if (!Valid(voice)) return;
    if (voice == streamVoice_) {
        Mix_PauseMusic();  // a flag, not a tick: no need to wait out tick 0
        return;
    }
    Mix_Pause(voice);
    // SDL_mixer stores a pause as the tick it came at, and tick 0 reads as "not paused" (the first millisecond
    // of SDL's clock, and again each time its 32-bit count wraps): let the clock move on and pause again.
    while (Mix_Playing(voice) && !Mix_Paused(voice)) {
        SDL_Delay(1);
        Mix_Pause(voice);
    }
}

void SdlMixerBackend::Resume(int voice) {
    if (!Valid(voice)) return;
    if (voice == streamVoice_) {
        Mix_ResumeMusic();
    } else {
        Mix_Resume(voice);
    }
}

void SdlMixerBackend::Stop(int voice) {
    if (Valid(voice)) Halt(voice);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    if (!Valid(voice)) return;
    if (voice == streamVoice_) {
        Mix_VolumeMusic(MixVolume(volume));
    } else {
        Mix_Volume(voice, MixVolume(volume));
    }
}

}  // namespace engine
