#include "services/desktop_consent_popup.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"

namespace App::SDK {
namespace {

// At the 1080 x 1920 reference: a dim veil that blocks the screen, a card with the question and two buttons.
constexpr const char* kPopupTemplate = R"json({
  "name": "ConsentPopup", "layer": 5, "rect": true,
  "components": [
    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 110, "overrideSorting": true},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
     "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0},
    {"type": "GraphicRaycaster"},
    {"type": "DesktopConsentPopup", "_yes": "#Card/Yes:Button", "_no": "#Card/No:Button"}
  ],
  "children": [
    {"name": "Veil", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [0, 0],
     "components": [{"type": "Image", "color": "#0C3439A0"}]},
    {"name": "Card", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 0],
     "size": [880, 620], "components": [{"type": "Image", "color": "#FFF8EAFF"}],
     "children": [
       {"name": "Question", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5], "pos": [0, -110],
        "size": [840, 120], "components": [{"type": "Text", "text": "Allow personalised ads?", "fontSize": 50,
        "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#6B3A1FFF", "raycastTarget": false}]},
       {"name": "Note", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 30],
        "size": [780, 160], "components": [{"type": "Text",
        "text": "Ads keep Findscape free. With your consent they may be chosen for you. You can change this later.",
        "fontSize": 36, "alignment": "MiddleCenter", "color": "#8E5530FF", "raycastTarget": false}]},
       {"name": "No", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5], "pos": [-200, 120],
        "size": [340, 130],
        "components": [{"type": "Image", "color": "#B9A48CFF"},
          {"type": "Button", "colors": {"pressedColor": "#E0E0E0FF"},
           "onClick": [{"target": "#", "component": "DesktopConsentPopup", "method": "OnClickNo"}]}],
        "children": [
          {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [0, 0], "components": [{"type": "Text", "text": "No", "fontSize": 54, "fontStyle": "Bold",
           "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false}]}
        ]},
       {"name": "Yes", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5], "pos": [200, 120],
        "size": [340, 130],
        "components": [{"type": "Image", "color": "#3FAFA6FF"},
          {"type": "Button", "colors": {"pressedColor": "#E0E0E0FF"},
           "onClick": [{"target": "#", "component": "DesktopConsentPopup", "method": "OnClickYes"}]}],
        "children": [
          {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [0, 0], "components": [{"type": "Text", "text": "Yes", "fontSize": 54, "fontStyle": "Bold",
           "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false}]}
        ]}
     ]}
  ]
})json";

}  // namespace

DesktopConsentPopup* DesktopConsentPopup::Show(std::function<void(const std::string&)> onAnswer) {
    static const engine::Template popup(kPopupTemplate, "DesktopConsentPopup");
    engine::Node* node = popup.Instantiate();
    node->SetSurviveSceneChange(true);
    auto* shown = node->GetComponent<DesktopConsentPopup>();
    shown->_onAnswer = std::move(onAnswer);
    _showing = shown;
    return shown;
}

void DesktopConsentPopup::Answer(const std::string& answer) {
    auto onAnswer = std::move(_onAnswer);
    _onAnswer = nullptr;
    engine::Object::Destroy(GetNode());
    if (onAnswer) onAnswer(answer);
}

void DesktopConsentPopup::Register(engine::Registration<DesktopConsentPopup>& r) {
    r.Field("_yes", &DesktopConsentPopup::_yes);
    r.Field("_no", &DesktopConsentPopup::_no);
    r.Method("OnClickYes", &DesktopConsentPopup::OnClickYes);
    r.Method("OnClickNo", &DesktopConsentPopup::OnClickNo);
}

ENGINE_REGISTER_COMPONENT(DesktopConsentPopup);

}  // namespace App::SDK
