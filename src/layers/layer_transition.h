#pragma once
// Hooks that animate a content in and out. A content's own hooks (components on its node) win over the
// layer's shared transition.

#include "engine/task/task.h"

namespace Tolmar::Layer {

class LayerContent;

// On a component of the content's node; awaited when the content is shown.
class ILayerContentTransitionIn {
public:
    virtual ~ILayerContentTransitionIn() = default;
    virtual engine::Task<> DoTransitionInAsync() = 0;
};

// On a component of the content's node; awaited when the content is hidden.
class ILayerContentTransitionOut {
public:
    virtual ~ILayerContentTransitionOut() = default;
    virtual engine::Task<> DoTransitionOutAsync() = 0;
};

// Set on a controller; used for every content of its layer that has no hook of its own.
class ISharedLayerTransition {
public:
    virtual ~ISharedLayerTransition() = default;
    virtual engine::Task<> DoTransitionInAsync(LayerContent& content) = 0;
    virtual engine::Task<> DoTransitionOutAsync(LayerContent& content) = 0;
};

}  // namespace Tolmar::Layer
