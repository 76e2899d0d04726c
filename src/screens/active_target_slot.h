#pragma once
// ActiveTargetSlot: one of the gameplay screen's three target slots. It shows the picture of the target in
// its slot; when that target is tapped it flies the target into the slot and then collects it.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "engine/ui/image.h"
#include "events/event_subscriber.h"

namespace App::GamePlay {
class LevelTarget;
}

namespace App::UI {

class ActiveTargetSlot : public engine::Component {
public:
    void Init(int index);
    int Index() const { return _index; }
    int32_t TargetID() const { return _targetID; }
    engine::ui::Image* TargetIcon() const { return _targetIcon.TryGet(); }

    // The flight of the tapped target into this slot, ending in Game.CollectTarget.
    engine::Task<> CollectTargetAsync(engine::Ptr<App::GamePlay::LevelTarget> target);

    static void Register(engine::Registration<ActiveTargetSlot>& r);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ptr<engine::ui::Image> _targetIcon;
    int _index = 0;
    int32_t _targetID = 0;
    Tolmar::EventCenter::EventSubscriber _eventSubscriber;
};

}  // namespace App::UI
