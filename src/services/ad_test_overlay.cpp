/*
 * Draws the desktop test ads: a full-screen ad with a countdown and a close button, and a separate
 * banner strip, both built from one JSON template. Create makes the overlay, and Open fills in the
 * ad, starts the countdown and keeps two callbacks. Update counts down and reports the ad as
 * watched at zero; OnClickClose hides the ad and reports whether it got that far. The ad node's
 * active flag is what marks an ad as showing, so Update and OnClickClose do nothing while it is
 * off.
 */
#include "services/ad_test_overlay.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/core/time.h"

namespace App::SDK {

namespace {

// The overlay's own canvas at the 1080 x 1920 reference: the ad covers and blocks the whole screen; the
// banner is a 150-unit strip at the bottom. Plain colours only: the ads are not the game's content.
constexpr const char* kOverlayTemplate = R"json({
  "name": "TestAds", "layer": 5, "rect": true,
  "components": [
    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 100, "overrideSorting": true},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
     "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0},
    {"type": "GraphicRaycaster"},
    {"type": "TestAdOverlay", "_ad": "#Ad", "_banner": "#Banner", "_kindText": "#Ad/Card/Kind:Text",
     "_countdownText": "#Ad/Card/Countdown:Text", "_closeButton": "#Ad/Close:Button"}
  ],
  "children": [
    {"name": "Banner", "active": false, "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
     "pos": [0, 0], "size": [0, 150],
     "components": [{"type": "Image", "color": "#0C3439FF"}],
     "children": [
       {"name": "Mark", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "pos": [24, 0],
        "size": [200, 90], "components": [{"type": "Image", "color": "#F7962FFF", "raycastTarget": false}],
        "children": [
          {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [0, 0], "components": [{"type": "Text", "text": "TEST AD", "fontSize": 40, "fontStyle": "Bold",
           "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false}]}
        ]},
       {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [110, 0],
        "size": [-260, 0], "components": [{"type": "Text", "text": "Test banner - no real advertiser",
        "fontSize": 36, "alignment": "MiddleCenter", "color": "#8FE0D6FF", "raycastTarget": false}]}
     ]},
    {"name": "Ad", "active": false, "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
     "pos": [0, 0], "size": [0, 0],
     "components": [{"type": "Image", "color": "#0C3439F5"}],
     "children": [
       {"name": "Stripe", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -120],
        "size": [0, 140], "components": [{"type": "Image", "color": "#F7962FFF", "raycastTarget": false}],
        "children": [
          {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
           "size": [0, 0], "components": [{"type": "Text", "text": "TEST ADVERTISEMENT", "fontSize": 64,
           "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false},
           {"type": "Outline", "effectColor": "#6B3A1FFF", "effectDistance": [4, 4]}]}
        ]},
       {"name": "Card", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 40],
        "size": [860, 900], "components": [{"type": "Image", "color": "#FFF8EAFF", "raycastTarget": false}],
        "children": [
          {"name": "Kind", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5], "pos": [0, -110],
           "size": [760, 90], "components": [{"type": "Text", "text": "Rewarded video", "fontSize": 60,
           "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#6B3A1FFF", "raycastTarget": false}]},
          {"name": "Picture", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
           "pos": [0, 30], "size": [520, 360], "components": [{"type": "Image", "color": "#3FAFA6FF",
           "raycastTarget": false}],
           "children": [
             {"name": "Sun", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
              "pos": [130, 90], "size": [110, 110], "components": [{"type": "Image", "color": "#FFCC33FF",
              "raycastTarget": false}]},
             {"name": "Hill", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 0],
              "size": [0, 130], "components": [{"type": "Image", "color": "#6E9C52FF", "raycastTarget": false}]},
             {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
              "size": [0, 0], "components": [{"type": "Text", "text": "Your product here", "fontSize": 48,
              "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false},
              {"type": "Outline", "effectColor": "#15505AFF", "effectDistance": [3, 3]}]}
           ]},
          {"name": "Countdown", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
           "pos": [0, 175], "size": [800, 90], "components": [{"type": "Text", "text": "", "fontSize": 44,
           "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#F08A2AFF", "raycastTarget": false}]},
          {"name": "Note", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
           "pos": [0, 75], "size": [800, 90], "components": [{"type": "Text",
           "text": "Served by the desktop test ads. Nothing is bought or tracked.", "fontSize": 30,
           "alignment": "MiddleCenter", "color": "#8E5530FF", "raycastTarget": false}]}
        ]},
       {"name": "Close", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [-90, -330],
        "size": [120, 120],
        "components": [{"type": "Image", "color": "#E0462CFF"},
          {"type": "Button", "colors": {"pressedColor": "#E0E0E0FF"},
           "onClick": [{"target": "#", "component": "TestAdOverlay", "method": "OnClickClose"}]}],
        "children": [
          {"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 4],
           "size": [0, 0], "components": [{"type": "Text", "text": "X", "fontSize": 72, "fontStyle": "Bold",
           "alignment": "MiddleCenter", "color": "#FFF6E4FF", "raycastTarget": false}]}
        ]}
     ]}
  ]
})json";

}  // namespace

