#pragma once
// LoadingSpinner: rocks its node to either side while the loading screen shows, so the screen looks alive
// between progress steps. The node turns about its pivot (the spinner's lens).

#include "engine/core/component.h"
#include "engine/core/registration.h"

namespace App::Loading {

class LoadingSpinner : public engine::Component {
public:
    float Angle() const { return _angle; }
    float Duration() const { return _duration; }

    static void Register(engine::Registration<LoadingSpinner>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _angle = 15;       // degrees to each side
    float _duration = 0.8f;  // seconds from one side to the other
};

}  // namespace App::Loading
