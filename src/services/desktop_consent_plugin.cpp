/*
 * Answers the privacy helper's Java calls on the desktop. The handler, registered during static
 * initialisation, picks a branch by method name and argument types; gathering and setting consent
 * both end in Reply, while a reset sends no message. Calls that fit no branch throw a bridge
 * error.
 */
#include "services/desktop_consent_plugin.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/preference_store.h"
#include "engine/task/main_thread.h"
#include "services/desktop_consent_popup.h"
#include "services/privacy_helper.h"

namespace App::SDK {
namespace {

using engine::platform::JavaCall;
using engine::platform::JavaValue;
using engine::platform::PreferenceStore;

std::optional<std::string> answerSetting;
bool askWithPopup = false;

// Answers as the plug-in does: a message to the named node, from the main thread, after the call has returned.
void Reply(const std::string& nodeName, const std::string& method, const std::string& answer) {
    engine::MainThread::Install();
    // The strings are captured by copy because the task runs after the call has returned. The node
    // is looked up only then, so one destroyed in between leads to the warning.
    engine::MainThread::Post([nodeName, method, answer] {
        engine::Node* node = engine::Node::Find(nodeName);
        if (!node) {
            engine::Debug::LogWarning("The consent answer has no node named '" + nodeName + "'");
            return;
        }
        engine::SendMessage(*node, method, JavaValue::array({answer}));
    });
}

// Saves at once, so the answer does not wait for a later save.
void Store(const std::string& answer) {
    PreferenceStore& preferences = PreferenceStore::Default();
    preferences.SetString(DesktopConsentPlugin::PreferenceKey, answer);
    preferences.Save();
}

void GatherConsent(const std::string& nodeName, const std::string& method) {
    // This answer is not stored, and it wins even over a choice made later through setConsent.
    if (answerSetting) return Reply(nodeName, method, *answerSetting);
    const std::string stored = PreferenceStore::Default().GetString(DesktopConsentPlugin::PreferenceKey);
    // Any other stored text counts as no answer yet.
    if (stored == "yes" || stored == "no") return Reply(nodeName, method, stored);
    // This "no" is not stored, so a later run with the pop-up allowed still asks.
    if (!askWithPopup) return Reply(nodeName, method, "no");
    // No reply goes out until a button is pressed; the answer is stored first, so it is already
    // saved when the node hears it.
    DesktopConsentPopup::Show([nodeName, method](const std::string& answer) {
        Store(answer);
        Reply(nodeName, method, answer);
    });
}

const bool registered = [] {
    engine::platform::JavaBridge::Register(Privacy::PrivacyHelper::ClassName, [](const JavaCall& call) -> JavaValue {
        if (call.kind == JavaCall::Kind::Static && call.method == "gatherConsent" && call.args.size() == 2 &&
            call.args[0].is_string() && call.args[1].is_string()) {
            GatherConsent(call.args[0].get<std::string>(), call.args[1].get<std::string>());
            return nullptr;
        }
        if (call.kind == JavaCall::Kind::Static && call.method == "setConsent" && call.args.size() == 3 &&
            call.args[0].is_string() && call.args[1].is_string() && call.args[2].is_string()) {
            // Anything but "yes" becomes "no", so the stored value is one GatherConsent accepts.
            const std::string answer = call.args[2].get<std::string>() == "yes" ? "yes" : "no";
            Store(answer);
            Reply(call.args[0].get<std::string>(), call.args[1].get<std::string>(), answer);
            return nullptr;
        }
        if (call.kind == JavaCall::Kind::Static && call.method == "reset") {
            PreferenceStore& preferences = PreferenceStore::Default();
            preferences.DeleteKey(DesktopConsentPlugin::PreferenceKey);
            preferences.Save();
            return nullptr;
        }
        throw engine::platform::JavaBridgeError(std::string(Privacy::PrivacyHelper::ClassName) + " has no '" +
                                                call.method + "' taking these arguments");
    });
    return true;
}();

}  // namespace

void DesktopConsentPlugin::SetAnswerSetting(std::optional<std::string> answer) { answerSetting = std::move(answer); }

void DesktopConsentPlugin::SetAskWithPopup(bool ask) { askWithPopup = ask; }

}  // namespace App::SDK
