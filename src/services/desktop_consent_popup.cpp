/*
 * Builds the consent question from a JSON template and passes the pressed button's answer to a
 * callback. Show instantiates the template and stores the callback; the template's onClick entries
 * call OnClickYes or OnClickNo, and both end in Answer, which removes the pop-up and then runs the
 * callback. The template refers to this class by strings, so its component name, fields and
 * methods must match what is registered at the end. Its sorting order and title also repeat the
 * header's SortingOrder and Question, so they must change together.
 */
#include "services/desktop_consent_popup.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"

namespace App::SDK {
namespace {

// At the 1080 x 1920 reference: a dim veil that blocks the screen and a pop-up drawn as the game draws its
// pop-ups (a brown-rimmed orange frame round cream paper, a teal title band over its top edge, an orange
// primary and a teal secondary button with a lip under the face, outlined labels), in plain shapes and the
// game's colours, as no sprite is open yet.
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
     "components": [{"type": "Image", "color": "#0C3439B4"}]},
    {"name": "Card", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 0],
     "size": [880, 700], "components": [{"type": "Image", "color": "#6B3A1FFF"}],
     "children": [
       {"name": "Frame", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
        "size": [-12, -12], "components": [{"type": "Image", "color": "#E9954AFF", "raycastTarget": false}]},
       {"name": "Paper", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
        "size": [-52, -52], "components": [{"type": "Image", "color": "#FDF0D8FF", "raycastTarget": false}]},
       {"name": "BandTail", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5], "pos": [0, -14],
        "size": [920, 96], "components": [{"type": "Image", "color": "#15505AFF", "raycastTarget": false}]},
       {"name": "Band", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5], "pos": [0, -6],
        "size": [800, 120], "components": [{"type": "Image", "color": "#6B3A1FFF", "raycastTarget": false}],
        "children": [
          {"name": "Face", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [-12, -12], "components": [{"type": "Image", "color": "#2E8F8EFF", "raycastTarget": false}]},
          {"name": "Shine", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -6],
           "size": [-12, 16], "components": [{"type": "Image", "color": "#7FD6CCFF", "raycastTarget": false}]},
          {"name": "Title", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [-40, 0], "components": [{"type": "Text", "text": "Allow personalised ads?", "fontSize": 50,
           "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false},
           {"type": "Outline", "effectColor": "#0C3439FF", "effectDistance": [3, 3]}]}
        ]},
       {"name": "Note", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 40],
        "size": [740, 220], "components": [{"type": "Text",
        "text": "Ads keep Findscape free. With your consent they may be chosen for you. You can change this later in the settings.",
        "fontSize": 38, "alignment": "MiddleCenter", "color": "#6B3A1FFF", "raycastTarget": false}]},
       {"name": "No", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5], "pos": [-190, 130],
        "size": [340, 130],
        "components": [{"type": "Image", "color": "#6B3A1FFF"},
          {"type": "Button", "colors": {"pressedColor": "#E0E0E0FF"},
           "onClick": [{"target": "#", "component": "DesktopConsentPopup", "method": "OnClickNo"}]}],
        "children": [
          {"name": "Lip", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [-12, -12], "components": [{"type": "Image", "color": "#17636AFF", "raycastTarget": false}]},
          {"name": "Face", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -6],
           "size": [-12, -24], "components": [{"type": "Image", "color": "#3FAFA6FF", "raycastTarget": false}]},
          {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 6],
           "size": [0, 0], "components": [{"type": "Text", "text": "No", "fontSize": 54, "fontStyle": "Bold",
           "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false},
           {"type": "Outline", "effectColor": "#15505AFF", "effectDistance": [3, 3]}]}
        ]},
       {"name": "Yes", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5], "pos": [190, 130],
        "size": [340, 130],
        "components": [{"type": "Image", "color": "#6B3A1FFF"},
          {"type": "Button", "colors": {"pressedColor": "#E0E0E0FF"},
           "onClick": [{"target": "#", "component": "DesktopConsentPopup", "method": "OnClickYes"}]}],
        "children": [
          {"name": "Lip", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [-12, -12], "components": [{"type": "Image", "color": "#B8541AFF", "raycastTarget": false}]},
          {"name": "Face", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -6],
           "size": [-12, -24], "components": [{"type": "Image", "color": "#F59A36FF", "raycastTarget": false}]},
          {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 6],
           "size": [0, 0], "components": [{"type": "Text", "text": "Yes", "fontSize": 54, "fontStyle": "Bold",
           "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false},
           {"type": "Outline", "effectColor": "#6B3A1FFF", "effectDistance": [3, 3]}]}
        ]}
     ]}
  ]
})json";

}  // namespace

DesktopConsentPopup* DesktopConsentPopup::Show(std::function<void(const std::string&)> onAnswer) {
    // Built on the first Show and reused after that. Sizes of stretched children are relative to
    // the parent: on the 880 x 700 card, -12 makes the frame 868 x 688, a rim of 6 on each side,
    // and -52 makes the paper 828 x 648. The buttons are 340 wide and centred at -190 and 190, so
    // they span -360 to -20 and 20 to 360, with a gap of 40 between them.
    static const engine::Template popup(kPopupTemplate, "DesktopConsentPopup");
    engine::Node* node = popup.Instantiate();
    // The question must outlast a scene change: if its node went with the old scene, the callback
    // would never run and whoever waits for the answer would get none.
    node->SetSurviveSceneChange(true);
    // The result is used unchecked, so the template's root must keep its DesktopConsentPopup
    // entry.
    auto* shown = node->GetComponent<DesktopConsentPopup>();
    shown->_onAnswer = std::move(onAnswer);
    // Nothing here clears this pointer; Showing() relies on it reading as null once the node is
    // destroyed.
    _showing = shown;
    return shown;
}

// Both buttons end here. With the consent plug-in's callback, pressing Yes passes "yes", which is
// stored and then posted to the waiting node. An empty callback is allowed: the pop-up just
// closes.
void DesktopConsentPopup::Answer(const std::string& answer) {
    // Moving the callback out makes the answer final: a second press before the node is gone finds
    // it empty and reports nothing.
    auto onAnswer = std::move(_onAnswer);
    // Needed because a moved-from std::function is left in an unspecified state and might not test
    // as empty.
    _onAnswer = nullptr;
    engine::Object::Destroy(GetNode());
    // Runs last and from the local copy, so it does not depend on this component's members after
    // Destroy, and the callback may show another pop-up.
    if (onAnswer) onAnswer(answer);
}

// The strings are the names the template uses: "_yes" and "_no" are filled from the paths to the
// card's buttons, and the two methods are the onClick targets. Renaming one means changing the
// template too.
void DesktopConsentPopup::Register(engine::Registration<DesktopConsentPopup>& r) {
    r.Field("_yes", &DesktopConsentPopup::_yes);
    r.Field("_no", &DesktopConsentPopup::_no);
    r.Method("OnClickYes", &DesktopConsentPopup::OnClickYes);
    r.Method("OnClickNo", &DesktopConsentPopup::OnClickNo);
}

// Makes the class known to the engine under the type name that the template's component list
// gives.
ENGINE_REGISTER_COMPONENT(DesktopConsentPopup);

}  // namespace App::SDK
