/*
 * Collects the trail renderers under its node once, in Awake, then switches them on and emitting
 * when the component is enabled, and off and emptied when it is disabled.
 */
#include "screens/trail_monitor.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace App::Utility {

void TrailMonitor::Awake() {
    _trailRenderers.clear();
    for (auto* trail : GetNode()->GetComponentsInChildren<engine::render::TrailRenderer>(true)) {
        _trailRenderers.emplace_back(trail);
    }
}

void TrailMonitor::OnEnable() {
    for (auto& ptr : _trailRenderers) {
        // A trail destroyed since Awake is skipped; one added later is not in the list.
        if (auto* trail = ptr.TryGet()) {
            trail->SetEnabled(true);
            trail->SetEmitting(true);
        }
    }
}

void TrailMonitor::OnDisable() {
    for (auto& ptr : _trailRenderers) {
        if (auto* trail = ptr.TryGet()) {
            trail->SetEmitting(false);
            trail->Clear();
            trail->SetEnabled(false);
        }
    }
}

void TrailMonitor::Register(engine::Registration<TrailMonitor>&) {}

ENGINE_REGISTER_COMPONENT(TrailMonitor);

}  // namespace App::Utility
