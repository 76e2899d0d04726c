/*
 * Scrolls a line of elements through a ScrollRect, creating and recycling nodes for a window
 * around the centre index. ReloadContent derives the geometry from the viewport and the
 * controller, then fills the window; after that, scroll changes reach OnScrollChanged, which
 * shifts the window and rescales what is shown. After a release, Update waits for the glide to
 * slow, aims at the centre element and leaves CheckArrival to stop there; ScrollTo relies on the
 * same arrival test. Positions are normalized, 0 at the first element and 1 at the last, and a
 * positive velocity lowers them.
 */
#include "widgets/ui_page_view.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/task/awaiters.h"

using engine::Node;
using engine::Vector2;

// Finds the content that LoadSingleElement needs as a parent, so a controller with items has to be
// set after this has run.
void UIPageView::Awake() {
    _scrollRect = engine::Ptr<engine::ui::ScrollRect>(GetNode()->GetComponent<engine::ui::ScrollRect>());
    engine::ui::ScrollRect* scroll = _scrollRect.TryGet();
    if (!scroll) throw std::logic_error("UIPageView on '" + GetNode()->Name() + "' needs a ScrollRect on its node");
    scroll->SetHorizontal(_direction == ScrollDirection::Horizontal);
    scroll->SetVertical(_direction == ScrollDirection::Vertical);
    _content = scroll->Content();
    scroll->OnValueChanged().AddListener([this](Vector2) { OnScrollChanged(); });
    // Squared once here so that Update can compare speeds without caring about their sign.
    _sqrBounceBackThreshold = _bounceBackThreshold * _bounceBackThreshold;
    engine::Forget(MeasureViewport());
}

// Reads the viewport at the end of the frame and lays out again if a controller was set meanwhile;
// until then the size counts as 0 and the window holds just the selected element.
engine::Task<> UIPageView::MeasureViewport() {
    co_await engine::WaitForEndOfFrame();
    if (engine::RectTransform* view = _scrollRect->ViewRect()) _viewPortSize = view->Size();
    _viewPortSizeInDirection = Along(_viewPortSize);
    if (_controller) ReloadContent(_cacheIndex, false);
}

void UIPageView::SetController(std::shared_ptr<IPageViewController> controller) {
    if (controller == _controller) return;
    _controller = std::move(controller);
    _templateCache = _controller ? engine::Ptr<Node>(_controller->GetItemTemplate()) : engine::Ptr<Node>();
    // Cached nodes are copies of the previous controller's template, so they are destroyed rather
    // than reused.
    ReloadContent(_cacheIndex, true);
}

void UIPageView::SetSelectedIndex(int index) {
    if (index == _selectedIndex) return;
    // Stored before the callbacks run, so a listener already reads the new index and setting the
    // same one again ends at the check above.
    _selectedIndex = index;
    _onElementSelected.Invoke(index);
    if (_controller) _controller->OnElementSelect(index);
}

void UIPageView::ReloadContent(int selectIndex, bool clearCache) {
    _currentSelectIndex = selectIndex;
    // Has to come before _elementCount changes: UnloadSingleElement ignores indices outside the
    // current count, so a smaller new count would leave old elements on screen.
    ClearAll(clearCache);
    if (!_controller) return;
    const int count = _controller->GetItemCount();
    _elementCount = count;
    if (count <= 0) return;
    if (static_cast<int>(_shownElements.size()) < count) _shownElements.resize(static_cast<size_t>(count));
    for (auto& slot : _shownElements) slot = {};
    _elementCenter = static_cast<float>(count - 1) * 0.5f;

    const int axis = Axis();
    _elementLength = Along(_elementSize);
    // The extra viewport length makes the scroll range exactly count - 1 steps. With a viewport of
    // 500, elements of 200, spacing 20 and 5 items, the content is 500 + 220 * 4 = 1380, which
    // leaves 880 to scroll, or 4 steps of 220.
    _maxLength = _viewPortSizeInDirection + (_elementLength + Along(_spacing)) * static_cast<float>(count - 1);
    if (engine::RectTransform* content = _content.TryGet()) {
        content->SetSizeWithCurrentAnchors(0, axis == 0 ? _maxLength : _elementSize.x);
        content->SetSizeWithCurrentAnchors(1, axis == 1 ? _maxLength : _elementSize.y);
    }
    // Elements kept on either side of the centre, rounded up twice: 500 / 200 gives 3, and half of
    // that gives 2. Spacing is left out, which can only make the window larger when spacing is
    // positive.
    _elementCountPerHalfViewport =
        _elementLength > 0 ? static_cast<int>(std::ceil(std::ceil(_viewPortSizeInDirection / _elementLength) * 0.5f))
                           : 0;
    // Half the normalized distance between neighbours, 0.125 for 5 items. A single item needs no
    // value, since index 0 maps to position 0 whatever it is.
    if (count > 1) _elementLengthHalfNormalized = 0.5f / static_cast<float>(count - 1);

    SetScrollViewPosition(GetElementNormalizedPosition(selectIndex));
    // Tells LoadElements that nothing is shown, so it fills the whole window instead of a
    // difference.
    _centerIndex = -1;
    LoadElements(selectIndex);
    SetSelectedIndex(selectIndex);
    _loaded = true;
}

