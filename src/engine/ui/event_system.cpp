/*
 * Turns each frame's touches and mouse state into pointer events for UI nodes. A frame hook runs
 * the first active system, whose Process raycasts each pointer and then sends it down the press,
 * move or release path. State lives in one entry per pointer id: a press records its click and
 * drag targets there, and later frames compare against them to decide between a click, a drag and
 * a drop. Handlers can destroy nodes or disable the system, so nodes are held as Ptr and looked up
 * again after events, and a disable during Process clears the entries only when it ends.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

constexpr double kMultiClickSeconds = 0.3;

std::vector<EventSystem*>& Systems() {
    static auto* list = new std::vector<EventSystem*>();
    return *list;
}

void EnsureHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The hook is added once and stays; looking up the current system each frame lets systems come
    // and go.
    Engine::Get().AddHook(frame_slot::kPointerEvents, [] {
        if (EventSystem* system = EventSystem::Current()) system->Process();
    });
}

Node* Alive(const Ptr<Node>& node) { return node.TryGet(); }

bool IsAncestorOrSelf(const Node* ancestor, const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        if (n == ancestor) return true;
    }
    return false;
}

}  // namespace

EventSystem::EventSystem(const EventSystem& other) : Component(other), pixelDragThreshold_(other.pixelDragThreshold_) {}

EventSystem::~EventSystem() {
    if (listed_) std::erase(Systems(), this);
}

EventSystem* EventSystem::Current() {
    // The list is in order of enabling, so the earliest one still active wins and the others stay
    // idle.
    for (EventSystem* s : Systems()) {
        if (s->IsActiveAndEnabled()) return s;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    if (!listed_) Systems().push_back(this);
    listed_ = true;
    EnsureHook();
    detail::EnsureUiHooks();
    input::Input::Install();
}

void EventSystem::OnDisable() {
    if (listed_) std::erase(Systems(), this);
    listed_ = false;
    if (!processing_) pointers_.clear();  // otherwise Process forgets them when it is done
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverNode(int pointerId) const {
    const PointerEventData* data = GetPointerData(pointerId);
    return data && data->pointerCurrentRaycast.IsValid();
}

bool EventSystem::ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    // Squares are compared to spare a square root: with threshold 10, a move of (6, 8) gives 100
    // >= 100 and starts the drag.
    return (pressPosition - position).SqrMagnitude() >= threshold * threshold;
}

void EventSystem::Raycast(PointerEventData& data) const {
    std::vector<RaycastResult> hits = RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

// Moves the hover from the old node to the entered one, or clears it when entered is null. For
// siblings A and B under a panel, going from A to B exits A and enters B, and the panel gets
// neither event because it holds both.
void EventSystem::HandleEnterExit(PointerEventData& data, Node* entered) {
    Node* previous = Alive(data.pointerEnter);
    if (!entered || !previous) {
        // Exit everything still hovered, nearest first.
        std::vector<Ptr<Node>> hovered = std::move(data.hovered);
        // Emptied before the handlers run, and cleared explicitly because a moved-from vector has
        // no guaranteed content.
        data.hovered.clear();
        for (const Ptr<Node>& h : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(Alive(h),
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        data.pointerEnter.Reset();
        if (!entered) return;
    }
    if (Alive(data.pointerEnter) == entered) return;

    // Exit from the old node up to the nearest ancestor the two share; enter from the new one up to it.
    const Node* common = nullptr;
    for (Node* n = Alive(data.pointerEnter); n && !common; n = n->Parent()) {
        if (IsAncestorOrSelf(n, entered)) common = n;
    }
    for (Node* n = Alive(data.pointerEnter); n && n != common; n = n->Parent()) {
        // Shows after the call whether the handler destroyed n; the loop must then stop, as
        // n->Parent() would read a dead node.
        Ptr<Node> held(n);
        ExecuteEvents::Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase_if(data.hovered, [&](const Ptr<Node>& h) { return h == held || h.IsNull(); });
        if (held.IsNull()) break;
    }
    data.pointerEnter = Ptr<Node>(entered);
    std::vector<Ptr<Node>> chain;
    // Collected before the enter handlers run, so one that reparents nodes cannot change who is
    // told.
    for (Node* n = entered; n && n != common; n = n->Parent()) chain.emplace_back(n);
    for (const Ptr<Node>& n : chain) {
        ExecuteEvents::Execute<IPointerEnterHandler>(Alive(n),
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    }
    // Nearest first, before the ones kept from the old chain (which lie above).
    data.hovered.insert(data.hovered.begin(), chain.begin(), chain.end());
}

void EventSystem::ProcessPress(PointerEventData& data) {
    // The wheel's pinch fingers zoom what reads pinches; they never tap what lies under them.
    data.eligibleForClick =
        data.pointerId != input::kWheelPinchPointerIds[0] && data.pointerId != input::kWheelPinchPointerIds[1];
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    Node* hit = Alive(data.pointerCurrentRaycast.node);

    HandleEnterExit(data, hit);
    hit = Alive(data.pointerCurrentRaycast.node);  // an enter handler may have destroyed it

    Ptr<Node> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    hit = Alive(data.pointerCurrentRaycast.node);
    // A node that handles clicks but not pointer down must still count as pressed, or the release
    // would find nothing to match.
    if (pressed.IsNull()) pressed = Ptr<Node>(ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit));

    const double now = Time::UnscaledTime();
    // Each press restarts the window: presses on one node at 0, 0.2 and 0.4 seconds count 1, 2 and
    // 3, though the last is more than 0.3 after the first.
    if (!pressed.IsNull() && pressed == data.lastPress && now - data.clickTime < kMultiClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = Ptr<Node>(hit);
    data.lastPress = pressed;

    // May lie above the pressed node, as when a draggable list holds a button.
    data.pointerDrag = Ptr<Node>(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
    if (Node* drag = Alive(data.pointerDrag)) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !Alive(data.pointerDrag)) return;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(pixelDragThreshold_),
                                          data.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(Alive(data.pointerDrag),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag owned by another node takes the press away: a button inside a draggable list gets its
    // pointer up here and no click later. When both are the same node, the press stays and a
    // release over it can still click.
    if (Alive(data.pointerPress) != Alive(data.pointerDrag)) {
        ExecuteEvents::Execute<IPointerUpHandler>(Alive(data.pointerPress),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(Alive(data.pointerDrag), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Handlers see a fixed order: pointer up, then a click or else a drop, then the end of the drag. A
// canceled pointer still gets its up and end events, so handlers can undo a pressed or dragging
// state, but no click or drop.
void EventSystem::ProcessRelease(PointerEventData& data, bool canceled, bool finger) {
    ExecuteEvents::Execute<IPointerUpHandler>(Alive(data.pointerPress),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Node* hit = Alive(data.pointerCurrentRaycast.node);
    // Looked up from what is under the pointer now, so a press that slides off its node gives no
    // click, while one that ends on a child without its own click handler does.
    Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    Node* pressed = Alive(data.pointerPress);
    if (!canceled && pressed && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (!canceled && Alive(data.pointerDrag) && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(Alive(data.pointerCurrentRaycast.node),
                                                      [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    if (Alive(data.pointerDrag) && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(Alive(data.pointerDrag),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag.Reset();
    // A lifted finger hovers over nothing, whereas the mouse stays where it is.
    if (finger) HandleEnterExit(data, nullptr);
}

void EventSystem::Process() {
    using input::Input;
    using input::TouchPhase;
    processing_ = true;
    // Runs on each way out, early returns and exceptions included. Clearing the entries waits
    // until here because the code below holds references into them while handlers run.
    struct Done {
        EventSystem& self;
        ~Done() {
            self.processing_ = false;
            if (!self.IsActiveAndEnabled()) self.pointers_.clear();
        }
    } done{*this};
    std::set<int> seen;
    // A copy: handlers may feed input, which only changes the next frame's list, but keep this one steady.
    const std::vector<input::Touch> touches = Input::Touches();
    for (const input::Touch& touch : touches) {
        if (!IsActiveAndEnabled()) return;  // a handler switched the system off
        seen.insert(touch.fingerId);
        PointerEventData& data = pointers_[touch.fingerId];
        data.pointerId = touch.fingerId;
        // A new touch has no earlier position to measure from, so its delta is zero.
        data.delta = touch.phase == TouchPhase::Began ? Vector2{} : touch.position - data.position;
        data.position = touch.position;
        data.Reset();
        Raycast(data);

        const bool finger = touch.fingerId != input::kMousePointerId;
        if (touch.phase == TouchPhase::Began) {
            ProcessPress(data);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            ProcessRelease(data, touch.phase == TouchPhase::Canceled, finger);
            // data dangles after this, so the loop must move on. The mouse entry is kept, which
            // preserves its hover and the last press for counting clicks.
            if (finger) pointers_.erase(touch.fingerId);
            continue;
        } else {
            HandleEnterExit(data, Alive(data.pointerCurrentRaycast.node));
            ProcessDrag(data);
        }
    }

    // The mouse hovering without a press.
    if (IsActiveAndEnabled() && Input::MousePresent() && !seen.count(input::kMousePointerId)) {
        seen.insert(input::kMousePointerId);
        PointerEventData& data = pointers_[input::kMousePointerId];
        data.pointerId = input::kMousePointerId;
        const Vector2 position = Input::MousePosition();
        data.delta = position - data.position;
        data.position = position;
        data.Reset();
        Raycast(data);
        HandleEnterExit(data, Alive(data.pointerCurrentRaycast.node));
    }
    if (IsActiveAndEnabled() && Input::MouseScrollDelta() != Vector2{}) {
        PointerEventData& data = pointers_[input::kMousePointerId];
        data.scrollDelta = Input::MouseScrollDelta();
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(Alive(data.pointerCurrentRaycast.node),
                                                        [&](IScrollHandler& h) { h.OnScroll(data); });
        data.scrollDelta = {};
    }
    if (!IsActiveAndEnabled()) return;

    // Pointers that vanished without a release (the input was reset): forget them.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // erase returns the next iterator, since the erased one is invalid. The mouse was added to
        // seen while hovering, so its entry survives frames without a press.
        it = seen.count(it->first) ? std::next(it) : pointers_.erase(it);
    }
}

void EventSystem::Register(Registration<EventSystem>& r) {
    r.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold_);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::EventSystem);
