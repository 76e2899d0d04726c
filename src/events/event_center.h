#pragma once
// The event center: pooled events sent synchronously to the handlers subscribed to exactly their class.

#include "events/delegate.h"
#include "events/errors.h"
#include "events/event.h"
#include "events/event_class.h"
#include "events/event_dispatcher.h"
#include "events/event_pool.h"
#include "events/event_subscriber.h"
