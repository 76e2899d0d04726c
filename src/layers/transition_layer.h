#pragma once
// TransitionLayer: a transition screen on layer 55, shown between two screens. One instance is made on the
// first Enter and kept: its close leaves the node alive, and Exit deactivates it.

#include "engine/core/registration.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "layers/layer_content.h"

namespace App::UI {

class TransitionLayer : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* Path = "ui/transition/TransitionLayer";

    void OnShown() override { LayerContent::OnShown(); }
    // Keeps the node for the next Enter.
    void OnClose() override {}

    float GetEnterDuration() const { return Duration; }
    float GetExitDuration() const { return Duration; }

    // Shows the transition screen (loading it on first use), then waits 0.1 s of game time.
    static engine::Task<> Enter(engine::CancellationToken cancellationToken);
    // Closes the transition screen, waits 0.1 s, then deactivates it. Fails when no Enter made one.
    static engine::Task<> Exit(engine::CancellationToken cancellationToken);

    // The kept instance, or null.
    static TransitionLayer* Instance() { return _layer.TryGet(); }

    static void Register(engine::Registration<TransitionLayer>& r);

private:
    static constexpr float Duration = 0.1f;
    static inline engine::Ptr<TransitionLayer> _layer;
};

}  // namespace App::UI
