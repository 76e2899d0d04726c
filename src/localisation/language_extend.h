#pragma once
// LanguageExtendText and LanguageExtendRichText: localised texts for labels that code fills, with format
// arguments ({0}, {1}, ...; "{{" and "}}" for braces). A missing key shows the key itself, after the
// warnings "键值不存在:<key>" (the manager's) and "Text键值不存在:<key>".
//
//   LanguageExtendText::SetLang(label, "UI_Main_Level", FormatArgs(level));

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/value_text.h"
#include "localisation/language_manager.h"

namespace Language {

// The arguments' texts for a localised text: numbers in their shortest form, text as it is.
template <class... Args>
std::vector<std::string> FormatArgs(const Args&... args) {
    return {foundation::ValueText(args)...};
}

class LanguageExtendText {
public:
    // Sets the key of the localised component on the label's node (none: nothing); applies it when `set`.
    static void SetLangKey(engine::ui::Text* label, const std::string& key, bool set);
    // Formats `data` with the arguments when there are any, else sets it as it is (braces included).
    static void SetLanguageText(engine::ui::Text* label, const std::string& data, const std::vector<std::string>& param);
    static void SetLang(engine::ui::Text* label, const std::string& key, const std::vector<std::string>& param = {});
    // SetLang with the key of the localised component on the label's node (none: nothing).
    static void SetLangBy(engine::ui::Text* label, const std::vector<std::string>& param = {});
    // The text of the node's component's key; empty without a component; the key itself when missing.
    static std::string GetLang(engine::ui::Text* label);
    // The picture "Language/Picture/<text of key>" of the node's LanguageImage, at its own size.
    static void SetLang(engine::ui::Image* image);
    // Makes `callback` the language-change callback of the node's localised component.
    static void OnLangEvent(engine::ui::Text* label, LanguageManager::EventFunc callback);
    static void ExecuteLangEvent(engine::ui::Text* label);

    // The text of `key`, formatted; the key itself (formatted) when missing, with the warnings.
    static std::string Lookup(const std::string& key, const std::vector<std::string>& param = {});
};

// The same operations for rich-text labels (a RichText is a Text here); only the rich-text component
// applies the language's fallback font.
class LanguageExtendRichText : public LanguageExtendText {};

}  // namespace Language