// Moves the shown elements to the cache first, so that with destroy set the loop below reaches
// them as well.
void UIPageView::ClearAll(bool destroy) {
    for (int i = 0; i < static_cast<int>(_shownElements.size()); ++i) {
        if (!_shownElements[static_cast<size_t>(i)].IsNull()) UnloadSingleElement(i);
    }
    if (!destroy) return;
    for (auto& element : _cache) {
        if (Node* node = element.TryGet()) engine::Object::Destroy(node);
    }
    _cache.clear();
}

Node* UIPageView::GetElement(int index) const {
    if (index < 0 || index >= static_cast<int>(_shownElements.size())) return nullptr;
    return _shownElements[static_cast<size_t>(index)].TryGet();
}

int UIPageView::ElementsInExistence() const {
    int count = 0;
    for (const auto& element : _shownElements) count += element.IsNull() ? 0 : 1;
    for (const auto& element : _cache) count += element.IsNull() ? 0 : 1;
    return count;
}

Vector2 UIPageView::GetElementPosition(int index) const {
    // Offset from the middle of the line. With 5 items the centre is 2, so index 3 sits one length
    // plus one spacing after it and index 1 the same distance before it.
    const float r = _elementLength * (static_cast<float>(index) - _elementCenter);
    const float d = std::abs(static_cast<float>(index) - std::trunc(_elementCenter));
    const float spacing = Along(_spacing);
    const float along = r > 0 ? r + spacing * d : r < 0 ? r - spacing * d : 0;
    return Axis() == 0 ? Vector2{along, 0} : Vector2{0, along};
}

// Moves the window to a new centre by unloading what left it and loading what entered; elements in
// both windows are not touched. From centre 2 to 3 with h = 1, the window 1..3 becomes 2..4, so 1
// goes and 4 comes.
void UIPageView::LoadElements(int index) {
    if (!CheckIndexValid(index)) return;
    const int h = _elementCountPerHalfViewport;
    // Without a centre the old window is placed wholly below index 0. With h = 1 it is -3..-1, so
    // a first load at 0 adds 1 and 0, and the negative indices are dropped by the validity checks.
    const int oldStart = _centerIndex == -1 ? -2 * h - 1 : _centerIndex - h;
    const int oldEnd = _centerIndex == -1 ? -1 : _centerIndex + h;
    const int newStart = index - h;
    const int newEnd = index + h;
    if (oldStart < newStart) {
        for (int i = oldStart; i <= newStart - 1; ++i) _elementsToRemove.push_back(i);
        for (int i = newEnd; i >= oldEnd + 1; --i) {
            // After a jump past the old window the range also covers the gap between the two,
            // which this test leaves out.
            if (i >= newStart) _elementsToAdd.push_back(i);
        }
    } else if (oldStart > newStart) {
        for (int i = newStart; i <= oldStart - 1; ++i) {
            if (i <= newEnd) _elementsToAdd.push_back(i);
        }
        for (int i = oldEnd; i >= newEnd + 1; --i) _elementsToRemove.push_back(i);
    } else {
        return;
    }
    // Unloading first puts nodes in the cache for the loads that follow to take.
    for (int i : _elementsToRemove) UnloadSingleElement(i);
    for (int i : _elementsToAdd) LoadSingleElement(i);
    _elementsToRemove.clear();
    _elementsToAdd.clear();
    _centerIndex = index;
    if (Node* centre = GetElement(index)) centre->SetSiblingIndex(centre->Parent()->ChildCount() - 1);
}

