/*
 * Scrolls a grid of items while keeping cells only for the lines around the viewport's centre.
 * ReloadContent computes the layout, sizes the content and forces UpdateItems; scrolling calls
 * UpdateItems too, which acts only when the centre line changes. UpdateItems moves cells that left
 * the range into the queue of their template and lists the range in _items2Load, which a single
 * LoadItems coroutine works off cell by cell. The controller supplies the template and the item
 * count, and fills each cell in OnItemShown.
 */
#include "widgets/ui_grid_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/pointer_event_data.h"

namespace App::UI::Utility {

using engine::Node;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Compared with a squared length, so sizes count as equal when they lie less than 0.00001 apart.
constexpr float kSameSize = 1e-10f;

bool SameSize(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < kSameSize; }

}  // namespace

void GridPadding::Register(engine::RecordRegistration<GridPadding>& r) {
    r.Field("left", &GridPadding::left);
    r.Field("right", &GridPadding::right);
    r.Field("top", &GridPadding::top);
    r.Field("bottom", &GridPadding::bottom);
}

RectTransform& UIGridView::ContentRect() const {
    RectTransform* content = Content().TryGet();
    if (!content) throw std::logic_error("UIGridView on '" + GetNode()->Name() + "' has no content rectangle");
    return *content;
}

Vector2 UIGridView::ViewportSize() const {
    RectTransform* view = ViewRect();
    return view ? view->Size() : Vector2{};
}

void UIGridView::Awake() {
    ScrollRect::Awake();
    OnValueChanged().AddListener([this](Vector2 position) { OnScrollChanged(position); });
    RectTransform& content = ContentRect();
    // The content hangs from the top-left corner of its parent.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({0, 1});
    content.SetAnchoredPosition({0, 0});
    const Vector2 view = ViewportSize();
    if (_startAxis == Axis::Horizontal) {
        // Lines needed to cover the viewport, rounded up: a height of 450 with cells of 90 and
        // spacing of 10 gives 5.
        _maxVisibleLineCount = static_cast<int>(std::ceil(view.y / (_itemSize.y + _spacing.y)));
        SetVertical(true);
        SetHorizontal(false);
    } else {
        _maxVisibleLineCount = static_cast<int>(std::ceil(view.x / (_itemSize.x + _spacing.x)));
        SetHorizontal(true);
        SetVertical(false);
    }
}

void UIGridView::Start() {
    ScrollRect::Start();
    CheckScrollToBottom({0, 0});
}

void UIGridView::OnDisable() {
    ScrollRect::OnDisable();
    // The running loader sees the empty queue and ends after the fill it waits for.
    _items2Load.clear();
}

// Setting the same controller again does nothing. Otherwise the old cells are destroyed, not
// reused, as they came from the previous controller's template. With a null controller the reload
// returns at once and the grid stays empty.
void UIGridView::SetController(std::shared_ptr<IGridViewController> controller) {
    if (controller == _controller) return;
    _controller = std::move(controller);
    _templateCache = _controller ? engine::Ptr<Node>(_controller->GetItemTemplate()) : engine::Ptr<Node>();
    DestroyAllItems();
    ReloadContent(false);
}

// Fixed cell size: the number of cells per line follows from the viewport. Otherwise the number is
// given and the cell size across the line follows from it; the size along the scroll direction is
// left alone.
void UIGridView::ParamCalculation() {
    const Vector2 view = ViewportSize();
    const float width = view.x - static_cast<float>(_padding.left + _padding.right);
    const float height = view.y - static_cast<float>(_padding.top + _padding.bottom);
    if (_itemAdapter == ItemAdpter::FixedSize) {
        // n cells have n - 1 gaps, so one spacing is added before dividing: width 500, cells of 90
        // and spacing 10 give 510 / 100, floored to 5.
        _constraintCount = _startAxis == Axis::Horizontal
                               ? static_cast<int>(std::floor((width + _spacing.x) / (_itemSize.x + _spacing.x)))
                               : static_cast<int>(std::floor((height + _spacing.y) / (_itemSize.y + _spacing.y)));
    } else if (_constraintCount > 0) {
        const float count = static_cast<float>(_constraintCount);
        if (_startAxis == Axis::Horizontal) {
            // Three columns in a width of 500 with spacing 10 leave 480 for cells, so each is 160
            // wide.
            _itemSize.x = (width - _spacing.x * (count - 1)) / count;
        } else {
            _itemSize.y = (height - _spacing.y * (count - 1)) / count;
        }
    }
    // A viewport narrower than one cell still shows one cell per line.
    _constraintCount = std::max(_constraintCount, 1);
}

