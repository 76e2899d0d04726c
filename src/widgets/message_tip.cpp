/*
 * Loads a message template in a detached coroutine, places it under the root canvas and hands the
 * text to the new component. Create returns before anything is on screen, so a caller gets neither
 * a handle nor word of a failed load. From Initialize on, the message runs on its own timers, one
 * for the fades and one for its removal.
 */
#include "widgets/message_tip.h"

#include "content/asset_bundle_manager.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "foundation/tween_extend.h"
#include "foundation/tween_extend_ui.h"
#include "layers/layer_manager.h"
#include "localisation/language_extend.h"

namespace App::UI {

void MessageTip::Create(const std::string& message, const foundation::FormatArguments& messageParams) {
    // Text and parameters are taken by value because the coroutine outlives the caller's
    // references. The lambda captures nothing, since captures would die with the temporary lambda
    // at the first suspension.
    engine::Forget([](std::string text, foundation::FormatArguments params) -> engine::Task<> {
        auto made = co_await Tolmar::ABM::AssetBundleManager::Instance()->LoadAssetAsync<engine::Template>(BundleName,
                                                                                                           AssetName);
        if (!made) co_return;
        // Looked up after the await, so it is the canvas present when the template arrives.
        engine::ui::Canvas* canvas = Tolmar::Layer::LayerManager::Instance()->RootCanvas();
        if (!canvas) co_return;
        engine::Node* node = made->Instantiate(canvas->GetNode());
        if (auto* tip = node->GetComponent<MessageTip>()) tip->Initialize(text, params);
    }(message, messageParams));
}

void MessageTip::Initialize(const std::string& message, const foundation::FormatArguments& messageParams) {
    Language::LanguageExtendRichText::SetLang(messageTxt.TryGet(), message, messageParams);
    for (engine::ui::Graphic* graphic : {static_cast<engine::ui::Graphic*>(messageTxt.TryGet()),
                                         static_cast<engine::ui::Graphic*>(backgroundIcon.TryGet())}) {
        if (!graphic) continue;
        // Two loops of one second each, 0 to 1 and back, fill exactly LifeSeconds; change one
        // duration and the other must follow.
        TweenExtend::DOFade(graphic, 0, 1, PulseDuration).SetLoops(2, engine::tween::LoopType::Yoyo);
    }
    // Bound to this component: destroying the message first cancels the wait.
    engine::Ptr<engine::Node> node = GetNode();
    TweenExtend::DelayCall(this, LifeSeconds, [node] { engine::Object::Destroy(node.TryGet()); });
}

void MessageTip::Register(engine::Registration<MessageTip>& r) {
    r.Field("backgroundIcon", &MessageTip::backgroundIcon);
    r.Field("messageTxt", &MessageTip::messageTxt);
}

ENGINE_REGISTER_COMPONENT(MessageTip);

}  // namespace App::UI
