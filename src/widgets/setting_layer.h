#pragma once
// SettingLayer: the settings pop-up. It shows the app and content version, the music, sound and vibration
// switches (SettingConversionView), the language drop-down (SettingLanguageView) and the legal links, and
// hides the title-bar layer while it is open.

#include <string>

#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "layers/layer_manager.h"
#include "layers/popup_layer_content.h"
#include "localisation/language_manager.h"

namespace App::UI::Setting {

class SettingLayer : public Veltrin::UI::Layer::PopupLayerContent {
public:
    static constexpr const char* ResourcePath = "ui/setting/SettingLayer";
    static constexpr const char* VersionKey = "UI_Settings_Version";
    // The legal pages. The contact page is the terms-of-service page.
    static constexpr const char* LegalSite = "https://findscape.example";
    static constexpr const char* TermsOfServicePath = "/eula.html";
    static constexpr const char* PrivacyPolicyPath = "/pp.html";

    // Loads the pop-up onto the pop-up layer without waiting.
    static void Create();

    // The app's version, ".", and the last four digits of the content version, zero-padded: 1.2.0.0037.
    static std::string VersionText(const std::string& appVersion, int32_t contentVersion);

    void ClickTermsOfService();
    void ClickUrlPrivacyPolicy();
    void ClickContactUs();
    // Opens "How to play" over the settings.
    void ClickHowToPlay();

    engine::ui::RichText* TextVersion() const { return _textVersion.TryGet(); }

    static void Register(engine::Registration<SettingLayer>& r);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshVersionText();

    engine::Ptr<engine::ui::RichText> _textVersion;
    Language::LanguageManager::EventFunc _languageChanged;
    engine::Ptr<Tolmar::Layer::LayerManager> _layers;
};

}  // namespace App::UI::Setting
