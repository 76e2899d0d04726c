// Pointer events through the event system: what is hit, who gets which event, clicks against drags, several
// fingers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/engine.h"

#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::Node;
using engine::Vector2;
using engine::input::Input;
using testing::ElementsAre;

using EventSystemTest = UiTest;

// Copies the log without the entries that end in the suffix, in their old order. An empty suffix
// matches every entry and so gives an empty result.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : log) {
        // The length test must come first: for an entry shorter than the suffix the unsigned
        // subtraction would wrap round and compare would throw.
        if (e.size() < suffix.size() || e.compare(e.size() - suffix.size(), suffix.size(), suffix) != 0)
            out.push_back(e);
    }
    return out;
}

// The wheel is a pinch for what reads pinches: its two fingers press what lies under them but never click
// it; the notches go, as a scroll, to the nearest scroll handler under the cursor.
class ScrollOnly : public LogTo, public engine::ui::IScrollHandler {
public:
    using LogTo::LogTo;
    // The scroll amount is cut to a whole number, so two notches are logged as "scroll 2".
    void OnScroll(engine::ui::PointerEventData& e) override {
        Add("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)));
    }
};

TEST_F(EventSystemTest, TheWheelScrollsWhatIsUnderTheCursorAndItsPinchClicksNothing) {
    Node* view = AddImage("View", {0, 0}, {400, 800})->GetNode();
    view->AddComponent<ScrollOnly>(&log);
    // The button covers the cursor and handles presses but no scrolls, so the scroll has to climb
    // to its parent while the press stays here.
    engine::ui::Image* button = AddImage("Button", {0, 0}, {400, 100}, view);
    button->GetNode()->AddComponent<PressOnly>(&log);
    Input::FeedWheel(Centre(), 2);
    engine::Engine::Get().RunFrames(60);  // the pinch's fingers lift once the wheel rests
    EXPECT_EQ(std::count(log.begin(), log.end(), "View:scroll 2"), 1) << "one turn, one scroll";
    EXPECT_NE(std::find(log.begin(), log.end(), "Button:down(-11)"), log.end()) << "the fingers press";
    // Searches every entry, so a click on any logging node by either finger would fail the test.
    for (const std::string& entry : log) EXPECT_EQ(entry.find("click"), std::string::npos) << entry;
}

TEST_F(EventSystemTest, TapIsDownUpClickOnTheNodeHit) {
    Record(AddImage("Button", {0, 0}, {100, 50})->GetNode());
    AddImage("Elsewhere", {0, 200}, {100, 50});
    // The offset (40, 20) is still inside the button, which reaches 50 and 25 from its centre.
    Tap(1, Centre() + Vector2{40, 20});
    // The click follows the release, and the exit comes last, when the lifted finger no longer
    // points at anything.
    EXPECT_THAT(log, ElementsAre("Button:enter", "Button:down(1)", "Button:up(1)", "Button:click(1)", "Button:exit"));
}

TEST_F(EventSystemTest, ReleaseOutsideThePressedNodeIsNoClick) {
    Record(AddImage("Button", {0, 0}, {100, 50})->GetNode());
    Down(1, Centre());
    // 300 pixels up is far outside the 50 high button and also past the drag threshold, so this
    // move causes both the exit and the begin of a drag.
    Move(1, Centre() + Vector2{0, 300});
    Up(1, Centre() + Vector2{0, 300});
    // Press and drag handlers on one node: the drag keeps the press, but the release is elsewhere.
    EXPECT_THAT(Without(log, ":drag(1)"), ElementsAre("Button:enter", "Button:down(1)", "Button:exit",
                                                      "Button:beginDrag(1)", "Button:up(1)", "Button:endDrag(1)"));
}

// A button on a scroll view: below the drag threshold the press stays a click of the button; beyond it the
// view takes the drag and the button loses its click.
TEST_F(EventSystemTest, ClickVersusDragByTheThreshold) {
    struct Case {
        float move;
        std::vector<std::string> expected;
    };
    // The threshold of 10 is inclusive: 9 is still a click, 10 already a drag. At 10 the pointer
    // is still over the item, which reaches 25 from its centre, so the click is lost to the drag
    // and not because the pointer left. The item gets its up as soon as the view begins dragging,
    // before the finger lifts.
    const Case cases[] = {
        {9, {"Item:down(1)", "Item:up(1)", "Item:click(1)"}},
        {10, {"Item:down(1)", "View:beginDrag(1)", "Item:up(1)", "View:drag(1)", "View:endDrag(1)"}},
        {40, {"Item:down(1)", "View:beginDrag(1)", "Item:up(1)", "View:drag(1)", "View:endDrag(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        // Every case starts from an empty engine. The reset has to come before SetUp, which builds
        // the fixture's objects anew, and the log is cleared by hand because it belongs to the
        // fixture.
        engine::Engine::Reset();
        log.clear();
        SetUp();
        // The cases are written for this threshold; with another value their expectations would
        // mean nothing, so the test stops here.
        ASSERT_EQ(events->PixelDragThreshold(), 10);
        Node* view = AddImage("View", {0, 0}, {300, 300})->GetNode();
        view->AddComponent<DragOnly>(&log);
        // The item is a child of the view, which lets a drag that starts on it find the view's
        // handler further up.
        Node* item = AddImage("Item", {0, 0}, {100, 50}, view)->GetNode();
        item->AddComponent<PressOnly>(&log);
        Down(1, Centre());
        Move(1, Centre() + Vector2{0, c.move});
        Up(1, Centre() + Vector2{0, c.move});
        EXPECT_EQ(log, c.expected);
    }
}

// The play area holds press and drag handlers on one node: a drag there still ends in a click, and the
// handler tells the two apart by the begin-drag it saw.
TEST_F(EventSystemTest, DragOnTheNodeThatTookThePressStillClicks) {
    Record(AddImage("Area", {0, 0}, {400, 800})->GetNode());
    Down(1, Centre());
    // 50 is past the threshold, yet no early up appears as it does when another node takes the
    // drag. The press lives until the release and gives a click between up and endDrag.
    Move(1, Centre() + Vector2{50, 0});
    Up(1, Centre() + Vector2{50, 0});
    EXPECT_THAT(log, ElementsAre("Area:enter", "Area:down(1)", "Area:beginDrag(1)", "Area:drag(1)", "Area:up(1)",
                                 "Area:click(1)", "Area:endDrag(1)", "Area:exit"));
}

TEST_F(EventSystemTest, TwoFingersAreFollowedApartAndListedAsActiveTouches) {
    // Logs what Input lists as touches at the very moment each handler runs, not after the frame.
    struct Pinch : LogTo, engine::ui::IPointerDownHandler, engine::ui::IPointerUpHandler {
        using LogTo::LogTo;
        void OnPointerDown(engine::ui::PointerEventData& e) override {
            // The finger that has just gone down is already counted: the second press sees two
            // touches.
            Add("down with " + std::to_string(Input::TouchCount()) + " touches", e.pointerId);
        }
        void OnPointerUp(engine::ui::PointerEventData& e) override {
            std::string ids;
            for (const auto& t : Input::Touches()) ids += " " + std::to_string(t.fingerId);
            // A finger being lifted is still listed while its up handler runs, so the first
            // release logs both ids.
            Add("up; touches" + ids, e.pointerId);
        }
    };
    AddImage("Area", {0, 0}, {400, 800})->GetNode()->AddComponent<Pinch>(&log);
    Down(1, {100, 400});
    // Finger 2's press and finger 1's move are fed together before one step, so a single frame
    // shows one touch as Moved and the other as Began.
    Input::FeedPointerDown(2, {300, 400});
    Input::FeedPointerMove(1, {90, 400});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::input::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).phase, engine::input::TouchPhase::Began);
    // Each finger has pointer data of its own; finger 1's press at (100, 400) has not overwritten
    // this position.
    EXPECT_EQ(events->GetPointerData(2)->pressPosition, (Vector2{300, 400}));
    Up(2, {300, 400});
    // The lifted finger drops out of the list only with this further step.
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    Up(1, {90, 400});
    EXPECT_THAT(log, ElementsAre("Area:down with 1 touches(1)", "Area:down with 2 touches(2)",
                                 "Area:up; touches 1 2(2)", "Area:up; touches 1(1)"));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
    Node* outer = AddImage("Outer", {0, 0}, {300, 300})->GetNode();
    Record(outer);
    Node* panel = AddRect("Panel", {0, 0}, {200, 200}, outer);
    panel->AddComponent<PressOnly>(&log);
    Node* deep = AddRect("Deep", {0, 0}, {100, 100}, panel);
    // The icon is what the tap hits. Neither it nor Deep handles presses, so the search climbs two
    // levels to the panel and stops there, before Outer.
    AddImage("Icon", {0, 0}, {50, 50}, deep);  // no handler of its own
    Tap(1, Centre());
    // Presses go to the panel, the nearest; enter and exit reach every node up the chain that listens.
    EXPECT_THAT(log, ElementsAre("Outer:enter", "Panel:down(1)", "Panel:up(1)", "Panel:click(1)", "Outer:exit"));
}

TEST_F(EventSystemTest, TheTopmostGraphicWins) {
    Record(AddImage("Back", {0, 0}, {200, 200})->GetNode());
    Record(AddImage("Front", {20, 0}, {100, 100})->GetNode());  // a later sibling draws on top
    // A second canvas made later but sorted below the first.
    Node* lowNode = Node::CreateUI("LowCanvas");
    // The lower sorting order has to outweigh the later creation, or this canvas would come first
    // in the hits.
    lowNode->AddComponent<engine::ui::Canvas>()->SetSortingOrder(-5);
    lowNode->AddComponent<engine::ui::GraphicRaycaster>();
    Record(AddImage("Low", {0, 0}, {400, 800}, lowNode)->GetNode());

    // The point lies inside all three images. The result lists every hit from the top down, not
    // just the winner.
    const auto hits = engine::ui::RaycastAll(Centre() + Vector2{20, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].node->Name(), "Front");
    EXPECT_EQ(hits[1].node->Name(), "Back");
    EXPECT_EQ(hits[2].node->Name(), "Low");
    // Within one canvas the image drawn later has the greater depth.
    EXPECT_GT(hits[0].depth, hits[1].depth);

    canvas->SetSortingOrder(-10);  // now the first canvas lies under the second
    // No step is needed in between: the raycast reads the sorting order as it now is, and -10 lies
    // below -5.
    EXPECT_EQ(engine::ui::RaycastAll(Centre())[0].node->Name(), "Low");
}

TEST_F(EventSystemTest, ACanvasGroupThatDoesNotBlockRaycastsLetsPointersThrough) {
    Record(AddImage("Under", {0, 0}, {200, 200})->GetNode());
    Node* overlay = AddRect("Overlay", {0, 0}, {400, 800});
    // The group sits on the parent, and its setting also governs Cover, the child that would take
    // the hit.
    auto* group = overlay->AddComponent<engine::ui::CanvasGroup>();
    Record(AddImage("Cover", {0, 0}, {300, 300}, overlay)->GetNode());

    Tap(1, Centre());
    EXPECT_EQ(log.at(1), "Cover:down(1)");
    // Clearing the log puts the second tap's press at index 1 again, after its enter.
    log.clear();
    group->SetBlocksRaycasts(false);
    Tap(1, Centre());
    EXPECT_EQ(log.at(1), "Under:down(1)");
}

TEST_F(EventSystemTest, WhatPointersDoNotReach) {
    // Stays in place for all cases and fills the screen, so whatever takes Top out of the raycast
    // must bring this image to the front.
    auto* below = AddImage("Below", {0, 0}, {400, 800});
    struct Case {
        const char* name;
        std::function<void(engine::ui::Image&)> hide;
    };
    const Case cases[] = {
        {"not a raycast target", [](engine::ui::Image& i) { i.SetRaycastTarget(false); }},
        {"disabled", [](engine::ui::Image& i) { i.SetEnabled(false); }},
        {"inactive node", [](engine::ui::Image& i) { i.GetNode()->SetActive(false); }},
        {"outside its mask",
         [this](engine::ui::Image& i) {
             // The mask covers 125 to 175 pixels right of the centre, so the point tested, the
             // centre itself, lies outside it.
             Node* mask = AddRect("Mask", {150, 0}, {50, 50});
             mask->AddComponent<engine::ui::RectMask>();
             i.GetNode()->SetParent(mask, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* top = AddImage("Top", {0, 0}, {100, 100});
        // Shows that Top is hit before it is hidden; otherwise the check after hide could pass
        // without hide doing anything.
        ASSERT_EQ(engine::ui::RaycastAll(Centre())[0].graphic.Get(), top);
        c.hide(*top);
        EXPECT_EQ(engine::ui::RaycastAll(Centre())[0].graphic.Get(), below);
        // Destroyed at once, so that no image from this case is left at the centre for the next.
        engine::Object::DestroyImmediate(top->GetNode());
    }
}

TEST_F(EventSystemTest, ANestedCanvasNeedsARaycasterOfItsOwn) {
    Node* nested = AddRect("Nested", {0, 0}, {200, 200});
    auto* nestedCanvas = nested->AddComponent<engine::ui::Canvas>();
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(50);
    AddImage("Inside", {0, 0}, {100, 100}, nested);
    // The nested canvas's image is not found through the root canvas's raycaster, even though it
    // lies under the point.
    EXPECT_TRUE(engine::ui::RaycastAll(Centre()).empty());
    nested->AddComponent<engine::ui::GraphicRaycaster>();
    const auto hits = engine::ui::RaycastAll(Centre());
    ASSERT_EQ(hits.size(), 1u);
    // The hit carries the nested canvas's own order, which is in force because its sorting is
    // overridden.
    EXPECT_EQ(hits[0].sortingOrder, 50);
}

TEST_F(EventSystemTest, TheHoveringMouseEntersAndExits) {
    Record(AddImage("A", {-100, 0}, {100, 100})->GetNode());
    Record(AddImage("B", {100, 0}, {100, 100})->GetNode());
    // Only moves are fed, no press: hovering alone is enough for enter and exit. A spans 150 to 50
    // pixels left of the centre, B the same to the right.
    Input::FeedMouseMove(Centre() + Vector2{-100, 0});
    Step();
    Input::FeedMouseMove(Centre() + Vector2{100, 0});
    Step();
    Input::FeedMouseMove(Centre() + Vector2{0, 300});
    Step();
    // Going straight from A to B, the old node gets its exit before the new one gets its enter.
    // The last move, 300 pixels up, is over neither.
    EXPECT_THAT(log, ElementsAre("A:enter", "A:exit", "B:enter", "B:exit"));
}

TEST_F(EventSystemTest, AHandlerThatDestroysItsNodeEndsThePressQuietly) {
    struct SelfDestroy : LogTo, engine::ui::IPointerDownHandler {
        using LogTo::LogTo;
        void OnPointerDown(engine::ui::PointerEventData&) override {
            Add("down");
            // Must be the last statement: the component goes with its node, so nothing of it may
            // be touched after this, and the entry has to be logged before.
            engine::Object::DestroyImmediate(GetNode());
        }
    };
    AddImage("Gone", {0, 0}, {100, 100})->GetNode()->AddComponent<SelfDestroy>(&log);
    // The release and the step after it run when the pressed node no longer exists; they must get
    // through without it and leave the single entry.
    Tap(1, Centre());
    Step();
    EXPECT_THAT(log, ElementsAre("Gone:down"));
}

}  // namespace
}  // namespace ui_test
