// Screen adaptation: the root canvas measured against the reference resolution, nodes scaled and resized by
// its factors, the notch offset, the UI camera, and elements that collapse in a layout.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "layers/layer_manager.h"
#include "support/log_capture.h"
#include "widgets/area_adaptive_mono.h"
#include "widgets/notch_adaptive_mono.h"
#include "widgets/resize_in_layout_visible.h"
#include "widgets/ui_camera.h"
#include "widgets/window_info.h"

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using engine::platform::Device;
using Mode = AreaAdaptiveMono::EnumMode;
using Rule = AreaAdaptiveMono::EnumRule;

// The member's name, or its number when it is none.
template <class E>
std::string NameOf(E value) {
    // The name table is searched by value, so a cast number that matches no member falls through
    // to the return below.
    for (const auto& [name, member] : engine::EnumNames<E>::members) {
        if (member == value) return std::string(name);
    }
    // Case names may hold only letters, digits and underscores, which a small non-negative number
    // satisfies: rule 7 with ScaleMin gives "ScaleMin_7".
    return std::to_string(static_cast<int>(value));
}

// The start scene's layer manager: a canvas scaled to a 1080 x 1920 reference, keeping its width
// (`match` 0) or its height (1).
class AdaptationTest : public testing::Test {
protected:
    // The 1080 x 2400 screen keeps its width against the reference, so the canvas is 1080 x 2400
    // and the factors are X 1 and Y 2400 / 1920 = 1.25. Tests that set no screen size or match of
    // their own expect these numbers.
    void SetUp() override {
        Device::SetScreenSize(1080, 2400);
        manager_ = Node::CreateUI("LayerManager");
        manager_->AddComponent<engine::ui::Canvas>();
        scaler_ = manager_->AddComponent<engine::ui::CanvasScaler>();
        scaler_->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
        scaler_->SetReferenceResolution({1080, 1920});
        manager_->AddComponent<Tolmar::Layer::LayerManager>();
    }
    // The window measurements sit behind a static instance that would outlast the test, so they
    // are dropped here and the next test measures its own canvas.
    void TearDown() override { WindowInfo::Instance().Destroy(); }

    // A node of the root canvas built from a template, as screens are.
    Node* Make(const std::string& json) { return engine::Template(json, "test/Adaptive").Instantiate(manager_); }

    // Root canvas node and parent of everything Make builds.
    Node* manager_ = nullptr;
    // Component of the manager node, not owned here. One test destroys it, after which this
    // pointer must not be used.
    engine::ui::CanvasScaler* scaler_ = nullptr;
    test::LogCapture log;
};

// One screen in pixels with the scaler's match, then what is expected of it: the canvas size in
// canvas units, and that size divided by the reference as factors x and y.
struct WindowCase {
    int screenWidth, screenHeight;
    float match;
    float width, height, x, y;
};

class WindowInfoTest : public AdaptationTest, public testing::WithParamInterface<WindowCase> {};

// Screen and match are set before the instance is asked for. For 1536 x 2048 at match 1, one
// canvas unit is 2048 / 1920 = 1.0667 pixels, so the canvas is 1536 / 1.0667 = 1440 wide and X is
// 1440 / 1080 = 1.333.
TEST_P(WindowInfoTest, MeasuresTheRootCanvasAgainstTheReference) {
    const WindowCase& c = GetParam();
    Device::SetScreenSize(c.screenWidth, c.screenHeight);
    scaler_->SetMatchWidthOrHeight(c.match);
    const WindowInfo& info = WindowInfo::Instance();
    EXPECT_FLOAT_EQ(info.Width, c.width);
    EXPECT_FLOAT_EQ(info.Height, c.height);
    EXPECT_FLOAT_EQ(info.WidthHalf, c.width / 2);
    EXPECT_FLOAT_EQ(info.HeightHalf, c.height / 2);
    EXPECT_FLOAT_EQ(info.Scale.X, c.x);
    EXPECT_FLOAT_EQ(info.Scale.Y, c.y);
    EXPECT_FLOAT_EQ(info.Scale.Min, std::min(c.x, c.y));
    EXPECT_FLOAT_EQ(info.Scale.Max, std::max(c.x, c.y));
    EXPECT_EQ(info.CanvasScaler.TryGet(), scaler_);
}

