/*
 * Ties a target's hit area and visibility to the events that name its Id. Awake finds the renderer
 * and subscribes, Start adds the collider, and the two handlers then switch it. OnDestroy disposes
 * of the subscriptions, whose handlers hold a raw pointer to this component.
 */
#include "gameplay/level_target.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "gameplay/gameplay_events.h"

namespace App::GamePlay {

using Tolmar::EventCenter::EventHandler;

void LevelTarget::Awake() {
    _spriteRenderer = GetComponent<engine::render::SpriteRenderer>();
    _eventSubscriber.Subscribe(EventHandler<LevelTargetActivatedEvent>(this, &LevelTarget::OnActivated));
    _eventSubscriber.Subscribe(EventHandler<LevelTargetCollectedEvent>(this, &LevelTarget::OnCollected));
}

void LevelTarget::Start() {
    // The collider fits itself to the sprite shown now; a target cannot be hit until it is activated.
    auto* collider = GetNode()->AddComponent<engine::PolygonCollider2D>();
    collider->SetIsTrigger(true);
    collider->SetEnabled(false);
    _polygonCollider = collider;
}

void LevelTarget::OnDestroy() { _eventSubscriber.Dispose(); }

void LevelTarget::OnActivated(LevelTargetActivatedEvent& evt) {
    // Events reach every subscribed target, so each one picks out its own by Id.
    if (evt.TargetID() != Id) return;
    // Null until Start has run, so an activation has an effect only after that.
    if (auto* collider = _polygonCollider.TryGet()) collider->SetEnabled(true);
}

void LevelTarget::OnCollected(LevelTargetCollectedEvent& evt) {
    if (evt.TargetID() != Id) return;
    if (auto* collider = _polygonCollider.TryGet()) collider->SetEnabled(false);
    GetNode()->SetActive(false);
}

void LevelTarget::Register(engine::Registration<LevelTarget>& r) { r.Field("Id", &LevelTarget::Id); }

ENGINE_REGISTER_COMPONENT(LevelTarget);

}  // namespace App::GamePlay
