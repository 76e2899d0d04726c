/*
 * Raises the player's gold by one on each step after the first, and the level on some of them,
 * with a line printed before and after each change.
 */
#include "app/save_soak.h"

#include "data/db.h"

namespace app {

using App::Data::BagItemType;
using App::Data::DB;

void SaveSoak::Line(const std::string& text) { out_ << "soak " << text << std::endl; }

void SaveSoak::Step() {
    if (steps_++ == 0) {
        Line("loaded level " + std::to_string(DB::User().Level()) + " gold " +
             std::to_string(DB::Bag().GetItem(BagItemType::Gold)));
        return;
    }
    const int32_t gold = DB::Bag().GetItem(BagItemType::Gold) + 1;
    Line("saving gold " + std::to_string(gold));
    DB::Bag().ChangeItemCount(BagItemType::Gold, 1);
    Line("saved gold " + std::to_string(gold));
    // steps_ already counts this call, so the level goes up on calls 5, 10, 15 and so on.
    if (steps_ % LevelEveryFrames != 0) return;
    const int32_t level = DB::User().Level() + 1;
    Line("saving level " + std::to_string(level));
    DB::User().SetLevel(level);
    Line("saved level " + std::to_string(level));
}

}  // namespace app
