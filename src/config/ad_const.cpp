/*
 * Copies four level thresholds by key from the AdConst text into the fields; if the text cannot be
 * read, they keep their values, 0 in a new instance.
 */
#include "config/ad_const.h"

#include "config/const_values.h"

namespace App::Config {

void AdConst::ParseConfigure(std::string_view text) {
    Tolmar::CSVConfig::ConstValues values;
    if (!values.Read(text, "AdConst")) return;
    values.Int("BannerAdStartLevel", _bannerAdStartLevel);
    values.Int("FailInterstitialStartLevel", _failInterstitialStartLevel);
    values.Int("PassLevelInterstitialStartLevel", _passLevelInterstitialStartLevel);
    values.Int("PauseInterstitialStartLevel", _pauseInterstitialStartLevel);
}

}  // namespace App::Config
