#pragma once
// Internal: calls component callbacks inside the engine's catch, and keeps the per-frame lists in step with
// each component's state. Only core's own files include this.

#include "engine/core/component.h"

namespace engine {

class Node;

class Lifecycle {
public:
    // Runs `fn` and logs any error with the component's type and node path; never throws.
    template <class F>
    static void Guard(Component& c, const char* callback, F&& fn);

    static void Awake(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void Destroyed(Component& c);  // OnDestroy, when Awake ran
    static void Start(Component& c);
    static void Update(Component& c);
    static void LateUpdate(Component& c);

    // Called when a component joins a node that may be active, or when its node becomes active.
    static void Activate(Component& c);
    // Every component of the subtree, parent first, to match a newly active hierarchy.
    static void ActivateTree(Node& node);
    static void DeactivateTree(Node& node);

    static void Register(Component& c);    // joins the start/update lists
    static void Unregister(Component& c);  // leaves them

private:
    static void LogFailure(Component& c, const char* callback);
};

}  // namespace engine
