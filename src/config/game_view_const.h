#pragma once
// The effect templates of collecting a target, from the constant file "GameViewConst". Each is a shared
// asset reference ("bundle/asset"); a blank value gives none.

#include <memory>
#include <string_view>

#include "config/config_base.h"

namespace Tolmar::ABM {
class AssetRef;
}

namespace App::Config {

class GameViewConst : public Tolmar::CSVConfig::ConfigBase {
public:
    using AssetRefPtr = std::shared_ptr<Tolmar::ABM::AssetRef>;

    void ParseConfigure(std::string_view text) override;

    // Shown where a target is tapped.
    const AssetRefPtr& TargetClickEffect() const { return _targetClickEffect; }
    // The trail that travels with a collected target to its slot.
    const AssetRefPtr& TargetCollectFlyEffect() const { return _targetCollectFlyEffect; }
    // Shown at the slot when the target arrives.
    const AssetRefPtr& TargetCollectReceiveEffect() const { return _targetCollectReceiveEffect; }

private:
    AssetRefPtr _targetClickEffect;
    AssetRefPtr _targetCollectFlyEffect;
    AssetRefPtr _targetCollectReceiveEffect;
};

}  // namespace App::Config
