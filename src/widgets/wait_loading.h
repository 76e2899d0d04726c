#pragma once
// WaitLoading: the blocking please-wait overlay on the waiting layer, loaded once and reused. With a delay of
// zero or more it hides itself after that many seconds; a new open restarts the timer.

#include "engine/core/registry.h"
#include "engine/task/task.h"
#include "layers/layer_content.h"

namespace App::UI {

class WaitLoading : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* ResourcePath = "ui/common/WaitLoading";
    // The id of the overlay's timer.
    static constexpr const char* WaitingLoadName = "WaitLoad_CustomShowClose";

    // Shows the overlay (loading it the first time) and starts its timer; a negative delay keeps it up until
    // Hide().
    static engine::Task<engine::Ptr<WaitLoading>> OpenAsync(float destroyDelay);
    static void Hide();
    static WaitLoading* Instance() { return _instance.TryGet(); }

    void Initialize(float destroyDelay);

    static void Register(engine::Registration<WaitLoading>& r);

private:
    static inline engine::Ptr<WaitLoading> _instance;
};

}  // namespace App::UI