void UIGridView::UpdateContentSize() {
    const bool rows = _startAxis == Axis::Horizontal;
    const float columns = static_cast<float>(rows ? _constraintCount : _maxLineCount);
    const float lines = static_cast<float>(rows ? _maxLineCount : _constraintCount);
    const float width =
        _itemSize.x * columns + _spacing.x * (columns - 1) + static_cast<float>(_padding.left + _padding.right);
    const float height =
        _itemSize.y * lines + _spacing.y * (lines - 1) + static_cast<float>(_padding.top + _padding.bottom);
    RectTransform& content = ContentRect();
    content.SetSizeWithCurrentAnchors(0, width);
    content.SetSizeWithCurrentAnchors(1, height);
    // Kept for MoveToItem, which turns positions into fractions of the content.
    ContentWidth = width;
    ContentHeight = height;
}

// Offset of a cell's top-left corner from that of the content; y is negative because rows go down.
// With 3 cells per line, index 7 is row 2, column 1 when lines are rows, and row 1, column 2 when
// lines are columns. The division relies on ParamCalculation keeping _constraintCount at 1 or
// more.
Vector2 UIGridView::GetItemPosition(int index) const {
    const bool rows = _startAxis == Axis::Horizontal;
    const int row = rows ? index / _constraintCount : index % _constraintCount;
    const int column = rows ? index % _constraintCount : index / _constraintCount;
    return {(_itemSize.x + _spacing.x) * static_cast<float>(column) + static_cast<float>(_padding.left),
            -(_itemSize.y + _spacing.y) * static_cast<float>(row) - static_cast<float>(_padding.top)};
}

// Each template name has its own queue, so a cell is never reused for another template. An unknown
// name gets an empty queue.
UIGridView::CellQueue& UIGridView::QueueOf(const std::string& templateName) { return _itemQueueMap[templateName]; }

// Must run before _currentTemplateName changes, or the cells land in the wrong template's queue.
// The slots are emptied but their number stays.
void UIGridView::StackAllVisibleItems() {
    CellQueue& queue = QueueOf(_currentTemplateName);
    for (auto& cell : _visibleItems) {
        if (!cell.IsNull()) queue.push_back(cell);
        cell = {};
    }
}

void UIGridView::DestroyAllItems() {
    // Visible cells go into the queues first, so the loop below reaches them as well as the spare
    // ones.
    StackAllVisibleItems();
    for (auto& [name, queue] : _itemQueueMap) {
        for (auto& cell : queue) {
            if (RectTransform* rect = cell.TryGet()) engine::Object::Destroy(rect->GetNode());
        }
        queue.clear();
    }
}

void UIGridView::ReloadContent(bool resetPosition) {
    if (!_controller) return;
    // Comes first because the layout comparison below uses the cell size and count per line it
    // works out.
    ParamCalculation();
    if (resetPosition) {
        if (Vertical()) SetVerticalNormalizedPosition(1);
        if (Horizontal()) SetHorizontalNormalizedPosition(0);
    }
    Node* templateNode = _controller->GetItemTemplate();
    const std::string templateName = templateNode ? templateNode->Name() : std::string();
    const bool sameTemplate = templateName == _currentTemplateName;
    _templateCache = engine::Ptr<Node>(templateNode);
    // Indexes waiting for the old template are dropped; UpdateItems lists the new range again.
    if (!sameTemplate) _items2Load.clear();

    const int itemCount = std::max(_controller->GetItemCount(), 0);
    const bool sameLayout = itemCount == _itemCountCache && _constraintCount == _constraintCountCache &&
                            SameSize(_itemSize, _itemSizeCache);
    if (sameTemplate && sameLayout) {
        // With an unchanged layout the content size and slots stay; the cells are only released so
        // that they are filled again.
        StackAllVisibleItems();
    } else {
        _itemCountCache = itemCount;
        _constraintCountCache = _constraintCount;
        _itemSizeCache = _itemSize;
        // Rounds up: 10 items at 3 per line need (10 + 2) / 3 = 4 lines.
        _maxLineCount = (itemCount + _constraintCount - 1) / _constraintCount;
        UpdateContentSize();
        // Must come before the slots are reassigned; the pointers would be lost otherwise, and
        // those cells could be neither reused nor destroyed.
        StackAllVisibleItems();
        _visibleItems.assign(static_cast<size_t>(itemCount), {});
    }
    _currentTemplateName = templateName;
    // Forced, because the centre line may be the same as before the reload while the cells have
    // been released.
    UpdateItems(true);
    // Cells that the new layout did not take stay hidden until reused.
    for (auto& cell : QueueOf(templateName)) {
        if (RectTransform* rect = cell.TryGet()) rect->GetNode()->SetActive(false);
    }
}

