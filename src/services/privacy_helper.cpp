/*
 * Keeps the consent and tracking answers on a component made on demand, and passes consent
 * requests to a static Java class. CheckUMP and ChangeUMP hand over the node's name and a method
 * name, and the answer arrives in OnUMPResult, which updates the flag before running the callback.
 * Both flags are false until answered.
 */
#include "services/privacy_helper.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace Privacy {

PrivacyHelper* PrivacyHelper::Instance() {
    if (_instance.IsNull()) {
        engine::Node* node = engine::Node::Create(NodeName);
        node->SetSurviveSceneChange(true);
        _instance = engine::Ptr<PrivacyHelper>(node->AddComponent<PrivacyHelper>());
    }
    return _instance.Get();
}

void PrivacyHelper::OnDestroy() {
    // A second helper being destroyed must not clear the pointer to the registered one. After a
    // reset, the next Instance() makes a new node.
    if (_instance.Raw() == this) _instance.Reset();
}

engine::platform::JavaValue PrivacyHelper::CallAndroidFunc(const std::string& method,
                                                           engine::platform::JavaValue args) {
    return engine::platform::JavaBridge::CallStatic(ClassName, method, std::move(args));
}

void PrivacyHelper::CheckUMP(std::function<void(bool)> onResult) {
    // Stored before the request, so even an immediate answer finds its callback.
    _onUMPResult = std::move(onResult);
    CallAndroidFunc("gatherConsent", engine::platform::JavaValue::array({NodeName, "OnUMPResult"}));
}

void PrivacyHelper::OnUMPResult(const std::string& result) {
    _umpEnabled = result == "yes";
    if (_onUMPResult) _onUMPResult(_umpEnabled);
}

void PrivacyHelper::ResetUMP() { CallAndroidFunc("reset"); }

void PrivacyHelper::ChangeUMP(bool consent) {
    CallAndroidFunc("setConsent",
                    engine::platform::JavaValue::array({NodeName, "OnUMPResult", consent ? "yes" : "no"}));
}

void PrivacyHelper::CheckATT(std::function<void(bool)> onResult) {
    // Copied, not moved, because onResult is still called below.
    _onATTResult = onResult;
    _attEnabled = true;
    if (onResult) onResult(true);
}

void PrivacyHelper::OnATTResult(const std::string& result) {
    _attEnabled = result == "yes";
    if (_onATTResult) _onATTResult(_attEnabled);
}

void PrivacyHelper::Register(engine::Registration<PrivacyHelper>& r) {
    // These names must match the method name sent with the consent requests.
    r.Method("OnUMPResult", &PrivacyHelper::OnUMPResult);
    r.Method("OnATTResult", &PrivacyHelper::OnATTResult);
}

ENGINE_REGISTER_COMPONENT(PrivacyHelper);

}  // namespace Privacy
