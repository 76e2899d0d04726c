#include "data/data_blocks.h"

#include <algorithm>
#include <limits>

#include "events/event_dispatcher.h"

namespace App::Data {

Tolmar::EventCenter::EventDispatcher& DataBlock<>::Dispatcher() const {
    return Tolmar::EventCenter::EventDispatcher::Global();
}

int32_t BagDataBlock::GetItem(int32_t itemId) const {
    auto it = Model()->Items.find(itemId);
    return it == Model()->Items.end() ? 0 : it->second;
}

int32_t BagDataBlock::SetItemCount(int32_t itemId, int32_t count, bool save) {
    const int32_t old = GetItem(itemId);
    if (count == old) return count;
    Model()->Items[itemId] = count;
    if (save) Save();
    Tolmar::EventCenter::EventSender::DispatchEvent(this, Tolmar::EventCenter::Witness<BagItemChangeEvent>::_,
                                                    itemId, old, count);
    return count;
}

int32_t BagDataBlock::ChangeItemCount(int32_t itemId, int32_t deltaCount) {
    // Saturates at the bounds of the count: a sum past them is undefined, and would turn gold negative.
    const int64_t sum = static_cast<int64_t>(GetItem(itemId)) + deltaCount;
    const int64_t count = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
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
