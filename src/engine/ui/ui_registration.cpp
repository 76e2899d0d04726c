// Registrations of the small UI components whose files hold no behaviour worth a Register of their own.
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_mask.h"

// C++ wants an explicit specialisation declared before the first use that would instantiate the
// template, so the three in this file stay above the Register functions and the registration
// macros.
template <>
struct engine::EnumNames<engine::ui::RenderMode> {
    // Each name is tied to its enumerator, not to a position, so reordering the enum does not
    // shift the names.
    static constexpr std::pair<std::string_view, engine::ui::RenderMode> members[] = {
        {"ScreenSpaceOverlay", engine::ui::RenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", engine::ui::RenderMode::ScreenSpaceCamera},
    };
};

template <>
struct engine::EnumNames<engine::ui::ScaleMode> {
    static constexpr std::pair<std::string_view, engine::ui::ScaleMode> members[] = {
        {"ConstantPixelSize", engine::ui::ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", engine::ui::ScaleMode::ScaleWithScreenSize},
    };
};

template <>
struct engine::EnumNames<engine::ui::ScreenMatchMode> {
    static constexpr std::pair<std::string_view, engine::ui::ScreenMatchMode> members[] = {
        {"MatchWidthOrHeight", engine::ui::ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", engine::ui::ScreenMatchMode::Expand},
        {"Shrink", engine::ui::ScreenMatchMode::Shrink},
    };
};

namespace engine::ui {

// The string keys are independent of the C++ names: renaming planeDistance_ would leave
// "planeDistance" as it is. As a member of Canvas, this function may name fields that are closed
// to outside code.
void Canvas::Register(Registration<Canvas>& r) {
    r.Field("renderMode", &Canvas::renderMode_);
    r.Field("sortingOrder", &Canvas::sortingOrder_);
    r.Field("overrideSorting", &Canvas::overrideSorting_);
    r.Field("planeDistance", &Canvas::planeDistance_);
    r.Field("worldCamera", &Canvas::worldCamera_);
    r.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_);
}

void CanvasScaler::Register(Registration<CanvasScaler>& r) {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode_);
    r.Field("scaleFactor", &CanvasScaler::scaleFactor_);
    r.Field("referenceResolution", &CanvasScaler::referenceResolution_);
    r.Field("screenMatchMode", &CanvasScaler::screenMatchMode_);
    // Given as a getter and a setter instead of a field pointer, so a value passes through
    // SetMatchWidthOrHeight rather than straight into a member.
    r.Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
}

void CanvasGroup::Register(Registration<CanvasGroup>& r) {
    // Alpha is the one entry here that goes through accessors; the other three point at the fields
    // themselves.
    r.Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
    r.Field("interactable", &CanvasGroup::interactable_);
    r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
    r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

// RectMask and GraphicRaycaster name no fields; the empty definitions give the Register declared
// in each class a body.
void RectMask::Register(Registration<RectMask>&) {}
void GraphicRaycaster::Register(Registration<GraphicRaycaster>&) {}

}  // namespace engine::ui

// These stand outside the namespace, hence the fully qualified names.
ENGINE_REGISTER_COMPONENT(engine::ui::Canvas);
ENGINE_REGISTER_COMPONENT(engine::ui::CanvasScaler);
ENGINE_REGISTER_COMPONENT(engine::ui::CanvasGroup);
ENGINE_REGISTER_COMPONENT(engine::ui::RectMask);
ENGINE_REGISTER_COMPONENT(engine::ui::GraphicRaycaster);
