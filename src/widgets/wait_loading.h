#pragma once
// WaitLoading: the blocking please-wait overlay on the waiting layer, loaded once and reused. With a delay of
// zero or more it hides itself after that many seconds; a new open restarts the timer.
//
// A download shown on it tells how far it got (ShowProgress) and can offer a cancel (SetCancel); when it
// fails, ShowFailure turns the overlay into a message in the player's words with Retry and Back, and, when
// one is given, a level that can be played meanwhile. Every open starts on the waiting face again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/registry.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "layers/layer_content.h"

namespace App::UI {

class WaitLoading : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* ResourcePath = "ui/common/WaitLoading";
    // The id of the overlay's timer.
    static constexpr const char* WaitingLoadName = "WaitLoad_CustomShowClose";

    // Shows the overlay (loading it the first time) and starts its timer; a negative delay keeps it up until
    // Hide().
    static engine::Task<engine::Ptr<WaitLoading>> OpenAsync(float destroyDelay);
    static void Hide();
    static WaitLoading* Instance() { return _instance.TryGet(); }

    void Initialize(float destroyDelay);

    // "Downloading… 1.2 MB of 2.0 MB" under the spinner.
    void ShowProgress(uint64_t received, uint64_t total);
    // A Cancel button that calls `onCancel` once; none hides it.
    void SetCancel(std::function<void()> onCancel);

    struct FailureChoices {
        std::function<void()> retry;
        std::function<void()> back;
        // A level whose content is here, offered while the wanted one cannot come.
        std::optional<int32_t> olderLevel;
        std::function<void()> playOlder;
    };
    // The failure face: the message (a language key), Retry, Back and maybe the older level. Each button
    // calls its choice once; the overlay stays until the caller hides it or opens it again.
    void ShowFailure(const std::string& messageKey, FailureChoices choices);
    bool ShowsFailure() const;

    // The back key: Back on the failure, Cancel while a cancel is offered; otherwise the wait goes on.
    void OnBack() override;

    void OnClickCancel();
    void OnClickRetry();
    void OnClickBack();
    void OnClickPlayOlder();

    engine::ui::Text* ProgressText() const { return _progressText.TryGet(); }
    engine::ui::Text* FailureText() const { return _failureText.TryGet(); }
    engine::ui::Button* CancelButton() const { return _cancelButton.TryGet(); }
    engine::ui::Button* RetryButton() const { return _retryButton.TryGet(); }
    engine::ui::Button* BackButton() const { return _backButton.TryGet(); }
    engine::ui::Button* PlayOlderButton() const { return _playOlderButton.TryGet(); }

    // Byte counts as a player reads them: "850 KB", "1.2 MB".
    static std::string FormatBytes(uint64_t bytes);

    static void Register(engine::Registration<WaitLoading>& r);

private:
    static inline engine::Ptr<WaitLoading> _instance;

    void ShowWaitingFace(bool on);
    // Takes the choice out before calling it, so a second tap does nothing.
    static void Take(std::function<void()>& choice);

    engine::Ptr<engine::Node> _spinner;
    engine::Ptr<engine::ui::Text> _waitText;
    engine::Ptr<engine::ui::Text> _progressText;
    engine::Ptr<engine::ui::Button> _cancelButton;
    engine::Ptr<engine::Node> _failurePanel;
    engine::Ptr<engine::ui::Text> _failureText;
    engine::Ptr<engine::ui::Button> _retryButton;
    engine::Ptr<engine::ui::Button> _backButton;
    engine::Ptr<engine::ui::Button> _playOlderButton;
    engine::Ptr<engine::ui::Text> _playOlderText;
    std::function<void()> _onCancel;
    FailureChoices _choices;
};

}  // namespace App::UI
