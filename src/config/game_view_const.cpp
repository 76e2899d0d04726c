/*
 * Reads a key/value text and turns three of its values into asset references, leaving the fields
 * alone when the read fails.
 */
#include "config/game_view_const.h"

#include "config/const_values.h"
#include "content/asset_ref.h"

namespace App::Config {

void GameViewConst::ParseConfigure(std::string_view text) {
    Tolmar::CSVConfig::ConstValues values;
    if (!values.Read(text, "GameViewConst")) return;
    values.Asset("TargetClickEffect", _targetClickEffect);
    values.Asset("TargetCollectFlyEffect", _targetCollectFlyEffect);
    values.Asset("TargetCollectReceiveEffect", _targetCollectReceiveEffect);
}

}  // namespace App::Config