// At match 0 the pixel count drops out: 720 x 1600 has 720 / 1080 = 0.667 pixels a unit, and 1600
// / 0.667 is again 2400. A screen wider than the reference gives a factor below one: 1200 x 1920
// has 1.111 pixels a unit, so the height is 1728 and Y is 0.9.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowInfoTest,
    testing::Values(WindowCase{1080, 1920, 0, 1080, 1920, 1, 1},              // the reference itself
                    WindowCase{1080, 2400, 0, 1080, 2400, 1, 1.25f},          // a tall phone
                    WindowCase{720, 1600, 0, 1080, 2400, 1, 1.25f},           // the same shape, fewer pixels
                    WindowCase{1536, 2048, 1, 1440, 1920, 1440.f / 1080, 1},  // a tablet, keeping the height
                    WindowCase{1200, 1920, 0, 1080, 1728, 1, 0.9f}),          // wider than the reference
    [](const auto& info) {
        const WindowCase& c = info.param;
        // The match is cast to int because a decimal point is not allowed in a test name. The
        // parts together must stay unique in the suite, as in "1536x2048Match1".
        return std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + "Match" +
               std::to_string(static_cast<int>(c.match));
    });

// The node is built once and the screen then changes under it, so each later scale comes from the
// component reacting to the new size rather than from a fresh instantiation.
TEST_F(AdaptationTest, AResizedWindowIsMeasuredAgainAndTheNodesAdaptFromTheirAuthoredScale) {
    Node* node = Make(R"({"size": [1080, 1920], "scale": [1, 1, 3],
        "components": [{"type": "AreaAdaptiveMono", "kScaleMode": "ScaleMax", "kScaleRule": "UniformXY"}]})");
    ASSERT_EQ(node->GetTransform()->LocalScale(), (Vector3{1.25f, 1.25f, 3}));
    struct Step {
        int width, height;
        float canvasHeight, scale;
    };
    // Expected scales are canvas height over 1920: 3000 gives 1.5625. Scaling the previous result
    // instead would give 1.25 x 1.5625 = 1.953. The 540 x 960 step has half a pixel per unit, so
    // its canvas is the reference again, and the last step returns to the starting size to show
    // that nothing accumulates.
    for (const Step& step : {Step{1080, 3000, 3000, 1.5625f}, Step{540, 960, 1920, 1}, Step{1080, 2400, 2400, 1.25f}}) {
        Device::SetScreenSize(step.width, step.height);
        // The node's scale is checked only after a frame has run, which gives the component its
        // chance to notice the new size.
        engine::Engine::Get().RunFrames(1);
        EXPECT_FLOAT_EQ(WindowInfo::Instance().Height, step.canvasHeight) << step.width << "x" << step.height;
        EXPECT_EQ(node->GetTransform()->LocalScale(), (Vector3{step.scale, step.scale, 3}))
            << step.width << "x" << step.height << ": from the authored scale, not the last one";
    }
}

TEST_F(AdaptationTest, WithoutAScalerTheCanvasIsItsOwnReference) {
    // Destroyed at once, not at the end of a frame, so the measurement below already finds no
    // scaler. With one, Y would be 1.25 on this screen.
    engine::Object::DestroyImmediate(scaler_);
    const WindowInfo& info = WindowInfo::Instance();
    EXPECT_TRUE(info.CanvasScaler.IsNull());
    EXPECT_FLOAT_EQ(info.Scale.X, 1);
    EXPECT_FLOAT_EQ(info.Scale.Y, 1);
}

// The ratio of each mode under each rule, on a canvas of 1080 x 2400 kept at its height, which is 864 x 1920:
// X 0.8, Y 1.
struct RatioCase {
    // The mode picks which factor is used and the rule picks the axes it lands on; x and y are the
    // expected results.
    Mode mode;
    Rule rule;
    float x, y;
};

class ScaleRatioTest : public AdaptationTest, public testing::WithParamInterface<RatioCase> {};

TEST_P(ScaleRatioTest, GivesTheFactorsOfTheModeOnTheAxesOfTheRule) {
    scaler_->SetMatchWidthOrHeight(1);
    // The expected values all rest on this 0.8, so a wrong canvas stops the case here instead of
    // showing up as wrong ratios.
    ASSERT_FLOAT_EQ(WindowInfo::Instance().Scale.X, 0.8f);
    const RatioCase& c = GetParam();
    Node* node = Make(R"({"components": [{"type": "AreaAdaptiveMono"}]})");
    auto* adaptive = node->GetComponent<AreaAdaptiveMono>();
    // Only the rule is read from the component; the mode goes in as an argument, so the
    // component's own scale mode plays no part.
    adaptive->kScaleRule = c.rule;
    // No case expects -1, so an output the call leaves unwritten fails the check.
    float x = -1, y = -1;
    adaptive->GetScaleRatio(c.mode, x, y);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
}

