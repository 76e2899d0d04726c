#pragma once
// UIPageView: a carousel of equal elements in one line over the scroll view on the same node. Only the
// elements within about half a viewport of the centre one exist, recycled through a stack; a released drag
// glides, then snaps to the nearest element at a fixed speed; elements grow as they near the centre, and the
// one at the centre becomes the selected one.

#include <memory>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

class IPageViewController {
public:
    virtual ~IPageViewController() = default;
    virtual int GetItemCount() = 0;
    virtual engine::Node* GetItemTemplate() = 0;
    virtual void OnItemShown(engine::Node* element, int index) = 0;
    virtual void OnDrag() = 0;
    virtual void OnDragEnd() = 0;
    virtual void OnElementSelect(int index) = 0;
};

class UIPageView : public engine::Component, public engine::ui::IBeginDragHandler, public engine::ui::IEndDragHandler {
public:
    enum class ScrollDirection { Vertical = 0, Horizontal = 1 };
    using OnElementSelected = engine::ui::UIEvent<int>;

    int CurrentSelectIndex() const { return _currentSelectIndex; }
    int elementCount() const { return _elementCount; }
    int selectedIndex() const { return _selectedIndex; }
    void SetSelectedIndex(int index);
    OnElementSelected& onElementSelected() { return _onElementSelected; }
    engine::CallbackList _onDragStart;
    engine::CallbackList _onDragEnd;

    // Setting a different controller reloads the view at the index it starts at; the view shares it.
    void SetController(std::shared_ptr<IPageViewController> controller);

    void ReloadContent(int selectIndex, bool clearCache);
    void ScrollTo(int index, bool animated);
    engine::Node* GetElement(int index) const;
    void ClearAll(bool destroy);
    float GetElementNormalizedPosition(int index) const {
        return _elementLengthHalfNormalized * static_cast<float>(index) * 2;
    }
    bool CheckIndexValid(int index) const { return index >= 0 && index < _elementCount; }
    // Elements that exist (shown or cached).
    int ElementsInExistence() const;
    // The element nearest to the scroll position.
    int GetCenterIndex() const;

    float scrollViewPosition() const;
    void SetScrollViewPosition(float position);
    float scrollViewVelocity() const;
    void SetScrollViewVelocity(float velocity);

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    static void Register(engine::Registration<UIPageView>& r);

protected:
    void Awake() override;
    void Update() override;

private:
    int Axis() const { return _direction == ScrollDirection::Horizontal ? 0 : 1; }
    float Along(engine::Vector2 v) const { return Axis() == 0 ? v.x : v.y; }
    engine::Task<> MeasureViewport();
    engine::Vector2 GetElementPosition(int index) const;
    void LoadElements(int index);
    void LoadSingleElement(int index);
    void UnloadSingleElement(int index);
    void OnScrollChanged();
    void CheckArrival();

    int _currentSelectIndex = 0;
    ScrollDirection _direction = ScrollDirection::Horizontal;
    float _bounceBackThreshold = 100;
    float _sqrBounceBackThreshold = 0;
    float _bounceBackVelocity = 1000;
    float _elementOriginSize = 1;
    float _elementSelectedSize = 0;
    engine::Vector2 _elementSize{100, 100};
    engine::Vector2 _spacing{};
    bool _updateSelectionByScrolling = true;
    engine::Ptr<engine::ui::ScrollRect> _scrollRect;
    std::vector<engine::Ptr<engine::Node>> _cache;
    std::vector<engine::Ptr<engine::Node>> _shownElements;
    engine::Ptr<engine::RectTransform> _content;
    engine::Vector2 _viewPortSize{};
    float _viewPortSizeInDirection = 0;
    int _elementCount = 0;
    float _elementCenter = 0;
    int _elementCountPerHalfViewport = 0;
    engine::Ptr<engine::Node> _templateCache;
    float _maxLength = 0;
    float _elementLength = 0;
    float _elementLengthHalfNormalized = 0;
    int _centerIndex = -1;
    int _selectedIndex = -1;
    bool _isBouncingBack = false;
    float _destination = 0;
    bool _dragged = false;
    bool _manualScrolled = false;
    bool _loaded = false;
    int _cacheIndex = 0;
    std::shared_ptr<IPageViewController> _controller;
    OnElementSelected _onElementSelected;
    std::vector<int> _elementsToRemove;
    std::vector<int> _elementsToAdd;
};

template <>
struct engine::EnumNames<UIPageView::ScrollDirection> {
    static constexpr std::pair<std::string_view, UIPageView::ScrollDirection> members[] = {
        {"Vertical", UIPageView::ScrollDirection::Vertical},
        {"Horizontal", UIPageView::ScrollDirection::Horizontal},
    };
};
