#pragma once
// Small settings-related components: SettingEntrance (a settings button that opens the settings pop-up),
// TermsOfUseAndPrivacyPolicy (a pair of legal-link buttons for other screens) and GM::GMEntrance (a marker
// with no behaviour).

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace App::UI::Setting {

class SettingEntrance : public engine::Component {
public:
    void ClickSetting();
    static void Register(engine::Registration<SettingEntrance>& r);
};

class TermsOfUseAndPrivacyPolicy : public engine::Component {
public:
    // The second privacy-policy page, on the publisher's own site.
    static constexpr const char* PrivacyPolicyUrl = "http://privacy.findscape.example/privacy-policy.html";

    // Opens nothing: the terms of use have no page of their own.
    void ClickUrlTermsOfUse() {}
    void ClickUrlPrivacyPolicy();
    static void Register(engine::Registration<TermsOfUseAndPrivacyPolicy>& r);
};

}  // namespace App::UI::Setting

namespace GM {

class GMEntrance : public engine::Component {
public:
    static void Register(engine::Registration<GMEntrance>&) {}
};

}  // namespace GM
