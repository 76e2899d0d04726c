// The order in which the controllers call the content callbacks, and what they leave on the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "layer_test_support.h"
#include "layers/layer_controller.h"

namespace {

using namespace layertest;
using Tolmar::Layer::DefaultLayerController;
using Tolmar::Layer::LayerContent;
using Tolmar::Layer::LayerControllerBase;
using Tolmar::Layer::StackLayerController;

constexpr int kStack = 38;
constexpr int kDefault = 42;

using Contents = std::map<std::string, engine::Ptr<LayerContent>>;

// What a case acts on: the layer's controller, the contents by name, and opening one more.
struct Stage {
    LayerControllerBase& controller;
    Contents& contents;
    // Also enters the new content in `contents` under its name, so the checks after the action
    // cover it as well.
    std::function<void(const std::string&)> open;
};

struct OrderCase {
    const char* name;
    bool stack;                       // the layer's controller
    std::vector<std::string> opened;  // contents opened first, in order; the journal starts after them
    std::function<void(Stage&)> act;
    // One "name.callback" entry per call, for the calls made during `act`.
    Journal expected;
    std::vector<std::string> left;  // contents still on the layer, bottom first
    // Raised once per call and not once per content: CloseAll on a stack of two gives 1. On a
    // default layer CloseAll raises it, while CloseContentAsync and CloseAllAsync do not. Closing
    // an empty stack gives 0.
    int closedEvents;               // ContentClosedEvent raised by `act`
};

// The task must be complete when it is returned, since no frame is stepped here. The journal
// therefore holds all callbacks by the time `act` returns. A failed assertion leaves only this
// function.
void Run(engine::Task<> task) { ASSERT_TRUE(task.IsCompletedSuccessfully()); }

// The closing calls differ in who is hidden. With A, B and C stacked, CloseAllAsync hides only C,
// because A and B were hidden when they were covered, and then closes A, B, C. CloseAll closes in
// the same order but calls no OnHide. Closing A while B lies above it closes B and shows A again.
const OrderCase kCases[] = {
    {"OpenOverDefaultClosesTheOldContentFirst",
     false,
     {"A"},
     [](Stage& s) { s.open("B"); },
     {"A.OnHide", "A.OnClose", "B.WillShow", "B.OnShown"},
     {"B"},
     0},
    {"OpenOverStackOnlyHidesTheTop",
     true,
     {"A"},
     [](Stage& s) { s.open("B"); },
     {"A.OnHide", "B.WillShow", "B.OnShown"},
     {"A", "B"},
     0},
    {"CloseOnStackShowsTheContentBeneathAgain",
     true,
     {"A", "B"},
     [](Stage& s) { Run(s.controller.CloseContentAsync()); },
     {"B.OnHide", "B.OnClose", "A.WillShow", "A.OnShown"},
     {"A"},
     1},
    {"CloseOnDefault",
     false,
     {"A"},
     [](Stage& s) { Run(s.controller.CloseContentAsync()); },
     {"A.OnHide", "A.OnClose"},
     {},
     0},
    {"CloseOnEmptyStackDoesNothing", true, {}, [](Stage& s) { Run(s.controller.CloseContentAsync()); }, {}, {}, 0},
    {"CloseAllOnStackClosesBottomFirstWithoutHiding",
     true,
     {"A", "B"},
     [](Stage& s) { s.controller.CloseAll(); },
     {"A.OnClose", "B.OnClose"},
     {},
     1},
    {"CloseAllOnEmptyStackRaisesNothing", true, {}, [](Stage& s) { s.controller.CloseAll(); }, {}, {}, 0},
    {"CloseAllOnDefault", false, {"A"}, [](Stage& s) { s.controller.CloseAll(); }, {"A.OnClose"}, {}, 1},
    {"CloseAllAsyncOnStackHidesOnlyTheTop",
     true,
     {"A", "B", "C"},
     [](Stage& s) { Run(s.controller.CloseAllAsync()); },
     {"C.OnHide", "A.OnClose", "B.OnClose", "C.OnClose"},
     {},
     1},
    {"CloseAllAsyncOnDefaultIsAClose",
     false,
     {"A"},
     [](Stage& s) { Run(s.controller.CloseAllAsync()); },
     {"A.OnHide", "A.OnClose"},
     {},
     0},
    {"CloseOfAContentBeneathTheTopClosesTheTop",
     true,
     {"A", "B"},
     [](Stage& s) { s.contents["A"]->Close(); },
     {"B.OnHide", "B.OnClose", "A.WillShow", "A.OnShown"},
     {"A"},
     1},
};

// LayerTest already brings the test base class, so the parameter comes from the bare interface.
// TestWithParam would bring that base in a second time.
class CallbackOrderTest : public LayerTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(CallbackOrderTest, Journal) {
    const OrderCase& c = GetParam();
    // The test keeps its own reference after handing the controller to the manager, to compare it
    // in the listener and to ask it for its contents later.
    std::shared_ptr<LayerControllerBase> controller;
    if (c.stack) {
        controller = std::make_shared<StackLayerController>();
    } else {
        controller = std::make_shared<DefaultLayerController>();
    }
    const int layer = c.stack ? kStack : kDefault;
    Manager().CreateLayer(layer, controller);
    Contents contents;
    for (const auto& name : c.opened) contents[name] = OpenNow(layer, name);
    int closed = 0;
    Manager().ContentClosedEvent().AddListener([&](LayerControllerBase& which) {
        // The event belongs to the manager and not to one layer, so the listener checks which
        // controller it is about.
        EXPECT_EQ(&which, controller.get());
        ++closed;
    });
    // Drops the callbacks of the setup, which would otherwise stand in front of every expected
    // list.
    journal.clear();

    Stage stage{*controller, contents, [&](const std::string& name) { contents[name] = OpenNow(layer, name); }};
    c.act(stage);

    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(closed, c.closedEvents);
    EXPECT_EQ(controller->ContentCount(), static_cast<int>(c.left.size()));
    if (c.stack) {
        // A stack is compared whole, bottom first. A default layer holds at most one content, so
        // its current content is all there is to check.
        EXPECT_EQ(StackNames(layer), c.left);
    } else if (!c.left.empty()) {
        ASSERT_NE(controller->CurrentContent(), nullptr);
        EXPECT_EQ(controller->CurrentContent()->GetNode()->Name(), c.left.back());
    } else {
        EXPECT_EQ(controller->CurrentContent(), nullptr);
    }

    // Closed contents are destroyed at the end of the frame; the others stay.
    Step();
    for (auto& [name, content] : contents) {
        const bool kept = std::find(c.left.begin(), c.left.end(), name) != c.left.end();
        // The pointer reads as null once its content is destroyed. After B opens over A on a
        // default layer, A must be null and B must not.
        EXPECT_EQ(content.IsNull(), !kept) << name;
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Controllers, CallbackOrderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
