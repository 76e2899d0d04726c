// The level-pass reward screen on real content: the gift offered for an advertisement follows the multiple
// under the sweeping cursor.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "engine/ui/text.h"
#include "screen_fixture.h"
#include "screens/multiple_cursor.h"

namespace screens_test {
namespace {

using App::Config::ConfigManager;

// Returns the same small table whatever is asked for: column names, column types, then the rows.
// The two base rewards differ, so an offer computed from the plain 100 would not match.
engine::Task<std::optional<std::string>> Constants(std::string, std::string) {
    co_return std::string(
        "#Key,Value,Description\n$string,int,string\n"
        "LevelStageAdRewardCount,300,ad gift\nLevelStageNormalRewardCount,100,plain gift\n");
}

class LevelPassRewardTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ConfigManager::SetTextLoader(&Constants);
        auto load = ConfigManager::Instance().LoadConfigsAsync({App::Config::ConfigClass::Of<App::Config::GamePlayConst>()});
        Finish(load);
        ASSERT_TRUE(load.IsCompletedSuccessfully());
    }
    void TearDown() override {
        // The loader is static state that outlasts the fixture, so it is reset here before other
        // tests load their configs.
        ConfigManager::SetTextLoader(nullptr);
        ScreenTest::TearDown();
    }
};

struct Cell {
    const char* name;
    float multiple;
    const char* offered;
};

class LevelPassRewardOffer : public LevelPassRewardTest, public testing::WithParamInterface<Cell> {};

// The multiple is truncated before it multiplies the base: 2.5 on 300 offers 600, not 750.
TEST_P(LevelPassRewardOffer, IsTheBaseTimesTheWholeMultiple) {
    Tolmar::Layer::LayerContent* screen = Open(38, "ui/gameplay/LevelPassRewardLayer");
    ASSERT_NE(screen, nullptr);
    auto* cursor = screen->GetNode()->GetComponentInChildren<App::UI::MultipleCursor>(true);
    ASSERT_NE(cursor, nullptr);
    ASSERT_FALSE(cursor->lattices.empty());
    // The cursor sweeps across the cells, so they all get the same multiple and the result does
    // not depend on which one it is over.
    for (App::UI::Lattice& cell : cursor->lattices) cell.multiple = GetParam().multiple;
    Step(3);  // the sweep evaluates after every update
    engine::Node* label = screen->GetNode()->FindChild("Panel/Ad/Label");
    ASSERT_NE(label, nullptr);
    const std::string text = label->GetComponent<engine::ui::RichText>()->GetText();
    // The plus sign is part of the match, so a longer number with the same ending, such as 1600
    // for 600, does not pass.
    EXPECT_TRUE(text.ends_with(std::string("+") + GetParam().offered)) << text;
}

// 3 gives 300 * 3 = 900, while 1.99 is cut to 1 and gives 300, where rounding would give 600. The
// names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cells, LevelPassRewardOffer,
                         testing::Values(Cell{"Whole", 3.f, "900"}, Cell{"AHalfOver", 2.5f, "600"},
                                         Cell{"JustUnderTwo", 1.99f, "300"}),
                         [](const testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screens_test
