/*
 * Works out how much of the screen lies outside the safe area, converts it to canvas units and
 * takes it off a rectangle's top edge. Awake applies it once and nothing here follows a later
 * change of the safe area.
 */
#include "widgets/notch_adaptive_mono.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/platform/device.h"
#include "widgets/ui_camera.h"
#include "widgets/window_info.h"

void NotchAdaptiveMono::Awake() {
    const float offset = GetOffSetY();
    if (offset == 0 || !bUpOffset) return;
    engine::RectTransform* rect = GetNode()->GetRectTransform();
    if (!rect) return;  // a plain transform has no top edge
    const engine::Vector2 offsetMax = rect->OffsetMax();
    // Only the upper offset changes, so the bottom edge stays and the rectangle gets shorter.
    rect->SetOffsetMax({offsetMax.x, offsetMax.y - offset});
}

float NotchAdaptiveMono::GetOffSetY() {
    using engine::platform::Device;
    const float screenHeight = static_cast<float>(Device::ScreenHeight());
    // Guards the division at the end.
    if (screenHeight <= 0) return 0;
    const float unsafe = screenHeight - Device::SafeArea().height;
    if (unsafe == 0) return 0;
    // Without a UI camera the root canvas spans the same area in the same units.
    const engine::RectTransform* camera = UICamera::rectTransform();
    const float height = camera ? camera->Size().y : WindowInfo::Instance().Height;
    // With a 2400 pixel screen, a safe area of 2280 and a canvas height of 1200, this gives 1200 *
    // 120 / 2400 = 60.
    return height * unsafe / screenHeight;
}

bool NotchAdaptiveMono::IsIPad() {
    std::string model = engine::platform::Device::Model();
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return model.starts_with("ipad");
}

void NotchAdaptiveMono::Register(engine::Registration<NotchAdaptiveMono>& r) {
    r.Field("bUpOffset", &NotchAdaptiveMono::bUpOffset);
    r.Field("bDownOffset", &NotchAdaptiveMono::bDownOffset);
}

ENGINE_REGISTER_COMPONENT(NotchAdaptiveMono);
