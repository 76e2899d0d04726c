#pragma once
// LevelTarget: on each target's scene node. Its hit area is added (disabled) before its first frame, switched
// on when the target is activated and off when it is collected; collection also hides the node, and with it
// every cover placed under it. It listens on the global dispatcher, whatever Game sends the events.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "events/event_subscriber.h"

namespace App::GamePlay {

class LevelTargetActivatedEvent;
class LevelTargetCollectedEvent;

class LevelTarget : public engine::Component {
public:
    // Set by the level loader right after it adds the component.
    int32_t Id = 0;

    engine::render::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.TryGet(); }
    // Null until the target's first frame.
    engine::PolygonCollider2D* PolygonCollider() const { return _polygonCollider.TryGet(); }

    static void Register(engine::Registration<LevelTarget>& r);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnActivated(LevelTargetActivatedEvent& evt);
    void OnCollected(LevelTargetCollectedEvent& evt);

    engine::Ptr<engine::render::SpriteRenderer> _spriteRenderer;
    engine::Ptr<engine::PolygonCollider2D> _polygonCollider;
    Tolmar::EventCenter::EventSubscriber _eventSubscriber;
};

}  // namespace App::GamePlay
