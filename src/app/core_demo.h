#pragma once
// The headless demo of the engine core: a loading run of six timed steps through the loading manager,
// with tasks and tweens doing the work, printed as it goes.

#include <memory>
#include <ostream>

#include "events/event_subscriber.h"
#include "startup/load_step_watch.h"

namespace app {

// Starts the demo's loading run; the frames that run it are the caller's. True once the run has finished.
class CoreDemo {
public:
    explicit CoreDemo(std::ostream& out) : out_(out) {}
    void Start();
    bool Finished() const { return finished_; }

private:
    std::ostream& out_;
    bool finished_ = false;
    std::unique_ptr<Tolmar::EventCenter::EventSubscriber> subscriber_;
    std::unique_ptr<App::Loading::LoadStepWatch> watch_;
};

}  // namespace app
