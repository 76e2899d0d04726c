#pragma once
// The player levels from which advertisements appear, from the constant file "AdConst". Readers compare
// them with the current level: the banner and the failure interstitial when the level is greater, the pause
// interstitial when it is greater or equal.

#include <cstdint>
#include <string_view>

#include "config/config_base.h"

namespace App::Config {

class AdConst : public Tolmar::CSVConfig::ConfigBase {
public:
    void ParseConfigure(std::string_view text) override;

    int32_t BannerAdStartLevel() const { return _bannerAdStartLevel; }
    int32_t FailInterstitialStartLevel() const { return _failInterstitialStartLevel; }
    int32_t PassLevelInterstitialStartLevel() const { return _passLevelInterstitialStartLevel; }
    int32_t PauseInterstitialStartLevel() const { return _pauseInterstitialStartLevel; }

private:
    int32_t _bannerAdStartLevel = 0;
    int32_t _failInterstitialStartLevel = 0;
    int32_t _passLevelInterstitialStartLevel = 0;
    int32_t _pauseInterstitialStartLevel = 0;
};

}  // namespace App::Config
