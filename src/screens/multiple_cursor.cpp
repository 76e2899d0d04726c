/*
 * Sweeps an arrow between the outer edges of a row of cells and passes the multiplier under it to
 * the callback. Start builds the endless tween, whose updates call Evaluate; SetStop ends it and
 * leaves the arrow where it is.
 */
#include "screens/multiple_cursor.h"

#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"

namespace App::UI {

void Lattice::Register(engine::RecordRegistration<Lattice>& r) {
    r.Field("multiple", &Lattice::multiple);
    r.Field("leftBoundary", &Lattice::leftBoundary);
    r.Field("rightBoundary", &Lattice::rightBoundary);
}

ENGINE_REGISTER_RECORD(App::UI::Lattice);

void MultipleCursor::Start() {
    Evaluate();
    engine::Transform* arrow = arrowTra.TryGet();
    if (!arrow || lattices.empty()) return;
    // Only the first and last cells set the sweep's range, so lattices must be listed from left to
    // right.
    const float left = lattices.front().leftBoundary, right = lattices.back().rightBoundary;
    engine::Vector3 position = arrow->LocalPosition();
    arrow->SetLocalPosition({left, position.y, position.z});
    sequence = engine::tween::Sequence();
    sequence.SetTarget(arrow);
    sequence.Append(engine::tween::DoLocalMoveX(arrow, right, SweepDuration).SetEase(engine::tween::Ease::InOutQuad));
    sequence.Append(engine::tween::DoLocalMoveX(arrow, left, SweepDuration).SetEase(engine::tween::Ease::InOutQuad));
    sequence.SetLoops(-1);
    sequence.OnUpdate([this] { Evaluate(); });
}

void MultipleCursor::Evaluate() {
    engine::Transform* arrow = arrowTra.TryGet();
    if (!arrow || !_callBack) return;
    const float x = arrow->LocalPosition().x;
    for (const Lattice& cell : lattices) {
        // Both edges count as inside, so where cells 0 to 10 and 10 to 20 meet, x = 10 reports the
        // first.
        if (cell.leftBoundary <= x && x <= cell.rightBoundary) {
            _callBack(cell.multiple);
            return;
        }
    }
}

void MultipleCursor::SetStop() {
    if (!sequence.IsNull()) sequence.Kill(false);
    sequence = {};
}

// The tween's update holds a bare this, so it must end with the component.
void MultipleCursor::OnDestroy() { SetStop(); }

void MultipleCursor::Register(engine::Registration<MultipleCursor>& r) {
    r.Field("lattices", &MultipleCursor::lattices);
    r.Field("arrowTra", &MultipleCursor::arrowTra);
}

ENGINE_REGISTER_COMPONENT(MultipleCursor);

}  // namespace App::UI