// UniformXY puts one factor on both axes, while NotUniformX and NotUniformY put it on the named
// axis and leave the other at 1. The factor need not belong to that axis: ScaleX under NotUniformY
// puts the X factor 0.8 on y. ScaleXY gives each axis its own factor under both rules tried, and a
// rule outside the enumeration yields 1 on both.
INSTANTIATE_TEST_SUITE_P(Modes, ScaleRatioTest,
                         testing::Values(RatioCase{Mode::None, Rule::UniformXY, 1, 1},
                                         RatioCase{Mode::ScaleX, Rule::UniformXY, 0.8f, 0.8f},
                                         RatioCase{Mode::ScaleY, Rule::UniformXY, 1, 1},
                                         RatioCase{Mode::ScaleMin, Rule::UniformXY, 0.8f, 0.8f},
                                         RatioCase{Mode::ScaleMax, Rule::UniformXY, 1, 1},
                                         RatioCase{Mode::ScaleMin, Rule::NotUniformX, 0.8f, 1},
                                         RatioCase{Mode::ScaleMin, Rule::NotUniformY, 1, 0.8f},
                                         RatioCase{Mode::ScaleX, Rule::NotUniformY, 1, 0.8f},
                                         RatioCase{Mode::ScaleXY, Rule::UniformXY, 0.8f, 1},
                                         RatioCase{Mode::ScaleXY, Rule::NotUniformY, 0.8f, 1},
                                         RatioCase{Mode::ScaleMin, static_cast<Rule>(7), 1, 1}),
                         [](const auto& info) {
                             const RatioCase& c = info.param;
                             return NameOf(c.mode) + "_" + NameOf(c.rule);
                         });

TEST_F(AdaptationTest, AModeOutsideTheEnumerationIsAnError) {
    Node* node = Make(R"({"components": [{"type": "AreaAdaptiveMono"}]})");
    float x = 0, y = 0;
    // Caught by hand rather than with a throw assertion so that the message can be checked as
    // well. An exception of another type escapes the handler and fails the test.
    try {
        node->GetComponent<AreaAdaptiveMono>()->GetScaleRatio(static_cast<Mode>(9), x, y);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("mode"), std::string::npos) << e.what();
    }
}

TEST_F(AdaptationTest, ABackgroundGrowsUniformlyToCoverATallCanvas) {
    Node* node = Make(R"({"size": [1080, 1920], "scale": [1, 1, 3],
        "components": [{"type": "AreaAdaptiveMono", "kScaleMode": "ScaleMax", "kScaleRule": "UniformXY"}]})");
    // The larger factor, 1.25, goes on both axes: 1920 x 1.25 = 2400 fills the height, and 1080 x
    // 1.25 = 1350 overhangs the 1080 width.
    EXPECT_EQ(node->GetTransform()->LocalScale(), (Vector3{1.25f, 1.25f, 3})) << "z is left alone";
    EXPECT_EQ(node->GetRectTransform()->Size(), (Vector2{1080, 1920})) << "no size mode";
}

TEST_F(AdaptationTest, ScaleMinWithNotUniformYScalesOnlyY) {
    scaler_->SetMatchWidthOrHeight(1);  // 864 x 1920: Min 0.8
    Node* node = Make(R"({"scale": [2, 2],
        "components": [{"type": "AreaAdaptiveMono", "kScaleMode": "ScaleMin", "kScaleRule": "NotUniformY"}]})");
    // The factor multiplies the authored scale: y becomes 2 x 0.8 = 1.6 and x keeps its 2. The
    // template gives two numbers, so z stays at 1.
    EXPECT_EQ(node->GetTransform()->LocalScale(), (Vector3{2, 1.6f, 1}));
}

TEST_F(AdaptationTest, ASizeModeResizesTheRectangle) {
    Node* node = Make(R"({"size": [400, 200], "scale": 2,
        "components": [{"type": "AreaAdaptiveMono", "kSizeMode": "ScaleXY"}]})");
    // Each side takes its own factor, 400 x 1 and 200 x 1.25 = 250. The node's scale of 2 does not
    // enter into the size.
    EXPECT_EQ(node->GetRectTransform()->Size(), (Vector2{400, 250}));
    EXPECT_EQ(node->GetTransform()->LocalScale(), (Vector3{2, 2, 1})) << "no scale mode";
}

// A 1080 x 2400 screen whose top `unsafeTop` and bottom `unsafeBottom` pixels are outside the safe area.
struct NotchCase {
    const char* name;
    float unsafeTop, unsafeBottom;
    bool withCamera;  // a UI camera whose rectangle is 1920 high; else the root canvas, 2400 high
    bool upOffset;
    float offset;   // the unsafe height in canvas units
    float lowered;  // how far the top edge comes down
};

class NotchTest : public AdaptationTest, public testing::WithParamInterface<NotchCase> {};