int UIGridView::GetCenterLineIndex() const {
    RectTransform* view = ViewRect();
    if (!view) return 0;
    const engine::Rect rect = view->GetRect();
    const Vector2 centre = rect.Center();
    const engine::Vector3 world = view->TransformPoint({centre.x, centre.y, 0});
    const engine::Vector3 local = ContentRect().InverseTransformPoint(world);
    // Local coordinates are from the content's pivot; cells are placed from its top-left corner.
    const engine::Rect content = ContentRect().GetRect();
    const float x = local.x - content.xMin();
    const float y = local.y - content.yMax();
    const float line = _startAxis == Axis::Horizontal
                           ? (-y - static_cast<float>(_padding.top)) / (_itemSize.y + _spacing.y)
                           : (x - static_cast<float>(_padding.left)) / (_itemSize.x + _spacing.x);
    return static_cast<int>(line);
}

void UIGridView::UpdateItems(bool forceUpdate) {
    const int line = GetCenterLineIndex();
    if (line == _centerLineIndex && !forceUpdate) return;
    _centerLineIndex = line;
    const int half = static_cast<int>(std::ceil(static_cast<float>(_maxVisibleLineCount) * 0.5f));
    _startIndex = std::max(0, _constraintCount * (line - half));
    _endIndex = std::min(_constraintCount * (line + half + 1) - 1, _itemCountCache - 1);

    CellQueue& queue = QueueOf(_currentTemplateName);
    // Cells out of range are released before loading starts, so that the new lines can take them.
    for (int i = 0; i < static_cast<int>(_visibleItems.size()); ++i) {
        auto& cell = _visibleItems[static_cast<size_t>(i)];
        if (cell.IsNull() || (i >= _startIndex && i <= _endIndex)) continue;
        // It stays where it is, outside the viewport, until a line coming into view takes it.
        queue.push_back(cell);
        cell = {};
    }
    // The whole range is listed, including items that already have a cell or are listed twice;
    // LoadItems skips those.
    for (int i = _startIndex; i <= _endIndex; ++i) _items2Load.push_back(i);
    // A loader that is already running reads the same list and picks up the new indexes, so a
    // second one is not started.
    if (!_loading) engine::Forget(LoadItems());
    if (Delegator) Delegator->VisibleRangeChanged(_startIndex, _endIndex);
}

engine::Task<> UIGridView::LoadItems() {
    _loading = true;
    // Resets the flag on any exit, including an exception from a cell; otherwise UpdateItems would
    // never start a loader again.
    struct Done {
        bool& loading;
        ~Done() { loading = false; }
    } done{_loading};
    while (!_items2Load.empty()) {
        const int index = _items2Load.front();
        _items2Load.pop_front();
        // The range or the item count may have changed while an earlier cell was being filled, so
        // old indexes are dropped here.
        if (index < _startIndex || index > _endIndex || index >= static_cast<int>(_visibleItems.size())) continue;
        if (!_visibleItems[static_cast<size_t>(index)].IsNull()) continue;
        co_await LoadItem(index);
    }
}

// Expects an index within _visibleItems whose slot is empty. Takes a queued cell if one is still
// alive and clones the template only when there is none.
engine::Task<> UIGridView::LoadItem(int index) {
    CellQueue& queue = QueueOf(_currentTemplateName);
    RectTransform* cell = nullptr;
    while (!cell && !queue.empty()) {
        cell = queue.front().TryGet();
        queue.pop_front();
    }
    if (!cell) {
        Node* original = _templateCache.TryGet();
        if (!original) throw std::logic_error("UIGridView on '" + GetNode()->Name() + "' has no cell template");
        cell = Node::Instantiate(*original, ContentRect().GetNode())->GetRectTransform();
    }
    Node* node = cell->GetNode();
    node->SetName(std::to_string(index));
    // Anchors and pivot at the top left make the anchored position equal to the offset from
    // GetItemPosition.
    cell->SetAnchorMin({0, 1});
    cell->SetAnchorMax({0, 1});
    cell->SetPivot({0, 1});
    cell->SetSizeWithCurrentAnchors(0, _itemSize.x);
    cell->SetSizeWithCurrentAnchors(1, _itemSize.y);
    // The slot is taken before the wait below, so that a scroll during the fill can release this
    // cell and a repeated index is skipped.
    _visibleItems[static_cast<size_t>(index)] = engine::Ptr<RectTransform>(cell);
    node->SetActive(true);
    cell->SetAnchoredPosition(GetItemPosition(index));
    co_await _controller->OnItemShown(node, index);
}

