/*
 * Assembles a RIFF/WAVE file byte by byte from a WavShape, so a test can ask for an unusual
 * format, extra chunks or a data chunk that misstates its size. MakeWav appends the format,
 * optional and data chunks to a body through the Put helpers, then sets the RIFF header in front,
 * because that header needs the body's final size.
 */
#pragma once
// Builds WAV files in memory for the audio tests.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/bytes.h"

namespace audio_test {

struct WavShape {
    int rate = 8000;
    int channels = 1;
    int bits = 8;
    int frames = 4000;        // 0.5 s at the default rate
    uint16_t formatTag = 1;   // PCM
    bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE wrapping formatTag
    int declaredFrames = -1;  // the data chunk's stated size in frames, when it lies; -1: the truth
    std::vector<std::pair<std::string, std::string>> chunksBeforeData = {};  // id, contents (odd lengths get padded)
};

inline void Put16(engine::platform::Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(engine::platform::Bytes& out, uint32_t v) {
    // Low half first, so the bytes come out little-endian as RIFF wants: 0x12345678 becomes 78 56
    // 34 12.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void PutTag(engine::platform::Bytes& out, const std::string& tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// A WAV file of a quiet 440 Hz tone (PCM) or of zeros (other formats).
inline engine::platform::Bytes MakeWav(const WavShape& shape) {
    using engine::platform::Bytes;
    // Bytes per frame over all channels: 2 channels of 16 bits give 4. The product is taken before
    // the division.
    const uint32_t blockAlign = static_cast<uint32_t>(shape.channels * shape.bits / 8);
    Bytes body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    Put32(body, shape.extensible ? 40 : 16);
    Put16(body, shape.extensible ? 0xFFFE : shape.formatTag);
    Put16(body, static_cast<uint32_t>(shape.channels));
    Put32(body, static_cast<uint32_t>(shape.rate));
    Put32(body, static_cast<uint32_t>(shape.rate) * blockAlign);
    Put16(body, blockAlign);
    Put16(body, static_cast<uint32_t>(shape.bits));
    if (shape.extensible) {
        // The extension's 22 bytes are 2 of valid bits, 4 of channel mask and a 16-byte GUID whose
        // first two bytes are the format tag. With this 2-byte count they raise the chunk from 16
        // to 40.
        Put16(body, 22);
        Put16(body, static_cast<uint32_t>(shape.bits));
        Put32(body, 0);  // channel mask
        Put16(body, shape.formatTag);
        static const uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), kGuidTail, kGuidTail + 14);
    }
    for (const auto& [id, contents] : shape.chunksBeforeData) {
        PutTag(body, id);
        Put32(body, static_cast<uint32_t>(contents.size()));
        PutTag(body, contents);
        // The pad byte keeps the next chunk at an even offset and is not counted in the size
        // written above.
        if (contents.size() % 2) body.push_back(0);
    }
    const uint32_t dataBytes = static_cast<uint32_t>(shape.frames) * blockAlign;
    PutTag(body, "data");
    // Only the stated size changes: the loop below still writes shape.frames frames. A declared 0
    // counts as a statement too.
    Put32(body, shape.declaredFrames >= 0 ? static_cast<uint32_t>(shape.declaredFrames) * blockAlign : dataBytes);
    for (int f = 0; f < shape.frames; ++f) {
        const double wave = shape.formatTag == 1 ? 0.2 * std::sin(2 * 3.14159265358979 * 440 * f / shape.rate) : 0;
        for (int c = 0; c < shape.channels; ++c) {
            if (shape.bits == 8) {
                // 8-bit samples are unsigned around 128, so silence is 128 and a peak of 0.2 gives
                // 128 + 25 = 153.
                body.push_back(static_cast<uint8_t>(128 + std::lround(wave * 127)));
            } else {
                for (int b = 0; b < shape.bits / 8; ++b) {
                    const auto sample = static_cast<uint32_t>(static_cast<int32_t>(std::lround(wave * 32767)));
                    body.push_back(b == 0   ? static_cast<uint8_t>(sample)
                                   : b == 1 ? static_cast<uint8_t>(sample >> 8)
                                            : 0);
                }
            }
        }
    }
    Bytes out;
    PutTag(out, "RIFF");
    // The size covers everything after this field, including the "WAVE" tag, which is why the tag
    // opens the body.
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace audio_test
