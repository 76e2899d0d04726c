#pragma once
// The real game over the build's content, for the benchmarks that time it: the assetpack beside the
// benchmark, the built content-server tree, a fresh data folder, the start scene seeded with 1.

#include <string>

#include "engine/core/engine.h"

namespace bench {

inline void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }

template <class F>
bool StepUntil(F done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
}

// Starts the game on a `width` x `height` screen, with headless frames that wait for the loads in flight, up
// to the main screen. The caller sets the renderer first. False when the main screen did not come.
bool StartBuiltGame(int width, int height, const std::string& dataFolder);

// Loads `level` as a player who has read how to play, up to its three slots filled. False when they did not.
bool LoadLevelWithItsTargets(int level);

}  // namespace bench
