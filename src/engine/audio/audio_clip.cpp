/*
 * Reads a clip's headers, then offers it to the current backend for decoding; unreadable headers
 * throw before the backend sees it.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio.h"

namespace engine {
namespace {

audio::ClipInfo ReadInfo(const platform::Bytes& bytes, AudioFormat format) {
    return format == AudioFormat::Wav ? audio::ReadWavInfo(bytes) : audio::ReadOggVorbisInfo(bytes);
}

}  // namespace

AudioClip::AudioClip(platform::Bytes bytes, AudioFormat format, std::string name)
    : bytes_(std::move(bytes)), format_(format), info_(ReadInfo(bytes_, format)) {
    SetName(std::move(name));
    Audio::Backend().Prepare(*this);
}

std::shared_ptr<AudioClip> AudioClip::FromData(const AudioClipData& data) {
    return std::make_shared<AudioClip>(data.Bytes(), data.Format(), data.Name());
}

// After DestroyNow this releases the clip a second time, so backends must accept that.
AudioClip::~AudioClip() { Audio::Backend().Release(*this); }

void AudioClip::DestroyNow() {
    Audio::Backend().Release(*this);
    // Swapping with an empty buffer frees the memory, which clear() would keep.
    platform::Bytes().swap(bytes_);
    Object::DestroyNow();
}

}  // namespace engine
