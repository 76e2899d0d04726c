#pragma once
// TipLayer: a short toast on the tip layer that fades in, stays, fades out and closes itself; its text is a
// language key. One toast is loaded and reused for every tip. It is what the ad manager shows when no
// rewarded ad is to be had ("No AD available").

#include <string>

#include "engine/core/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "layers/layer_content.h"

namespace App::UI {

class TipLayer : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* ResourcePath = "ui/tip/TipLayer";
    static constexpr float FadeInDuration = 0.2f;
    static constexpr float StayDuration = 1.5f;
    static constexpr float FadeOutDuration = 0.5f;

    // Shows the toast with the text of the key. While the first load runs, other tips are dropped.
    static void Show(const std::string& content);
    static TipLayer* Instance() { return _instance.TryGet(); }

    void SetData(const std::string& content);
    engine::ui::RichText* TextContent() const { return _textContent.TryGet(); }
    engine::ui::CanvasGroup* Group() const { return _canvasGroup.TryGet(); }

    // Fades in, waits and fades out, then closes.
    void OnShown() override;
    // Stops the fades and hides the toast; it stays loaded for the next tip.
    void OnClose() override;

    static void Register(engine::Registration<TipLayer>& r);

private:
    static inline engine::Ptr<TipLayer> _instance;
    static inline bool _loading = false;

    engine::Ptr<engine::ui::RichText> _textContent;
    engine::Ptr<engine::ui::CanvasGroup> _canvasGroup;
};

}  // namespace App::UI
