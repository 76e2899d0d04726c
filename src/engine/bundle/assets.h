#pragma once
// The assets that keep their file's bytes as they are: text, audio clips and fonts. The audio layer decodes
// clips and the text renderer opens fonts; a bundle only checks that the bytes are what the manifest says.

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/platform/bytes.h"

namespace engine {

class TextAsset : public Object {
public:
    explicit TextAsset(platform::Bytes bytes) : bytes_(std::move(bytes)) {}

    // The bytes as UTF-8 text, exactly as stored (a byte-order mark included).
    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
    const platform::Bytes& Bytes() const { return bytes_; }

protected:
    void DestroyNow() override;

private:
    platform::Bytes bytes_;
};

enum class AudioFormat { Wav, Ogg };

class AudioClipData : public Object {
public:
    AudioClipData(platform::Bytes bytes, AudioFormat format) : bytes_(std::move(bytes)), format_(format) {}

    const platform::Bytes& Bytes() const { return bytes_; }
    AudioFormat Format() const { return format_; }

protected:
    void DestroyNow() override;

private:
    platform::Bytes bytes_;
    AudioFormat format_;
};

enum class FontFormat { TrueType, OpenType };

class FontAsset : public Object {
public:
    FontAsset(platform::Bytes bytes, FontFormat format) : bytes_(std::move(bytes)), format_(format) {}

    const platform::Bytes& Bytes() const { return bytes_; }
    FontFormat Format() const { return format_; }

protected:
    void DestroyNow() override;

private:
    platform::Bytes bytes_;
    FontFormat format_;
};

// The format words of the manifest: "wav", "ogg"; "ttf", "otf".
std::string_view AudioFormatName(AudioFormat format);
std::string_view FontFormatName(FontFormat format);

// Why the bytes are not of the format (their signature does not match), or an empty text when they are.
std::string AudioSignatureProblem(platform::ByteView bytes, AudioFormat format);
std::string FontSignatureProblem(platform::ByteView bytes, FontFormat format);

}  // namespace engine
