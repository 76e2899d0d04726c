/*
 * Keeps the sprite renderer of its own node from waking on, and registers the component without
 * naming any fields.
 */
#include "gameplay/level_target_cover.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace App::GamePlay {

void LevelTargetCover::Awake() { _spriteRenderer = GetComponent<engine::render::SpriteRenderer>(); }

void LevelTargetCover::Register(engine::Registration<LevelTargetCover>&) {}

ENGINE_REGISTER_COMPONENT(LevelTargetCover);

}  // namespace App::GamePlay
