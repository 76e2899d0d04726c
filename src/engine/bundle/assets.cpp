/*
 * Releases the bytes of destroyed assets and checks that audio and font data begin with the
 * signature of their declared format. The checks look at the leading bytes only, so data that
 * passes may still fail to decode later.
 */
#include "engine/bundle/assets.h"

#include <cstring>

namespace engine {
namespace {

// The size test comes first, so memcmp never reads past the end of short or empty data.
bool StartsWith(platform::ByteView bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

}  // namespace

// Destroyed assets give their memory back at once; the object itself lives on while something holds it.
void TextAsset::DestroyNow() {
    // The swap hands the buffer to a temporary that frees it at the end of the statement. Views
    // taken from Text() dangle from then on.
    platform::Bytes().swap(bytes_);
    Object::DestroyNow();
}

void AudioClipData::DestroyNow() {
    platform::Bytes().swap(bytes_);
    Object::DestroyNow();
}

void FontAsset::DestroyNow() {
    platform::Bytes().swap(bytes_);
    Object::DestroyNow();
}

std::string_view AudioFormatName(AudioFormat format) { return format == AudioFormat::Wav ? "wav" : "ogg"; }

std::string_view FontFormatName(FontFormat format) { return format == FontFormat::TrueType ? "ttf" : "otf"; }

std::string AudioSignatureProblem(platform::ByteView bytes, AudioFormat format) {
    if (format == AudioFormat::Wav) {
        // "RIFF" fills bytes 0 to 3 and "WAVE" bytes 8 to 11, hence the minimum of 12. Bytes 4 to
        // 7 are not checked.
        if (StartsWith(bytes, "RIFF") && bytes.size() >= 12 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) return {};
        return "the data is not a WAV file (no RIFF/WAVE header)";
    }
    if (StartsWith(bytes, "OggS")) return {};
    return "the data is not an OGG file (no OggS header)";
}

std::string FontSignatureProblem(platform::ByteView bytes, FontFormat format) {
    // The signature starts with a zero byte, so its length of 4 is passed explicitly; read as a C
    // string it would be empty and match any data.
    static constexpr char kTrueType[] = {0, 1, 0, 0};
    const bool trueType =
        StartsWith(bytes, std::string_view(kTrueType, 4)) || StartsWith(bytes, "true") || StartsWith(bytes, "ttcf");
    // Accepted for "otf" only: a font declared "ttf" that starts with OTTO is refused.
    const bool openType = StartsWith(bytes, "OTTO");
    // OpenType files with TrueType outlines carry the TrueType signature, so either is fine for "otf".
    if (format == FontFormat::TrueType ? trueType : (trueType || openType)) return {};
    return std::string("the data is not a ") + (format == FontFormat::TrueType ? "TrueType" : "OpenType") + " font";
}

}  // namespace engine
