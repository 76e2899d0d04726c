#pragma once
// EffectBurst: a UI flash for effect templates. When enabled its node grows from `fromScale` to `toScale`
// while its graphic fades out, over `duration` seconds.

#include "engine/core/component.h"
#include "engine/core/registration.h"

namespace App::UI {

class EffectBurst : public engine::Component {
public:
    float fromScale = 0.4f;
    float toScale = 1.5f;
    float duration = 0.5f;

    static void Register(engine::Registration<EffectBurst>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace App::UI
