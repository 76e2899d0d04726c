#pragma once
// The game's screen loader: the layer manager's one asynchronous loader. A screen path names a content bundle
// and a node template in it, split at the last "/" ("ui/main/MainLayer" is the template "MainLayer" of the
// bundle "ui/main").

#include <string>

#include "engine/core/node.h"
#include "engine/task/task.h"
#include "layers/layer.h"

namespace App::UI {

class LayerLoader {
public:
    LayerLoader() = delete;

    // Loads the template through the asset bundle manager and instantiates it under the layer's Root, named
    // exactly like the template; the screen holds the load's reference on the bundle until it is destroyed
    // (BundleReference). Never declines: a template that cannot be had fails the task.
    static engine::Task<engine::Ptr<engine::Node>> LoadLayerAsync(std::string path, Tolmar::Layer::Layer& layer);
};

}  // namespace App::UI
