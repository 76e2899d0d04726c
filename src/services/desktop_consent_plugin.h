#pragma once
// The desktop stand-in of the consent plug-in. "gatherConsent" (node name, answer method) answers with a
// message to that node, on a later frame, never within the call: the answer of --consent when one was given;
// else the answer stored in the preferences; else, when the runner allows it, the player's answer to the
// consent pop-up (then stored); else "no". "setConsent" (node name, answer method, "yes" or "no") stores the
// settings' new choice and answers with it the same way. "reset" forgets the stored answer.

#include <optional>
#include <string>

namespace App::SDK {

struct DesktopConsentPlugin {
    static constexpr const char* PreferenceKey = "ConsentAnswer";

    // The answer of --consent ("yes" or "no"); none: ask or remember.
    static void SetAnswerSetting(std::optional<std::string> answer);
    // Windowed runs ask with the pop-up; headless ones never do.
    static void SetAskWithPopup(bool ask);
};

}  // namespace App::SDK
