/*
 * Advances a stack of loading processors, the top one once per frame, and announces progress when
 * it changes. A processor runs its steps in order and folds their values into one fraction. Update
 * removes a processor when its Advance returns false, which lets the one beneath continue.
 */
#include "loading/loading_manager.h"

#include <algorithm>

#include "events/event_center.h"
#include "loading/loading_events.h"

namespace App::Loading {

using Tolmar::EventCenter::EventSender;
using Tolmar::EventCenter::Witness;

bool LoadingManager::LoadingProcessor::Advance() {
    const size_t count = _loaders.size();
    // Empty or already finished: the progress stays as it is and the finish action is not run.
    if (count == 0 || _index >= count) return false;
    float value = 0;
    if (_loaders[_index]->Advance()) {
        value = _loaders[_index]->Current();
    } else {
        ++_index;  // the next step is first advanced on the next call
    }
    const float reciprocal = 1.0f / static_cast<float>(count);
    // With 4 steps, the second at 0.5 gives 0.25 * (0.5 + 1) = 0.375; when it ends, value is 0 and
    // _index 2, giving 0.5.
    _currentProgress = reciprocal * (value + static_cast<float>(_index));
    if (_index == count && _onFinish) _onFinish();
    return _index < count;
}

void LoadingManager::LoadingProcessor::Reset() {
    _index = 0;
    _currentProgress = 0;
}

void LoadingManager::LoadingProcessor::Dispose() { _loaders.clear(); }

std::shared_ptr<LoadingManager::LoadingProcessor> LoadingManager::CreateLoadingProcess(
    std::vector<StepRoutine> loaders) {
    auto processor = std::make_shared<LoadingProcessor>(std::move(loaders));
    _processors.push_back(processor);
    return processor;
}

std::shared_ptr<LoadingManager::LoadingProcessor> LoadingManager::CreateLoadingProcess(StepRoutine loader) {
    std::vector<StepRoutine> loaders;
    // Pushed rather than brace-initialised, because an initializer list would have to copy the
    // unique_ptr.
    loaders.push_back(std::move(loader));
    return CreateLoadingProcess(std::move(loaders));
}

void LoadingManager::Update() {
    if (_processors.empty()) return;
    // Held by value: a step may push a nested processor, which moves the stack's storage.
    std::shared_ptr<LoadingProcessor> top = _processors.back();
    // An error from a step leaves this frame here: nothing is popped and nothing is announced.
    if (!top->Advance()) {
        // Searched for rather than popped from the back, since a step or the finish action may
        // have pushed another processor on top.
        auto it = std::find(_processors.begin(), _processors.end(), top);
        if (it != _processors.end()) _processors.erase(it);
    }
    float current = top->Current();
    if (current != _progress) {
        // Stored before the dispatch, so a handler that calls Progress() reads the new value.
        _progress = current;
        EventSender::DispatchEvent(this, Witness<LoadingProgressUpdated>::_, current);
    }
}

void LoadingManager::SetInfo(const std::string& info) {
    EventSender::DispatchEvent(this, Witness<LoadingInfoUpdated>::_, info);
}

void LoadingManager::OnApplicationFocus(bool hasFocus) {
    EventSender::DispatchEvent(this, Witness<ApplicationFocusEvent>::_, hasFocus);
}

Tolmar::EventCenter::EventDispatcher& LoadingManager::Dispatcher() const {
    return Tolmar::EventCenter::EventDispatcher::Global();
}

}  // namespace App::Loading
