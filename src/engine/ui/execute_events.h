#pragma once
// Sending one pointer event to the components of a node that implement its handler.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine::ui {

class ExecuteEvents {
public:
    // True when an active, enabled component of `node` implements H.
    template <class H>
    static bool CanHandle(const Node* node) {
        if (!node || !node->ActiveInHierarchy()) return false;
        for (const auto& c : node->Components()) {
            if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<H*>(c.get())) return true;
        }
        return false;
    }

    // The node itself or the nearest ancestor that can handle H, or null.
    template <class H>
    static Node* GetEventHandler(Node* node) {
        for (Node* n = node; n; n = n->Parent()) {
            if (CanHandle<H>(n)) return n;
        }
        return nullptr;
    }

    // Calls `fn` on every active, enabled H of `node`, each inside a catch that logs; true when there was one.
    template <class H, class F>
    static bool Execute(Node* node, F&& fn) {
        if (!node || !node->ActiveInHierarchy()) return false;
        // Hold the components: a handler may destroy its node at once.
        std::vector<std::shared_ptr<Component>> targets;
        for (const auto& c : node->Components()) {
            if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<H*>(c.get())) targets.push_back(c);
        }
        for (const auto& c : targets) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            try {
                fn(*dynamic_cast<H*>(c.get()));
            } catch (...) {
                Debug::LogException(std::current_exception(), c->Describe());
            }
        }
        return !targets.empty();
    }

    // Execute on the nearest node up from `node` that can handle H; gives that node, or none.
    template <class H, class F>
    static Ptr<Node> ExecuteHierarchy(Node* node, F&& fn) {
        Node* handler = GetEventHandler<H>(node);
        if (!handler) return {};
        Ptr<Node> held(handler);  // taken first: the handler may destroy the node
        Execute<H>(handler, fn);
        return held;
    }
};

}  // namespace engine::ui
