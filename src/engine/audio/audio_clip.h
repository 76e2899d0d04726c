#pragma once
// AudioClip: a sound ready to play, made from a bundle's audio clip data (WAV or Ogg Vorbis bytes). Its rate,
// channels and length come from the file's headers, so they are known under every backend. The SDL backend
// decodes a short clip whole (SDL_mixer's Mix_LoadWAV_RW) when the clip is made, or on its first play; a long
// one it streams from the clip's bytes as it plays.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/clip_info.h"
#include "engine/bundle/assets.h"
#include "engine/core/object.h"
#include "engine/platform/bytes.h"

namespace engine {

class AudioClip : public Object {
public:
    // Throws std::runtime_error when the bytes are not a WAV or Ogg Vorbis file whose headers can be read.
    AudioClip(platform::Bytes bytes, AudioFormat format, std::string name = {});
    // A clip of the data's bytes, named like the data.
    static std::shared_ptr<AudioClip> FromData(const AudioClipData& data);
    ~AudioClip() override;

    float Length() const { return static_cast<float>(info_.Length()); }  // seconds
    double ExactLength() const { return info_.Length(); }
    int Frequency() const { return info_.frequency; }
    int Channels() const { return info_.channels; }
    int64_t Samples() const { return info_.frames; }  // per channel
    AudioFormat Format() const { return format_; }
    const platform::Bytes& Bytes() const { return bytes_; }

protected:
    // Frees the bytes and whatever the backend decoded, at once.
    void DestroyNow() override;

private:
    platform::Bytes bytes_;
    AudioFormat format_;
    audio::ClipInfo info_;
};

}  // namespace engine
