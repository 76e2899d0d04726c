/*
 * Checks that a clip's rate, channels and length are read from the headers of WAV and Ogg Vorbis
 * data, with no audio output opened. WAV input is built in memory by MakeWav from a WavShape,
 * while Ogg input comes from a small tone file. Both readers are tested on whole, cut and broken
 * bytes, and AudioClip is then tested on top of them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_info.h"
#include "wav_bytes.h"

using namespace engine;
using namespace engine::audio;
using audio_test::MakeWav;
using audio_test::WavShape;

namespace {

// 0.5 s of a 440 Hz tone, 22050 Hz mono Ogg Vorbis (11025 frames), made once with libvorbisenc.
platform::Bytes ToneOgg() {
    // A missing file raises nothing here and gives empty bytes, so the tests check the size before
    // they rely on the content.
    std::ifstream in(FINDSCAPE_SOURCE_DIR "/tests/engine/audio/data/tone.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClipInfoTest, WavLengthFromTheHeaders) {
    // Fields a shape leaves out keep WavShape's defaults: 8000 Hz, one channel, 8 bits, 4000
    // frames. In the fact chunk case the bytes 20 03 00 00 are little-endian 0x320 = 800 frames,
    // which must win over the 10 in the shape; the string's explicit length keeps its zero bytes.
    struct Case {
        const char* what;
        WavShape shape;
        int rate, channels;
        int64_t frames;
    } cases[] = {
        {"8-bit mono", {}, 8000, 1, 4000},
        {"16-bit stereo", {.rate = 44100, .channels = 2, .bits = 16, .frames = 22050}, 44100, 2, 22050},
        {"chunks before the data, one of odd length",
         {.frames = 3, .chunksBeforeData = {{"LIST", "abc"}, {"junk", "0123"}}},
         8000,
         1,
         3},
        {"32-bit float", {.rate = 48000, .bits = 32, .frames = 480, .formatTag = 3}, 48000, 1, 480},
        {"extensible PCM",
         {.rate = 16000, .channels = 2, .bits = 16, .frames = 1600, .extensible = true},
         16000,
         2,
         1600},
        {"a data chunk longer than the file: what is there", {.frames = 100, .declaredFrames = 1000}, 8000, 1, 100},
        {"a compressed format counted by its fact chunk",
         {.frames = 10, .formatTag = 2, .chunksBeforeData = {{"fact", std::string("\x20\x03\0\0", 4)}}},
         8000,
         1,
         800},
    };
    for (const auto& c : cases) {
        const ClipInfo info = ReadWavInfo(MakeWav(c.shape));
        EXPECT_EQ(info.frequency, c.rate) << c.what;
        EXPECT_EQ(info.channels, c.channels) << c.what;
        EXPECT_EQ(info.frames, c.frames) << c.what;
    }
    // 4000 frames at 8000 Hz last 0.5 s.
    EXPECT_DOUBLE_EQ(ReadWavInfo(MakeWav({})).Length(), 0.5);
}

TEST(ClipInfoTest, BrokenWavHeadersAreErrors) {
    platform::Bytes noFmt = MakeWav({});
    // The first chunk starts after the 12 bytes of "RIFF", size and "WAVE".
    noFmt[12] = 'x';  // "fmt " becomes an unknown chunk
    platform::Bytes noData = MakeWav({});
    // The data chunk's id: 12 bytes of RIFF header, 8 of fmt chunk header and 16 of fmt content
    // come before it.
    noData[36] = 'x';
    platform::Bytes noChannels = MakeWav({.channels = 0});
    const struct {
        const char* what;
        platform::Bytes bytes;
        // A part of the expected error text, so each case must fail for its own reason and not
        // just fail.
        const char* message;
    } cases[] = {
        {"not RIFF", platform::Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "no RIFF/WAVE header"},
        {"too short", platform::Bytes{'R', 'I', 'F', 'F'}, "no RIFF/WAVE header"},
        {"no fmt chunk", noFmt, "no fmt chunk"},
        {"no data chunk", noData, "no data chunk"},
        {"no channels", noChannels, "no channels"},
        {"ADPCM without a fact chunk", MakeWav({.formatTag = 2}), "no fact chunk"},
    };
    for (const auto& c : cases) {
        try {
            (void)ReadWavInfo(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(ClipInfoTest, OggVorbisLengthFromTheLastGranule) {
    const platform::Bytes ogg = ToneOgg();
    ASSERT_GT(ogg.size(), 1000u) << "the test file is missing";
    const ClipInfo info = ReadOggVorbisInfo(ogg);
    EXPECT_EQ(info.frequency, 22050);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frames, 11025);
    EXPECT_DOUBLE_EQ(info.Length(), 0.5);

    // A file cut off inside its last page: the pages before it still tell how far the stream goes.
    const platform::Bytes cut(ogg.begin(), ogg.end() - 10);
    // The last page no longer counts, so the length falls from 11025 to 10624 frames instead of
    // the read failing.
    const ClipInfo partial = ReadOggVorbisInfo(cut);
    EXPECT_EQ(partial.frames, 10624) << "the granule position of the page before the last";
}

TEST(ClipInfoTest, BrokenOggIsAnError) {
    platform::Bytes notVorbis = ToneOgg();
    ASSERT_GT(notVorbis.size(), 40u);
    // A 27-byte page header, one segment length and the packet type byte come first, which puts
    // the "v" at offset 29.
    notVorbis[29] = 'X';  // the identification header's "vorbis" becomes "Xorbis"
    EXPECT_THROW(ReadOggVorbisInfo(notVorbis), std::runtime_error);
    EXPECT_THROW(ReadOggVorbisInfo(MakeWav({})), std::runtime_error);
    EXPECT_THROW(ReadOggVorbisInfo({}), std::runtime_error);
}

TEST(ClipInfoTest, ClipsReadTheirDataWithoutABackend) {
    AudioClipData data(MakeWav({.rate = 44100, .channels = 2, .bits = 16, .frames = 44100 * 2}), AudioFormat::Wav);
    data.SetName("music");
    auto clip = AudioClip::FromData(data);
    EXPECT_EQ(clip->Name(), "music");
    EXPECT_FLOAT_EQ(clip->Length(), 2.f);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Channels(), 2);
    // Samples are counted per channel: 2 s at 44100 Hz give 88200, not twice that for stereo.
    EXPECT_EQ(clip->Samples(), 88200);

    AudioClip ogg(ToneOgg(), AudioFormat::Ogg, "tone");
    EXPECT_FLOAT_EQ(ogg.Length(), 0.5f);

    // The constructor reads the headers itself, so a wrong format shows when the clip is made and
    // not when it is first played.
    EXPECT_THROW(AudioClip(MakeWav({}), AudioFormat::Ogg), std::runtime_error) << "the format must match the bytes";
}

}  // namespace