// The template is built on the first call and reused, but each call instantiates another overlay.
// Its node survives scene changes, so an ad or banner stays up while the level behind it is
// replaced.
TestAdOverlay* TestAdOverlay::Create() {
    static const engine::Template overlay(kOverlayTemplate, "TestAdOverlay");
    engine::Node* node = overlay.Instantiate();
    node->SetSurviveSceneChange(true);
    return node->GetComponent<TestAdOverlay>();
}

// Starts a fresh ad and overwrites the state and callbacks of the previous one without calling
// them. The kind is both the title on the card and the key that picks the countdown wording.
void TestAdOverlay::Open(const std::string& kind, float seconds, std::function<void()> onWatched,
                         std::function<void(bool)> onClosed) {
    _kind = kind;
    _remaining = seconds;
    _watched = false;
    _onWatched = std::move(onWatched);
    _onClosed = std::move(onClosed);
    if (engine::ui::Text* text = _kindText.TryGet()) text->SetText(kind);
    // Written before the ad is activated, so it never appears with the last ad's closing text. It
    // reads the kind, the time left and the watched flag, which must all be set by now.
    ShowCountdown();
    _ad->SetActive(true);
}

bool TestAdOverlay::Showing() const {
    const engine::Node* ad = _ad.TryGet();
    return ad && ad->ActiveSelf();
}

void TestAdOverlay::Update() {
    // The countdown runs only while the ad is up, unfinished and not paused. After the end the
    // watched flag stops it, so the watched callback cannot fire again for the same ad.
    if (!Showing() || _watched || _paused) return;
    // Unscaled time keeps the countdown running when the game's time scale is slowed or set to
    // zero.
    _remaining -= engine::Time::UnscaledDeltaTime();
    if (_remaining <= 0) {
        _remaining = 0;
        // Set before the callback, so code called from it that closes the ad already reports it as
        // watched. The text is updated first for the same reason: the callback may open another
        // ad, whose text must not be overwritten.
        _watched = true;
        ShowCountdown();
        if (auto watched = std::move(_onWatched)) watched();
        // Returning here keeps this frame from touching the countdown again after the callback has
        // run.
        return;
    }
    ShowCountdown();
}

void TestAdOverlay::ShowCountdown() {
    engine::ui::Text* text = _countdownText.TryGet();
    if (!text) return;
    // The comparison is exact: any other kind, even one differing only in case, gets the plain
    // wording without a reward.
    const bool rewarded = _kind == "Rewarded video";
    if (_watched) {
        text->SetText(rewarded ? "Reward granted - close the ad" : "Ad finished - close it");
        return;
    }
    // Rounded up, so the last part of a second still counts as one: 4.2 left shows 5 and 0.1 shows
    // 1. A 0 is not shown while time remains.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(_remaining)));
    text->SetText(rewarded ? "Reward in " + seconds + " s" : "Ad ends in " + seconds + " s");
}

// Called by the close button through the template's onClick entry. Closing is allowed at any
// moment; before the countdown ends it passes false to the close callback, afterwards true.
void TestAdOverlay::OnClickClose() {
    if (!Showing()) return;
    // The ad is hidden before the callback runs, so a repeated click is ignored and the callback
    // is free to open the next ad.
    _ad->SetActive(false);
    // An ad closed early must not report itself as watched later, so that callback is dropped.
    _onWatched = nullptr;
    // The callback is moved to a local first, so an Open called from inside it can store a new
    // one. The flag is passed by value, so the reset in Open does not change what this callback
    // received.
    if (auto closed = std::move(_onClosed)) closed(_watched);
}

// The banner is a sibling of the ad node, so showing or hiding it leaves a running ad and its
// countdown alone.
void TestAdOverlay::SetBannerVisible(bool visible) {
    if (engine::Node* banner = _banner.TryGet()) banner->SetActive(visible);
}

bool TestAdOverlay::BannerVisible() const {
    const engine::Node* banner = _banner.TryGet();
    return banner && banner->ActiveSelf();
}

// These names are the link to the JSON template: the fields match the keys of its TestAdOverlay
// entry, and the method matches the close button's onClick. Renaming one means changing both
// places.
void TestAdOverlay::Register(engine::Registration<TestAdOverlay>& r) {
    r.Field("_ad", &TestAdOverlay::_ad);
    r.Field("_banner", &TestAdOverlay::_banner);
    r.Field("_kindText", &TestAdOverlay::_kindText);
    r.Field("_countdownText", &TestAdOverlay::_countdownText);
    r.Field("_closeButton", &TestAdOverlay::_closeButton);
    r.Method("OnClickClose", &TestAdOverlay::OnClickClose);
}

ENGINE_REGISTER_COMPONENT(TestAdOverlay);

}  // namespace App::SDK
