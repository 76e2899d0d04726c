#pragma once
// LevelRoot: the root of a scene laid out by hand, for authoring. It names the atlas and the scene
// description the layout stands for and finds the targets and covers placed below it.

#include <memory>
#include <vector>

#include "engine/bundle/assets.h"
#include "engine/bundle/texture.h"
#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/level_target.h"
#include "gameplay/level_target_cover.h"

namespace App::GamePlay {

class LevelRoot : public engine::Component {
public:
    engine::render::SpriteRenderer* BackgroundRenderer() const { return _backgroundRenderer.TryGet(); }
    // The components on the active nodes below, in tree order; empty when there are none.
    std::vector<LevelTarget*> Targets() const;
    std::vector<LevelTargetCover*> Covers() const;

    static void Register(engine::Registration<LevelRoot>& r);

protected:
    void Awake() override;

private:
    std::shared_ptr<engine::Texture> _spriteAtlas;
    engine::Ptr<engine::render::SpriteRenderer> _backgroundRenderer;
    std::shared_ptr<engine::TextAsset> _levelSceneConfigAsset;
};

}  // namespace App::GamePlay
