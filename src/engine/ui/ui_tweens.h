#pragma once
// Tween shortcuts for UI components. Each tween's target is the component, so killing the component's tweens
// (or destroying it) ends them.

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;

tween::Tween DoColor(Graphic* graphic, Color to, float duration);
// The graphic's alpha; its other channels keep their values.
tween::Tween DoFade(Graphic* graphic, float to, float duration);
tween::Tween DoFade(CanvasGroup* group, float to, float duration);
tween::Tween DoFillAmount(Image* image, float to, float duration);

}  // namespace engine::ui
