/*
 * Turns touches on the play area into panning, zooming and tapping of the level's scene, and runs
 * the paid hint that moves the scene to a target. Pointer handlers only record targets for offset
 * and scale; Update eases the scene toward them and then clamps it to the view. Each gesture is
 * measured from a saved start, which is taken anew when fingers change or the scene meets an edge.
 * Start must measure the view before a level is fitted, as the scale limits come from both the
 * view and the background. Putting a finger down cancels a running hint.
 */
#include "screens/game_play_operate_area.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "data/db.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/task/awaiters.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_event_data.h"
#include "foundation/list_extension.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "gameplay/level_target.h"
#include "screens/owned_task.h"
#include "screens/ui_world.h"
#include "services/ad_manager.h"

namespace App::UI {

using App::GamePlay::GameManager;
using App::GamePlay::LevelTarget;
using engine::SmoothDamp;
using engine::Vector2;
using engine::Vector3;
using engine::input::Input;
using engine::input::TouchPhase;

namespace {

std::string Text(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool Live(const engine::input::Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

// Equal within a relative tolerance of the larger magnitude, as the clamp's "unchanged" test needs.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The relative part treats values near 100 as equal when they differ by less than about
    // 0.0001. The tiny second term keeps the limit above zero, so two zeros still pass the strict
    // comparison.
    return std::fabs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}

// Unlike std::clamp this is defined even if lower exceeds upper, which rounding can cause when the
// scene is exactly as large as the view.
float Clamp(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

}  // namespace

void GamePlayOperateArea::Awake() {
    _eventSubscriber.Subscribe(Tolmar::EventCenter::EventHandler<App::GamePlay::LevelLoadedEvent>(
        [this](App::GamePlay::LevelLoadedEvent&) { OnLevelLoaded(); }));
}

void GamePlayOperateArea::OnDestroy() {
    // The listener's callback captures this, so it goes first. Cancelling the token ends a hint
    // that is still moving the scene.
    _resizeListener.reset();
    _eventSubscriber.Dispose();
    if (_tipCancellationToken) _tipCancellationToken->Cancel();
}

void GamePlayOperateArea::Start() {
    _camera = engine::render::Camera::Main();
    MeasureView();
    Input::SetMultiTouchEnabled(true);
    _resizeListener = std::make_unique<WindowResizeListener>([this] { OnWindowResized(); });
}

// Stores the view as a centre and half sizes in world units: markers at (-3, -5) and (3, 7) give
// extents (3, 6) and centre (0, 1). If a marker is missing the old bounds stay, but the default
// position is still updated.
void GamePlayOperateArea::MeasureView() {
    if (_leftBottomMarker.IsNull() || _rightTopMarker.IsNull()) {
        engine::Debug::LogError("GamePlayOperateArea: the view markers are missing");
    } else {
        const Vector3 leftBottom = UiToWorld(*_leftBottomMarker.Get());
        const Vector3 rightTop = UiToWorld(*_rightTopMarker.Get());
        _viewBounds.extents = (rightTop - leftBottom) * 0.5f;
        _viewBounds.center = leftBottom + _viewBounds.extents;
    }
    _sceneDefaultPosition = UiToWorld(*GetTransform());
}

// Relies on MeasureView having run, since the default position and the view bounds come from it.
void GamePlayOperateArea::OnLevelLoaded() {
    App::GamePlay::Game* game = GameManager::Instance()->Game();
    if (!game || !game->Root() || !game->BackgroundRenderer()) return;
    _backgroundSize = game->BackgroundRenderer()->LocalBounds().Size();
    _sceneRoot = game->Root();
    _sceneRoot->SetPosition(_sceneDefaultPosition);
    // Needs _backgroundSize, and has to come before the scale is set from _sceneScaleDefault.
    FitScaleLimits();
    _sceneRoot->SetLocalScale({_sceneScaleDefault, _sceneScaleDefault, _sceneScaleDefault});
}

void GamePlayOperateArea::FitScaleLimits() {
    const float viewWidth = _viewBounds.extents.x * 2, viewHeight = _viewBounds.extents.y * 2;
    // At this scale the background is exactly as wide as the view. For a 6 x 12 view and a 10 x 15
    // background the minimum is 0.6 and the default max(0.8, 0.6) = 0.8. The background must not
    // have a zero side.
    _sceneScaleMin = viewWidth / _backgroundSize.x;
    // The background's height fills the view's; in a view wider than the scene, its width does, so the
    // scene still covers the view (and can be panned and kept against it).
    _sceneScaleDefault = std::max(viewHeight / _backgroundSize.y, _sceneScaleMin);
    // Close enough that the smallest target is a fair size to tap: the constant is a share of the starting
    // view, which shows the scene's whole height.
    auto constants = App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
    const float zoomMax = constants ? static_cast<float>(constants->SceneZoomMaxPercent()) / 100.f : 0.f;
    // Without the constants zoomMax is 0 and three times the minimum decides. With the numbers
    // above, 250 percent would give max(1.8, 2.0) = 2.0.
    _sceneScaleMax = std::max(3 * _sceneScaleMin, zoomMax * _sceneScaleDefault);
}

void GamePlayOperateArea::OnWindowResized() {
    const Bounds before = _viewBounds;
    // Saved along with the old bounds, because the calls below overwrite both and the new zoom is
    // worked out from their ratio.
    const float defaultBefore = _sceneScaleDefault;
    MeasureView();
    engine::Transform* root = _sceneRoot.TryGet();
    // The view is measured even with no level loaded; the rest needs a scene that has already been
    // fitted.
    if (!root || _backgroundSize.x <= 0 || _backgroundSize.y <= 0 || defaultBefore <= 0) return;
    // The scene keeps its zoom over the fitting scale and the point at the view's centre.
    const float scale = root->LocalScale().x;
    FitScaleLimits();
    // If the default goes from 1.0 to 1.2, a scene at 1.5 moves to 1.8, still one and a half times
    // the default.
    const float next = std::clamp(scale * _sceneScaleDefault / defaultBefore, _sceneScaleMin, _sceneScaleMax);
    const Vector3 offset = (root->Position() - before.center) * (next / scale);
    root->SetLocalScale({next, next, next});
    root->SetPosition({_viewBounds.center.x + offset.x, _viewBounds.center.y + offset.y, root->Position().z});
    // Brings the pinch state to the new scale, or a pinch in progress would pull the scene back to
    // the old one.
    _targetScaleSize = _zoomStartScaleSize = next;
    RestrictSceneInViewBounds();
}

// Finds where the pointer's ray meets the plane z = 0. From an origin at z = -10 with direction z
// = 1, along is -1 and originSide is 10, so the distance is 10.
Vector3 GamePlayOperateArea::GetPointerWorldPosition(Vector2 screen) const {
    engine::render::Camera* camera = _camera.TryGet();
    if (!camera) camera = engine::render::Camera::Main();
    if (!camera) return {screen.x, screen.y, 0};
    const engine::render::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    // The plane z = 0 with its normal toward -z.
    const Vector3 normal{0, 0, -1};
    const float along = ray.direction.x * normal.x + ray.direction.y * normal.y + ray.direction.z * normal.z;
    Vector3 point;
    float distance = -1;
    if (std::fabs(along) > 1e-6f) {
        const float originSide = ray.origin.x * normal.x + ray.origin.y * normal.y + ray.origin.z * normal.z;
        distance = -originSide / along;
    }
    // When the ray is parallel to the plane or the plane lies behind it, a point 10 units along
    // the ray stands in.
    point = distance >= 0 ? ray.origin + ray.direction * distance : ray.origin + ray.direction * 10.f;
    return {point.x, point.y, 0};
}

// Takes a new start for the pan. Offsets and velocity are cleared with it, because Update places
// the scene at start minus offset and an old offset would make it jump.
void GamePlayOperateArea::StartMoveScene(Vector2 screen) {
    _dragStartPointerPosition = {screen.x, screen.y, 0};
    if (auto* root = _sceneRoot.TryGet()) _dragStartScenePosition = root->Position();
    _currentSceneOffset = _currentSceneMoveVelocity = _targetSceneOffset = Vector3::Zero();
}

// Makes the current scale the target, so leftover easing stops and the next pinch is measured from
// what is on screen.
void GamePlayOperateArea::ResetZoom() {
    _zoomVelocity = 0;
    const float scale = _sceneRoot.IsNull() ? 1.f : _sceneRoot->LocalScale().x;
    _zoomStartScaleSize = _targetScaleSize = scale;
}

// The lower limit of 0.001 keeps the division in OnDrag from meeting zero when two touches
// coincide or fewer than two are reported.
float GamePlayOperateArea::GetPinchDistance() const {
    if (Input::TouchCount() < 2) return 0.001f;
    return std::max(0.001f, Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position));
}

// Falls back to the only touch, or to (0, 0) when there is none.
Vector2 GamePlayOperateArea::GetPinchCenter() const {
    if (Input::TouchCount() < 2) return Input::TouchCount() == 1 ? Input::GetTouch(0).position : Vector2{};
    return (Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f;
}

const engine::input::Touch* GamePlayOperateArea::FirstLiveTouch() {
    for (const auto& touch : Input::Touches()) {
        // A lifted finger can still be listed with an ended or cancelled phase, and must not
        // become the start of a pan.
        if (Live(touch)) return &touch;
    }
    return nullptr;
}

void GamePlayOperateArea::OnPointerDown(engine::ui::PointerEventData& e) {
    HideHelp();
    // Inserted before counting, so the size below includes this finger. The second one turns a pan
    // into a pinch measured from the point between them; a third leaves the gesture's start as it
    // is.
    _touches.insert(e.pointerId);
    if (_touches.size() == 2) {
        _zoomStartPinchDistance = GetPinchDistance();
        ResetZoom();
        StartMoveScene(GetPinchCenter());
    } else if (_touches.size() == 1) {
        _dragged = false;
        StartMoveScene(e.position);
    }
}

// Stays set until the next first finger goes down, so OnPointerClick ignores the release that ends
// a drag.
void GamePlayOperateArea::OnBeginDrag(engine::ui::PointerEventData&) { _dragged = true; }

void GamePlayOperateArea::OnDrag(engine::ui::PointerEventData& e) {
    if (_touches.size() == 2) {
        // The offset is start minus current, and Update subtracts it again, so the scene follows
        // the finger: moving from x = 1 to x = 3 gives -2 and shifts the scene by +2.
        _targetSceneOffset =
            GetPointerWorldPosition(_dragStartPointerPosition.xy()) - GetPointerWorldPosition(GetPinchCenter());
        _targetSceneOffset.z = 0;
        // The scale follows the ratio of finger distances: starting at 1.2, spreading from 200 to
        // 300 pixels asks for 1.8, before the limits apply.
        _targetScaleSize = std::clamp(_zoomStartScaleSize * (GetPinchDistance() / _zoomStartPinchDistance),
                                      _sceneScaleMin, _sceneScaleMax);
    } else if (_touches.size() == 1) {
        _targetSceneOffset =
            GetPointerWorldPosition(_dragStartPointerPosition.xy()) - GetPointerWorldPosition(e.position);
        _targetSceneOffset.z = 0;
    }
}

void GamePlayOperateArea::OnPointerUp(engine::ui::PointerEventData& e) {
    // Checked before the erase, while the count still shows that a pinch is ending.
    if (_touches.size() == 2) ResetZoom();
    _touches.erase(e.pointerId);
    if (_touches.size() == 1) {
        // The pan goes on from the remaining finger's position; kept at the pinch centre, its
        // start would make the scene jump.
        if (const auto* touch = FirstLiveTouch()) StartMoveScene(touch->position);
    }
}

// Eases pan first, then zoom, then clamps. With no finger down it does nothing, so the scene stops
// on release and the hint can move it undisturbed.
void GamePlayOperateArea::Update() {
    if (_touches.empty()) return;
    engine::Transform* root = _sceneRoot.TryGet();
    if (!root) return;
    const float dt = engine::Time::DeltaTime();
    const Vector3 gap = _currentSceneOffset - _targetSceneOffset;
    if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z > 1e-7f) {
        _currentSceneOffset =
            SmoothDamp(_currentSceneOffset, _targetSceneOffset, _currentSceneMoveVelocity, _moveSmoothTime, dt);
        // Computed from the saved start instead of added to the current position, so small steps
        // do not pile up errors.
        root->SetPosition(_dragStartScenePosition - _currentSceneOffset);
    }
    const float scale = root->LocalScale().x;
    if (_touches.size() == 2 && std::fabs(_targetScaleSize - scale) > 1e-5f) {
        const float next = SmoothDamp(scale, _targetScaleSize, _zoomVelocity, _zoomSmoothTime, dt);
        root->SetLocalScale({next, next, next});
        // Scaled about the point between the fingers (the cursor, for the wheel), so it stays under them;
        // the pan's start moves with it, so the pan goes on from there.
        const Vector3 centre = GetPointerWorldPosition(GetPinchCenter());
        const float k = next / scale;
        const Vector3 position = root->Position();
        // With the centre at x = 2, the scene at 0 and k = 1.5, the new x is 2 + (0 - 2) * 1.5 =
        // -1.
        const Vector3 zoomed{centre.x + (position.x - centre.x) * k, centre.y + (position.y - centre.y) * k,
                             position.z};
        _dragStartScenePosition += zoomed - position;
        root->SetPosition(zoomed);
    }
    RestrictSceneInViewBounds();
}

// Returns the nearest allowed position for scale s without moving anything, so FocusOnTargetAsync
// can clamp a goal in advance.
Vector3 GamePlayOperateArea::RestrictScenePosition(float s, Vector3 position) const {
    const float cx = _viewBounds.center.x, cy = _viewBounds.center.y;
    const float ex = _viewBounds.extents.x, ey = _viewBounds.extents.y;
    const float hw = s * 0.5f * _backgroundSize.x, hh = s * 0.5f * _backgroundSize.y;
    float x = position.x, y = position.y;
    // Below the default scale the background is lower than the view and is kept inside it: half
    // heights 4 and 5 around 0 allow y from -1 to 1. Otherwise it must cover the view: half
    // heights 7 and 5 allow -2 to 2.
    if (s < _sceneScaleDefault) {
        if (y + hh > cy + ey || y - hh < cy - ey) y = Clamp(y, cy - ey + hh, cy + ey - hh);
    } else {
        if (y + hh < cy + ey || y - hh > cy - ey) y = Clamp(y, cy + ey - hh, cy - ey + hh);
    }
    // The width always has to cover the view, which holds since s is not below _sceneScaleMin. At
    // that minimum both limits meet at the view's centre, so x is fixed.
    if (x + hw < cx + ex || x - hw > cx - ex) x = Clamp(x, cx + ex - hw, cx - ex + hw);
    return {x, y, position.z};
}

void GamePlayOperateArea::RestrictSceneInViewBounds() {
    engine::Transform* root = _sceneRoot.TryGet();
    if (!root) return;
    const Vector3 position = root->Position();
    const Vector3 clamped = RestrictScenePosition(root->LocalScale().x, position);
    root->SetPosition(clamped);
    const bool xChanged = !Approximately(position.x, clamped.x);
    const bool yChanged = !Approximately(position.y, clamped.y);
    // Without a change or a finger there is no pan to restart.
    if ((!xChanged && !yChanged) || _touches.empty()) return;
    Vector2 anchor;
    if (_touches.size() == 1) {
        const auto* touch = FirstLiveTouch();
        if (!touch) return;
        anchor = touch->position;
    } else {
        anchor = GetPinchCenter();
    }
    // The pan starts again at the edge, so turning the finger back moves the scene at once.
    if (xChanged) {
        _dragStartPointerPosition.x = anchor.x;
        _dragStartScenePosition.x = clamped.x;
        _currentSceneOffset.x = _targetSceneOffset.x = _currentSceneMoveVelocity.x = 0;
    }
    if (yChanged) {
        _dragStartPointerPosition.y = anchor.y;
        _dragStartScenePosition.y = clamped.y;
        _currentSceneOffset.y = _targetSceneOffset.y = _currentSceneMoveVelocity.y = 0;
    }
}

LevelTarget* GamePlayOperateArea::GetHitTarget(Vector2 world) const {
    // A ray of zero length tests just the point itself.
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(world, Vector2::Zero(), 0);
    if (!hit) return nullptr;
    return hit.collider->GetNode()->GetComponent<LevelTarget>();
}

std::array<Vector2, 8> GamePlayOperateArea::GetClickPositionWithOffset(Vector2 p, float o) {
    // The four direct neighbours come before the corners, which lie about 1.4 times as far away.
    // GetHitTargetWithOffset returns the first hit, so this order decides between targets that are
    // both in reach.
    return {Vector2{p.x - o, p.y},     Vector2{p.x + o, p.y},     Vector2{p.x, p.y + o},     Vector2{p.x, p.y - o},
            Vector2{p.x - o, p.y + o}, Vector2{p.x + o, p.y + o}, Vector2{p.x - o, p.y - o}, Vector2{p.x + o, p.y - o}};
}

LevelTarget* GamePlayOperateArea::GetHitTargetWithOffset(Vector2 world, float offset) const {
    for (Vector2 point : GetClickPositionWithOffset(world, offset)) {
        if (LevelTarget* target = GetHitTarget(point)) return target;
    }
    return nullptr;
}

// Looks for a target exactly under the tap, then around it at each search offset in table order. A
// hit is sent out as an event; a miss goes to the game as a wrong tap.
void GamePlayOperateArea::OnPointerClick(engine::ui::PointerEventData& e) {
    if (_dragged) return;
    App::GamePlay::Game* game = GameManager::Instance()->Game();
    if (!game) return;
    engine::render::Camera* camera = _camera.TryGet();
    if (!camera) return;
    // Distance from the camera to the plane z = 0, so a camera at z = -10 gives 10.
    const float depth = -camera->GetTransform()->Position().z;
    const Vector2 point = camera->ScreenToWorldPoint({e.position.x, e.position.y, depth}).xy();
    LevelTarget* target = GetHitTarget(point);
    const float scale = _sceneRoot.IsNull() ? 1.f : _sceneRoot->LocalScale().x;
    for (size_t i = 0; !target && i < SearchOffsets.size(); ++i) {
        // Offsets grow with the scene, so the tolerance stays the same in relation to the picture:
        // 0.1 at scale 2 reaches 0.2 world units.
        target = GetHitTargetWithOffset(point, SearchOffsets[i] * scale);
    }
    if (target) {
        Tolmar::EventCenter::EventSender::DispatchEvent(
            game, Tolmar::EventCenter::Witness<App::GamePlay::LevelTargetClickedEvent>::_, target);
    } else {
        game->HitWrongTarget(point);
    }
}

// Picks a random active target and pays for the hint with gold, or with a rewarded ad when there
// is too little. The target is chosen before payment, so nothing is charged when there is none to
// show.
void GamePlayOperateArea::OnClickHelp() {
    if (_tipCancellationToken) _tipCancellationToken->Cancel();
    App::GamePlay::Game* game = GameManager::Instance()->Game();
    if (!game || !game->Root()) return;
    std::vector<LevelTarget*> all = game->Root()->GetNode()->GetComponentsInChildren<LevelTarget>(true);
    std::vector<engine::Ptr<LevelTarget>> candidates;
    for (int32_t id : game->ActiveTargets()) {
        if (id == 0) continue;
        auto found = std::find_if(all.begin(), all.end(), [id](LevelTarget* t) { return t->Id == id; });
        if (found != all.end()) candidates.emplace_back(*found);
    }
    if (candidates.empty()) return;
    engine::Ptr<LevelTarget> target = Tolmar::Extension::ListExtension::Random(candidates);

    auto constants = App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
    const int32_t price = constants ? constants->TipConsume() : 0;
    App::Data::BagDataBlock& bag = App::Data::DB::Bag();
    if (bag.GetItem(App::Data::BagItemType::Gold) < price) {
        engine::Ptr<GamePlayOperateArea> self = this;
        // The layer or the target may be gone when the ad ends, so both are held weakly and
        // checked. No gold is taken on this path.
        App::Ad::AdManager::Instance().ShowRewardedAd(HelpPlacement, nullptr, [self, target] {
            if (auto* area = self.TryGet(); area && !target.IsNull()) area->DoHelp(target);
        });
        return;
    }
    bag.ChangeItemCount(App::Data::BagItemType::Gold, -price);
    DoHelp(target);
}

void GamePlayOperateArea::DoHelp(engine::Ptr<LevelTarget> target) {
    // A cancelled token stays cancelled, so each hint gets a new one.
    _tipCancellationToken.emplace();
    ForgetOwned(this, FocusOnTargetAsync(std::move(target)));
}

// Eases the scene until the target is in view at a fitting size, then pulses the circle over it.
// Cancelling the token ends the movement before the circle appears.
engine::Task<> GamePlayOperateArea::FocusOnTargetAsync(engine::Ptr<LevelTarget> levelTarget) {
    App::GamePlay::Game* game = GameManager::Instance()->Game();
    if (!game || levelTarget.IsNull() || !_tipCancellationToken) co_return;
    engine::Ptr<engine::Transform> root = game->Root();
    if (root.IsNull()) co_return;
    // Taken before the first wait, because a later hint replaces the member; this run must keep
    // listening to its own token.
    engine::CancellationToken token = _tipCancellationToken->Token();
    engine::Ptr<GamePlayOperateArea> self = this;

    engine::render::SpriteRenderer* renderer = levelTarget->SpriteRenderer();
    const engine::Rect bounds = renderer ? renderer->WorldBounds() : engine::Rect{};
    const float rootScale = root->LocalScale().x;
    // Dividing by the current scale gives the target's size at scale 1, so the result does not
    // depend on the present zoom.
    const Vector2 size = bounds.Size() / rootScale;
    const float viewWidth = _viewBounds.extents.x * 2, viewHeight = _viewBounds.extents.y * 2;
    // The target fills at most 70 percent of the view in the tighter direction: a 1 x 1 target in
    // a 6 x 10 view gives 4.2, before the limits apply. The small minimum guards against a zero
    // size, as when there is no renderer.
    const float fit = std::min(viewWidth / std::max(size.x, 1e-4f), viewHeight / std::max(size.y, 1e-4f)) * 0.7f;
    const float focusScale = std::clamp(fit, _sceneScaleMin, _sceneScaleMax);
    const Vector3 local = levelTarget->GetTransform()->LocalPosition();
    // Shifts the scene so the target lands on the default position: local x = 2 at scale 1.5 needs
    // the scene 3 units to the left.
    Vector3 goal{_sceneDefaultPosition.x - local.x * focusScale, _sceneDefaultPosition.y - local.y * focusScale, 0};
    // Near the background's edge the clamp wins, and the target ends up off centre.
    goal = RestrictScenePosition(focusScale, goal);
    goal.z = 0;
    engine::Debug::Log("Focus " + levelTarget->GetNode()->Name());
    engine::Debug::Log("bounds:(" + std::to_string(bounds.x) + ", " + std::to_string(bounds.y) + ", " +
                       std::to_string(bounds.width) + ", " + std::to_string(bounds.height) + "), size:(" +
                       std::to_string(size.x) + ", " + std::to_string(size.y) +
                       "), scale:" + std::to_string(focusScale));
    engine::Debug::Log("local pos:" + Text(local) + ", target pos:" + Text(goal));

    _focusing = true;
    // Both velocities live across frames, as SmoothDamp reads and updates them at each step.
    Vector3 velocity;
    float scaleVelocity = 0;
    try {
        for (;;) {
            const Vector3 gap = root->Position() - goal;
            // The limit is a squared distance, so the movement ends within 0.1 units of the goal.
            if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z <= 0.01f) break;
            co_await engine::NextFrame(token);
            if (self.IsNull() || root.IsNull()) co_return;
            const float dt = engine::Time::DeltaTime();
            root->SetPosition(SmoothDamp(root->Position(), goal, velocity, 0.4f, dt));
            const float next = SmoothDamp(root->LocalScale().x, focusScale, scaleVelocity, 0.4f, dt);
            root->SetLocalScale({next, next, next});
        }
    } catch (const engine::OperationCanceled&) {
        // Cancelling also happens in OnDestroy, so the area may no longer exist here.
        if (auto* area = self.TryGet()) area->_focusing = false;
        co_return;
    }
    _focusing = false;
    engine::RectTransform* circle = _tipCircle.TryGet();
    if (!circle || levelTarget.IsNull()) co_return;
    circle->GetNode()->SetActive(true);
    circle->SetPosition(WorldToUi(levelTarget->GetTransform()->Position(), *circle));
    circle->SetLocalScale(Vector3::One());
    auto pulse = engine::tween::Sequence();
    pulse.SetTarget(circle);
    pulse.Append(engine::tween::DoScale(circle, 1.5f, 0.2f));
    pulse.Append(engine::tween::DoScale(circle, 1.f, 0.2f));
    // One pass takes 0.2 + 0.2 + 2 = 2.4 seconds.
    pulse.AppendInterval(2.f);
    pulse.SetLoops(3);
    engine::Ptr<engine::RectTransform> circlePtr = circle;
    pulse.OnComplete([circlePtr] {
        if (auto* c = circlePtr.TryGet()) {
            c->SetLocalScale(Vector3::One());
            c->GetNode()->SetActive(false);
        }
    });
}

// Ends the hint in either stage: the token stops the movement, and killing the tween stops the
// pulse. The circle is hidden explicitly, so this also works when no tween is running.
void GamePlayOperateArea::HideHelp() {
    if (_tipCancellationToken) _tipCancellationToken->Cancel();
    if (engine::RectTransform* circle = _tipCircle.TryGet()) {
        engine::tween::Kill(circle, true);
        circle->GetNode()->SetActive(false);
    }
}

// Exposes the smoothing times, the markers and the circle by name, along with the hint button's
// handler; gesture state is not registered.
void GamePlayOperateArea::Register(engine::Registration<GamePlayOperateArea>& r) {
    r.Field("_moveSmoothTime", &GamePlayOperateArea::_moveSmoothTime);
    r.Field("_zoomSmoothTime", &GamePlayOperateArea::_zoomSmoothTime);
    r.Field("_leftBottomMarker", &GamePlayOperateArea::_leftBottomMarker);
    r.Field("_rightTopMarker", &GamePlayOperateArea::_rightTopMarker);
    r.Field("_tipCircle", &GamePlayOperateArea::_tipCircle);
    r.Method("OnClickHelp", &GamePlayOperateArea::OnClickHelp);
}

ENGINE_REGISTER_COMPONENT(GamePlayOperateArea);

}  // namespace App::UI
