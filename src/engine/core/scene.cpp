/*
 * Tears down a scene's roots, looping over a copy because destruction may change roots_.
 */
#include "engine/core/scene.h"

#include "engine/core/node.h"

namespace engine {

Scene::~Scene() { DestroyAll(); }

void Scene::DestroyAll() {
    auto roots = roots_;
    for (auto& root : roots) Object::DestroyImmediate(root.get());
    roots_.clear();
}

}  // namespace engine
