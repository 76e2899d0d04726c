#pragma once
// LoadingLayer: the loading screen's content. It shows the overall progress as a filled bar and a
// percentage ("12.34%" under the default culture), and the current loading text, as the loading manager
// announces them on the global dispatcher.

#include <memory>

#include "engine/core/registration.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "events/event_subscriber.h"
#include "layers/layer_content.h"

namespace App::Loading {

class LoadingLayer : public Tolmar::Layer::LayerContent {
public:
    // What the percentage shows each time the screen is enabled, before any progress arrives.
    static constexpr const char* InitialProgressText = "0.0%";

    engine::ui::Image* ProgressBar() const { return _progressBar.TryGet(); }
    engine::ui::RichText* TextInfo() const { return _textInfo.TryGet(); }
    engine::ui::RichText* ProgressInfo() const { return _progressInfo.TryGet(); }

    // The progress as the percentage shows it: "{0:P2}" under the default culture.
    static std::string FormatProgress(float progress);

    static void Register(engine::Registration<LoadingLayer>& r);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ptr<engine::ui::Image> _progressBar;
    engine::Ptr<engine::ui::RichText> _textInfo;
    engine::Ptr<engine::ui::RichText> _progressInfo;
    std::unique_ptr<Tolmar::EventCenter::EventSubscriber> _subscriber;
};

}  // namespace App::Loading
