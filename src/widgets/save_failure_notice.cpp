/*
 * Turns each save-failed event into a toast while the component lives: Awake subscribes and
 * OnDestroy disposes of the subscription. The handler captures nothing, so it does not depend on
 * this object's state.
 */
#include "widgets/save_failure_notice.h"

#include "data/data_block.h"
#include "engine/core/registry.h"
#include "localisation/language_keys.h"
#include "widgets/tip_layer.h"

namespace App::UI {

void SaveFailureNotice::Awake() {
    _eventSubscriber.Subscribe(Tolmar::EventCenter::EventHandler<App::Data::DataSaveFailedEvent>(
        [](App::Data::DataSaveFailedEvent&) { TipLayer::Show(Language::Keys::TipSaveFailed); }));
}

void SaveFailureNotice::OnDestroy() { _eventSubscriber.Dispose(); }

void SaveFailureNotice::Register(engine::Registration<SaveFailureNotice>&) {}

}  // namespace App::UI

ENGINE_REGISTER_COMPONENT(App::UI::SaveFailureNotice);
