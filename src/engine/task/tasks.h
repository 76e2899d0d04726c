#pragma once
// The task library in one include: tasks, awaiters, WhenAll, completion sources, cancellation, routines and
// the main-thread queue.

#include "engine/task/awaiters.h"
#include "engine/task/cancellation.h"
#include "engine/task/completion_source.h"
#include "engine/task/main_thread.h"
#include "engine/task/operation_canceled.h"
#include "engine/task/routine.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"