void UIPageView::LoadSingleElement(int index) {
    if (!CheckIndexValid(index)) return;
    Node* element = nullptr;
    // A cached node may have been destroyed elsewhere, so empty pointers are discarded until a
    // live one turns up.
    while (!element && !_cache.empty()) {
        element = _cache.back().TryGet();
        _cache.pop_back();
    }
    if (!element) {
        Node* original = _templateCache.TryGet();
        engine::RectTransform* content = _content.TryGet();
        if (!original || !content) {
            throw std::logic_error("UIPageView on '" + GetNode()->Name() + "' has no element template or content");
        }
        element = Node::Instantiate(*original, content->GetNode(), false);
    }
    element->SetActive(true);
    const Vector2 position = GetElementPosition(index);
    element->GetTransform()->SetLocalPosition({position.x, position.y, 0});
    // Filled before the controller is called, so that GetElement finds the node from within
    // OnItemShown.
    _shownElements[static_cast<size_t>(index)] = engine::Ptr<Node>(element);
    _controller->OnItemShown(element, index);
}

void UIPageView::UnloadSingleElement(int index) {
    // LoadElements passes indices beyond both ends and relies on their being ignored here.
    if (!CheckIndexValid(index) || index >= static_cast<int>(_shownElements.size())) return;
    Node* element = _shownElements[static_cast<size_t>(index)].TryGet();
    if (!element) return;
    element->SetActive(false);
    _cache.push_back(engine::Ptr<Node>(element));
    _shownElements[static_cast<size_t>(index)] = {};
}

int UIPageView::GetCenterIndex() const {
    const float p = scrollViewPosition();
    // An elastic overscroll can leave 0..1, so both ends are clamped.
    if (p < 0) return 0;
    if (p > 1) return _elementCount - 1;
    if (_elementCount == 1) return 0;
    // Rounds to the nearest index. With 5 items, p = 0.6 gives (4.8 + 1) * 0.5 = 2.9, so 2; the
    // change to 3 comes at 0.625, midway between 0.5 and 0.75.
    return static_cast<int>((p / _elementLengthHalfNormalized + 1) * 0.5f);
}

void UIPageView::OnScrollChanged() {
    if (!_loaded || _elementCount <= 0) return;
    const int centre = GetCenterIndex();
    if (centre != _centerIndex) {
        LoadElements(centre);
        // _dragged is set on release, not while the pointer is down, so the selection follows the
        // glide but skips the elements that an animated ScrollTo passes.
        if (_updateSelectionByScrolling && _dragged) SetSelectedIndex(centre);
    }
    // One element has no neighbour to measure a step against, so its scale follows the content's
    // offset in units of the element's length.
    if (_elementCount == 1) {
        engine::RectTransform* content = _content.TryGet();
        const float offset = content ? std::abs(Along(content->AnchoredPosition())) : 0;
        const float t = 1 - offset / _elementLength;
        const float scale = _elementOriginSize + _elementSelectedSize * std::max(t, 0.f);
        if (Node* element = GetElement(0)) element->GetTransform()->SetLocalScale({scale, scale, scale});
        return;
    }
    const float p = scrollViewPosition();
    const float step = 2 * _elementLengthHalfNormalized;
    for (int i = 0; i < _elementCount; ++i) {
        Node* element = GetElement(i);
        if (!element) continue;
        // Falls from 1 at the centre to 0 one step away. With 5 items and p = 0.55, element 2 gets
        // 1 - 0.05 / 0.25 = 0.8 and so 0.8 of the extra size.
        const float t = 1 - std::abs(p - static_cast<float>(i) * step) / step;
        const float scale = _elementOriginSize + _elementSelectedSize * std::max(t, 0.f);
        element->GetTransform()->SetLocalScale({scale, scale, scale});
    }
}

void UIPageView::Update() {
    if (!_controller) return;
    if (_dragged && !_isBouncingBack) {
        const float v = scrollViewVelocity();
        // The glide is left to the scroll view until it is slower than the threshold; then a
        // constant velocity takes it to the centre element.
        if (v * v < _sqrBounceBackThreshold) {
            _destination = GetElementNormalizedPosition(_centerIndex);
            SetScrollViewVelocity(scrollViewPosition() > _destination ? _bounceBackVelocity : -_bounceBackVelocity);
            _isBouncingBack = true;
            SetSelectedIndex(_centerIndex);
        }
    } else if ((_dragged && _isBouncingBack) || (!_dragged && _manualScrolled)) {
        CheckArrival();
    }
}

