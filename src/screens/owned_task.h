#pragma once
// ForgetOwned: starts a screen's coroutine without waiting, as engine::Forget does, for work that belongs to
// one object. When that object is destroyed meanwhile (the player left the screen), the engine ends the
// coroutine with MissingReferenceError as it resumes; that end is the object's, not a failure, so it is not
// reported. Any other failure is.

#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/task/task.h"

namespace App::UI {

namespace detail {
inline engine::Task<> EndWithOwner(engine::Ptr<engine::Object> owner, engine::Task<> task) {
    try {
        co_await task;
    } catch (const engine::MissingReferenceError&) {
        if (!owner.IsNull()) throw;
    }
}
}  // namespace detail

inline void ForgetOwned(engine::Object* owner, engine::Task<> task) {
    engine::Forget(detail::EndWithOwner(engine::Ptr<engine::Object>(owner), std::move(task)));
}

}  // namespace App::UI
