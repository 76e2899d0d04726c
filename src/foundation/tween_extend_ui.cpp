/*
 * Shows running counters in labels and fades graphics from a chosen alpha. The plain counters
 * supply a default number format and hand over to the formatting overloads, which tween a float,
 * turn each value into text and write it to the label.
 */
#include "foundation/tween_extend_ui.h"

#include <cmath>

#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/node_extend_ui.h"
#include "foundation/value_text.h"

namespace tw = engine::tween;
using engine::ui::Text;

TweenExtendUI::Tween TweenExtendUI::DOCounter(Text* label, int start, int end, float duration) {
    // The int parameter of the formatter goes with the rounding overload.
    return DOCounter(label, start, end, duration, [](int v) { return std::to_string(v); });
}

TweenExtendUI::Tween TweenExtendUI::DOCounter(Text* label, float start, float end, float duration) {
    // Shortest form, so 1.5 shows as "1.5" and 100 as "100", with no padded decimals; the text
    // width can change while counting.
    return DOCounter(label, start, end, duration, [](float v) { return foundation::NumberText(v); });
}

TweenExtendUI::Tween TweenExtendUI::DOCounter(Text* label, int start, int end, float duration,
                                              std::function<std::string(int)> format) {
    engine::Ptr<Text> handle(label);
    Tween t = tw::Value(
        static_cast<float>(start), static_cast<float>(end), duration,
        [handle, format = std::move(format)](float v) { handle->SetText(format(static_cast<int>(std::lround(v)))); });
    t.SetTarget(label);
    return t;
}

TweenExtendUI::Tween TweenExtendUI::DOCounter(Text* label, float start, float end, float duration,
                                              std::function<std::string(float)> format) {
    engine::Ptr<Text> handle(label);
    Tween t =
        tw::Value(start, end, duration, [handle, format = std::move(format)](float v) { handle->SetText(format(v)); });
    t.SetTarget(label);
    return t;
}

TweenExtendUI::Tween TweenExtendUI::DOFade(engine::ui::Graphic* target, float startValue, float endValue,
                                           float duration) {
    // Must come before the fade, which is given only an end value and starts from the alpha it
    // finds. The float argument picks the overload that is not on the 0..255 scale.
    NodeExtendUI::SetAlpha(*target, startValue);
    return engine::ui::DoFade(target, endValue, duration);
}
