// The page view: the centre element by position, reloads and selection, the snap after a fling, animated
// scrolls, the scale of elements near the centre, and the window of elements that exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"
#include "support/engine_fixture.h"
#include "widgets/ui_page_view.h"

namespace {

using engine::Node;

// Both lists keep order and duplicates, so a selection reported twice appears as a repeated entry.
class Pages : public IPageViewController {
public:
    Pages(Node* element, int count) : element_(element), count_(count) {}
    int GetItemCount() override { return count_; }
    Node* GetItemTemplate() override { return element_; }
    void OnItemShown(Node*, int index) override { shown.push_back(index); }
    void OnDrag() override {}
    void OnDragEnd() override {}
    void OnElementSelect(int index) override { selected.push_back(index); }

    Node* element_;
    int count_;
    std::vector<int> shown;
    std::vector<int> selected;
};

// A horizontal view 300 wide over elements 100 wide: two elements either side of the centre one exist.
class PageViewTest : public test::EngineTest {
protected:
    void SetUp() override {
        engine::platform::Device::SetScreenSize(1080, 1920);
        Node* canvas = Node::CreateUI("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        element_ = Node::CreateUI("Element", canvas);
        element_->SetActive(false);
        // The numbers the tests count on: the selected size is added to the origin size, so the
        // centre element is scaled 1 + 0.5 = 1.5 and one a full element away 1. Glides slower than
        // the threshold of 50 give way to the snap.
        view_ = engine::Template(R"({"name": "Pages", "size": [300, 100], "components": [
                {"type": "ScrollRect", "content": "#Content:RectTransform"},
                {"type": "UIPageView", "_elementSize": [100, 100], "_bounceBackThreshold": 50,
                 "_bounceBackVelocity": 400, "_elementOriginSize": 1, "_elementSelectedSize": 0.5}],
              "children": [{"name": "Content", "size": [100, 100]}]})",
                                 "test/Pages")
                    .Instantiate(canvas)
                    ->GetComponent<UIPageView>();
        Step();  // the viewport is measured at the end of the first frame
    }
    // Loading already selects element 0, which is why the selection lists in the tests start with
    // 0. The caller gets the controller back to read what was reported.
    std::shared_ptr<Pages> Load(int count) {
        auto pages = std::make_shared<Pages>(element_, count);
        view_->SetController(pages);
        return pages;
    }
    // The element has to be inside the window around the centre; GetElement returns null for
    // others.
    float Scale(int index) const { return view_->GetElement(index)->GetTransform()->LocalScale().x; }

    Node* element_ = nullptr;
    UIPageView* view_ = nullptr;
};

TEST_F(PageViewTest, TheCentreIsTheElementNearestThePosition) {
    Load(5);
    // Five elements sit at i / 4, so 0.25 apart.
    EXPECT_FLOAT_EQ(view_->GetElementNormalizedPosition(1), 0.25f);
    // The border between elements 2 and 3 is 0.625: 0.62 x 4 = 2.48 goes to 2, and 0.63 x 4 = 2.52
    // to 3.
    view_->SetScrollViewPosition(0.62f);
    EXPECT_EQ(view_->GetCenterIndex(), 2);
    view_->SetScrollViewPosition(0.63f);
    EXPECT_EQ(view_->GetCenterIndex(), 3);
    // 1.2 x 4 = 4.8 lies past the end, and the centre is held to the last index.
    view_->SetScrollViewPosition(1.2f);
    EXPECT_EQ(view_->GetCenterIndex(), 4);
}

TEST_F(PageViewTest, AReloadPlacesTheViewOnTheElementAndSelectsItOnce) {
    auto pages = Load(5);
    view_->ReloadContent(3, false);
    EXPECT_NEAR(view_->scrollViewPosition(), 0.75f, 1e-5);
    EXPECT_EQ(view_->selectedIndex(), 3);
    // The 0 comes from Load, the 3 from the reload.
    EXPECT_EQ(pages->selected, (std::vector<int>{0, 3}));
    view_->ReloadContent(3, false);
    EXPECT_EQ(pages->selected, (std::vector<int>{0, 3})) << "the same selection is not reported again";
}

