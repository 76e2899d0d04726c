// The loading screen's content: its bar, percentage and text follow the loading manager's announcements.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/platform/culture.h"
#include "loading/loading_manager.h"
#include "startup/loading_layer.h"

namespace {

using App::Loading::LoadingLayer;
using App::Loading::LoadingManager;
using engine::platform::Culture;

// A small stand-alone loading screen. Each "#Name:Type" reference binds a field of the layer to
// the component of that type on the named child. The starting fill of 0.25 and the two texts
// differ from what the layer writes, so a test can tell an untouched element from an updated one.
const char* kScreen = R"({
  "name": "Loading", "anchorMin": [0, 0], "anchorMax": [1, 1],
  "components": [{"type": "LoadingLayer", "_progressBar": "#Bar:Image", "_textInfo": "#Info:RichText",
                  "_progressInfo": "#Percent:RichText"}],
  "children": [
    {"name": "Bar", "size": [784, 44], "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0.25}]},
    {"name": "Info", "size": [900, 70], "components": [{"type": "RichText", "text": "left from the editor"}]},
    {"name": "Percent", "size": [784, 44], "components": [{"type": "RichText", "text": "99%"}]}]})";

// Instantiates the screen afresh for each test and drives it through the shared LoadingManager, as
// the start-up does.
class LoadingLayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The percentage is formatted with the default culture, so it is fixed before the screen
        // exists; TearDown puts the invariant one back because the setting is process-wide.
        Culture::SetDefaultThreadCurrentCulture(Culture::Get("en-US"));
        engine::Template screen(kScreen, "test/Loading");
        node_ = screen.Instantiate();
        layer_ = node_->GetComponent<LoadingLayer>();
        ASSERT_NE(layer_, nullptr);
    }
    void TearDown() override { Culture::SetDefaultThreadCurrentCulture(Culture::Invariant()); }

    void Frame() { engine::Engine::Get().Step(1.f / 60); }
    // Hands the manager a routine that it then owns and runs one frame, in which the manager
    // advances it and announces its value to the layer.
    void Announce(float progress) {
        LoadingManager::Instance()->CreateLoadingProcess(
            std::make_unique<Fixed>(progress));  // one frame yields `progress`
        Frame();
    }

    // A step that yields one value for ever.
    class Fixed : public engine::IRoutine<float> {
    public:
        explicit Fixed(float value) : value_(value) {}
        // Does not end, so the loading process stays open and no completion follows the announced
        // value.
        bool Advance() override { return true; }
        float Current() const override { return value_; }
        void Dispose() override {}

    private:
        float value_;
    };

    engine::Node* node_ = nullptr;
    LoadingLayer* layer_ = nullptr;
};

// The "0.0%" is a fixed text written on enabling; the formatter would give "0.00%" for zero.
TEST_F(LoadingLayerTest, ShowsNoTextAndZeroPercentWhenEnabled) {
    EXPECT_EQ(layer_->TextInfo()->GetText(), "");
    EXPECT_EQ(layer_->ProgressInfo()->GetText(), "0.0%");
}

TEST_F(LoadingLayerTest, FillsTheBarAndWritesThePercentage) {
    Frame();  // subscribes before its first frame
    LoadingManager::Instance()->SetInfo("Load config...");
    EXPECT_EQ(layer_->TextInfo()->GetText(), "Load config...");
    Announce(0.5f);
    EXPECT_EQ(layer_->ProgressBar()->FillAmount(), 0.5f);
    EXPECT_EQ(layer_->ProgressInfo()->GetText(), "50.00%");
}

TEST_F(LoadingLayerTest, ShowsZeroPercentAgainEachTimeItIsEnabled) {
    Frame();
    LoadingManager::Instance()->SetInfo("Completed...");
    Announce(0.75f);
    // Switching the node off and on runs the enabling code again, which resets both texts but
    // leaves the bar alone.
    node_->SetActive(false);
    node_->SetActive(true);
    EXPECT_EQ(layer_->ProgressInfo()->GetText(), "0.0%");
    EXPECT_EQ(layer_->TextInfo()->GetText(), "");
    EXPECT_EQ(layer_->ProgressBar()->FillAmount(), 0.75f) << "the bar keeps its fill until the next progress";
}

TEST_F(LoadingLayerTest, StopsFollowingOnceDestroyed) {
    Frame();
    // Fetched while the layer still exists. The image belongs to the Bar child, so destroying the
    // layer component leaves it alive to be checked.
    engine::ui::Image* bar = layer_->ProgressBar();
    engine::Object::DestroyImmediate(layer_);
    Announce(0.9f);
    // Still the template's own fill: the 0.9 announced after the destruction did not reach it.
    EXPECT_EQ(bar->FillAmount(), 0.25f);
}

// One progress value with its expected text in two cultures, which differ in the space before the
// percent sign.
struct PercentCase {
    float progress;
    const char* enUS;
    const char* invariant;
};

class ProgressTextTest : public testing::TestWithParam<PercentCase> {};

TEST_P(ProgressTextTest, IsThePercentFormatWithTwoDecimalsOfTheDefaultCulture) {
    const PercentCase& c = GetParam();
    Culture::SetDefaultThreadCurrentCulture(Culture::Get("en-US"));
    EXPECT_EQ(LoadingLayer::FormatProgress(c.progress), c.enUS);
    Culture::SetDefaultThreadCurrentCulture(Culture::Invariant());
    EXPECT_EQ(LoadingLayer::FormatProgress(c.progress), c.invariant);
}

// The third value is the overall progress of the second step at 0.3: (1 / 6) * 1.3 is about
// 0.21667, shown as 21.67.
INSTANTIATE_TEST_SUITE_P(Values, ProgressTextTest,
                         testing::Values(PercentCase{0.0f, "0.00%", "0.00 %"},
                                         PercentCase{1.0f / 30, "3.33%", "3.33 %"},
                                         PercentCase{(1.0f / 6) * 1.3f, "21.67%", "21.67 %"},
                                         PercentCase{0.123456f, "12.35%", "12.35 %"},
                                         PercentCase{1.0f, "100.00%", "100.00 %"}));

}  // namespace
