// Scroll views: following a drag, springing back from past an edge, gliding on after a flick, clamping, and
// the normalised position.
#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::Vector2;
using engine::ui::MovementType;
using engine::ui::ScrollRect;

// A 200 x 200 view at the screen's centre over a 200 x 600 content whose top starts at the view's top.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* viewImage = AddImage("View", {0, 0}, {200, 200});
        scroll = viewImage->GetNode()->AddComponent<ScrollRect>();
        content = AddRect("Content", {0, 0}, {200, 600}, viewImage->GetNode())->GetRectTransform();
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        Step();
    }
    // A drag at 10 pixels a frame.
    void Drag(float dy) {
        Down(1, Centre());
        const int steps = static_cast<int>(std::abs(dy) / 10);
        for (int i = 1; i <= steps; ++i) Move(1, Centre() + Vector2{0, dy * i / steps});
        Up(1, Centre() + Vector2{0, dy});
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ContentFollowsTheDragPastTheThreshold) {
    scroll->SetInertia(false);
    Drag(100);
    // The drag starts once the pointer is 10 pixels out, and moves the content from there.
    EXPECT_NEAR(Y(), 90, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 90.f / 400, 1e-3);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackFromPastTheEdge) {
    Drag(-100);  // the content's top pulled below the view's top
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -100);  // the rubber band gives less than the finger moved
    Step(60);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll->Velocity(), (Vector2{0, 0}));
}

TEST_F(ScrollRectTest, InertiaGlidesOnAndSlowsDown) {
    Drag(100);
    const float released = Y();
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 100);
    Step(10);
    EXPECT_GT(Y(), released);
    EXPECT_LT(scroll->Velocity().y, speed);
    Step(600);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(Y(), 400 + 0.5f);  // came to rest within the content, springing back if it overshot
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdge) {
    scroll->SetMovementType(MovementType::Clamped);
    Drag(-100);
    EXPECT_NEAR(Y(), 0, 1e-3);
    scroll->SetInertia(false);
    Drag(1000);
    EXPECT_NEAR(Y(), 400, 1e-3);
}

TEST_F(ScrollRectTest, NormalisedPositionAndValueChanged) {
    std::vector<float> seen;
    scroll->OnValueChanged().AddListener([&](Vector2 p) { seen.push_back(p.y); });
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);  // at the top
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 400, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 300, 1e-3);
    Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-4);
    Step();
    EXPECT_EQ(seen.size(), 1u);  // nothing moved
}

}  // namespace
}  // namespace ui_test
