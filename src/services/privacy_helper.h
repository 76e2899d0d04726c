#pragma once
// The advertising-consent question and the tracking-permission answer. CheckUMP asks the maker's consent
// plug-in to gather the player's choice; the plug-in answers later with a text message ("yes" or anything else)
// to the node named "PrivacyHelper", whose OnUMPResult records it.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/platform/java_bridge.h"

namespace Privacy {

class PrivacyHelper : public engine::Component {
public:
    static constexpr const char* NodeName = "PrivacyHelper";
    static constexpr const char* ClassName = "com.tolmar.ads.consent.GoogleMobileAdsConsentWrapper";

    // Made on first use on a node of its own that survives scene changes.
    static PrivacyHelper* Instance();
    static const char* JavaClass() { return ClassName; }
    static engine::platform::JavaValue CallAndroidFunc(
        const std::string& method, engine::platform::JavaValue args = engine::platform::JavaValue::array());

    // Keeps `onResult` (replacing one kept before) and asks the plug-in; returns at once.
    void CheckUMP(std::function<void(bool)> onResult);
    // The plug-in's answer: consent exactly when it is "yes". The callback stays kept for later answers.
    void OnUMPResult(const std::string& result);
    // Forgets the stored choice, so the question is asked again.
    void ResetUMP();
    // The player's new choice from the settings: the plug-in stores it and answers as it answers the
    // question, with the same message to OnUMPResult.
    void ChangeUMP(bool consent);
    // Always granted here: the callback runs before this returns.
    void CheckATT(std::function<void(bool)> onResult);
    void OnATTResult(const std::string& result);

    bool UMPEnabled() const { return _umpEnabled; }
    bool ATTEnabled() const { return _attEnabled; }

    static void Register(engine::Registration<PrivacyHelper>& r);

protected:
    void OnDestroy() override;

private:
    static inline engine::Ptr<PrivacyHelper> _instance;
    std::function<void(bool)> _onATTResult;
    std::function<void(bool)> _onUMPResult;
    bool _attEnabled = false;
    bool _umpEnabled = false;
};

}  // namespace Privacy
