#pragma once
// LanguageExtendText and LanguageExtendRichText: localised texts for labels that code fills, with format
// arguments ({0}, {1:D3}, {2,5}, ...; "{{" and "}}" for braces; foundation/composite_format.h). A missing key shows the
// key itself, after the warnings "键值不存在:<key>" (the manager's) and "Text键值不存在:<key>".
//
//   LanguageExtendText::SetLang(label, "UI_Main_Level", FormatArgs(level));

#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/composite_format.h"
#include "foundation/value_text.h"
#include "localisation/language_manager.h"

namespace Language {

// The arguments of a localised text: numbers and text keep their kind for the format items; anything else
// becomes its own text.
template <class T>
foundation::FormatArgument FormatArg(const T& value) {
    if constexpr (std::is_constructible_v<foundation::FormatArgument, const T&>) {
        return foundation::FormatArgument(value);
    } else {
        return foundation::FormatArgument(foundation::ValueText(value));
    }
}

template <class... Args>
foundation::FormatArguments FormatArgs(const Args&... args) {
    return {FormatArg(args)...};
}

class LanguageExtendText {
public:
    // Sets the key of the localised component on the label's node (none: nothing); applies it when `set`.
    static void SetLangKey(engine::ui::Text* label, const std::string& key, bool set);
    // Formats `data` with the arguments when there are any, else sets it as it is (braces included).
    static void SetLanguageText(engine::ui::Text* label, const std::string& data,
                                const foundation::FormatArguments& param);
    static void SetLang(engine::ui::Text* label, const std::string& key, const foundation::FormatArguments& param = {});
    // SetLang with the key of the localised component on the label's node (none: nothing).
    static void SetLangBy(engine::ui::Text* label, const foundation::FormatArguments& param = {});
    // The text of the node's component's key; empty without a component; the key itself when missing.
    static std::string GetLang(engine::ui::Text* label);
    // The picture "Language/Picture/<text of key>" of the node's LanguageImage, at its own size.
    static void SetLang(engine::ui::Image* image);
    // Makes `callback` the language-change callback of the node's localised component.
    static void OnLangEvent(engine::ui::Text* label, LanguageManager::EventFunc callback);
    static void ExecuteLangEvent(engine::ui::Text* label);

    // The text of `key`, formatted; the key itself (formatted) when missing, with the warnings.
    static std::string Lookup(const std::string& key, const foundation::FormatArguments& param = {});
};

// The same operations for rich-text labels (a RichText is a Text here); only the rich-text component
// applies the language's fallback font.
class LanguageExtendRichText : public LanguageExtendText {};

}  // namespace Language
