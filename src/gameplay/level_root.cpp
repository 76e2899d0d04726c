/*
 * Looks up the background renderer once, on waking, but searches the node's subtree anew for each
 * request for targets or covers; registration names two fields, the atlas and the scene
 * description, and leaves the renderer out.
 */
#include "gameplay/level_root.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace App::GamePlay {

void LevelRoot::Awake() { _backgroundRenderer = GetComponent<engine::render::SpriteRenderer>(); }

std::vector<LevelTarget*> LevelRoot::Targets() const { return GetNode()->GetComponentsInChildren<LevelTarget>(); }

std::vector<LevelTargetCover*> LevelRoot::Covers() const {
    return GetNode()->GetComponentsInChildren<LevelTargetCover>();
}

void LevelRoot::Register(engine::Registration<LevelRoot>& r) {
    r.Field("_spriteAtlas", &LevelRoot::_spriteAtlas);
    r.Field("_levelSceneConfigAsset", &LevelRoot::_levelSceneConfigAsset);
}

ENGINE_REGISTER_COMPONENT(LevelRoot);

}  // namespace App::GamePlay
