/*
 * Drives the marker of one level segment through its two states, active and finished. Both visuals
 * start hidden; the start animation reveals the active one and flies it into place, and the finish
 * event of the same segment swaps it for the finish mark. The segment index ties the marker to its
 * event, so it has to be set before that event arrives.
 */
#include "screens/level_segment_mark.h"

#include <string>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/task/awaiters.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "gameplay/gameplay_events.h"
#include "screens/game_sounds.h"
#include "screens/owned_task.h"

namespace App::UI {

using engine::tween::Ease;
using Tolmar::EventCenter::EventHandler;

void LevelSegmentMark::Awake() {
    if (auto* mark = _finishMark.TryGet()) {
        mark->GetNode()->SetActive(false);
        // The group is looked up once and may be null, in which case the finish animation skips
        // the fade and only scales the mark.
        _finishMarkCanvasGroup = mark->GetNode()->GetComponent<engine::ui::CanvasGroup>();
    }
    if (auto* active = _activeRoot.TryGet()) active->GetNode()->SetActive(false);
    _subscriber.Subscribe(
        EventHandler<App::GamePlay::LevelSegmentFinishedEvent>([this](App::GamePlay::LevelSegmentFinishedEvent& e) {
            // The event carries the number of the segment that finished, and a marker ignores
            // those of other segments.
            if (e.Segment() == _segment) Finish();
        }));
}

// The handler captures this object, so it must be dropped before the object goes away.
void LevelSegmentMark::OnDestroy() { _subscriber.Dispose(); }

void LevelSegmentMark::SetSegment(int segment) {
    _segment = segment;
    // The index counts from zero and the label from one: segment 0 shows "1".
    if (auto* text = _segmentNumberText.TryGet()) text->SetText(std::to_string(segment + 1));
}

engine::Task<> LevelSegmentMark::PlaySegmentStartAnimation(engine::Vector2 placeHolderPosition) {
    engine::Ptr<LevelSegmentMark> self = this;
    co_await engine::NextFrame();
    // The marker or its active root may have been destroyed during the frame waited for, so both
    // are tested again.
    if (self.IsNull() || _activeRoot.IsNull()) co_return;
    engine::Transform* active = _activeRoot.Get();
    active->GetNode()->SetActive(true);
    // The resting position has to be read before the root is moved to the placeholder, or the
    // flight back would end where it began.
    const engine::Vector3 home = active->Position();
    active->SetPosition({placeHolderPosition.x, placeHolderPosition.y, 0});
    active->SetLocalScale(engine::Vector3::Zero());
    auto sequence = engine::tween::Sequence();
    sequence.SetTarget(active);
    sequence.AppendInterval(0.1f);
    // Grows from 0 to 4 at the placeholder, pauses, then flies home while shrinking to 1, taking
    // 1.1 seconds in all.
    sequence.Append(engine::tween::DoScale(active, 4.f, 0.3f).SetEase(Ease::OutBack));
    sequence.AppendInterval(0.2f);
    sequence.Append(engine::tween::DoMove(active, home, 0.5f).SetEase(Ease::InBack));
    sequence.Join(engine::tween::DoScale(active, 1.f, 0.5f));
    co_await sequence.AsTask();
}

engine::Task<> LevelSegmentMark::PlaySegmentFinishAnimation() {
    // The sound comes before the checks, so it plays even when a visual is missing and nothing is
    // animated.
    PlaySound(Sounds::StageDone);
    if (_activeRoot.IsNull() || _finishMark.IsNull()) co_return;
    engine::Transform* active = _activeRoot.Get();
    engine::Transform* mark = _finishMark.Get();
    // The mark is made transparent while still hidden, so it does not flash at full strength when
    // the callback activates it.
    if (auto* group = _finishMarkCanvasGroup.TryGet()) group->SetAlpha(0);
    auto sequence = engine::tween::Sequence();
    sequence.SetTarget(active);
    sequence.Append(engine::tween::DoScale(active, 0.f, 0.2f));
    engine::Ptr<engine::Transform> activePtr = active, markPtr = mark;
    // The swap waits until the active root has shrunk to nothing. Either object may be gone by
    // then, hence the pointers tested inside.
    sequence.AppendCallback([activePtr, markPtr] {
        if (auto* a = activePtr.TryGet()) a->GetNode()->SetActive(false);
        if (auto* m = markPtr.TryGet()) m->GetNode()->SetActive(true);
    });
    if (auto* group = _finishMarkCanvasGroup.TryGet()) sequence.Append(engine::ui::DoFade(group, 1.f, 0.1f));
    // Scales the mark up alongside its fade; the fade is done after 0.1 seconds, the scaling after
    // 0.2.
    sequence.Join(engine::tween::DoScale(mark, 1.f, 0.2f).SetEase(Ease::OutBack));
    co_await sequence.AsTask();
}

void LevelSegmentMark::Finish() { ForgetOwned(this, PlaySegmentFinishAnimation()); }

void LevelSegmentMark::Register(engine::Registration<LevelSegmentMark>& r) {
    r.Field("_finishMark", &LevelSegmentMark::_finishMark);
    r.Field("_activeRoot", &LevelSegmentMark::_activeRoot);
    r.Field("_segmentNumberText", &LevelSegmentMark::_segmentNumberText);
}

ENGINE_REGISTER_COMPONENT(LevelSegmentMark);

}  // namespace App::UI