TEST_P(NotchTest, LowersTheTopEdgeByTheUnsafeHeight) {
    const NotchCase& c = GetParam();
    // The rectangle is measured from the bottom, so the bottom strip is its y and both strips come
    // off the height: 60 above and 40 below give y 40 and height 2300.
    Device::SetSafeArea(engine::Rect{0, c.unsafeBottom, 1080, 2400 - c.unsafeTop - c.unsafeBottom});
    if (c.withCamera) {
        Node* camera = Make(R"({"name": "UICamera", "size": [1080, 1920],
            "components": [{"type": "Camera"}, {"type": "UICamera"}]})");
        // Confirms that the rectangle 1920 high is the published one; the offsets expected with a
        // camera are converted through it.
        ASSERT_EQ(UICamera::rectTransform(), camera->GetRectTransform());
    }
    // Anchored to all four edges with no extra size, the bar starts with offsets of zero, so what
    // is read below is the component's doing alone.
    Node* bar = Make(std::string(R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
        "components": [{"type": "NotchAdaptiveMono", "bUpOffset": )") +
                     (c.upOffset ? "true" : "false") + "}]}");
    engine::RectTransform* rect = bar->GetRectTransform();
    // Offsets grow upwards, so a top edge brought down has a negative one.
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, -c.lowered);
    EXPECT_FLOAT_EQ(rect->OffsetMin().y, 0) << "the bottom edge stays";
    // The static offset does not depend on the bar's switch: with bUpOffset off it still reports
    // 80 while the edge stays where it was.
    EXPECT_FLOAT_EQ(NotchAdaptiveMono::GetOffSetY(), c.offset);
}

// Top and bottom strips are added before conversion, so 60 + 40 gives the same result as 100 + 0.
// Through the camera that is 100 x 1920 / 2400 = 80; on the root canvas, 2400 units for 2400
// pixels, it stays 100.
INSTANTIATE_TEST_SUITE_P(SafeAreas, NotchTest,
                         testing::Values(NotchCase{"NoNotch", 0, 0, true, true, 0, 0},
                                         NotchCase{"Notch", 100, 0, true, true, 80, 80},
                                         NotchCase{"NotchAndHomeBar", 60, 40, true, true, 80, 80},
                                         NotchCase{"NotchWithoutCamera", 100, 0, false, true, 100, 100},
                                         NotchCase{"UpOffsetOff", 100, 0, true, false, 80, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdaptationTest, UICameraPublishesItsCameraAndRectangle) {
    EXPECT_EQ(UICamera::main(), nullptr);
    Node* node = Make(R"({"components": [{"type": "Camera"}, {"type": "UICamera"}]})");
    EXPECT_EQ(UICamera::main(), node->GetComponent<engine::render::Camera>());
    EXPECT_EQ(UICamera::rectTransform(), node->GetRectTransform());
    // Immediate destruction matters, since the next line expects the published camera to be gone
    // without a frame in between.
    engine::Object::DestroyImmediate(node);
    EXPECT_EQ(UICamera::main(), nullptr) << "gone with its node";
}

TEST_F(AdaptationTest, IsIPadReadsTheModelName) {
    // The match ignores case and holds only at the start of the name: "IPAD Pro" counts, "my iPad"
    // does not, and an empty model is no iPad.
    for (auto [model, ipad] :
         {std::pair{"iPad13,4", true}, {"IPAD Pro", true}, {"Pixel 7", false}, {"", false}, {"my iPad", false}}) {
        Device::SetModel(model);
        EXPECT_EQ(NotchAdaptiveMono::IsIPad(), ipad) << model;
    }
}

class ResizeTest : public AdaptationTest, public testing::WithParamInterface<bool> {};

// The parameter is true for a vertical layout, where the height collapses, and false for a
// horizontal one, where the width does.
TEST_P(ResizeTest, HidingCollapsesAlongTheLayoutAndShowingRestoresTheSizeFromCreation) {
    const bool vertical = GetParam();
    Node* row = Make(std::string(R"({"size": [300, 120], "children": [{"name": "Content"}],
        "components": [{"type": "ResizeInLayoutVisible", "_rootNode": "#Content", "_isVertical": )") +
                     (vertical ? "true" : "false") + "}]}");
    auto* resize = row->GetComponent<ResizeInLayoutVisible>();
    engine::RectTransform* rect = row->GetRectTransform();
    Node* content = row->FindChild("Content");
    rect->SetSizeDelta({500, 200});  // set later: not what comes back

    resize->Hide();
    // Only the side along the layout goes to zero; the other keeps its current value, 500 or 200,
    // and not the one from creation.
    EXPECT_EQ(rect->Size(), vertical ? (Vector2{500, 0}) : (Vector2{0, 200}));
    EXPECT_FALSE(content->ActiveSelf());
    resize->Show();
    // The collapsed side returns to its size in the template, 120 or 300, and the later 200 or 500
    // is lost. The other side was never touched and keeps the later value.
    EXPECT_EQ(rect->Size(), vertical ? (Vector2{500, 120}) : (Vector2{300, 200}));
    EXPECT_TRUE(content->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Axes, ResizeTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Vertical" : "Horizontal"; });

}  // namespace
