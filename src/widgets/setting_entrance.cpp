/*
 * Connects small button components to what they open: the settings pop-up through SettingLayer, or
 * the privacy page through the platform's URL opener. The components keep no state of their own.
 */
#include "widgets/setting_entrance.h"

#include "engine/platform/url_opener.h"
#include "widgets/setting_layer.h"

namespace App::UI::Setting {

void SettingEntrance::ClickSetting() { SettingLayer::Create(); }

void SettingEntrance::Register(engine::Registration<SettingEntrance>& r) {
    r.Method("ClickSetting", &SettingEntrance::ClickSetting);
}

void TermsOfUseAndPrivacyPolicy::ClickUrlPrivacyPolicy() { engine::platform::UrlOpener::Open(PrivacyPolicyUrl); }

void TermsOfUseAndPrivacyPolicy::Register(engine::Registration<TermsOfUseAndPrivacyPolicy>& r) {
    // Registered although its body is empty, so the name still resolves to a method.
    r.Method("ClickUrlTermsOfUse", &TermsOfUseAndPrivacyPolicy::ClickUrlTermsOfUse);
    r.Method("ClickUrlPrivacyPolicy", &TermsOfUseAndPrivacyPolicy::ClickUrlPrivacyPolicy);
}

ENGINE_REGISTER_COMPONENT(SettingEntrance);
ENGINE_REGISTER_COMPONENT(TermsOfUseAndPrivacyPolicy);

}  // namespace App::UI::Setting

ENGINE_REGISTER_COMPONENT(GM::GMEntrance);
