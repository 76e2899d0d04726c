#pragma once
// MultipleCursor: the arrow that sweeps to and fro over the cells of the level-pass reward's multipliers and
// reports the multiplier of the cell under it; stopping it freezes the multiplier shown.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace App::UI {

struct Lattice {
    float multiple = 1;
    float leftBoundary = 0;
    float rightBoundary = 0;

    static void Register(engine::RecordRegistration<Lattice>& r);
};

class MultipleCursor : public engine::Component {
public:
    static constexpr float SweepDuration = 1.5f;

    void AddCallBack(std::function<void(float)> callBack) { _callBack = std::move(callBack); }
    void SetStop();
    bool Running() const { return !sequence.IsNull() && sequence.IsActive(); }

    std::vector<Lattice> lattices;
    engine::Ptr<engine::Transform> arrowTra;

    static void Register(engine::Registration<MultipleCursor>& r);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Evaluate();

    std::function<void(float)> _callBack;
    engine::tween::TweenSequence sequence;
};

}  // namespace App::UI
