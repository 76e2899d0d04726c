#pragma once
// GamePlayOperateArea: the play area of the gameplay screen. One finger pans the level's scene, two fingers
// pan and pinch-zoom it within its scale limits, the scene stays against the view area, a tap hits an active
// target (retried on rings of points around a near miss) or costs a hit point, and the hint moves and zooms
// the view onto an active target and pulses a circle around it. It moves and scales the scene node; the
// camera stays still. On the desktop the mouse is a finger and the wheel is a pinch about the cursor. When
// the window is resized it measures the view again and refits the scene, keeping its zoom and centre.

#include <array>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/event_handlers.h"
#include "events/event_subscriber.h"
#include "widgets/window_info.h"

namespace App::GamePlay {
class LevelTarget;
}

namespace App::UI {

class GamePlayOperateArea : public engine::Component,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler,
                            public engine::ui::IPointerClickHandler,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler {
public:
    static constexpr const char* HelpPlacement = "UseHelp";
    static constexpr std::array<float, 5> SearchOffsets{0.02f, 0.05f, 0.1f, 0.2f, 0.4f};

    struct Bounds {
        engine::Vector3 center;
        engine::Vector3 extents;
    };

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;

    // The hint: spends gold (or, without enough, a rewarded ad) and focuses the view on an active target.
    void OnClickHelp();
    void HideHelp();
    void DoHelp(engine::Ptr<App::GamePlay::LevelTarget> target);
    engine::Task<> FocusOnTargetAsync(engine::Ptr<App::GamePlay::LevelTarget> levelTarget);

    engine::Vector3 GetPointerWorldPosition(engine::Vector2 screen) const;
    App::GamePlay::LevelTarget* GetHitTarget(engine::Vector2 world) const;
    static std::array<engine::Vector2, 8> GetClickPositionWithOffset(engine::Vector2 world, float offset);
    App::GamePlay::LevelTarget* GetHitTargetWithOffset(engine::Vector2 world, float offset) const;
    engine::Vector3 RestrictScenePosition(float scale, engine::Vector3 position) const;
    void RestrictSceneInViewBounds();

    float SceneScaleMin() const { return _sceneScaleMin; }
    float SceneScaleMax() const { return _sceneScaleMax; }
    float SceneScaleDefault() const { return _sceneScaleDefault; }
    const Bounds& ViewBounds() const { return _viewBounds; }
    engine::Vector3 SceneDefaultPosition() const { return _sceneDefaultPosition; }
    engine::Transform* SceneRoot() const { return _sceneRoot.TryGet(); }
    engine::RectTransform* TipCircle() const { return _tipCircle.TryGet(); }
    bool HintRunning() const { return _focusing; }

    static void Register(engine::Registration<GamePlayOperateArea>& r);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    // The view bounds and the scene's default position, from the markers as they lie now.
    void MeasureView();
    // The scale limits for the view and the level's background.
    void FitScaleLimits();
    void OnWindowResized();
    void StartMoveScene(engine::Vector2 screen);
    void ResetZoom();
    float GetPinchDistance() const;
    engine::Vector2 GetPinchCenter() const;
    // The first active touch that is neither ended nor cancelled, or null.
    static const engine::input::Touch* FirstLiveTouch();

    float _moveSmoothTime = 0.03f;
    float _zoomSmoothTime = 0.05f;
    engine::Ptr<engine::RectTransform> _leftBottomMarker;
    engine::Ptr<engine::RectTransform> _rightTopMarker;
    engine::Ptr<engine::RectTransform> _tipCircle;
    engine::Ptr<engine::Transform> _sceneRoot;
    float _sceneScaleMax = 1;
    float _sceneScaleMin = 1;
    float _sceneScaleDefault = 1;
    engine::Vector3 _sceneDefaultPosition;
    Bounds _viewBounds;
    engine::Ptr<engine::render::Camera> _camera;
    bool _dragged = false;
    engine::Vector3 _dragStartPointerPosition;
    engine::Vector3 _dragStartScenePosition;
    engine::Vector3 _currentSceneOffset;
    engine::Vector3 _currentSceneMoveVelocity;
    engine::Vector3 _targetSceneOffset;
    float _zoomStartPinchDistance = 1;
    float _zoomVelocity = 0;
    float _zoomStartScaleSize = 1;
    float _targetScaleSize = 1;
    std::set<int> _touches;
    engine::Vector2 _backgroundSize;
    Tolmar::EventCenter::EventSubscriber _eventSubscriber;
    std::optional<engine::CancellationTokenSource> _tipCancellationToken;
    bool _focusing = false;
    std::unique_ptr<WindowResizeListener> _resizeListener;
};

}  // namespace App::UI