TEST_F(PageViewTest, AFlingGlidesThenSnapsToTheElementAtTheCentre) {
    auto pages = Load(9);
    engine::ui::PointerEventData drag;
    // An empty drag, begun and ended, comes before the velocity is set by hand, so the fling's
    // speed does not depend on pointer movement.
    view_->OnBeginDrag(drag);
    view_->OnEndDrag(drag);
    view_->SetScrollViewVelocity(-1200);  // towards the higher indices
    Step();
    EXPECT_LT(view_->scrollViewVelocity(), -50) << "still gliding";
    // Long enough for the glide to run out and the snap to finish.
    Step(240);
    const int centre = view_->selectedIndex();
    EXPECT_GT(centre, 0);
    // The comparison allows only rounding error, so the snap has to end on the element's position
    // and not merely close to it.
    EXPECT_FLOAT_EQ(view_->scrollViewPosition(), view_->GetElementNormalizedPosition(centre)) << "landed exactly";
    EXPECT_EQ(view_->scrollViewVelocity(), 0);
    EXPECT_EQ(pages->selected.back(), centre);
}

TEST_F(PageViewTest, AnAnimatedScrollLandsOnItsElement) {
    auto pages = Load(5);
    view_->ScrollTo(0, true);
    Step();
    EXPECT_EQ(view_->scrollViewVelocity(), 0) << "already there: nothing moves";

    // Starts outside the 0 to 1 range, as a pull past the last element would leave it.
    view_->SetScrollViewPosition(1.3f);
    view_->ScrollTo(2, true);
    EXPECT_NEAR(view_->scrollViewPosition(), 0.99f, 1e-5) << "pulled back inside the range first";
    Step(240);
    // Element 2 of five is at 2 / 4.
    EXPECT_FLOAT_EQ(view_->scrollViewPosition(), 0.5f);
    EXPECT_EQ(view_->selectedIndex(), 2);
}

TEST_F(PageViewTest, ElementsGrowTowardsTheCentre) {
    Load(5);
    view_->SetScrollViewPosition(0.5f);
    Step();
    EXPECT_FLOAT_EQ(Scale(2), 1.5f);
    // Element 1 is one whole spacing of 0.25 from the centre, so nothing of the extra 0.5 is left.
    EXPECT_FLOAT_EQ(Scale(1), 1.f);
    view_->SetScrollViewPosition(0.5f + 0.125f);  // half-way to element 3
    Step();
    // Elements 2 and 3 are each half a spacing away and keep half of the extra size: 1 + 0.5 x
    // 0.5.
    EXPECT_NEAR(Scale(2), 1.25f, 1e-4);
    EXPECT_NEAR(Scale(3), 1.25f, 1e-4);
}

TEST_F(PageViewTest, ASingleElementShrinksWithTheContentsOffset) {
    Load(1);
    auto* scroll = view_->GetComponent<engine::ui::ScrollRect>();
    scroll->SetMovementType(engine::ui::MovementType::Unrestricted);  // no spring back from the offset
    // A lone element has no neighbour to measure a spacing against, so the content's offset counts
    // instead: 50 of the element's 100 leaves half the extra size, 1.25.
    scroll->Content()->SetAnchoredPosition({50, 0});
    Step();
    EXPECT_NEAR(Scale(0), 1.25f, 1e-4);
    scroll->Content()->SetAnchoredPosition({100, 0});
    Step();
    EXPECT_NEAR(Scale(0), 1.f, 1e-4) << "the origin size one element length away";
}

TEST_F(PageViewTest, OnlyTheWindowAroundTheCentreExists) {
    auto pages = Load(50);
    EXPECT_EQ(view_->ElementsInExistence(), 3) << "element 0 and the two after it";
    for (int i = 0; i < 50; ++i) {
        // Moves the centre one element at a time, with a frame in between for the window to
        // follow.
        view_->SetScrollViewPosition(view_->GetElementNormalizedPosition(i));
        Step();
        EXPECT_LE(view_->ElementsInExistence(), 2 * 2 + 1) << "shown and recycled together";
    }
    EXPECT_NE(view_->GetElement(49), nullptr);
    // With the centre on 49 the window reaches back only to 47, so element 40, which existed
    // earlier in the loop, is gone again.
    EXPECT_EQ(view_->GetElement(40), nullptr);
}

}  // namespace
