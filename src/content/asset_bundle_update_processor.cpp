/*
 * Asks the content server for its version number during loading and turns a download's progress
 * into loading texts and result flags. LoadVersionInfo runs as a routine over many frames: it
 * fetches "version.txt" from under the configured root, parses it and queues another routine when
 * the server's number is higher. The listener callbacks write the shared flags, the progress value
 * and the stopwatch, which the header's getters read. OnUpdateNeeded has to come first, since time
 * is only measured once it has started the stopwatch. The root must be set before LoadVersionInfo
 * first advances, because the address is built then.
 */
#include "content/asset_bundle_update_processor.h"

#include <cctype>
#include <charconv>
#include <memory>

#include "content/asset_bundle_manager.h"
#include "content/asset_bundle_utility.h"
#include "engine/core/time.h"
#include "engine/platform/http/http.h"
#include "loading/loading_manager.h"

namespace App::Loading {

namespace {

// A function-local static is built on first use, so other static initialisers can read or set the
// root without depending on initialisation order.
std::string& RootSetting() {
    static std::string root;
    return root;
}

// A decimal integer with white space around it, as the server writes the version number.
std::optional<int32_t> ParseVersionNumber(std::string_view text) {
    // isspace is undefined for negative values, so bytes above 127 are made unsigned first.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading "-" but no "+", so the plus sign is taken off by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text: " 42\r\n" gives 42, while "42a" gives none.
    // "3000000000" overflows int32_t and gives none too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// value = scaled / 10^10, printed with the ".##" pattern of a single-precision number: first rounded to the
// seven significant digits such a number prints with (half to even), then to two decimals (half up). No
// digit before the point for values below 1, no point when no decimal remains.
std::string FormatTwoDecimals(uint64_t scaled) {
    // Integer arithmetic keeps both roundings exact. For 1234567 bytes, scaled is 12056318359375
    // (1205.6318359375). It has 14 digits, so unit is 10^7 and the remainder 8359375 rounds it up
    // to 12056320000000. In hundredths that is 120563, printed as "1205.63".
    constexpr uint64_t kScale = 10'000'000'000ull;
    uint64_t digits = 0;
    for (uint64_t rest = scaled; rest > 0; rest /= 10) ++digits;
    if (digits > 7) {
        uint64_t unit = 1;
        for (uint64_t i = 7; i < digits; ++i) unit *= 10;
        const uint64_t below = scaled % unit;
        scaled -= below;
        // On an exact tie the last kept digit decides: an odd one goes up, an even one stays.
        if (below * 2 > unit || (below * 2 == unit && (scaled / unit) % 2 == 1)) scaled += unit;
    }
    constexpr uint64_t kHundredth = kScale / 100;
    scaled = (scaled + kHundredth / 2) / kHundredth;  // in hundredths
    const uint64_t whole = scaled / 100;
    const uint64_t hundredths = scaled % 100;
    std::string text = whole > 0 ? std::to_string(whole) : std::string();
    // The tens digit is written even when it is 0, so 5 hundredths become ".05"; a trailing zero
    // is dropped, so 50 become ".5".
    if (hundredths != 0) {
        text += '.';
        text += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
    }
    return text;
}

}  // namespace

const std::string& VersionServerConfig::Root() { return RootSetting(); }

void VersionServerConfig::SetRoot(std::string root) { RootSetting() = std::move(root); }

std::string AssetBundleUpdateProcessor::GetUpdateServerRoot() {
    return VersionServerConfig::Root() + "/patch/" + std::string(VersionServerConfig::Platform) + "/" +
           Tolmar::ABM::AppVersion() + "/";
}

// The coroutine keeps using this object and `watch` between advances, so both must stay alive
// until it ends.
engine::Routine<float> AssetBundleUpdateProcessor::LoadVersionInfo(LoadStepWatch& watch) {
    LoadStepWatch::WatchStep step = watch.NewStep("LoadVersionInfo");
    LoadingManager::Instance()->SetInfo("Check update...");
    if (engine::platform::Http::InternetReachability() == engine::platform::NetworkReachability::NotReachable) {
        step.Dispose();
        co_return;
    }

    engine::platform::HttpOptions options;
    options.timeoutSeconds = VersionRequestSeconds;
    options.maxBodyBytes = MaxVersionBytes;
    engine::platform::HttpRequest request =
        engine::platform::Http::Get(GetUpdateServerRoot() + "version.txt", std::move(options));
    // Frame time is added before the test, so with frames of 0.5 s the routine yields 11 times and
    // leaves the loop on the twelfth pass.
    float timer = 0;
    while (!request.IsDone()) {
        timer += engine::Time::DeltaTime();
        if (timer >= VersionRequestSeconds) break;  // the request runs out on its own
        co_yield request.Progress().Fraction();
    }

    // IsDone is asked again because the loop also ends on the time limit. In that case, or when
    // the request failed, _remoteVersion stays as it was and loading goes on.
    if (request.IsDone() && request.Response().Succeeded()) {
        _remoteVersion = ParseVersionNumber(request.Response().Text());
        // An unreadable answer leaves _remoteVersion empty, so it is tested before being
        // dereferenced. Equal or lower server numbers queue nothing.
        if (_remoteVersion && Tolmar::ABM::AssetBundleManager::Instance()->VersionNumber() < *_remoteVersion) {
            LoadingManager::Instance()->CreateLoadingProcess(std::make_unique<engine::Routine<float>>(CheckUpdate()));
        }
    }
    co_yield 1.f;
    step.Dispose();
}

engine::Routine<float> AssetBundleUpdateProcessor::CheckUpdate() {
    co_yield 0.f;
    co_yield 1.f;
}

// Restarts the stopwatch and clears its earlier result. Until _needUpdate is set here,
// StopStopwatch does nothing and UpdateMilliseconds returns 0. For 20 MiB the first text is
// "Loading...KB/20MB", because a size of 0 prints no digits.
void AssetBundleUpdateProcessor::OnUpdateNeeded(uint64_t totalSize) {
    _stopwatchStart = std::chrono::steady_clock::now();
    _stopwatchElapsed.reset();
    _needUpdate = true;
    Tolmar::ABM::AssetBundleManager::Instance()->StartUpdating();
    LoadingManager::Instance()->SetInfo("Loading..." + GetLoadSizeInfo(0, totalSize));
    _updateProgress = 0;
}

void AssetBundleUpdateProcessor::OnDownloadProgress(uint64_t downloadedSize, uint64_t totalSize) {
    // An empty download counts as complete, which also avoids dividing zero by zero.
    _updateProgress = totalSize == 0 ? 1.f : static_cast<float>(downloadedSize) / static_cast<float>(totalSize);
    LoadingManager::Instance()->SetInfo(GetLoadSizeInfo(downloadedSize, totalSize));
}

// On failure _updateProgress keeps the last reported value; only success moves it to 1.
void AssetBundleUpdateProcessor::OnDownloadFinished(bool success, uint64_t downloadedSize, uint64_t totalSize) {
    if (success) {
        _updateProgress = 1;
        UpdateFinished(totalSize);
    } else {
        UpdateFailed(downloadedSize);
    }
}

void AssetBundleUpdateProcessor::UpdateFinished(uint64_t /*totalSize*/) {
    _updateSucceed = true;
    _updateFinished = true;
    StopStopwatch();
}

// IsUpdateFinished becomes true after a failure as well, so callers need UpdateSucceed to tell the
// outcomes apart.
void AssetBundleUpdateProcessor::UpdateFailed(uint64_t /*downloadedSize*/) {
    _updateSucceed = false;
    _updateFinished = true;
    StopStopwatch();
}

void AssetBundleUpdateProcessor::StopStopwatch() {
    // The first stop wins: later calls find a value and leave the measured time alone.
    if (_needUpdate && !_stopwatchElapsed) _stopwatchElapsed = std::chrono::steady_clock::now() - _stopwatchStart;
}

int64_t AssetBundleUpdateProcessor::UpdateMilliseconds() const {
    if (!_needUpdate) return 0;
    // While the download runs this is the time so far; once stopped it stays fixed.
    const auto elapsed = _stopwatchElapsed.value_or(std::chrono::steady_clock::now() - _stopwatchStart);
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

std::string AssetBundleUpdateProcessor::Size2String(uint64_t size) {
    // At the 10 MiB limit the product is about 1.02 * 10^14, far within 64 bits. Larger sizes use
    // integer division, so one byte short of 20 MiB prints "19MB".
    if (size <= 10u * 1024 * 1024) {
        // size / 1024 exactly, in units of 10^-10: 1/1024 is 0.0009765625.
        return FormatTwoDecimals(static_cast<uint64_t>(size) * 9'765'625ull) + "KB";
    }
    return std::to_string(size / 1024 / 1024) + "MB";
}

std::string AssetBundleUpdateProcessor::GetLoadSizeInfo(uint64_t loadedSize, uint64_t totalSize) {
    return Size2String(loadedSize) + "/" + Size2String(totalSize);
}

}  // namespace App::Loading
