#pragma once
// UIGridView: a scroll view that lays out any number of equal cells in lines, keeps cells only for the lines
// near the viewport, and recycles the ones that scroll away by template name. A controller says how many
// items there are, gives the cell template and fills each cell as it comes into view; the grid fills one
// cell after another, waiting for each fill.
//
//   Horizontal  cells fill a row left to right (_constraintCount per row), rows go down, it scrolls vertically
//   Vertical    cells fill a column top to bottom, columns go right, it scrolls horizontally
//   FixedSize   the cell size is given; the cells per line follow from the viewport
//   FixedCount  the cells per line are given; the cell's size across the line follows from the viewport

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "engine/ui/scroll_rect.h"

namespace App::UI::Utility {

class IGridViewController {
public:
    virtual ~IGridViewController() = default;
    virtual engine::Node* GetItemTemplate() = 0;
    // Fills the cell; the grid waits for the task before it fills the next one.
    virtual engine::Task<> OnItemShown(engine::Node* item, int index) = 0;
    virtual int GetItemCount() = 0;
    // The pointer's movement this frame along the scrolling axis.
    virtual void OnDrag(float offset) = 0;
    virtual void OnEndDrag() = 0;
};

class IGridViewDelegator {
public:
    virtual ~IGridViewDelegator() = default;
    virtual void VisibleRangeChanged(int startIndex, int endIndex) = 0;
};

// Inner margins of the content, in canvas units.
struct GridPadding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    static void Register(engine::RecordRegistration<GridPadding>& r);
};

class UIGridView : public engine::ui::ScrollRect {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class ItemAdpter { FixedSize = 0, FixedCount = 1 };
    using ScrollEndedEvent = engine::CallbackList;

    ScrollEndedEvent& OnScrollToBottom() { return _onScrollToBottom; }
    engine::Vector2 ItemSize() const { return _itemSize; }
    engine::Vector2 Spacing() const { return _spacing; }
    const GridPadding& Padding() const { return _padding; }
    void SetPadding(const GridPadding& padding) { _padding = padding; }
    int ConstraintCount() const { return _constraintCount; }

    // Setting a different controller rebuilds the grid; the grid shares it with the caller.
    const std::shared_ptr<IGridViewController>& Controller() const { return _controller; }
    void SetController(std::shared_ptr<IGridViewController> controller);
    std::shared_ptr<IGridViewDelegator> Delegator;

    void ReloadContent(bool resetPosition);
    void DestroyAllItems();
    void MoveToItem(int index);
    void RefreshItemByIndex(int index);
    engine::Node* GetItemByIndex(int index) const;
    bool IsStickBottom();
    bool IsStickTop();

    // The current visible index range, inclusive; -1 before the first layout.
    int StartIndex() const { return _startIndex; }
    int EndIndex() const { return _endIndex; }
    // Cells that exist, showing an item or waiting for reuse.
    int CellCount() const;

    float ContentWidth = 0;
    float ContentHeight = 0;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    static void Register(engine::Registration<UIGridView>& r);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    using CellQueue = std::deque<engine::Ptr<engine::RectTransform>>;

    engine::RectTransform& ContentRect() const;
    engine::Vector2 ViewportSize() const;
    void ParamCalculation();
    void UpdateContentSize();
    engine::Vector2 GetItemPosition(int index) const;
    void StackAllVisibleItems();
    CellQueue& QueueOf(const std::string& templateName);
    int GetCenterLineIndex() const;
    void UpdateItems(bool forceUpdate);
    engine::Task<> LoadItems();
    engine::Task<> LoadItem(int index);
    void OnScrollChanged(engine::Vector2 position);
    void CheckScrollToBottom(engine::Vector2 position);

    ScrollEndedEvent _onScrollToBottom;
    ItemAdpter _itemAdapter = ItemAdpter::FixedSize;
    Axis _startAxis = Axis::Horizontal;
    int _constraintCount = 0;
    engine::Vector2 _itemSize{50, 50};
    engine::Vector2 _spacing{};
    GridPadding _padding;
    std::shared_ptr<IGridViewController> _controller;

    std::map<std::string, CellQueue> _itemQueueMap;
    std::vector<engine::Ptr<engine::RectTransform>> _visibleItems;
    engine::Ptr<engine::Node> _templateCache;
    int _itemCountCache = 0;
    int _constraintCountCache = 0;
    engine::Vector2 _itemSizeCache{};
    int _centerLineIndex = -1;
    int _maxVisibleLineCount = 0;
    int _maxLineCount = 0;
    std::string _currentTemplateName;
    bool _checkToBottom = false;
    engine::Vector2 _lastMoveVec1{};
    float _diffDistanceToBottom = 10;
    engine::Vector2 _lastContentSize{};
    int _startIndex = -1;
    int _endIndex = -1;
    bool _loading = false;  // the loader is running (it may be waiting for a fill)
    std::deque<int> _items2Load;
};

}  // namespace App::UI::Utility

template <>
struct engine::EnumNames<App::UI::Utility::UIGridView::Axis> {
    static constexpr std::pair<std::string_view, App::UI::Utility::UIGridView::Axis> members[] = {
        {"Horizontal", App::UI::Utility::UIGridView::Axis::Horizontal},
        {"Vertical", App::UI::Utility::UIGridView::Axis::Vertical},
    };
};

template <>
struct engine::EnumNames<App::UI::Utility::UIGridView::ItemAdpter> {
    static constexpr std::pair<std::string_view, App::UI::Utility::UIGridView::ItemAdpter> members[] = {
        {"FixedSize", App::UI::Utility::UIGridView::ItemAdpter::FixedSize},
        {"FixedCount", App::UI::Utility::UIGridView::ItemAdpter::FixedCount},
    };
};
