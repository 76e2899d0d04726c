// Buttons built from a template: the click calls the template's callback, interactability (its own and the
// canvas groups') stops it, and the colour tint follows the press.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace ui_test {

// What the template's button calls.
class ClickCounter : public engine::Component {
public:
    // Adds 1 where the template's Add call adds 10, so the total tells which callbacks ran: a
    // click on Ok that reaches both gives 11.
    void Count() { ++count; }
    void Add(int n) { count += n; }
    int count = 0;
};

}  // namespace ui_test

// The template refers to the component and its methods by strings, so they have to be registered
// under the names it uses. A renamed method needs the same change here and in the JSON.
ENGINE_REGISTER_COMPONENT(ui_test::ClickCounter, [](engine::Registration<ui_test::ClickCounter>& r) {
    r.Method("Count", &ui_test::ClickCounter::Count);
    r.Method("Add", &ui_test::ClickCounter::Add);
});

namespace ui_test {
namespace {

using engine::Node;
using engine::ui::Button;
using engine::ui::SelectionState;

// "#" as a target means the root node, where the ClickCounter sits, and "#Sound/Check:Image" is a
// path from the root followed by a component. The zero fade and the "None" transition make tints
// change at once, so the tests can check them without waiting for a fade.
constexpr const char* kScreen = R"({
  "name": "Screen", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
  "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "GraphicRaycaster"}, {"type": "ClickCounter"},
                 {"type": "CanvasGroup"}],
  "children": [
    {"name": "Ok", "pos": [0, -100], "size": [200, 100],
     "components": [
       {"type": "Image", "color": "#FFFFFFFF"},
       {"type": "Button",
        "colors": {"pressedColor": "#808080FF", "fadeDuration": 0},
        "onClick": [{"target": "#", "component": "ClickCounter", "method": "Count"},
                    {"target": "#", "component": "ClickCounter", "method": "Add", "args": [10]}]}]},
    {"name": "Sound", "pos": [0, 100], "size": [100, 100],
     "components": [{"type": "Image"},
                    {"type": "Toggle", "isOn": true, "graphic": "#Sound/Check:Image", "toggleTransition": "None",
                     "onValueChanged": [{"target": "#", "component": "ClickCounter", "method": "Count"}]}],
     "children": [{"name": "Check", "size": [50, 50], "components": [{"type": "Image", "raycastTarget": false}]}]}
  ]
})";

class ButtonTest : public UiTest {
protected:
    // The base setup has to run first, because it makes the canvasNode that is switched off here.
    void SetUp() override {
        UiTest::SetUp();
        canvasNode->SetActive(false);  // the template brings its own canvas
        engine::Template screenTemplate(kScreen, "test/Screen");
        screen = screenTemplate.Instantiate();
        counter = screen->GetComponent<ClickCounter>();
        button = screen->FindChild("Ok")->GetComponent<Button>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(counter && button);
        Step();
    }
    // Matches the "pos" of Ok in the template. No CanvasScaler is involved, so canvas units serve
    // as pixel offsets.
    engine::Vector2 OkCentre() const { return Centre() + engine::Vector2{0, -100}; }

    Node* screen = nullptr;
    ClickCounter* counter = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, AClickCallsTheTemplatesCallbacksInOrder) {
    Tap(1, OkCentre());
    EXPECT_EQ(counter->count, 11);
    // The button is 200 wide and reaches 100 to each side of its centre, so a point 150 away
    // misses it.
    Tap(1, OkCentre() + engine::Vector2{150, 0});  // beside the button
    EXPECT_EQ(counter->count, 11);
}

TEST_F(ButtonTest, NoClickWhenNotInteractable) {
    button->SetInteractable(false);
    Tap(1, OkCentre());
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    // The button's own flag is on again, so what blocks the second tap is the group on the root
    // alone.
    button->SetInteractable(true);
    screen->GetComponent<engine::ui::CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Tap(1, OkCentre());
    EXPECT_EQ(counter->count, 0);
}

TEST_F(ButtonTest, TheTintFollowsThePress) {
    auto* image = button->GetComponent<engine::ui::Image>();
    // Pressed and released in separate calls, so that the state in between can be checked. The
    // template's #808080 is 128 in each channel.
    Down(1, OkCentre());
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image->TintColor(), engine::Color::FromBytes(128, 128, 128));
    EXPECT_EQ(image->GetColor(), engine::Color::White());  // the colour itself is kept
    Up(1, OkCentre());
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);  // a finger leaves on release
    EXPECT_EQ(image->TintColor(), engine::Color::White());
}

TEST_F(ButtonTest, AToggleFlipsAndTellsItsListeners) {
    auto* toggle = screen->FindChild("Sound")->GetComponent<engine::ui::Toggle>();
    auto* check = screen->FindChild("Sound/Check")->GetComponent<engine::ui::Image>();
    std::vector<bool> values;
    toggle->OnValueChanged().AddListener([&](bool on) { values.push_back(on); });
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->TintColor().a, 1);
    // The check mark lies over the middle of the toggle but is no raycast target, so the tap lands
    // on the toggle's own image.
    Tap(1, Centre() + engine::Vector2{0, 100});
    EXPECT_FALSE(toggle->IsOn());
    // The check mark is shown and hidden through the alpha of its tint; its node stays active.
    EXPECT_FLOAT_EQ(check->TintColor().a, 0);
    // Changes the state without calling listeners: the list keeps just the tap's false, and the
    // template's callback has counted one change.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(values, (std::vector<bool>{false}));
    EXPECT_EQ(counter->count, 1);
}

TEST_F(ButtonTest, ToggleGroupKeepsOneOn) {
    // The rectangles overlap and are tiny, which does not matter here because the toggles are
    // switched by code, not by taps.
    Node* groupNode = AddRect("Group", {0, 0}, {10, 10}, screen);
    auto* group = groupNode->AddComponent<engine::ui::ToggleGroup>();
    auto* a = AddRect("A", {0, 0}, {10, 10}, groupNode)->AddComponent<engine::ui::Toggle>();
    auto* b = AddRect("B", {0, 0}, {10, 10}, groupNode)->AddComponent<engine::ui::Toggle>();
    a->SetGroup(group);
    b->SetGroup(group);
    a->SetIsOn(true);
    // Switching b on makes the group switch a off.
    b->SetIsOn(true);
    EXPECT_FALSE(a->IsOn());
    b->SetIsOn(false);  // the group does not allow switching off
    EXPECT_TRUE(b->IsOn());
    group->SetAllowSwitchOff(true);
    // The same call that was refused above now takes effect and leaves the group with none on.
    b->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace ui_test
