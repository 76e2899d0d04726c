#pragma once
// The TweenExtend shortcuts that drive labels and graphics: counters shown in a label (plain or rich, which
// is a label too) and a fade from a given alpha. Every tween starts playing and is bound to its label or
// graphic. TweenExtend (tween_extend.h) offers them with the rest.

#include <functional>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class TweenExtendUI {
public:
    using Tween = engine::tween::Tween;

    // Counts from start to end over the duration, showing each value (ints rounded) in the label, or the
    // text `format` makes of it.
    static Tween DOCounter(engine::ui::Text* label, int start, int end, float duration);
    static Tween DOCounter(engine::ui::Text* label, float start, float end, float duration);
    static Tween DOCounter(engine::ui::Text* label, int start, int end, float duration,
                           std::function<std::string(int)> format);
    static Tween DOCounter(engine::ui::Text* label, float start, float end, float duration,
                           std::function<std::string(float)> format);

    // Sets the graphic's alpha to startValue now, then tweens it to endValue.
    static Tween DOFade(engine::ui::Graphic* target, float startValue, float endValue, float duration);
};
