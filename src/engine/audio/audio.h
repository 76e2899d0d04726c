#pragma once
// Audio: the backend that sources play through. It starts as the null backend (silent, same timing), which is
// what headless runs and tests use; the window runner opens SDL_mixer with OpenSdlMixerInBackground().
//
// Sources advance their clocks once per frame, in the frame-update phase after tasks and tweens, by the
// unscaled frame time: sound plays on in real time whatever the time scale.

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioSource;
class AudioListener;

class Audio {
public:
    static AudioBackend& Backend();

    // Opens the default audio output through SDL_mixer and plays through it from now on. Returns false, with
    // the reason logged, when there is no output; sources then go on silently.
    static bool OpenSdlMixer();
    // The same on a thread of its own, for a start-up that should not wait for it (finding the output can take
    // a tenth of a second, more when there is none): sources play silently on the null backend until the
    // first frame after the output opened, then go on through it. Start it after SDL's video is up.
    static void OpenSdlMixerInBackground();
    // Waits for a background open, if one is under way, and plays through its output from now on.
    static void WaitForOutput();
    // Plays through `backend` from now on (null: the null backend). Playing sources carry on at their position.
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    // Back to the null backend, closing SDL_mixer if it was open (waiting for a background open first).
    static void Close();
    static bool IsSdlMixerOpen();

    // Runs the enabled sources' clocks on by the frame's unscaled time; the frame loop calls it.
    static void AdvanceSources();

private:
    friend class AudioSource;
    friend class AudioListener;
    // The enabled sources, which the frame advances.
    static void Add(AudioSource& source);
    static void Remove(AudioSource& source);
    static float ListenerVolume();
    static void SetListenerVolume(float volume);
};

}  // namespace engine
