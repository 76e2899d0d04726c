#pragma once
// The game's three blocks: the bag of currency items, the player's options and the player's progress.
// Every change is saved at once.

#include <string>

#include "data/data_block.h"
#include "data/data_models.h"
#include "events/event.h"

namespace App::Data {

// An item count changed: (item id, count before, count after).
class BagItemChangeEvent : public Tolmar::EventCenter::EventBase<int, int, int> {
public:
    int ItemId() const { return Field1(); }
    int OriginCount() const { return Field2(); }
    int CurrentCount() const { return Field3(); }
};

class BagDataBlock : public DataBlock<BagDataModel> {
public:
    int32_t GetItem(BagItemType itemType) const { return GetItem(static_cast<int32_t>(itemType)); }
    // The stored count, or 0 (without adding an entry).
    int32_t GetItem(int32_t itemId) const;
    // Stores, saves (when asked) and announces a changed count; an unchanged count does nothing.
    int32_t SetItemCount(int32_t itemId, int32_t count, bool save = true);
    int32_t ChangeItemCount(BagItemType itemType, int32_t deltaCount) {
        return ChangeItemCount(static_cast<int32_t>(itemType), deltaCount);
    }
    int32_t ChangeItemCount(int32_t itemId, int32_t deltaCount);
};

// Setters save whether or not the value changed.
class SettingsDataBlock : public DataBlock<SettingsDataModel> {
public:
    bool MusicOn() const { return Model()->MusicOn; }
    void SetMusicOn(bool on);
    bool SoundOn() const { return Model()->SoundOn; }
    void SetSoundOn(bool on);
    bool VibrateOn() const { return Model()->VibrateOn; }
    void SetVibrateOn(bool on);
    const std::string& Language() const { return Model()->Language; }
    void SetLanguage(std::string language);
};

class UserDataBlock : public DataBlock<UserDataModel> {
public:
    int32_t Level() const { return Model()->Level; }
    void SetLevel(int32_t level);
};

}  // namespace App::Data
