#pragma once
// SelectableAudioPlayer: a press effect that plays a sound of the audio table when its button is clicked.

#include <string>

#include "widgets/selectable_interact.h"

namespace Veltrin::UI::Widgets {

class SelectableAudioPlayer : public SelectableInteractBase {
public:
    void OnPointerClick(engine::ui::PointerEventData& e) override;

    static void Register(engine::Registration<SelectableAudioPlayer>& r);

private:
    std::string _clickSound;  // an audio key; empty plays nothing
};

}  // namespace Veltrin::UI::Widgets
