/*
 * Shows a toast from one shared instance. The first Show loads the layer content and keeps it in
 * _instance; later calls set the new text and attach the same instance again. OnShown runs the
 * fade sequence, whose end calls Close, and OnClose stops that sequence and hides the node.
 */
#include "widgets/tip_layer.h"

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "localisation/language_extend.h"

namespace App::UI {

namespace tween = engine::tween;

void TipLayer::Show(const std::string& content) {
    static bool resetHooked = false;
    if (!resetHooked) {
        // Hooked once per process. A reset that cut a load short would otherwise leave _loading
        // set, and Show would drop each tip after it.
        resetHooked = true;
        engine::Engine::Get().AddResetHandler([] { _loading = false; });
    }
    auto* manager = Tolmar::Layer::LayerManager::Instance();
    if (TipLayer* tip = _instance.TryGet()) {
        tip->SetData(content);
        engine::Forget(manager->AttachContentToLayerAsync(LayerTag::Tip, _instance));
        return;
    }
    if (_loading) return;
    _loading = true;
    // The text is a parameter, so the coroutine keeps its own copy; a lambda capture would die
    // with the temporary lambda at the first suspension.
    engine::Forget([](std::string text) -> engine::Task<> {
        engine::Ptr<Tolmar::Layer::LayerContent> content;
        try {
            content = co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Tip, ResourcePath);
        } catch (...) {
            // Cleared before the error goes on, so the next Show can try the load again.
            _loading = false;
            throw;
        }
        _loading = false;
        _instance = content.As<TipLayer>();
        if (TipLayer* tip = _instance.TryGet()) tip->SetData(text);
    }(content));
}

void TipLayer::SetData(const std::string& content) {
    Language::LanguageExtendRichText::SetLang(_textContent.TryGet(), content);
}

void TipLayer::OnShown() {
    GetNode()->SetActive(true);
    engine::ui::CanvasGroup* group = _canvasGroup.TryGet();
    if (!group) return;
    group->SetAlpha(0);
    engine::Ptr<TipLayer> self(this);
    tween::Sequence()
        .Append(engine::ui::DoFade(group, 1, FadeInDuration).SetEase(tween::Ease::InCubic))
        .AppendInterval(StayDuration)
        .Append(engine::ui::DoFade(group, 0, FadeOutDuration).SetEase(tween::Ease::OutCubic))
        .OnComplete([self] {
            if (TipLayer* tip = self.TryGet()) tip->Close();
        })
        .SetId(this)
        .Play();
}

void TipLayer::OnClose() {
    // The id matches SetId(this) in OnShown.
    tween::Kill(this);
    GetNode()->SetActive(false);
}

void TipLayer::Register(engine::Registration<TipLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_textContent", &TipLayer::_textContent);
    r.Field("_canvasGroup", &TipLayer::_canvasGroup);
}

ENGINE_REGISTER_COMPONENT(TipLayer);

}  // namespace App::UI