void UIGridView::MoveToItem(int index) {
    // Also keeps the division by the item count below from dividing by zero.
    if (_itemCountCache <= 0) return;
    const Vector2 p = GetItemPosition(index);
    const Vector2 view = ViewportSize();
    const float f = 0.5f - static_cast<float>(index) / static_cast<float>(_itemCountCache);
    if (_startAxis == Axis::Vertical) {
        SetHorizontalNormalizedPosition(
            std::clamp(1 - (p.x + view.x * f + _itemSize.x * 0.5f) / ContentWidth, 0.f, 1.f));
    } else {
        // The viewport share f falls from 0.5 at the first item towards -0.5 at the last. With 10
        // rows of 100, no spacing and a view of 400, item 5 gives -450 / 1000 + 1 = 0.55; item 0
        // gives 1.25 and is clamped to 1, the top.
        SetVerticalNormalizedPosition(
            std::clamp((p.y + view.y * f + _itemSize.y * 0.5f) / ContentHeight + 1, 0.f, 1.f));
    }
}

// Fills an existing cell again in place. An item without a cell needs nothing, as it is filled
// when it is loaded.
void UIGridView::RefreshItemByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_visibleItems.size()) || !_controller) return;
    if (RectTransform* cell = _visibleItems[static_cast<size_t>(index)].TryGet()) {
        engine::Forget(_controller->OnItemShown(cell->GetNode(), index));
    }
}

// Null for an index out of bounds and for an item that has no cell at the moment.
Node* UIGridView::GetItemByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_visibleItems.size())) return nullptr;
    RectTransform* cell = _visibleItems[static_cast<size_t>(index)].TryGet();
    return cell ? cell->GetNode() : nullptr;
}

// Content shorter than the viewport counts as being at the bottom and at the top at once.
bool UIGridView::IsStickBottom() {
    return VerticalNormalizedPosition() <= 0 || ContentRect().Size().y < ViewportSize().y;
}

bool UIGridView::IsStickTop() { return VerticalNormalizedPosition() >= 1 || ContentRect().Size().y < ViewportSize().y; }

// Counts cells in use and cells waiting in the queues of all templates.
int UIGridView::CellCount() const {
    int count = 0;
    for (const auto& cell : _visibleItems) count += cell.IsNull() ? 0 : 1;
    for (const auto& [name, queue] : _itemQueueMap) {
        for (const auto& cell : queue) count += cell.IsNull() ? 0 : 1;
    }
    return count;
}

void UIGridView::OnScrollChanged(Vector2 position) {
    UpdateItems(false);
    CheckScrollToBottom(position);
}

void UIGridView::CheckScrollToBottom(Vector2 position) {
    const Vector2 size = ContentRect().Size();
    if (!SameSize(size, _lastContentSize)) {
        // A changed content size arms the event again, so a list that grew can report its end once
        // more; a new drag arms it too.
        _checkToBottom = true;
        _lastContentSize = size;
    }
    const bool rows = _startAxis == Axis::Horizontal;
    const float length = rows ? size.y : size.x;
    // Without items the length is the padding less one spacing, which can be zero or negative.
    if (length <= 0) return;
    // Turns the distance into a scroll fraction: 50 units of a length of 1000 give 0.05.
    const float threshold = _diffDistanceToBottom / length;
    const float current = rows ? VerticalNormalizedPosition() : HorizontalNormalizedPosition();
    if (_checkToBottom && current <= threshold && position.y - _lastMoveVec1.y < 0) {
        // Disarmed before the call, so that a listener that scrolls the view does not set the
        // event off again from inside.
        _checkToBottom = false;
        _onScrollToBottom.Invoke();
    }
}

void UIGridView::OnBeginDrag(engine::ui::PointerEventData& e) {
    _checkToBottom = true;
    ScrollRect::OnBeginDrag(e);
}

void UIGridView::OnDrag(engine::ui::PointerEventData& e) {
    // Awake enables one scroll direction only, so this passes the movement along that direction.
    if (_controller) _controller->OnDrag(Horizontal() ? e.delta.x : e.delta.y);
    ScrollRect::OnDrag(e);
}

void UIGridView::OnEndDrag(engine::ui::PointerEventData& e) {
    if (_controller) _controller->OnEndDrag();
    ScrollRect::OnEndDrag(e);
}

void UIGridView::Register(engine::Registration<UIGridView>& r) {
    r.Base<engine::ui::ScrollRect>();
    r.Field("_onScrollToBottom", &UIGridView::_onScrollToBottom);
    r.Field("_itemAdapter", &UIGridView::_itemAdapter);
    r.Field("_startAxis", &UIGridView::_startAxis);
    r.Field("_constraintCount", &UIGridView::_constraintCount);
    r.Field("_itemSize", &UIGridView::_itemSize);
    r.Field("_spacing", &UIGridView::_spacing);
    r.Field("_padding", &UIGridView::_padding);
}

}  // namespace App::UI::Utility

ENGINE_REGISTER_RECORD(App::UI::Utility::GridPadding);
ENGINE_REGISTER_COMPONENT(App::UI::Utility::UIGridView);
