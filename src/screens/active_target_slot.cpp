/*
 * Follows one target at a time through level events. An activation for this slot's index stores
 * the target's ID and shows its picture; a tap on that target starts CollectTargetAsync, which
 * plays the effects, flies the target here and reports it to the game. The stored ID links the
 * handlers, and 0 means that the slot waits for no target. Init has to set the index before
 * activations arrive, since that is how a slot recognises its own.
 */
#include "screens/active_target_slot.h"

#include "config/config_manager.h"
#include "config/game_view_const.h"
#include "content/asset_ref.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "gameplay/level_target.h"
#include "screens/game_sounds.h"
#include "screens/owned_task.h"
#include "screens/ui_world.h"

namespace App::UI {

using App::GamePlay::GameManager;
using engine::tween::Ease;
using Tolmar::EventCenter::EventHandler;

namespace {

constexpr int CollectSortingOrder = 100;
constexpr float ReceiveEffectLife = 0.7f;

// `ref` is held by reference, so the task should be awaited in the expression that creates it,
// while a temporary argument still lives. `key` serves only the error message.
engine::Task<std::shared_ptr<engine::Template>> LoadEffect(const std::shared_ptr<Tolmar::ABM::AssetRef>& ref,
                                                           const char* key) {
    if (!ref) throw std::runtime_error(std::string("GameViewConst has no ") + key);
    co_return co_await ref->LoadAsync<engine::Template>();
}

}  // namespace

void ActiveTargetSlot::Awake() {
    _eventSubscriber.Subscribe(
        EventHandler<App::GamePlay::LevelTargetActivatedEvent>([this](App::GamePlay::LevelTargetActivatedEvent& e) {
            if (e.Index() != _index) return;
            _targetID = e.TargetID();
            App::GamePlay::Game* game = GameManager::Instance()->Game();
            if (auto* icon = _targetIcon.TryGet(); icon && game) {
                icon->SetSprite(engine::Ptr<engine::Sprite>(game->GetTargetSprite(_targetID)));
                icon->SetEnabled(true);
            }
            engine::Transform* slot = GetTransform();
            // The shrink that ends a collection may still be running on this transform; left
            // alive, it would compete with the growth started here.
            engine::tween::Kill(slot);
            slot->SetLocalScale(engine::Vector3::Zero());
            engine::tween::DoScale(slot, 1.f, 0.2f).SetEase(Ease::OutBack);
        }));
    _eventSubscriber.Subscribe(
        EventHandler<App::GamePlay::LevelTargetCollectedEvent>([this](App::GamePlay::LevelTargetCollectedEvent& e) {
            // After a tap the slot has already set its ID to 0, so the event for that target stops
            // here and the slot is hidden by its zero scale instead. The picture is cleared when
            // the target is collected without a tap on it.
            if (e.TargetID() != _targetID) return;
            _targetID = 0;
            if (auto* icon = _targetIcon.TryGet()) {
                icon->SetSprite({});
                icon->SetEnabled(false);
            }
        }));
    _eventSubscriber.Subscribe(
        EventHandler<App::GamePlay::LevelTargetClickedEvent>([this](App::GamePlay::LevelTargetClickedEvent& e) {
            App::GamePlay::LevelTarget* target = e.Target();
            if (!target || _targetID == 0 || target->Id != _targetID) return;
            // A second tap on the same target starts nothing.
            _targetID = 0;
            ForgetOwned(this, CollectTargetAsync(target));
        }));
}

// The handlers capture `this`, so they must be unsubscribed before the component goes away.
void ActiveTargetSlot::OnDestroy() { _eventSubscriber.Dispose(); }

// The icon stays disabled until an activation supplies a sprite.
void ActiveTargetSlot::Init(int index) {
    _index = index;
    if (auto* icon = _targetIcon.TryGet()) {
        icon->SetUseSpriteMesh(true);
        icon->SetPreserveAspect(true);
        icon->SetEnabled(false);
    }
}

engine::Task<> ActiveTargetSlot::CollectTargetAsync(engine::Ptr<App::GamePlay::LevelTarget> target) {
    // The slot or the target may be destroyed while the coroutine is suspended. These checked
    // pointers are tested after waits, before either object is used again.
    engine::Ptr<ActiveTargetSlot> self = this;
    PlaySound(Sounds::ItemCollect);
    auto view = App::Config::ConfigManager::Instance().GetConfig<App::Config::GameViewConst>();
    if (!view) throw std::runtime_error("GameViewConst is not loaded");
    auto clickEffect = co_await LoadEffect(view->TargetClickEffect(), "TargetClickEffect");
    auto flyEffect = co_await LoadEffect(view->TargetCollectFlyEffect(), "TargetCollectFlyEffect");
    auto receiveEffect = co_await LoadEffect(view->TargetCollectReceiveEffect(), "TargetCollectReceiveEffect");
    if (self.IsNull() || target.IsNull()) co_return;

    engine::Transform* targetTransform = target->GetTransform();
    // Out of the scene: the target no longer moves or scales with it.
    if (engine::Transform* gameRoot = GameManager::Instance()->Root()) targetTransform->SetParent(gameRoot, true);

    // The flight below carries `this` as its id, so this call ends an earlier flight of the same
    // slot. The slot's own scale tweens belong to its transform instead.
    engine::tween::Kill(this);
    if (auto* renderer = target->SpriteRenderer()) renderer->SetSortingOrder(CollectSortingOrder);
    if (auto* collider = target->PolygonCollider()) collider->SetEnabled(false);

    // The click effect becomes a sibling of the target, so it stays where the tap was and keeps
    // its size. The fly effect is a child and travels and shrinks with the target.
    engine::Node* click = clickEffect->Instantiate(targetTransform->GetNode()->Parent());
    click->GetTransform()->SetPosition(targetTransform->Position());
    flyEffect->Instantiate(targetTransform->GetNode());
    engine::Ptr<engine::Node> clickNode = click;

    engine::Transform* slot = GetTransform();
    // The slot is a UI element while the target moves in the world, so the slot's position is
    // converted first. It is read once, before the flight starts.
    const engine::Vector3 goal = UiToWorld(*slot);
    const engine::Vector3 startScale = targetTransform->LocalScale();
    auto sequence = engine::tween::Sequence();
    sequence.SetId(this).SetTarget(targetTransform);
    sequence.Append(engine::tween::DoScale(targetTransform, startScale * 1.5f, 0.3f).SetEase(Ease::OutBack));
    sequence.Append(engine::tween::DoMove(targetTransform, goal, 0.46f).SetEase(Ease::InBack));
    // Join starts the shrink together with the move, after the 0.3 s swell. The move ends at 0.3 +
    // 0.46 = 0.76 s and the shrink at 0.3 + 0.5 = 0.8 s, which is the length of the whole
    // sequence.
    sequence.Join(engine::tween::DoScale(targetTransform, engine::Vector3::Zero(), 0.5f).SetEase(Ease::InQuad));
    co_await sequence.AsTask();
    if (self.IsNull()) co_return;

    PlaySound(Sounds::ItemCollectFinish);
    engine::Node* parent = GetNode()->Parent();
    engine::Node* receive = receiveEffect->Instantiate(parent);
    receive->GetTransform()->SetLocalPosition(slot->LocalPosition());
    engine::Ptr<engine::Node> receiveNode = receive;
    // The delayed call can outlive the screen, so it holds a checked pointer and does nothing if
    // the node is already gone.
    engine::tween::DelayedCall(ReceiveEffectLife, [receiveNode] {
        if (auto* node = receiveNode.TryGet()) engine::Object::Destroy(node);
    });

    co_await engine::tween::DoScale(slot, 0.f, 0.2f).SetEase(Ease::InBack).AsTask();
    // This comes before the null check so that the click effect is removed even when the slot or
    // target no longer exists.
    if (auto* node = clickNode.TryGet()) engine::Object::Destroy(node);
    if (self.IsNull() || target.IsNull()) co_return;
    // The ID is read from the target because _targetID was cleared at the tap and may already name
    // the slot's next target.
    if (App::GamePlay::Game* game = GameManager::Instance()->Game()) game->CollectTarget(target->Id);
}

void ActiveTargetSlot::Register(engine::Registration<ActiveTargetSlot>& r) {
    r.Field("_targetIcon", &ActiveTargetSlot::_targetIcon);
}

ENGINE_REGISTER_COMPONENT(ActiveTargetSlot);

}  // namespace App::UI
