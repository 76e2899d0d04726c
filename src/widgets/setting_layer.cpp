/*
 * Opens the settings pop-up through the layer manager and answers its buttons. While the pop-up
 * lives, it keeps the version line in the current language and the title-bar layer hidden. Awake
 * and OnDestroy mirror each other: what one subscribes and hides, the other unsubscribes and
 * shows.
 */
#include "widgets/setting_layer.h"

#include <cstdio>

#include "content/asset_bundle_manager.h"
#include "content/asset_bundle_utility.h"
#include "engine/core/node.h"
#include "engine/platform/url_opener.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "localisation/language_extend.h"
#include "widgets/how_to_play_layer.h"

namespace App::UI::Setting {

void SettingLayer::Create() {
    engine::Forget(Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, ResourcePath));
}

std::string SettingLayer::VersionText(const std::string& appVersion, int32_t contentVersion) {
    char digits[16];
    // Pads short numbers and leaves long ones whole: 37 becomes "0037", while 12345 stays as it is
    // and is cut to "2345" below. The result has at least four characters, so size() - 4 cannot
    // wrap around, and the longest 32-bit value fits the buffer.
    std::snprintf(digits, sizeof digits, "%04d", contentVersion);
    const std::string padded = digits;
    return appVersion + "." + padded.substr(padded.size() - 4);
}

void SettingLayer::Awake() {
    // Written once directly, since the handler added below runs only on a language change.
    RefreshVersionText();
    // The version is an argument of the text, so a language change writes it again.
    engine::Ptr<SettingLayer> self(this);
    // Kept in a member because OnDestroy has to pass the same handler to remove it.
    _languageChanged = Language::LanguageManager::MakeEventFunc([self] {
        if (SettingLayer* live = self.TryGet()) live->RefreshVersionText();
    });
    Language::LanguageManager::Instance().AddEventHandler(_languageChanged);
    // The title bar's whole layer: the bar keeps its own state beneath, so one hidden during play (the
    // settings opened from the pause screen) stays hidden when the settings close.
    _layers = engine::Ptr<Tolmar::Layer::LayerManager>(Tolmar::Layer::LayerManager::Instance());
    _layers.Get()->SetLayerVisible(LayerTag::TitleBar, false);
}

void SettingLayer::OnDestroy() {
    // Exists is asked first so that teardown does not reach for a language manager that is already
    // gone.
    if (Language::LanguageManager::Exists()) Language::LanguageManager::Instance().RemoveEventHandler(_languageChanged);
    // Uses the reference stored in Awake, so a layer manager destroyed earlier is simply skipped.
    if (auto* layers = _layers.TryGet()) layers->SetLayerVisible(LayerTag::TitleBar, true);
}

void SettingLayer::RefreshVersionText() {
    const std::string version =
        VersionText(Tolmar::ABM::AppVersion(), Tolmar::ABM::AssetBundleManager::Instance()->VersionNumber());
    // The version goes in as a format argument, leaving the words around it to the translated
    // text.
    Language::LanguageExtendRichText::SetLang(_textVersion.TryGet(), VersionKey, Language::FormatArgs(version));
}

void SettingLayer::ClickTermsOfService() {
    // The constants are plain C strings, so one must become a std::string before + can join them.
    engine::platform::UrlOpener::Open(std::string(LegalSite) + TermsOfServicePath);
}

void SettingLayer::ClickUrlPrivacyPolicy() {
    engine::platform::UrlOpener::Open(std::string(LegalSite) + PrivacyPolicyPath);
}

void SettingLayer::ClickHowToPlay() { engine::Forget(App::UI::HowToPlayLayer::ShowAsync()); }

void SettingLayer::ClickContactUs() { engine::platform::UrlOpener::Open(std::string(LegalSite) + TermsOfServicePath); }

void SettingLayer::Register(engine::Registration<SettingLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Field("_textVersion", &SettingLayer::_textVersion);
    r.Method("ClickTermsOfService", &SettingLayer::ClickTermsOfService);
    r.Method("ClickUrlPrivacyPolicy", &SettingLayer::ClickUrlPrivacyPolicy);
    r.Method("ClickContactUs", &SettingLayer::ClickContactUs);
    r.Method("ClickHowToPlay", &SettingLayer::ClickHowToPlay);
}

ENGINE_REGISTER_COMPONENT(SettingLayer);

}  // namespace App::UI::Setting
