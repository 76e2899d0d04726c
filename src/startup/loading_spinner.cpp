/*
 * Swings a node between two opposite angles with an endless tween, started on enable and killed on
 * disable.
 */
#include "startup/loading_spinner.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"

namespace App::Loading {

void LoadingSpinner::OnEnable() {
    engine::Transform* transform = GetTransform();
    // Starting at one extreme makes the tween cover the whole arc: 15 to -15 and back, 0.8 seconds
    // each way.
    transform->SetLocalRotation(_angle);
    engine::tween::DoLocalRotate(transform, -_angle, _duration)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void LoadingSpinner::OnDisable() { engine::tween::Kill(GetTransform()); }

void LoadingSpinner::Register(engine::Registration<LoadingSpinner>& r) {
    r.Field("_angle", &LoadingSpinner::_angle);
    r.Field("_duration", &LoadingSpinner::_duration);
}

ENGINE_REGISTER_COMPONENT(LoadingSpinner);

}  // namespace App::Loading
