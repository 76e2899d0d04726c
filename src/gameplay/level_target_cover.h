#pragma once
// LevelTargetCover: marks a cover sprite in a scene laid out by hand; the game's own level loading builds
// covers without it.

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/render/sprite_renderer.h"

namespace App::GamePlay {

class LevelTargetCover : public engine::Component {
public:
    engine::render::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.TryGet(); }

    static void Register(engine::Registration<LevelTargetCover>& r);

protected:
    void Awake() override;

private:
    engine::Ptr<engine::render::SpriteRenderer> _spriteRenderer;
};

}  // namespace App::GamePlay
