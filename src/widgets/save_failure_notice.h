#pragma once
// SaveFailureNotice: says on screen when the player's progress could not be saved (a full disk). Play goes
// on with the data in memory and the next save writes it again (data/data_block.h); the toast asks for space.
// The start scene's initializer carries it for the whole run.

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "events/event_subscriber.h"

namespace App::UI {

class SaveFailureNotice : public engine::Component {
public:
    static void Register(engine::Registration<SaveFailureNotice>& r);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Tolmar::EventCenter::EventSubscriber _eventSubscriber;
};

}  // namespace App::UI
