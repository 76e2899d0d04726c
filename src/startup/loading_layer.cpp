/*
 * Puts the progress and the text announced by events onto the loading screen's widgets. Enabling
 * resets both texts, Start subscribes the two handlers, and destruction disposes the subscriber
 * that holds them. A widget that cannot be resolved at the moment of use is skipped, so the others
 * still update.
 */
#include "startup/loading_layer.h"

#include "engine/core/registry.h"
#include "engine/platform/culture.h"
#include "events/event_center.h"
#include "loading/loading_events.h"

namespace App::Loading {

using Tolmar::EventCenter::EventHandler;
using Tolmar::EventCenter::EventSubscriber;

std::string LoadingLayer::FormatProgress(float progress) {
    // Takes a fraction, not a percentage: 0.5 stands for fifty percent.
    return engine::platform::Culture::DefaultThreadCurrentCulture().FormatPercent(progress, 2);
}

void LoadingLayer::OnEnable() {
    // The bar is not reset here; its fill stays as it was until the first progress event.
    if (auto* text = _textInfo.TryGet()) text->SetText("");
    if (auto* text = _progressInfo.TryGet()) text->SetText(InitialProgressText);
}

void LoadingLayer::Start() {
    _subscriber = std::make_unique<EventSubscriber>();
    // The handlers run only while the subscriber lives, which is while this component does.
    _subscriber->Subscribe(EventHandler<LoadingProgressUpdated>([this](LoadingProgressUpdated& e) {
        if (auto* bar = _progressBar.TryGet()) bar->SetFillAmount(e.Progress());
        if (auto* text = _progressInfo.TryGet()) text->SetText(FormatProgress(e.Progress()));
    }));
    _subscriber->Subscribe(EventHandler<LoadingInfoUpdated>([this](LoadingInfoUpdated& e) {
        if (auto* text = _textInfo.TryGet()) text->SetText(e.Info());
    }));
}

void LoadingLayer::OnDestroy() {
    // There is no subscriber when Start has not run.
    if (_subscriber) _subscriber->Dispose();
}

void LoadingLayer::Register(engine::Registration<LoadingLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_progressBar", &LoadingLayer::_progressBar);
    r.Field("_textInfo", &LoadingLayer::_textInfo);
    r.Field("_progressInfo", &LoadingLayer::_progressInfo);
}

ENGINE_REGISTER_COMPONENT(LoadingLayer);

}  // namespace App::Loading
