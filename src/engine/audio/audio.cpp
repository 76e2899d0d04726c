/*
 * Holds the current backend and the list of sources that each frame advances, and swaps backends
 * while sources play. A background open leaves its result in AudioState and sets a flag; the frame
 * hook sees it, joins the thread and installs the backend on the frame's own thread. Apart from
 * that handover the state has no locking, so the other calls belong on one thread.
 */
#include "engine/audio/audio.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// The backend pointer is kept non-null, which lets Backend() dereference it unchecked. While the
// opener runs, openedBackend and openError belong to its thread; others may read them only after
// the join.
struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::vector<AudioSource*> sources;
    float listenerVolume = 1;
    // A background open of SDL_mixer: the thread, and what it made once `opened` is set.
    std::thread opener;
    std::atomic<bool> opened{false};
    std::unique_ptr<AudioBackend> openedBackend;
    std::string openError;
};

// The first call registers the frame hook and the reset handler, once each. A reset restores the
// listener volume but leaves the backend and the source list alone.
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
    // The flag is set as the opener's last step, so the join inside WaitForOutput hardly holds up
    // the frame.
    if (State().opened.load(std::memory_order_acquire)) WaitForOutput();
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

void Audio::OpenSdlMixerInBackground() {
    AudioState& s = State();
    // A finished thread stays joinable until joined, so a second request is ignored until
    // WaitForOutput or Close has collected the first result.
    if (IsSdlMixerOpen() || s.opener.joinable()) return;
    s.opener = std::thread([&s] {
        s.openedBackend = SdlMixerBackend::Open(s.openError);
        SdlMixerBackend::ReleaseThreadState();
        s.opened.store(true, std::memory_order_release);
    });
}

void Audio::WaitForOutput() {
    AudioState& s = State();
    if (!s.opener.joinable()) return;
    s.opener.join();
    // Relaxed order is enough, because the join already makes the thread's writes visible here.
    s.opened.store(false, std::memory_order_relaxed);
    if (!s.openedBackend) {
        Debug::LogError("Audio output is unavailable, sounds stay silent: " + s.openError);
        return;
    }
    UseBackend(std::move(s.openedBackend));
}

void Audio::Close() {
    AudioState& s = State();
    // A pending open is settled first; otherwise a later frame would install its backend after the
    // close.
    if (s.opener.joinable()) {
        s.opener.join();
        s.opened.store(false, std::memory_order_relaxed);
        s.openedBackend.reset();  // opened for nothing: it closes its device again
    }
    UseBackend(nullptr);
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    // The old backend's voices end with it; it closes its device before the new one starts anything.
    s.backend = std::make_unique<NullAudioBackend>();
    s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // Comes last so that sources move to the backend that stays, not to the null one in between.
    for (AudioSource* source : s.sources) source->MoveToBackend();
}

void Audio::Add(AudioSource& source) {
    AudioState& s = State();
    if (source.listSlot_ >= 0) return;
    // listSlot_ is the source's index in the list, or -1 when it is not listed. It makes a
    // repeated Add harmless and spares Remove a search.
    source.listSlot_ = static_cast<int32_t>(s.sources.size());
    s.sources.push_back(&source);
}

void Audio::Remove(AudioSource& source) {
    if (source.listSlot_ < 0) return;
    auto& list = State().sources;
    const auto slot = static_cast<size_t>(source.listSlot_);
    // The last source fills the gap: removing A from [A, B, C] leaves [C, B], with C's slot now 0.
    // When the source is itself the last, its slot is rewritten here, so the reset to -1 must
    // follow.
    list[slot] = list.back();
    list[slot]->listSlot_ = static_cast<int32_t>(slot);
    list.pop_back();
    source.listSlot_ = -1;
}

float Audio::ListenerVolume() { return State().listenerVolume; }

void Audio::SetListenerVolume(float volume) {
    State().listenerVolume = volume;
    // A voice keeps the volume it was last given, so listed sources have to push theirs again.
    for (AudioSource* source : State().sources) source->PushVolume();
}

}  // namespace engine
