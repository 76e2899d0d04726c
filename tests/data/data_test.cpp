/*
 * Checks how account data is saved, loaded and recovered, using real files in the writable folder.
 * A test selects an account with DB::Init, changes blocks through DB's accessors, then calls
 * DB::Init again, which stands for a restart because it replaces the values in memory with those
 * on disk. The exact file listings need a folder without leftovers from an earlier test. Later
 * tests spoil files or limit the disk space, then compare the level in memory, the level on disk,
 * the events and the log. The last one covers the encryption by itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/db.h"
#include "data/game_encrypt.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/crypto.h"
#include "engine/platform/paths.h"
#include "events/event_center.h"
#include "support/log_capture.h"

using namespace App::Data;
namespace fs = std::filesystem;

namespace {

fs::path Folder() { return engine::platform::Paths::WritableFolder(); }

// Sorted because directory_iterator gives no fixed order, and the tests compare whole lists.
// Temporary and set-aside files show up here too, so a leftover makes a comparison fail.
std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataTest, FirstStartHasDefaultsAndWritesNothing) {
    DB::Init("A");
    EXPECT_EQ(DB::User().Level(), 1);
    EXPECT_TRUE(DB::Settings().MusicOn());
    EXPECT_TRUE(DB::Settings().SoundOn());
    EXPECT_TRUE(DB::Settings().VibrateOn());
    EXPECT_EQ(DB::Settings().Language(), "");
    EXPECT_EQ(DB::Bag().GetItem(BagItemType::Gold), 0);
    EXPECT_TRUE(DB::Bag().Model()->Items.empty()) << "GetItem adds no entry";
    EXPECT_TRUE(Files().empty());
}

TEST(DataTest, ChangeWritesOnlyThatBlockAndSurvivesARestart) {
    DB::Init("A");
    DB::Settings().SetMusicOn(true);  // its current value: still written
    EXPECT_EQ(Files(), (std::vector<std::string>{"A_SettingsDataModel.gdb"}));
    DB::Settings().SetMusicOn(false);
    DB::Settings().SetLanguage("ChineseSimplified");
    DB::User().SetLevel(7);
    DB::Bag().ChangeItemCount(BagItemType::Gold, 250);
    // Loads account A from disk again, so the checks below read what was saved and not what the
    // setters left in memory.
    DB::Init("A");
    EXPECT_FALSE(DB::Settings().MusicOn());
    EXPECT_EQ(DB::Settings().Language(), "ChineseSimplified");
    EXPECT_EQ(DB::User().Level(), 7);
    EXPECT_EQ(DB::Bag().GetItem(BagItemType::Gold), 250);
}

TEST(DataTest, TwoAccountsKeepSeparateFiles) {
    DB::Init("A");
    DB::User().SetLevel(5);
    DB::Init("B");
    // B starts from the default level although A's 5 was in memory a moment ago: Init must not
    // carry values across accounts.
    EXPECT_EQ(DB::User().Level(), 1);
    DB::User().SetLevel(9);
    DB::Init("A");
    EXPECT_EQ(DB::User().Level(), 5);
    EXPECT_EQ(Files(), (std::vector<std::string>{"A_UserDataModel.gdb", "B_UserDataModel.gdb"}));
}

TEST(DataTest, BagChangesSaveAndAnnounce) {
    using namespace Tolmar::EventCenter;
    DB::Init("A");
    std::vector<std::tuple<int, int, int>> events;
    // The handler keeps a reference to events, so the vector is declared first and outlives the
    // subscriber.
    EventSubscriber subscriber;
    subscriber.Subscribe(EventHandler<BagItemChangeEvent>(
        [&](BagItemChangeEvent& e) { events.emplace_back(e.ItemId(), e.OriginCount(), e.CurrentCount()); }));
    // A delta of 0 on an item the bag does not hold leaves the count at 0, so neither an event nor
    // a save follows.
    DB::Bag().ChangeItemCount(BagItemType::Gold, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Files().empty()) << "an unchanged count saves nothing";
    DB::Bag().SetItemCount(1, 3);
    // The same count again changes nothing, so the expected list holds a single event for these
    // two calls.
    DB::Bag().SetItemCount(1, 3);
    // Gold is item 1, so this goes on from the 3 set above: 3 - 5 = -2. A count may go below zero;
    // it is not cut off at 0.
    EXPECT_EQ(DB::Bag().ChangeItemCount(BagItemType::Gold, -5), -2);
    EXPECT_EQ(events, (std::vector<std::tuple<int, int, int>>{{1, 0, 3}, {1, 3, -2}}));
    // The third argument switches the save off: the 4 stays in memory and is lost with the next
    // Init.
    DB::Bag().SetItemCount(2, 4, false);
    DB::Init("A");
    EXPECT_EQ(DB::Bag().GetItem(1), -2);
    EXPECT_EQ(DB::Bag().GetItem(2), 0) << "a change without save is not on disk";
}

// One addition to a count: start + delta must give expected, held within the int32_t range. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Saturation {
    const char* name;
    int32_t start;
    int32_t delta;
    int32_t expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const Saturation& s, std::ostream* out) { *out << s.name; }

class BagSaturationTest : public testing::TestWithParam<Saturation> {};

// A sum past the count's bounds used to be undefined behaviour; gold must never turn negative by overflow.
TEST_P(BagSaturationTest, ChangeItemCountStopsAtTheBoundsOfTheCount) {
    DB::Init("A");
    DB::Bag().SetItemCount(1, GetParam().start);
    EXPECT_EQ(DB::Bag().ChangeItemCount(BagItemType::Gold, GetParam().delta), GetParam().expected);
    // The reload shows that the bounded value, not just the returned one, reached the file.
    DB::Init("A");
    EXPECT_EQ(DB::Bag().GetItem(BagItemType::Gold), GetParam().expected);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// The first four cases leave the range and stop at a bound. The last two stay inside and must come
// out exact: (kMax - 10) + 10 = kMax, and 2147483647 - 2147483648 = -1.
INSTANTIATE_TEST_SUITE_P(Bounds, BagSaturationTest,
                         testing::Values(Saturation{"OnePastTheMaximum", kMax, 1, kMax},
                                         Saturation{"MaximumPlusMaximum", kMax - 5, kMax, kMax},
                                         Saturation{"OnePastTheMinimum", kMin, -1, kMin},
                                         Saturation{"MinimumPlusMinimum", -3, kMin, kMin},
                                         Saturation{"UpToTheMaximumExactly", kMax - 10, 10, kMax},
                                         Saturation{"DownFromTheMaximum", kMax, kMin, -1}),
                         [](const testing::TestParamInfo<Saturation>& info) { return info.param.name; });

// A kill between writing "<file>.tmp" and renaming it leaves the temporary file behind.
TEST(DataTest, AStrayTemporaryFileIsRemovedWhenTheBlockLoads) {
    DB::Init("A");
    DB::User().SetLevel(4);
    std::ofstream(Folder() / "A_UserDataModel.gdb.tmp") << "half a save";
    // The bag has no complete file here, so its stray temporary must go without a bag file
    // appearing in its place.
    std::ofstream(Folder() / "A_BagDataModel.gdb.tmp") << "a first save that never finished";
    DB::Init("A");
    EXPECT_EQ(DB::User().Level(), 4);
    EXPECT_EQ(Files(), (std::vector<std::string>{"A_UserDataModel.gdb"}));
}

TEST(DataTest, UnreadableFileIsKeptAsideAndOnlyThatBlockStartsAnew) {
    DB::Init("A");
    DB::User().SetLevel(12);
    DB::Bag().ChangeItemCount(BagItemType::Gold, 40);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"garbage", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "not a save file"; }},
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts by loading what the previous one left, then saves level 12, so spoil
        // always gets a complete file to damage.
        DB::Init("A");
        DB::User().SetLevel(12);
        fs::path user = Folder() / "A_UserDataModel.gdb";
        c.spoil(user);
        // Created after the file is spoiled, so the one error counted below comes from the Init
        // that follows.
        test::LogCapture log;
        DB::Init("A");
        EXPECT_EQ(DB::User().Level(), 1) << "the spoiled block starts from its defaults";
        EXPECT_EQ(DB::Bag().GetItem(BagItemType::Gold), 40) << "the other blocks load as usual";
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("A_UserDataModel.gdb"), std::string::npos) << log.Errors()[0];
        // Loading moves the bad file away and writes no replacement; a new one appears with the
        // next save.
        EXPECT_FALSE(fs::exists(user));
        int kept = 0;
        // Adds 1 for each matching name. Files kept in earlier rounds may still be there, hence at
        // least one below and not exactly one.
        for (auto& name : Files()) kept += name.starts_with("A_UserDataModel.gdb.unreadable-");
        EXPECT_GE(kept, 1) << "the unreadable file is kept beside the new one";
        DB::User().SetLevel(2);
        DB::Init("A");
        EXPECT_EQ(DB::User().Level(), 2);
    }
}

TEST(DataTest, FileOfAnotherAccountOrWithoutTheKeyIsUnreadable) {
    DB::Init("B");
    DB::User().SetLevel(3);
    fs::copy_file(Folder() / "B_UserDataModel.gdb", Folder() / "A_UserDataModel.gdb");  // another password
    // Gives B a settings file to copy: it belongs to the right account but holds another block's
    // entry.
    DB::Settings().SetSoundOn(false);
    fs::copy_file(Folder() / "B_SettingsDataModel.gdb", Folder() / "B_BagDataModel.gdb");  // no bag entry
    test::LogCapture log;
    DB::Init("A");
    EXPECT_EQ(DB::User().Level(), 1);
    DB::Init("B");
    EXPECT_EQ(DB::User().Level(), 3);
    EXPECT_EQ(DB::Bag().GetItem(BagItemType::Gold), 0);
    // One error for A's user file and one for B's bag file; B's own user file loads without any.
    EXPECT_EQ(log.Errors().size(), 2u);
}

// The room left on the disk, for one test: a write that needs more fails inside write(2) as a full disk does.
class DiskSpace {
public:
    explicit DiskSpace(uint64_t bytes) { engine::platform::SimulateDiskSpace(bytes); }
    // Lifts the limit even when a failed ASSERT leaves the test early, so later tests can write
    // again.
    ~DiskSpace() { engine::platform::SimulateDiskSpace(std::nullopt); }
};

// Reads the account's file through a plant of its own, past the values DB holds in memory. Without
// a stored block it gives the model's default level.
int StoredLevel(const std::string& account) {
    SaveFilePlant plant(account);
    return plant.LoadData<UserDataModel>(UserDataBlock::Name()).value_or(UserDataModel{}).Level;
}

// A full disk (no room at all, or room for part of the file): the save neither raises nor touches the last
// complete file; it is announced, play goes on with the level in memory, and the next save of any block
// writes it.
class FullDiskTest : public testing::TestWithParam<uint64_t> {};

TEST_P(FullDiskTest, KeepsTheLastSaveAndWritesAgainWithTheNextSave) {
    using namespace Tolmar::EventCenter;
    DB::Init("A");
    DB::User().SetLevel(3);
    std::vector<std::pair<std::string, std::string>> failures;
    EventSubscriber subscriber;
    subscriber.Subscribe(EventHandler<DataSaveFailedEvent>(
        [&](DataSaveFailedEvent& e) { failures.emplace_back(e.Block(), e.Reason()); }));
    test::LogCapture log;
    {
        // The limit ends with this scope, so there is room again for the save further down.
        DiskSpace room(GetParam());
        EXPECT_NO_THROW(DB::User().SetLevel(4));
        EXPECT_NO_THROW(DB::User().SetLevel(5));
    }
    EXPECT_EQ(DB::User().Level(), 5);
    EXPECT_EQ(StoredLevel("A"), 3);
    EXPECT_EQ(Files(), (std::vector<std::string>{"A_UserDataModel.gdb"})) << "no temporary is left";
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].first, "UserDataModel");
    EXPECT_NE(failures[0].second.find("No space left on device"), std::string::npos) << failures[0].second;
    EXPECT_TRUE(log.Contains("Save of UserDataModel failed"));
    // Two failed saves list the block once. The comparison is by address, so it must be the very
    // object DB::User() returns.
    EXPECT_EQ(DataBlock<>::Unsaved(), (std::vector<DataBlock<>*>{&DB::User()}));

    DB::Bag().ChangeItemCount(BagItemType::Gold, 10);  // room again: this save writes the level too
    EXPECT_TRUE(DataBlock<>::Unsaved().empty());
    EXPECT_EQ(StoredLevel("A"), 5);
    EXPECT_EQ(failures.size(), 2u);
}

// The limits are in bytes. 100 must stay below the size of the saved file, or the second case
// would no longer run out of room. The std::string in one branch makes the lambda return a string
// for both.
INSTANTIATE_TEST_SUITE_P(Room, FullDiskTest, testing::Values(0, 100), [](const testing::TestParamInfo<uint64_t>& info) {
    return info.param == 0 ? std::string("NoRoomAtAll") : "RoomForPartOfTheFile";
});

// A handler of the failure that raises does not make the save raise: the caller is often a button.
TEST(DataTest, AFailingHandlerOfASaveFailureDoesNotReachTheCaller) {
    using namespace Tolmar::EventCenter;
    DB::Init("A");
    EventSubscriber subscriber;
    subscriber.Subscribe(
        EventHandler<DataSaveFailedEvent>([](DataSaveFailedEvent&) { throw std::runtime_error("x"); }));
    test::LogCapture log;
    DiskSpace room(0);
    // Two failures in a row: the save finds no room, then the handler told about it throws.
    // Neither may escape, and the new count stays in memory.
    EXPECT_NO_THROW(DB::Bag().ChangeItemCount(BagItemType::Gold, 5));
    EXPECT_EQ(DB::Bag().GetItem(BagItemType::Gold), 5);
}

// The id becomes the start of a file name, as in "A_UserDataModel.gdb", so an empty id, a parent
// folder or either kind of slash must be refused.
TEST(DataTest, AccountIdThatIsNotAFileNameIsRefused) {
    for (const char* id : {"", "..", "a/b", "..\\x"}) {
        EXPECT_THROW(DB::Init(id), std::invalid_argument) << id;
    }
}

TEST(GameEncryptTest, RoundTripAndSettings) {
    // The five-character first argument is rejected; the call below passes eight characters for
    // both.
    EXPECT_THROW(GameEncrypt::Configure("short", "12345678"), std::invalid_argument);
    GameEncrypt::Configure("k3y-8chr", "iv-8char");
    std::string cipher = GameEncrypt::Encrypt("金币 250");
    EXPECT_EQ(GameEncrypt::Decrypt(cipher), "金币 250");
    // The cipher text is Base64, which comes in groups of four characters.
    EXPECT_EQ(cipher.size() % 4, 0u);
    EXPECT_THROW(GameEncrypt::Decrypt("not base64!"), engine::platform::CryptoError);
    // This is valid Base64, so the error has to come from decrypting its eight bytes and not from
    // decoding the text.
    EXPECT_THROW(GameEncrypt::Decrypt(engine::platform::Base64Encode("12345678")), engine::platform::CryptoError);
}

}  // namespace
