/*
 * Looks up localised texts by key and writes them to labels, with format arguments filled in, and
 * loads the pictures that such texts name. Where no key is passed, it comes from the localised
 * component on the target's node. The components call SetLang from their OnSet, and SetLangKey
 * calls OnSet in turn; SetLang does not call back, so this ends.
 */
#include "localisation/language_extend.h"

#include <fstream>
#include <iterator>

#include "engine/bundle/texture.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/paths.h"
#include "localisation/language_components.h"

namespace Language {

namespace {

LanguageBase* ComponentOf(engine::Component* target) { return target ? target->GetComponent<LanguageBase>() : nullptr; }

std::shared_ptr<engine::Sprite> LoadPicture(const std::string& name) {
    const auto path =
        engine::platform::Paths::ResourcesFolder() / (std::string(LanguageManager::PictureFolder) + name + ".png");
    std::ifstream in(path, std::ios::binary);
    // A missing file gives null without a log entry, while a file that fails to decode is logged
    // below. The caller sees null in both cases.
    if (!in) return nullptr;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        engine::DecodedImage image = engine::DecodePng(bytes);
        const float width = static_cast<float>(image.width), height = static_cast<float>(image.height);
        auto texture = std::make_shared<engine::Texture>(image.width, image.height, std::move(image.rgba));
        return std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, width, height}, engine::Vector2{0.5f, 0.5f},
                                                100.0f, std::vector<engine::Polygon>{});
    } catch (const std::exception& e) {
        engine::Debug::LogError(path.string() + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

std::string LanguageExtendText::Lookup(const std::string& key, const foundation::FormatArguments& param) {
    std::string text;
    if (!LanguageManager::Instance().GetLanguage(key, text)) {
        engine::Debug::LogWarning("Text键值不存在:" + key);
        text = key;
    }
    // Without arguments the text is not parsed, so "{0}" and doubled braces stay as written.
    return param.empty() ? text : foundation::FormatComposite(text, param);
}

void LanguageExtendText::SetLangKey(engine::ui::Text* label, const std::string& key, bool set) {
    LanguageBase* component = ComponentOf(label);
    if (!component) return;
    component->key = key;
    // When not applied, the label keeps its old text until the component's next OnSet.
    if (set) component->OnSet();
}

void LanguageExtendText::SetLanguageText(engine::ui::Text* label, const std::string& data,
                                         const foundation::FormatArguments& param) {
    if (!label) return;
    label->SetText(param.empty() ? data : foundation::FormatComposite(data, param));
}

void LanguageExtendText::SetLang(engine::ui::Text* label, const std::string& key,
                                 const foundation::FormatArguments& param) {
    if (!label) return;
    // The component's key and these arguments are not stored. A LanguageText on the node therefore
    // writes its own key's text, without arguments, at its next OnSet.
    label->SetText(Lookup(key, param));
}

void LanguageExtendText::SetLangBy(engine::ui::Text* label, const foundation::FormatArguments& param) {
    if (LanguageBase* component = ComponentOf(label)) SetLang(label, component->key, param);
}

std::string LanguageExtendText::GetLang(engine::ui::Text* label) {
    LanguageBase* component = ComponentOf(label);
    return component ? Lookup(component->key) : std::string();
}

void LanguageExtendText::SetLang(engine::ui::Image* image) {
    auto* component = image ? image->GetComponent<LanguageImage>() : nullptr;
    if (!component) return;
    std::string name;
    if (!LanguageManager::Instance().GetLanguage(component->key, name)) {
        engine::Debug::LogWarning("Image键值不存在:" + component->key);
        // The picture on show stays when the key is missing.
        return;
    }
    // The component takes ownership before the image gets its weak reference; otherwise the sprite
    // would die at once. If loading fails, the image's sprite is cleared and its size kept.
    component->SetPicture(LoadPicture(name));
    image->SetSprite(engine::Ptr<engine::Sprite>(component->Picture().get()));
    if (component->Picture()) image->SetNativeSize();
}

void LanguageExtendText::OnLangEvent(engine::ui::Text* label, LanguageManager::EventFunc callback) {
    // Replaces the callback set in Awake, so OnSet no longer runs after a language load unless
    // this callback calls it.
    if (LanguageBase* component = ComponentOf(label)) component->SetEventFunc(std::move(callback));
}

void LanguageExtendText::ExecuteLangEvent(engine::ui::Text* label) {
    if (LanguageBase* component = ComponentOf(label)) component->ExecuteEventFunc();
}

}  // namespace Language
