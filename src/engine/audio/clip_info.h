#pragma once
// What a clip's file says about its sound: sample rate, channels and length, read from the headers alone, so
// clip lengths are known without decoding (and without an audio device).
//
// WAV: the RIFF chunks "fmt " and "data" (and "fact", which compressed formats need for their frame count).
// OGG: Ogg Vorbis only: the rate and channels from the identification header, the length from the granule
// position (the frame count) of the stream's last page.

#include <cstdint>

#include "engine/platform/bytes.h"

namespace engine::audio {

struct ClipInfo {
    int frequency = 0;  // frames per second
    int channels = 0;
    int64_t frames = 0;  // samples per channel

    double Length() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0; }
};

// Throw std::runtime_error saying what is wrong with the data.
ClipInfo ReadWavInfo(platform::ByteView bytes);
ClipInfo ReadOggVorbisInfo(platform::ByteView bytes);

}  // namespace engine::audio
