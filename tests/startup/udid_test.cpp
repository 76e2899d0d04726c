#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/db.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "startup/udid.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using App::Data::BagItemType;
using App::Data::DB;
using App::Loading::UDID;
using engine::platform::Device;

fs::path Folder() { return engine::platform::Paths::WritableFolder(); }

// A damaged identifier file used to start the player over: the save files stayed, named by the old one.
TEST(UdidTest, ADamagedIdentifierFileKeepsThePlayersProgress) {
    const std::string id = UDID::Value();
    DB::Init(id);
    DB::User().SetLevel(12);
    DB::Bag().ChangeItemCount(BagItemType::Gold, 340);

    std::ofstream(Folder() / "device-id", std::ios::trunc) << id.substr(0, 10);
    Device::Reset();  // a new run
    test::LogCapture log;
    const std::string again = UDID::Value();
    EXPECT_EQ(again, id);
    DB::Init(again);
    EXPECT_EQ(DB::User().Level(), 12);
    EXPECT_EQ(DB::Bag().GetItem(BagItemType::Gold), 340);
    EXPECT_TRUE(log.Contains("device-id")) << "what happened is logged";
}

TEST(UdidTest, TheAccountOfTheNewestSaveFileIsTaken) {
    DB::Init("old");
    DB::User().SetLevel(2);
    DB::Init("new");
    DB::User().SetLevel(3);
    // Set the times apart: a file system may give both writes the same time stamp.
    fs::last_write_time(Folder() / "old_UserDataModel.gdb", fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::ofstream(Folder() / "x.gdb.tmp") << "stray";
    std::ofstream(Folder() / "other_UserDataModel.gdb.unreadable-20260101-000000") << "kept aside";
    EXPECT_EQ(UDID::AccountOfSaveFiles(Folder()), "new");
}

TEST(UdidTest, NoSaveFilesNameNoAccount) {
    std::ofstream(Folder() / "device-id") << "x";
    EXPECT_EQ(UDID::AccountOfSaveFiles(Folder()), std::nullopt);
    EXPECT_EQ(UDID::AccountOfSaveFiles(Folder() / "missing"), std::nullopt);
}

}  // namespace
