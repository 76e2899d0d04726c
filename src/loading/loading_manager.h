#pragma once
// The frame-driven loading machinery: a stack of loading processors, the top one advanced once per frame,
// and the overall progress announced whenever it changes. Also the game's source of the app-focus event.
// It needs only the events and the engine, so it sits below content: the content-update step is one of its
// routines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/routine.h"
#include "events/event_dispatcher.h"
#include "foundation/singleton.h"

namespace App::Loading {

using StepRoutine = std::unique_ptr<engine::IRoutine<float>>;

class LoadingManager : public Tolmar::Singleton::ComponentSingleton<LoadingManager>,
                       public Tolmar::EventCenter::IEventSender {
public:
    // Runs an ordered list of stepwise routines, one advance per frame; itself a stepwise routine whose
    // value is the overall progress (step index + value the current step last yielded) / number of steps.
    class LoadingProcessor : public engine::IRoutine<float> {
    public:
        explicit LoadingProcessor(std::vector<StepRoutine> loaders) : _loaders(std::move(loaders)) {}

        bool Advance() override;
        float Current() const override { return _currentProgress; }
        // Back to the first step; the step routines themselves are not reset.
        void Reset();
        // Empties the list of steps.
        void Dispose() override;

        const std::function<void()>& OnFinish() const { return _onFinish; }
        void SetOnFinish(std::function<void()> onFinish) { _onFinish = std::move(onFinish); }

    private:
        std::vector<StepRoutine> _loaders;
        size_t _index = 0;
        float _currentProgress = 0;
        std::function<void()> _onFinish;
    };

    // Makes a processor over the steps, pushes it on the stack and returns it; the caller may set its
    // finish action before the next frame.
    std::shared_ptr<LoadingProcessor> CreateLoadingProcess(std::vector<StepRoutine> loaders);
    std::shared_ptr<LoadingProcessor> CreateLoadingProcess(StepRoutine loader);

    void SetInfo(const std::string& info);
    float Progress() const { return _progress; }

    Tolmar::EventCenter::EventDispatcher& Dispatcher() const override;

    void OnApplicationFocus(bool hasFocus) override;

protected:
    void Update() override;

private:
    float _progress = 0;
    std::vector<std::shared_ptr<LoadingProcessor>> _processors;  // a stack: back() is the top
};

}  // namespace App::Loading
