#include "engine/audio/audio.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::vector<AudioSource*> sources;
    float listenerVolume = 1;
};

AudioState& State() {
    static AudioState* state = [] {
        auto* s = new AudioState();  // never destroyed: clips and sources may outlive main
        Engine::Get().AddHook(frame_slot::kAudio, [] { Audio::AdvanceSources(); });
        Engine::Get().AddResetHandler([s] { s->listenerVolume = 1; });
        return s;
    }();
    return *state;
}

}  // namespace

void Audio::AdvanceSources() {
    const double dt = Time::UnscaledDeltaTime();
    // Advancing never adds or removes sources: a clip that ends only stops its source.
    for (AudioSource* source : State().sources) source->Advance(dt);
}

AudioBackend& Audio::Backend() { return *State().backend; }

bool Audio::IsSdlMixerOpen() { return dynamic_cast<SdlMixerBackend*>(State().backend.get()) != nullptr; }

bool Audio::OpenSdlMixer() {
    if (IsSdlMixerOpen()) return true;
    std::string error;
    auto backend = SdlMixerBackend::Open(error);
    if (!backend) {
        Debug::LogError("Audio output is unavailable, sounds stay silent: " + error);
        return false;
    }
    UseBackend(std::move(backend));
    return true;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    // The old backend's voices end with it; it closes its device before the new one starts anything.
    s.backend = std::make_unique<NullAudioBackend>();
    s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    for (AudioSource* source : s.sources) source->MoveToBackend();
}

void Audio::Add(AudioSource& source) {
    AudioState& s = State();
    if (source.listSlot_ >= 0) return;
    source.listSlot_ = static_cast<int32_t>(s.sources.size());
    s.sources.push_back(&source);
}

void Audio::Remove(AudioSource& source) {
    if (source.listSlot_ < 0) return;
    auto& list = State().sources;
    const auto slot = static_cast<size_t>(source.listSlot_);
    list[slot] = list.back();
    list[slot]->listSlot_ = static_cast<int32_t>(slot);
    list.pop_back();
    source.listSlot_ = -1;
}

float Audio::ListenerVolume() { return State().listenerVolume; }

void Audio::SetListenerVolume(float volume) {
    State().listenerVolume = volume;
    for (AudioSource* source : State().sources) source->PushVolume();
}

}  // namespace engine
