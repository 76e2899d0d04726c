// The result screens on real content: the level-pass gift offered for an advertisement follows the multiple
// under the sweeping cursor; a claim on a full disk still ends in a closed screen, and the player is told.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "data/db.h"
#include "engine/platform/atomic_file.h"
#include "engine/ui/text.h"
#include "layers/layer_controller.h"
#include "layers/layer_tag.h"
#include "localisation/language_keys.h"
#include "screen_fixture.h"
#include "screens/multiple_cursor.h"
#include "screens/stage_clear_layer.h"
#include "widgets/save_failure_notice.h"
#include "widgets/tip_layer.h"

namespace screens_test {
namespace {

using App::Config::ConfigManager;

engine::Task<std::optional<std::string>> Constants(std::string, std::string) {
    co_return std::string(
        "#Key,Value,Description\n$string,int,string\n"
        "LevelStageAdRewardCount,300,ad gift\nLevelStageNormalRewardCount,100,plain gift\n"
        "SegmentNormalRewardCount,20,stage gift\n");
}

class ResultScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ConfigManager::SetTextLoader(&Constants);
        auto load =
            ConfigManager::Instance().LoadConfigsAsync({App::Config::ConfigClass::Of<App::Config::GamePlayConst>()});
        Finish(load);
        ASSERT_TRUE(load.IsCompletedSuccessfully());
    }
    void TearDown() override {
        ConfigManager::SetTextLoader(nullptr);
        ScreenTest::TearDown();
    }
};

struct Cell {
    const char* name;
    float multiple;
    const char* offered;
};

class LevelPassRewardOffer : public ResultScreenTest, public testing::WithParamInterface<Cell> {};

// The multiple is truncated before it multiplies the base: 2.5 on 300 offers 600, not 750.
TEST_P(LevelPassRewardOffer, IsTheBaseTimesTheWholeMultiple) {
    Tolmar::Layer::LayerContent* screen = Open(38, "ui/gameplay/LevelPassRewardLayer");
    ASSERT_NE(screen, nullptr);
    auto* cursor = screen->GetNode()->GetComponentInChildren<App::UI::MultipleCursor>(true);
    ASSERT_NE(cursor, nullptr);
    ASSERT_FALSE(cursor->lattices.empty());
    for (App::UI::Lattice& cell : cursor->lattices) cell.multiple = GetParam().multiple;
    Step(3);  // the sweep evaluates after every update
    engine::Node* label = screen->GetNode()->FindChild("Panel/Ad/Label");
    ASSERT_NE(label, nullptr);
    const std::string text = label->GetComponent<engine::ui::RichText>()->GetText();
    EXPECT_TRUE(text.ends_with(std::string("+") + GetParam().offered)) << text;
}

INSTANTIATE_TEST_SUITE_P(Cells, LevelPassRewardOffer,
                         testing::Values(Cell{"Whole", 3.f, "900"}, Cell{"AHalfOver", 2.5f, "600"},
                                         Cell{"JustUnderTwo", 1.99f, "300"}),
                         [](const testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// No room left on the disk: the claim's save fails inside the button's callback. The gold stays in memory,
// the screen still closes, the player is told, and the next save writes the gold once there is room.
TEST_F(ResultScreenTest, AClaimOnAFullDiskClosesTheScreenAndSaysSo) {
    Manager().CreateLayer(App::UI::LayerTag::Tip, std::make_shared<Tolmar::Layer::DefaultLayerController>());
    engine::Node::Create("Notice")->AddComponent<App::UI::SaveFailureNotice>();
    Step();
    const int gold = App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold);
    Tolmar::Layer::LayerContent* screen = Open(App::UI::LayerTag::Popup, "ui/gameplay/StageClearLayer");
    ASSERT_NE(screen, nullptr);
    Step(40);  // the opening fade

    struct DiskSpace {
        DiskSpace() { engine::platform::SimulateDiskSpace(0); }
        ~DiskSpace() { engine::platform::SimulateDiskSpace(std::nullopt); }
    };
    {
        DiskSpace full;
        Tap(*screen->GetNode()->FindChild("Panel/Normal"));
        EXPECT_TRUE(StepUntil([this] {
            return dynamic_cast<App::UI::StageClearLayer*>(Current(App::UI::LayerTag::Popup)) == nullptr;
        })) << "the stage-clear screen stayed up";
        EXPECT_EQ(App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold), gold + 20);
        ASSERT_TRUE(StepUntil([] { return App::UI::TipLayer::Instance() != nullptr; })) << "no tip";
        EXPECT_EQ(App::UI::TipLayer::Instance()->TextContent()->GetText(),
                  "Progress not saved. Please free up some space.");
        EXPECT_TRUE(log.Contains("Save of BagDataModel failed"));
    }
    ASSERT_EQ(App::Data::DataBlock<>::Unsaved().size(), 1u);
    App::Data::DB::Settings().SetSoundOn(false);  // the next save, of another block
    EXPECT_TRUE(App::Data::DataBlock<>::Unsaved().empty());
    App::Data::DB::Init("screens");
    EXPECT_EQ(App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold), gold + 20);
}

}  // namespace
}  // namespace screens_test
