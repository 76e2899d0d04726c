// The play rules, driven through Game alone: a level row and a script of player actions in, the gameplay
// events (in order) and the hit points out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db.h"
#include "events/event_center.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "support/log_capture.h"

namespace {

using namespace App::GamePlay;
using Tolmar::EventCenter::EventHandler;
using Tolmar::EventCenter::EventSubscriber;

// The sequence is one flat list of target ids and each segment entry says how many ids that
// segment takes from it in turn: {11, 12, 13, 14, 15} with {3, 2} plays 11, 12, 13 first and then
// 14, 15.
App::Config::LevelConfig Row(int32_t id, std::vector<int32_t> sequence, std::vector<int32_t> segments) {
    App::Config::LevelConfig row;
    row.SetId(id);
    row.TargetSequence = std::move(sequence);
    row.TargetSegment = std::move(segments);
    return row;
}

// Writes every gameplay event of the game as a short line, and checks each one names the game as sender's
// state of that very step.
class EventLog {
public:
    // Only what happens after construction is written, so the log has to exist before the first
    // action. The handlers hold `this` and the game by reference: the log must stay where it was
    // built, and the game must live as long as events can arrive.
    explicit EventLog(Game& game) {
        _subscriber.Subscribe(EventHandler<LevelTargetActivatedEvent>([this](LevelTargetActivatedEvent& e) {
            Add("activated " + std::to_string(e.TargetID()) + "@" + std::to_string(e.Index()));
        }));
        _subscriber.Subscribe(EventHandler<LevelTargetCollectedEvent>([this, &game](LevelTargetCollectedEvent& e) {
            // The slot is already empty while the collection is announced.
            if (e.Index() >= 0) {
                // A negative index cast to size_t would turn into a huge subscript, so it is kept
                // out here.
                EXPECT_EQ(game.ActiveTargets()[static_cast<size_t>(e.Index())], 0);
            }
            Add("collected " + std::to_string(e.TargetID()) + "@" + std::to_string(e.Index()));
        }));
        _subscriber.Subscribe(EventHandler<LevelSegmentStartedEvent>(
            [this](LevelSegmentStartedEvent& e) { Add("started " + std::to_string(e.Segment())); }));
        _subscriber.Subscribe(EventHandler<LevelSegmentFinishedEvent>(
            [this](LevelSegmentFinishedEvent& e) { Add("finished " + std::to_string(e.Segment())); }));
        // Play puts the action's number into x, which makes x a tag: "wrong 3" in the script comes
        // back as the line "wrong 3".
        _subscriber.Subscribe(EventHandler<LevelHitWrongEvent>(
            [this](LevelHitWrongEvent& e) { Add("wrong " + std::to_string(static_cast<int>(e.Position().x))); }));
        _subscriber.Subscribe(
            EventHandler<RestoreHpEvent>([this](RestoreHpEvent& e) { Add("restored " + std::to_string(e.AddHp())); }));
        // The end of the game comes through a listener on the game and not as an event class.
        // Writing it to the same list still fixes its place among the events, such as "finished 1"
        // before "won".
        game.GameEndHandlers().AddListener([this](Game&, bool win) { Add(win ? "won" : "lost"); });
    }
    std::vector<std::string> lines;

private:
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Declared after `lines`, so it is destroyed before the vector its handlers write to.
    EventSubscriber _subscriber;
};

// Rows are filled by position, so a new field shifts the values of every row after it. The error
// comes last because only a row that expects one has to give it.
struct RulesCase {
    const char* name;
    std::vector<int32_t> sequence;
    std::vector<int32_t> segments;
    // "start", "collect N", "wrong", "restore N"
    std::vector<std::string> actions;
    // Compared as a whole list, so a missing, extra or swapped event fails the row.
    std::vector<std::string> events;
    // Hit points start at 5, lose one per wrong tap and are not held at zero: six wrong taps leave
    // -1.
    int32_t hp;
    // There are three slots even when a segment has fewer targets, and 0 marks an empty one.
    std::vector<int32_t> slots;
    // Counted from 0, and -1 once the last segment is finished.
    int32_t currentSegment;
    // The error the row logs, or empty for none.
    std::string error = {};
};

// The verb runs to the first space and the rest is its number. FAIL returns from this function
// only, so an unknown action marks the test failed while the remaining actions still run.
void Play(Game& game, const std::string& action) {
    const size_t space = action.find(' ');
    const std::string verb = action.substr(0, space);
    // Without a space, npos + 1 wraps to 0 and stoi would be handed the verb itself and throw, so
    // a bare verb gets the value 0.
    const int32_t value = space == std::string::npos ? 0 : std::stoi(action.substr(space + 1));
    if (verb == "start")
        game.StartSegment();
    else if (verb == "collect")
        game.CollectTarget(value);
    else if (verb == "wrong")
        game.HitWrongTarget({static_cast<float>(value), 0});
    else if (verb == "restore")
        game.RestoreHp(value);
    else
        FAIL() << "unknown action " << action;
}

// The parameterized tests run under "Levels/GameRules". The plain TEST cases further down share
// the suite name but do not use this fixture or its rows.
class GameRules : public testing::TestWithParam<RulesCase> {};

// The log capture is created before the game, so an error logged while the game is being built
// counts as well.
TEST_P(GameRules, EventsAndStateFollowTheActions) {
    const RulesCase& c = GetParam();
    test::LogCapture log;
    Game game(Row(4, c.sequence, c.segments));
    EventLog events(game);
    EXPECT_EQ(game.HP(), 5);
    // An empty segment is counted too: {1, 0, 1} has three segments although only two are played.
    EXPECT_EQ(game.SegmentCount(), static_cast<int32_t>(c.segments.size()));
    for (const std::string& action : c.actions) Play(game, action);
    EXPECT_EQ(events.lines, c.events);
    EXPECT_EQ(game.HP(), c.hp);
    EXPECT_EQ(game.ActiveTargets(), c.slots);
    EXPECT_EQ(game.CurrentSegment(), c.currentSegment);
    std::vector<std::string> errors = log.Errors();
    if (c.error.empty()) {
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        // Comparing with a one-element list also demands that the error is logged exactly once.
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
}

// With segments {4}, the start fills the slots with 1, 2, 3, and collecting 1 puts 4 into slot 0.
// With {1, 0, 1}, the second start goes from segment 0 straight to 2. With four ids for {2, 3},
// the second segment gets only 3 and 4 and leaves slot 2 at 0.
const RulesCase kRulesCases[] = {
    {"TwoSegmentsSecondLeavesASlotEmpty",
     {11, 12, 13, 14, 15},
     {3, 2},
     {"start", "collect 12", "collect 11", "collect 13", "start", "collect 14", "collect 15"},
     {"activated 11@0", "activated 12@1", "activated 13@2", "started 0", "collected 12@1", "collected 11@0",
      "collected 13@2", "finished 0", "activated 14@0", "activated 15@1", "started 1", "collected 14@0",
      "collected 15@1", "finished 1", "won"},
     5,
     {0, 0, 0},
     -1},
    {"CollectionRefillsItsSlotWithTheNextTarget",
     {1, 2, 3, 4},
     {4},
     {"start", "collect 1"},
     {"activated 1@0", "activated 2@1", "activated 3@2", "started 0", "collected 1@0", "activated 4@0"},
     5,
     {4, 2, 3},
     0},
    {"FiveWrongTapsLoseAndASixthLosesAgain",
     {1, 2, 3},
     {3},
     {"start", "wrong 1", "wrong 2", "wrong 3", "wrong 4", "wrong 5", "wrong 6"},
     {"activated 1@0", "activated 2@1", "activated 3@2", "started 0", "wrong 1", "wrong 2", "wrong 3", "wrong 4",
      "wrong 5", "lost", "wrong 6", "lost"},
     -1,
     {1, 2, 3},
     0},
    {"RevivalRestoresHitPointsAndPlayGoesOn",
     {1, 2},
     {2},
     {"start", "wrong 0", "wrong 0", "wrong 0", "wrong 0", "wrong 0", "restore 3", "collect 2", "collect 1"},
     {"activated 1@0", "activated 2@1", "started 0", "wrong 0", "wrong 0", "wrong 0", "wrong 0", "wrong 0", "lost",
      "restored 3", "collected 2@1", "collected 1@0", "finished 0", "won"},
     3,
     {0, 0, 0},
     -1},
    {"ShortSequenceShortensTheSegmentAndLogsOnce",
     {1, 2, 3, 4},
     {2, 3},
     {"start", "collect 1", "collect 2", "start"},
     {"activated 1@0", "activated 2@1", "started 0", "collected 1@0", "collected 2@1", "finished 0", "activated 3@0",
      "activated 4@1", "started 1"},
     5,
     {3, 4, 0},
     1,
     "Level 4 target sequence not enough"},
    {"CollectingOutsideTheCurrentSegmentChangesNothing",
     {1, 2, 3},
     {2, 1},
     {"start", "collect 3", "collect 9", "collect 1", "collect 1"},
     {"activated 1@0", "activated 2@1", "started 0", "collected 1@0"},
     5,
     {0, 2, 0},
     0},
    {"EmptySegmentIsSkipped",
     {1, 2},
     {1, 0, 1},
     {"start", "collect 1", "start", "collect 2"},
     {"activated 1@0", "started 0", "collected 1@0", "finished 0", "activated 2@0", "started 2", "collected 2@0",
      "finished 2", "won"},
     5,
     {0, 0, 0},
     -1},
    {"StartAfterTheEndFillsNothing",
     {1},
     {1},
     {"start", "collect 1", "start"},
     {"activated 1@0", "started 0", "collected 1@0", "finished 0", "won", "started -1"},
     5,
     {0, 0, 0},
     -1},
};

// Each row's name becomes part of its test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, GameRules, testing::ValuesIn(kRulesCases),
                         [](const testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

TEST(GameRules, SegmentCountsAndNextTarget) {
    Game game(Row(1, {5, 6, 7, 8, 9}, {4, 1}));
    EXPECT_EQ(game.GetSegmentFullTargetCount(0), 4);
    // A segment that has not started yet still has its full count remaining.
    EXPECT_EQ(game.GetSegmentRemainingTargetCount(1), 1);
    // No target has this id, so the check for 5 fails if the call leaves the variable untouched.
    int32_t next = -7;
    EXPECT_TRUE(game.TryGetNextTarget(next));
    EXPECT_EQ(next, 5);
    game.StartSegment();
    EXPECT_TRUE(game.TryGetNextTarget(next));
    // The start put 5, 6 and 7 into the slots, so 8 is the next to be placed. Asking does not use
    // it up.
    EXPECT_EQ(next, 8);
    game.CollectTarget(6);
    EXPECT_EQ(game.GetSegmentRemainingTargetCount(0), 3);
    // Collecting 6 brought 8 into the free slot. The 9 still in the sequence belongs to segment 1,
    // so this segment has no next target and the output is set to 0.
    EXPECT_FALSE(game.TryGetNextTarget(next));
    EXPECT_EQ(next, 0);
}

TEST(GameRules, FillActiveTargetSlotFillsOnlyAnEmptySlot) {
    Game game(Row(1, {1, 2, 3, 4}, {4}));
    game.StartSegment();
    // Slot 1 already holds 2. The call returns that id and does not use up 4, which is still there
    // to refill slot 0 on the next line.
    EXPECT_EQ(game.FillActiveTargetSlot(1), 2);
    game.CollectTarget(1);  // refills slot 0 with 4
    game.CollectTarget(4);  // nothing left to refill with
    EXPECT_EQ(game.ActiveTargets()[0], 0);
    EXPECT_EQ(game.FillActiveTargetSlot(0), 0);
}

TEST(GameRules, EventsNameTheGameAsSender) {
    Game game(Row(1, {1}, {1}));
    // EventLog subscribes without naming a dispatcher, and it hears the game because the game
    // sends through the global one.
    EXPECT_EQ(&game.Dispatcher(), &Tolmar::EventCenter::EventDispatcher::Global());
}

TEST(GameRules, AWinRaisesTheSavedLevelAndALossSavesNothing) {
    App::Data::DB::Init("rules");
    // The same number as the id of the row played below, so that winning it moves the saved level
    // from 6 to 7.
    App::Data::DB::User().SetLevel(6);
    Game game(Row(6, {1, 2}, {1, 1}));
    // The listener hands both losses and wins to the manager, so the unchanged level after the
    // loss comes from the manager's handling of `win`.
    game.GameEndHandlers().AddListener([](Game& g, bool win) { GameManager::Instance()->OnGameEnd(g, win); });
    game.StartSegment();
    // Five hits take the hit points from 5 to 0, which raises the loss.
    for (int i = 0; i < 5; ++i) game.HitWrongTarget({});
    EXPECT_EQ(App::Data::DB::User().Level(), 6);
    // The same game goes on after the loss and can still be won, one target in each of its two
    // segments.
    game.RestoreHp(1);
    game.CollectTarget(1);
    game.StartSegment();
    game.CollectTarget(2);
    EXPECT_EQ(App::Data::DB::User().Level(), 7);
    // Saved at once: a fresh read of the block sees it.
    App::Data::DB::Init("rules");
    EXPECT_EQ(App::Data::DB::User().Level(), 7);
}

}  // namespace
