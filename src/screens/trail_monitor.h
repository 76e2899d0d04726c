#pragma once
// TrailMonitor: on effect templates with trails. It switches their trails on with the node and off, cleared,
// when the node is disabled, so an effect node that is used again starts without the trail of its last use.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/render/trail_renderer.h"

namespace App::Utility {

class TrailMonitor : public engine::Component {
public:
    const std::vector<engine::Ptr<engine::render::TrailRenderer>>& TrailRenderers() const { return _trailRenderers; }

    static void Register(engine::Registration<TrailMonitor>& r);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ptr<engine::render::TrailRenderer>> _trailRenderers;
};

}  // namespace App::Utility
