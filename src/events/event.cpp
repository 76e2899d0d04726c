/*
 * Stamps the event anew at each initialisation, including pooled reuse.
 */
#include "events/event.h"

#include "engine/core/time.h"

namespace Tolmar::EventCenter {

void Event::Initialize() {
    _timestamp = engine::Time::TickCount();
}

}  // namespace Tolmar::EventCenter
