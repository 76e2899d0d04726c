#pragma once
// The sounds of the gameplay screens, by their keys in the audio table, played at once (delay 0).

namespace App::UI {

struct Sounds {
    static constexpr const char* ItemWrong = "item_wrong";
    static constexpr const char* ItemCollect = "item_collect";
    static constexpr const char* ItemCollectFinish = "item_collect_finish";
    static constexpr const char* StageDone = "stage_done";
};

void PlaySound(const char* key);

}  // namespace App::UI
