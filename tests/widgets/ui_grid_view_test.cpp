// The grid view: its layout rules, the cells it keeps while a long list scrolls through, what it reports, and
// what a reload keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"
#include "support/engine_fixture.h"
#include "widgets/ui_grid_view.h"

namespace {

using App::UI::Utility::IGridViewController;
using App::UI::Utility::IGridViewDelegator;
using App::UI::Utility::UIGridView;
using engine::Node;
using engine::Vector2;

// Counts what the grid asks of it; cells are filled at once.
class Controller : public IGridViewController {
public:
    // Holds the raw cell pointer without owning it: the node stays with the canvas the fixture
    // made, which has to outlive this controller.
    Controller(Node* cell, int count) : cell_(cell), count_(count) {}
    Node* GetItemTemplate() override { return cell_; }
    engine::Task<> OnItemShown(Node*, int index) override {
        // A set, so an item filled again as it scrolls back counts once here, while fills goes up
        // on every call. The tests use the one for coverage and the other for repeated work.
        shown.insert(index);
        ++fills;
        co_return;
    }
    int GetItemCount() override { return count_; }
    void OnDrag(float offset) override { dragged += offset; }
    void OnEndDrag() override {}

    Node* cell_;
    // Not const because the reload test lowers it between two reloads; the grid reads it back
    // through GetItemCount.
    int count_;
    std::set<int> shown;
    int fills = 0;
    float dragged = 0;
};

// Keeps the reports in the order they came, so a test can check both how many there were and what
// the latest one said.
class Ranges : public IGridViewDelegator {
public:
    void VisibleRangeChanged(int start, int end) override { seen.emplace_back(start, end); }
    std::vector<std::pair<int, int>> seen;
};

class GridViewTest : public test::EngineTest {
protected:
    void SetUp() override {
        engine::platform::Device::SetScreenSize(1080, 1920);
        Node* canvas = Node::CreateUI("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas_ = canvas;
        cell_ = Node::CreateUI("Cell", canvas);
        // The template stays hidden under the canvas. It is no child of the grid's Content, so
        // ActiveCells and the child counts leave it out.
        cell_->SetActive(false);
    }

    // A grid `size` large whose fields come from `fields` (a JSON object's members).
    UIGridView* Make(Vector2 size, const std::string& fields) {
        // `fields` is spliced in right after a comma, so it needs at least one member or the JSON
        // breaks. Content is anchored and pivoted at its top left corner, which is why the
        // expected cell positions have x growing to the right and y going negative downwards.
        const std::string json =
            R"({"name": "Grid", "size": [)" + std::to_string(size.x) + "," + std::to_string(size.y) +
            R"(], "components": [{"type": "UIGridView", "content": "#Content:RectTransform", )" + fields +
            R"(}], "children": [{"name": "Content", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                 "pivot": [0, 1], "size": [0, 0]}]})";
        // Content() and ActiveCells() read grid_, so a test has to call Make before either of
        // them.
        grid_ = engine::Template(json, "test/Grid").Instantiate(canvas_)->GetComponent<UIGridView>();
        return grid_;
    }
    Node* Content() const { return grid_->Content()->GetNode(); }
    int ActiveCells() const {
        int count = 0;
        // Hidden cells remain children of Content, so this can be lower than ChildCount(); the
        // reload test relies on that difference.
        for (const auto& child : Content()->Children()) count += child->ActiveSelf() ? 1 : 0;
        return count;
    }

    Node* canvas_ = nullptr;
    Node* cell_ = nullptr;
    UIGridView* grid_ = nullptr;
};

TEST_F(GridViewTest, FixedCountLaysOutRowsOfTheGivenCount) {
    auto* grid = Make({330, 500}, R"("_itemAdapter": "FixedCount", "_constraintCount": 3, "_itemSize": [0, 100],
                                     "_spacing": [15, 10])");
    auto controller = std::make_shared<Controller>(cell_, 10);
    // No Step follows: the sizes, positions and fills checked below are in place by the time
    // SetController returns.
    grid->SetController(controller);

    EXPECT_EQ(grid->ItemSize(), (Vector2{100, 100})) << "(330 - 2 x 15) / 3 across the row";
    EXPECT_FLOAT_EQ(grid->ContentHeight, 4 * 100 + 3 * 10) << "10 items make 4 rows";
    ASSERT_NE(grid->GetItemByIndex(4), nullptr);
    // Index 4 with 3 per row is row 4 / 3 = 1 and column 4 % 3 = 1, so x = 1 x (100 + 15) and y =
    // -1 x (100 + 10).
    EXPECT_EQ(grid->GetItemByIndex(4)->GetRectTransform()->AnchoredPosition(), (Vector2{115, -110}))
        << "row 1, column 1";
    EXPECT_EQ(grid->GetItemByIndex(9)->GetRectTransform()->AnchoredPosition(), (Vector2{0, -330})) << "row 3, column 0";
    EXPECT_EQ(grid->GetItemByIndex(9)->Name(), "9");
    // The 430 of content fits into the 500 high viewport, so all ten items are in view without any
    // scrolling.
    EXPECT_EQ(controller->shown.size(), 10u);
}

TEST_F(GridViewTest, FixedSizeFitsAsManyCellsAsTheViewportTakes) {
    auto* grid = Make({500, 300}, R"("_itemSize": [100, 100], "_spacing": [10, 10])");
    grid->SetController(std::make_shared<Controller>(cell_, 20));
    // n cells need n x 100 + (n - 1) x 10, one spacing fewer than cells. Adding that spacing to
    // the 500 gives 510 / 110 = 4.6, so 4 fit.
    EXPECT_EQ(grid->ConstraintCount(), 4) << "floor(510 / 110)";
    EXPECT_FLOAT_EQ(grid->ContentWidth, 4 * 100 + 3 * 10);
}

TEST_F(GridViewTest, AVerticalGridFillsColumnsAndScrollsSideways) {
    auto* grid = Make({300, 330}, R"("_startAxis": "Vertical", "_itemSize": [100, 100], "_spacing": [10, 10])");
    grid->SetController(std::make_shared<Controller>(cell_, 7));
    EXPECT_TRUE(grid->Horizontal());
    EXPECT_FALSE(grid->Vertical());
    EXPECT_EQ(grid->ConstraintCount(), 3) << "floor(340 / 110) per column";
    // The index now runs down a column first: 4 / 3 = 1 is the column and 4 % 3 = 1 the row.
    EXPECT_EQ(grid->GetItemByIndex(4)->GetRectTransform()->AnchoredPosition(), (Vector2{110, -110}))
        << "column 1, row 1";
}

TEST_F(GridViewTest, AThousandItemsScrollThroughAFewRecycledCells) {
    // 3 per row, 4 rows in view: 12 cells show at a time.
    auto* grid = Make({300, 400}, R"("_itemSize": [100, 100])");
    auto controller = std::make_shared<Controller>(cell_, 1000);
    grid->SetController(controller);
    // 1000 items at 3 per row make 333 full lines and one holding a single item.
    const int lines = 334;
    int mostCells = 0;
    for (int line = 0; line < lines; ++line) {
        // 1 is the top and 0 the bottom. The content can travel 334 - 4 = 330 lines, so each pass
        // moves it by exactly one line; the last three passes go slightly below 0, past the end.
        grid->SetVerticalNormalizedPosition(1 - static_cast<float>(line) / (lines - 4));
        Step();
        // Counts hidden cells as well, so a grid that kept making cells instead of recycling them
        // would show up here.
        mostCells = std::max(mostCells, Content()->ChildCount());
    }
    EXPECT_LE(mostCells, (4 + 1) * 3) << "the lines in view and one more";
    EXPECT_EQ(controller->shown.size(), 1000u) << "every item was filled once it came into view";
    EXPECT_EQ(grid->EndIndex(), 999);
}

TEST_F(GridViewTest, TheVisibleRangeMovesOnlyWhenTheCentreLineChanges) {
    auto* grid = Make({300, 400}, R"("_itemSize": [100, 100])");
    auto ranges = std::make_shared<Ranges>();
    // Set before the controller, because SetController itself sends the first report.
    grid->Delegator = ranges;
    grid->SetController(std::make_shared<Controller>(cell_, 300));
    ASSERT_EQ(ranges->seen.size(), 1u);
    EXPECT_EQ(ranges->seen.back(), (std::pair{0, 3 * 5 - 1})) << "centre line 2, two lines either side";

    grid->Content()->SetAnchoredPosition({0, 40});  // within the same centre line
    Step();
    EXPECT_EQ(ranges->seen.size(), 1u);

    grid->Content()->SetAnchoredPosition({0, 340});  // three lines down
    Step();
    ASSERT_EQ(ranges->seen.size(), 2u);
    EXPECT_EQ(ranges->seen.back(), (std::pair{3 * 3, 3 * 8 - 1}));
}

TEST_F(GridViewTest, ReloadKeepsTheCellsOfAnUnchangedLayoutAndRebuildsForANewCount) {
    auto* grid = Make({300, 400}, R"("_itemSize": [100, 100])");
    auto controller = std::make_shared<Controller>(cell_, 9);
    grid->SetController(controller);
    const int cells = Content()->ChildCount();

    grid->ReloadContent(false);
    EXPECT_EQ(Content()->ChildCount(), cells) << "no cell was made";
    EXPECT_NE(grid->GetItemByIndex(0), nullptr);
    // Nine fills from SetController and nine from the reload.
    EXPECT_EQ(controller->fills, 18) << "every cell was filled again";

    controller->count_ = 4;
    grid->ReloadContent(false);
    EXPECT_EQ(Content()->ChildCount(), cells) << "the cells are reused";
    EXPECT_EQ(ActiveCells(), 4) << "the cells the shorter list does not need are hidden";
    EXPECT_EQ(grid->GetItemByIndex(5), nullptr);
    // Four items at 3 per row take two lines of 100.
    EXPECT_FLOAT_EQ(grid->ContentHeight, 200);
}

TEST_F(GridViewTest, SettingTheSameControllerAgainChangesNothing) {
    auto* grid = Make({300, 400}, R"("_itemSize": [100, 100])");
    auto controller = std::make_shared<Controller>(cell_, 6);
    grid->SetController(controller);
    grid->SetController(controller);
    // A second pass over the items would have made this 12.
    EXPECT_EQ(controller->fills, 6);
}

TEST_F(GridViewTest, ScrollToBottomIsReportedOncePerArming) {
    auto* grid = Make({300, 400}, R"("_itemSize": [100, 100])");
    grid->SetController(std::make_shared<Controller>(cell_, 30));
    int reports = 0;
    grid->OnScrollToBottom().AddListener([&] { ++reports; });
    Step();

    // Ten lines are 1000 high in a 400 high viewport, leaving 600 to travel, so -0.05 is 30 beyond
    // the bottom.
    grid->SetVerticalNormalizedPosition(-0.05f);  // pulled past the end
    Step();
    EXPECT_EQ(reports, 1);
    grid->SetVerticalNormalizedPosition(-0.1f);
    Step();
    EXPECT_EQ(reports, 1) << "not again until re-armed";

    engine::ui::PointerEventData drag;
    grid->OnBeginDrag(drag);  // a new drag re-arms it
    grid->OnEndDrag(drag);
    grid->SetVerticalNormalizedPosition(-0.05f);
    Step();
    EXPECT_EQ(reports, 2);
}

TEST_F(GridViewTest, MoveToItemBringsTheItemIntoView) {
    auto* grid = Make({300, 400}, R"("_itemSize": [100, 100])");
    grid->SetController(std::make_shared<Controller>(cell_, 300));
    Step();
    grid->MoveToItem(150);
    Step();
    EXPECT_LE(grid->StartIndex(), 150);
    EXPECT_GE(grid->EndIndex(), 150);
    EXPECT_NE(grid->GetItemByIndex(150), nullptr);
}

}  // namespace
