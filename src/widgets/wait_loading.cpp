/*
 * Runs one shared overlay that has two faces, waiting and failure. OpenAsync loads it while
 * `_instance` is null and resets it through Initialize; the caller then adds progress and a
 * cancel, or switches to the failure face. Button clicks and the back key end in Take, which runs
 * a stored callback. The timer and the callbacks belong to a single showing, so Initialize,
 * ShowFailure and Hide all kill the timer and clear or replace the callbacks.
 */
#include "widgets/wait_loading.h"

#include <cstdio>

#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "localisation/language_extend.h"
#include "localisation/language_keys.h"

namespace App::UI {

namespace tween = engine::tween;

namespace {

void SetActive(engine::Node* node, bool on) {
    if (node) node->SetActive(on);
}

template <class C>
void SetActive(const engine::Ptr<C>& component, bool on) {
    if (C* live = component.TryGet()) live->GetNode()->SetActive(on);
}

}  // namespace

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
    ShowWaitingFace(true);
    // ShowWaitingFace(true) leaves the progress text and the Cancel button as they were, so what
    // the last showing left on screen is cleared separately.
    SetActive(_progressText, false);
    SetCancel({});
    _choices = {};
    // The old timer has the same id and must go first. Opened for 5 seconds and again 2 seconds
    // later for 10, the overlay would otherwise vanish 3 seconds into the second showing.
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
    // Hiding drops the callbacks without calling them, which also releases whatever they captured.
    overlay->_onCancel = {};
    overlay->_choices = {};
    tween::Kill(WaitingLoadName);
}

void WaitLoading::ShowWaitingFace(bool on) {
    SetActive(_spinner.TryGet(), on);
    SetActive(_waitText, on);
    SetActive(_failurePanel.TryGet(), !on);
    if (!on) {
        SetActive(_progressText, false);
        SetActive(_cancelButton, false);
    }
}

std::string WaitLoading::FormatBytes(uint64_t bytes) {
    char text[32];
    // Kilobytes round up, so 1 byte reads "1 KB" and only 0 reads "0 KB". The last value below the
    // limit, 1048575, gives "1024 KB"; one byte more gives "1.0 MB".
    if (bytes < 1024 * 1024) {
        std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    }
    return text;
}

void WaitLoading::ShowProgress(uint64_t received, uint64_t total) {
    engine::ui::Text* label = _progressText.TryGet();
    if (!label) return;
    label->GetNode()->SetActive(true);
    Language::LanguageExtendText::SetLang(label, Language::Keys::DownloadProgress,
                                          {FormatBytes(received), FormatBytes(total)});
}

void WaitLoading::SetCancel(std::function<void()> onCancel) {
    _onCancel = std::move(onCancel);
    // An empty function converts to false, so SetCancel({}) is how the button gets hidden.
    SetActive(_cancelButton, static_cast<bool>(_onCancel));
}

void WaitLoading::ShowFailure(const std::string& messageKey, FailureChoices choices) {
    tween::Kill(WaitingLoadName);  // a failure stays until the player chooses
    GetNode()->SetActive(true);
    ShowWaitingFace(false);
    _onCancel = {};
    _choices = std::move(choices);
    Language::LanguageExtendText::SetLang(_failureText.TryGet(), messageKey);
    // Both the level and its callback are needed to offer the button; this also guarantees that
    // `olderLevel` holds a value when it is dereferenced below.
    const bool older = _choices.olderLevel && _choices.playOlder;
    SetActive(_playOlderButton, older);
    if (older) {
        Language::LanguageExtendText::SetLang(_playOlderText.TryGet(), Language::Keys::DownloadPlayOlder,
                                              Language::FormatArgs(*_choices.olderLevel));
    }
}

bool WaitLoading::ShowsFailure() const {
    // Hide switches off only the overlay's own node and leaves the panel's flag set, so the panel
    // alone would still report a failure after hiding.
    const engine::Node* panel = _failurePanel.TryGet();
    return GetNode()->ActiveInHierarchy() && panel && panel->ActiveSelf();
}

void WaitLoading::Take(std::function<void()>& choice) {
    // The callback runs from a local copy, so it may hide or reopen the overlay, which clears the
    // stored callbacks, without destroying the function that is running.
    if (auto call = std::exchange(choice, {})) call();
}

void WaitLoading::OnBack() {
    if (ShowsFailure()) {
        OnClickBack();
    } else if (const engine::ui::Button* cancel = _cancelButton.TryGet();
               cancel && cancel->GetNode()->ActiveInHierarchy()) {
        OnClickCancel();
    }
}

void WaitLoading::OnClickCancel() { Take(_onCancel); }
void WaitLoading::OnClickRetry() { Take(_choices.retry); }
void WaitLoading::OnClickBack() { Take(_choices.back); }
void WaitLoading::OnClickPlayOlder() { Take(_choices.playOlder); }

void WaitLoading::Register(engine::Registration<WaitLoading>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_spinner", &WaitLoading::_spinner);
    r.Field("_waitText", &WaitLoading::_waitText);
    r.Field("_progressText", &WaitLoading::_progressText);
    r.Field("_cancelButton", &WaitLoading::_cancelButton);
    r.Field("_failurePanel", &WaitLoading::_failurePanel);
    r.Field("_failureText", &WaitLoading::_failureText);
    r.Field("_retryButton", &WaitLoading::_retryButton);
    r.Field("_backButton", &WaitLoading::_backButton);
    r.Field("_playOlderButton", &WaitLoading::_playOlderButton);
    r.Field("_playOlderText", &WaitLoading::_playOlderText);
    r.Method("OnClickCancel", &WaitLoading::OnClickCancel);
    r.Method("OnClickRetry", &WaitLoading::OnClickRetry);
    r.Method("OnClickBack", &WaitLoading::OnClickBack);
    r.Method("OnClickPlayOlder", &WaitLoading::OnClickPlayOlder);
}

ENGINE_REGISTER_COMPONENT(WaitLoading);

}  // namespace App::UI
