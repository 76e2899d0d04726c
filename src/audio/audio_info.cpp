/*
 * Loads a sound's clip on first use and keeps it, and holds the sound not ready for its configured
 * interval.
 */
#include "audio/audio_info.h"

#include <stdexcept>

#include "content/asset_ref.h"
#include "engine/task/awaiters.h"

namespace App::Audio {

engine::Task<std::shared_ptr<engine::AudioClip>> AudioInfo::GetClipAsync() {
    if (_clip) co_return _clip;
    const auto& asset = _config->Asset();
    if (!asset) throw std::runtime_error("The sound '" + _config->Id() + "' names no clip");
    auto data = co_await asset->LoadAsync<engine::AudioClipData>();
    if (!data) {
        throw std::runtime_error("The clip '" + asset->AssetBundlePath() + "/" + asset->AssetName() +
                                 "' of the sound '" + _config->Id() + "' did not load");
    }
    // Another call may have stored its clip during the await above, hence the second check.
    if (!_clip) _clip = engine::AudioClip::FromData(*data);  // two loads at once keep the first clip
    co_return _clip;
}

engine::Task<> AudioInfo::WaitIntervalAsync() {
    // Fractions of a millisecond are cut off: 1.2345 s waits 1234 ms.
    const auto milliseconds = static_cast<int64_t>(_config->Interval() * 1000);
    // Leaves before the flag is touched, so a sound without an interval stays ready.
    if (_config->Interval() == 0) co_return;
    _isReady = false;
    co_await engine::Delay(static_cast<double>(milliseconds) / 1000.0);
    _isReady = true;
}

}  // namespace App::Audio
