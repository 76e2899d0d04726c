/*
 * Keeps the player's models in memory and writes them through the plant, with one process-wide
 * list of blocks whose last write failed. A setter changes the model and calls Save, which retries
 * the listed blocks before writing its own; TryWrite takes a block off the list or puts it on.
 * Accessors use the model without a null check, so Setup and Load must run first.
 */
#include "data/data_blocks.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "events/event_dispatcher.h"

namespace App::Data {

Tolmar::EventCenter::EventDispatcher& DataBlock<>::Dispatcher() const {
    return Tolmar::EventCenter::EventDispatcher::Global();
}

// A destroyed block must leave the list, or the next Save of another block would call through a
// dangling pointer.
DataBlock<>::~DataBlock() { std::erase(UnsavedBlocks(), this); }

void DataBlock<>::Setup(IDataPlant* plant) {
    _plant = plant;
    std::erase(UnsavedBlocks(), this);
}

std::vector<DataBlock<>*>& DataBlock<>::UnsavedBlocks() {
    static auto* blocks = new std::vector<DataBlock<>*>();  // never destroyed: static blocks leave at exit
    return *blocks;
}

void DataBlock<>::Save() {
    // The files catch up with memory in the order they fell behind.
    const std::vector<DataBlock<>*> behind = UnsavedBlocks();
    // The loop walks a copy because TryWrite erases from the shared list on success, which would
    // invalidate iterators into it. This block is skipped here so that it is written once, last.
    for (DataBlock<>* block : behind) {
        if (block != this) block->TryWrite();
    }
    TryWrite();
}

void DataBlock<>::TryWrite() {
    std::vector<DataBlock<>*>& unsaved = UnsavedBlocks();
    std::string reason;
    try {
        Write();
        std::erase(unsaved, this);
        return;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // A block that fails again keeps its place and is not listed twice.
    if (std::find(unsaved.begin(), unsaved.end(), this) == unsaved.end()) unsaved.push_back(this);
    engine::Debug::LogError("Save of " + BlockName() + " failed: " + reason +
                            " (kept in memory; written again with the next save)");
    try {
        Tolmar::EventCenter::EventSender::DispatchEvent(this, Tolmar::EventCenter::Witness<DataSaveFailedEvent>::_,
                                                        BlockName(), reason);
    } catch (...) {
        // A handler's failure must not turn the save into one: the caller is often a button's callback.
        engine::Debug::LogException(std::current_exception(), "DataSaveFailedEvent");
    }
}

int32_t BagDataBlock::GetItem(int32_t itemId) const {
    auto it = Model()->Items.find(itemId);
    return it == Model()->Items.end() ? 0 : it->second;
}

int32_t BagDataBlock::SetItemCount(int32_t itemId, int32_t count, bool save) {
    const int32_t old = GetItem(itemId);
    if (count == old) return count;
    Model()->Items[itemId] = count;
    // Saving comes before the event, so handlers run after the write was tried. A failed write
    // does not raise, so the change is still announced.
    if (save) Save();
    Tolmar::EventCenter::EventSender::DispatchEvent(this, Tolmar::EventCenter::Witness<BagItemChangeEvent>::_, itemId,
                                                    old, count);
    return count;
}

int32_t BagDataBlock::ChangeItemCount(int32_t itemId, int32_t deltaCount) {
    // Saturates at the bounds of the count: a sum past them is undefined, and would turn gold negative.
    const int64_t sum = static_cast<int64_t>(GetItem(itemId)) + deltaCount;
    // With 2147483000 held, adding 1000 gives 2147484000, which is cut to 2147483647. Adding more
    // then leaves the count unchanged, so SetItemCount neither saves nor announces.
    const int64_t count =
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return SetItemCount(itemId, static_cast<int32_t>(count), true);
}

void SettingsDataBlock::SetMusicOn(bool on) {
    Model()->MusicOn = on;
    Save();
}
void SettingsDataBlock::SetSoundOn(bool on) {
    Model()->SoundOn = on;
    Save();
}
void SettingsDataBlock::SetVibrateOn(bool on) {
    Model()->VibrateOn = on;
    Save();
}
void SettingsDataBlock::SetLanguage(std::string language) {
    Model()->Language = std::move(language);
    Save();
}

void UserDataBlock::SetLevel(int32_t level) {
    Model()->Level = level;
    Save();
}

}  // namespace App::Data
