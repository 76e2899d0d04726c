#pragma once
// LevelSegmentMark: one mark per segment on the gameplay screen's segment row. Its highlight flies in from a
// placeholder when its segment starts; when the segment is finished the highlight shrinks away and the
// "done" tick appears.

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "events/event_subscriber.h"

namespace App::UI {

class LevelSegmentMark : public engine::Component {
public:
    LevelSegmentMark() = default;
    // A copy (the gameplay screen makes one per segment) subscribes on its own when it wakes.
    LevelSegmentMark(const LevelSegmentMark& other)
        : engine::Component(other),
          _finishMark(other._finishMark),
          _activeRoot(other._activeRoot),
          _segmentNumberText(other._segmentNumberText),
          _segment(other._segment) {}

    int Segment() const { return _segment; }
    // Also writes segment + 1 into the number label.
    void SetSegment(int segment);

    // The highlight appears at `placeHolderPosition` (world), grows, then flies home.
    engine::Task<> PlaySegmentStartAnimation(engine::Vector2 placeHolderPosition);
    engine::Task<> PlaySegmentFinishAnimation();
    // Starts the finish animation without waiting.
    void Finish();

    engine::RectTransform* FinishMark() const { return _finishMark.TryGet(); }
    engine::RectTransform* ActiveRoot() const { return _activeRoot.TryGet(); }

    static void Register(engine::Registration<LevelSegmentMark>& r);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ptr<engine::RectTransform> _finishMark;
    engine::Ptr<engine::ui::CanvasGroup> _finishMarkCanvasGroup;
    engine::Ptr<engine::RectTransform> _activeRoot;
    engine::Ptr<engine::ui::Text> _segmentNumberText;
    Tolmar::EventCenter::EventSubscriber _subscriber;
    int _segment = 0;
};

}  // namespace App::UI