void UIPageView::CheckArrival() {
    const float v = scrollViewVelocity();
    const float p = scrollViewPosition();
    // Arrival means reaching or passing the destination in the direction of travel. Moving with v
    // > 0 towards 0.5, a position of 0.52 is still on its way and 0.49 has arrived; the next line
    // removes the overshoot.
    if (!((v > 0 && _destination >= p) || (v < 0 && _destination <= p))) return;
    SetScrollViewPosition(_destination);
    _scrollRect->StopMovement();
    _isBouncingBack = false;
    _dragged = false;
    _manualScrolled = false;
    SetSelectedIndex(_centerIndex);
}

void UIPageView::ScrollTo(int index, bool animated) {
    if (!CheckIndexValid(index)) return;
    // Changes at once, while the selected index of an animated scroll waits for CheckArrival.
    _currentSelectIndex = index;
    const float target = GetElementNormalizedPosition(index);
    if (!animated) {
        SetScrollViewPosition(target);
        SetSelectedIndex(index);
        return;
    }
    _destination = target;
    const float p = scrollViewPosition();
    if (p == target) return;
    // Pulls an overscrolled view back inside the range before the movement starts.
    if (p > 1) SetScrollViewPosition(0.99f);
    if (p < 0) SetScrollViewPosition(0.01f);
    _scrollRect->StopMovement();
    _dragged = false;
    _isBouncingBack = false;
    _manualScrolled = true;
    float velocity = _bounceBackVelocity;
    // Speed grows with distance and the sign gives the direction. From 0 to element 2 of 5, (0 -
    // 0.5) / 0.125 * 2 = -8, so a base of 1000 becomes -8000.
    if (_elementCount > 1) velocity *= ((p - target) / _elementLengthHalfNormalized) * 2;
    SetScrollViewVelocity(velocity);
}

float UIPageView::scrollViewPosition() const {
    engine::ui::ScrollRect* scroll = _scrollRect.TryGet();
    if (!scroll) return 0;
    return Axis() == 0 ? scroll->HorizontalNormalizedPosition() : scroll->VerticalNormalizedPosition();
}

void UIPageView::SetScrollViewPosition(float position) {
    engine::ui::ScrollRect* scroll = _scrollRect.TryGet();
    if (!scroll) return;
    if (Axis() == 0) {
        scroll->SetHorizontalNormalizedPosition(position);
    } else {
        scroll->SetVerticalNormalizedPosition(position);
    }
}

float UIPageView::scrollViewVelocity() const {
    engine::ui::ScrollRect* scroll = _scrollRect.TryGet();
    return scroll ? Along(scroll->Velocity()) : 0;
}

void UIPageView::SetScrollViewVelocity(float velocity) {
    if (engine::ui::ScrollRect* scroll = _scrollRect.TryGet()) {
        scroll->SetVelocity(Axis() == 0 ? Vector2{velocity, 0} : Vector2{0, velocity});
    }
}

void UIPageView::OnBeginDrag(engine::ui::PointerEventData&) {
    if (!_loaded) return;
    _onDragStart.Invoke();
    if (_controller) _controller->OnDrag();
    // With both flags down, Update starts no snap while the pointer holds the content.
    _dragged = false;
    _isBouncingBack = false;
}

void UIPageView::OnEndDrag(engine::ui::PointerEventData&) {
    if (!_loaded) return;
    _onDragEnd.Invoke();
    if (_controller) _controller->OnDragEnd();
    // Hands the movement to Update, which lets it glide and then snaps.
    _dragged = true;
}

void UIPageView::Register(engine::Registration<UIPageView>& r) {
    r.Field("_direction", &UIPageView::_direction);
    // The squared threshold is not registered, because Awake derives it from this field.
    r.Field("_bounceBackThreshold", &UIPageView::_bounceBackThreshold);
    r.Field("_bounceBackVelocity", &UIPageView::_bounceBackVelocity);
    r.Field("_elementOriginSize", &UIPageView::_elementOriginSize);
    r.Field("_elementSelectedSize", &UIPageView::_elementSelectedSize);
    r.Field("_elementSize", &UIPageView::_elementSize);
    r.Field("_spacing", &UIPageView::_spacing);
    r.Field("_updateSelectionByScrolling", &UIPageView::_updateSelectionByScrolling);
    r.Field("_cacheIndex", &UIPageView::_cacheIndex);
    r.Field("_onDragStart", &UIPageView::_onDragStart);
    r.Field("_onDragEnd", &UIPageView::_onDragEnd);
}

ENGINE_REGISTER_COMPONENT(UIPageView);
