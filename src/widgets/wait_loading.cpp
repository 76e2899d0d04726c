#include "widgets/wait_loading.h"

#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"

namespace App::UI {

namespace tween = engine::tween;

engine::Task<engine::Ptr<WaitLoading>> WaitLoading::OpenAsync(float destroyDelay) {
    if (_instance.IsNull()) {
        engine::Ptr<Tolmar::Layer::LayerContent> content =
            co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Waiting, ResourcePath);
        _instance = content.As<WaitLoading>();
    }
    if (WaitLoading* overlay = _instance.TryGet()) overlay->Initialize(destroyDelay);
    co_return _instance;
}

void WaitLoading::Initialize(float destroyDelay) {
    GetNode()->SetActive(true);
    tween::Kill(WaitingLoadName);
    auto sequence = tween::Sequence().SetId(WaitingLoadName).SetTarget(GetNode());
    if (destroyDelay >= 0) {
        sequence.AppendInterval(destroyDelay).AppendCallback([] { Hide(); });
    }
}

void WaitLoading::Hide() {
    WaitLoading* overlay = _instance.TryGet();
    if (!overlay) return;
    overlay->GetNode()->SetActive(false);
    tween::Kill(WaitingLoadName);
}

void WaitLoading::Register(engine::Registration<WaitLoading>& r) { r.Base<Tolmar::Layer::LayerContent>(); }

ENGINE_REGISTER_COMPONENT(WaitLoading);

}  // namespace App::UI
