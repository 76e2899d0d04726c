#pragma once
// TestAdOverlay: the desktop test ads on screen, on a canvas of their own above every layer. A full-screen
// ad is clearly marked as a test, counts down, and has a close button from the start: closing it before the
// countdown ends is closing it early (no reward). The banner is a strip along the bottom edge.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace App::SDK {

class TestAdOverlay : public engine::Component {
public:
    static constexpr int SortingOrder = 100;  // above every layer of the layer manager
    static constexpr const char* NodeName = "TestAds";

    // Makes the overlay (a root node that survives scene changes).
    static TestAdOverlay* Create();

    // Shows a full-screen ad. `onWatched` runs when the countdown ends, `onClosed(watched)` when the close
    // button is pressed.
    void Open(const std::string& kind, float seconds, std::function<void()> onWatched,
              std::function<void(bool watched)> onClosed);
    bool Showing() const;
    float Remaining() const { return _remaining; }
    bool Watched() const { return _watched; }
    engine::ui::Button* CloseButton() const { return _closeButton.TryGet(); }
    // Closes the ad as its close button does.
    void OnClickClose();

    void SetBannerVisible(bool visible);
    bool BannerVisible() const;

    void SetPaused(bool paused) { _paused = paused; }

    static void Register(engine::Registration<TestAdOverlay>& r);

protected:
    void Update() override;

private:
    void ShowCountdown();

    engine::Ptr<engine::Node> _ad;
    engine::Ptr<engine::Node> _banner;
    engine::Ptr<engine::ui::Text> _kindText;
    engine::Ptr<engine::ui::Text> _countdownText;
    engine::Ptr<engine::ui::Button> _closeButton;

    std::string _kind;
    float _remaining = 0;
    bool _watched = false;
    bool _paused = false;
    std::function<void()> _onWatched;
    std::function<void(bool)> _onClosed;
};

}  // namespace App::SDK
