#pragma once
// The desktop's consent question on screen: "Allow personalised ads?" with a Yes and a No button (the settings'
// "Personalised ads" switch changes the answer later), on a canvas of its own above every layer and the
// loading screen, made in code with the default font in the game's look, so it can show at the start-up's
// first step, before any content bundle is open.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"

namespace App::SDK {

class DesktopConsentPopup : public engine::Component {
public:
    static constexpr int SortingOrder = 110;  // above the layers (and the test ads' overlay)
    static constexpr const char* Question = "Allow personalised ads?";

    // Shows the question; `onAnswer` gets "yes" or "no" once, and the pop-up goes.
    static DesktopConsentPopup* Show(std::function<void(const std::string&)> onAnswer);
    // The question on screen now, if one is.
    static DesktopConsentPopup* Showing() { return _showing.TryGet(); }

    void OnClickYes() { Answer("yes"); }
    void OnClickNo() { Answer("no"); }
    engine::ui::Button* YesButton() const { return _yes.TryGet(); }
    engine::ui::Button* NoButton() const { return _no.TryGet(); }

    static void Register(engine::Registration<DesktopConsentPopup>& r);

private:
    void Answer(const std::string& answer);

    engine::Ptr<engine::ui::Button> _yes;
    engine::Ptr<engine::ui::Button> _no;
    std::function<void(const std::string&)> _onAnswer;
    static inline engine::Ptr<DesktopConsentPopup> _showing;
};

}  // namespace App::SDK
