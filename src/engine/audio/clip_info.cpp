/*
 * Finds rate, channels and frame count by walking the chunks of a WAV file or the pages of an Ogg
 * file. Both readers check the signature, then step a 64-bit position forward by the lengths the
 * data states, comparing with the size before they read. What they find on the way is judged after
 * the loop, where a missing piece throws through Fail. A file cut off near its end can still give
 * a result, as long as its headers came through.
 */
#include "engine/audio/clip_info.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::audio {
namespace {

// Built byte by byte, so the result depends on neither the host's byte order nor the pointer's
// alignment: bytes 44 AC give 0xAC44, or 44100.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint64_t Le64(const uint8_t* p) { return uint64_t{Le32(p)} | uint64_t{Le32(p + 4)} << 32; }

bool Tag(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// Formats whose frames are all blockAlign bytes long: PCM, IEEE float, A-law, mu-law.
bool FixedFrameFormat(uint16_t tag) { return tag == 1 || tag == 3 || tag == 6 || tag == 7; }

}  // namespace

ClipInfo ReadWavInfo(platform::ByteView bytes) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || !Tag(data, "RIFF") || !Tag(data + 8, "WAVE"))
        Fail("the data is not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    uint16_t formatTag = 0, channels = 0, blockAlign = 0;
    uint32_t rate = 0;
    std::optional<uint64_t> dataBytes;
    std::optional<uint32_t> factFrames;
    uint64_t pos = 12;
    // With 64-bit positions, adding a chunk length of up to 2^32 - 1 cannot wrap. Fewer than 8
    // bytes left cannot hold a chunk header and end the walk.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint64_t length = Le32(chunk + 4);
        const uint64_t body = pos + 8;
        const uint64_t available = std::min<uint64_t>(length, size - body);  // a cut-off file keeps what it has
        if (Tag(chunk, "fmt ")) {
            if (available < 16) Fail("the WAV fmt chunk is too short");
            const uint8_t* f = data + body;
            formatTag = Le16(f);
            channels = Le16(f + 2);
            rate = Le32(f + 4);
            blockAlign = Le16(f + 12);
            // The first two bytes of the sub-format hold the usual tag. A shorter chunk keeps
            // 0xFFFE and so needs a fact chunk below.
            if (formatTag == 0xFFFE && available >= 26) formatTag = Le16(f + 24);  // extensible: the sub-format
            haveFormat = true;
        } else if (Tag(chunk, "fact") && available >= 4) {
            factFrames = Le32(data + body);
        } else if (Tag(chunk, "data") && !dataBytes) {
            // Only the first data chunk counts, while a later fmt or fact chunk replaces an
            // earlier one.
            dataBytes = available;
        }
        // Steps by the stated length, not the available one, so a cut-off chunk carries pos past
        // the end and stops the loop. A body at 20 with length 5 puts the next chunk at 26.
        pos = body + length + (length & 1);  // chunks are padded to an even length
    }

    if (!haveFormat) Fail("the WAV data has no fmt chunk");
    if (!dataBytes) Fail("the WAV data has no data chunk");
    if (channels == 0 || rate == 0 || blockAlign == 0) Fail("the WAV fmt chunk gives no channels, rate or frame size");
    ClipInfo info;
    // The cap of 2^30 keeps the unsigned rate within int.
    info.frequency = static_cast<int>(std::min<uint32_t>(rate, 1u << 30));
    info.channels = channels;
    if (FixedFrameFormat(formatTag)) {
        // Rounds down, dropping an incomplete last frame: 1003 bytes in frames of 4 make 250.
        info.frames = static_cast<int64_t>(*dataBytes / blockAlign);
    } else if (factFrames) {
        info.frames = *factFrames;
    } else {
        Fail("the WAV data of format " + std::to_string(formatTag) + " has no fact chunk to count its frames");
    }
    return info;
}

ClipInfo ReadOggVorbisInfo(platform::ByteView bytes) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (size < 4 || !Tag(data, "OggS")) Fail("the data is not an OGG file (no OggS header)");

    std::optional<uint32_t> vorbisSerial;
    ClipInfo info;
    uint64_t pos = 0;
    // A page has 27 fixed bytes before its segment table. The walk ends at the first place without
    // a page signature; it does not search for the next one.
    while (pos + 27 <= size && Tag(data + pos, "OggS")) {
        const uint8_t* page = data + pos;
        if (page[4] != 0) Fail("the OGG page at byte " + std::to_string(pos) + " has an unknown version");
        const bool firstOfStream = (page[5] & 0x02) != 0;
        const uint64_t granule = Le64(page + 6);
        const uint32_t serial = Le32(page + 14);
        const size_t segments = page[26];
        if (pos + 27 + segments > size) break;  // a cut-off page: the pages before it count
        uint64_t bodyLength = 0;
        // The table lists segment sizes of 0 to 255 bytes, and their sum is the length of the page
        // body.
        for (size_t i = 0; i < segments; ++i) bodyLength += page[27 + i];
        const uint64_t body = pos + 27 + segments;
        if (body + bodyLength > size) break;

        const uint8_t* packet = data + body;
        // The first Vorbis header wins, and later streams are passed over. It takes 16 bytes
        // because the rate sits at offsets 12 to 15.
        if (firstOfStream && !vorbisSerial && bodyLength >= 16 && packet[0] == 1 &&
            std::memcmp(packet + 1, "vorbis", 6) == 0) {
            if (Le32(packet + 7) != 0) Fail("the Vorbis stream has an unknown version");
            // From here on, pages with this serial set the length, each overwriting the last, so
            // the final complete page decides. A granule of all ones means no packet ends on that
            // page, so it is skipped.
            vorbisSerial = serial;
            info.channels = packet[11];
            info.frequency = static_cast<int>(std::min<uint32_t>(Le32(packet + 12), 1u << 30));
        } else if (vorbisSerial && serial == *vorbisSerial && granule != ~uint64_t{0}) {
            // The granule position of a Vorbis page is the number of frames decoded by its end.
            info.frames = static_cast<int64_t>(std::min<uint64_t>(granule, uint64_t{1} << 62));
        }
        pos = body + bodyLength;
    }

    if (!vorbisSerial) Fail("the OGG data holds no Vorbis stream");
    if (info.channels == 0 || info.frequency == 0) Fail("the Vorbis header gives no channels or rate");
    return info;
}

}  // namespace engine::audio
