#include "services/firebase_sdk.h"

#include <atomic>
#include <exception>

#include "engine/core/log.h"
#include "engine/task/main_thread.h"

namespace App::SDK {
namespace {

using engine::platform::JavaBridge;
using engine::platform::JavaObject;
using engine::platform::JavaValue;

int crashHandler = 0;
std::atomic<bool> forwarding = false;  // a crash report that itself logs an error is not reported again

}  // namespace

JavaValue FirebaseSDK::CallAndroidFunc(const std::string& method, JavaValue args) {
    const JavaObject instance = JavaBridge::CallStaticObject(ClassName, "getInstance", ClassName);
    return JavaBridge::Call(instance, method, std::move(args));
}

void FirebaseSDK::Initialize(bool openCSharpTrack) {
    CallAndroidFunc("initialize");
    DoCSharpTrack(openCSharpTrack);
}

void FirebaseSDK::LogEvent(const std::string& eventName, const Parameters* eventValues) {
    const auto object = ConvertDictionaryToJsonObject(eventValues);
    CallAndroidFunc("logEvent", JavaValue::array({eventName, object ? object->value : JavaValue()}));
}

void FirebaseSDK::SetUserProperty(const std::string& name, const std::string& property) {
    CallAndroidFunc("setUserProperty", JavaValue::array({name, property}));
}

void FirebaseSDK::LogCrashCustomKey(const std::string& key, const std::string& stack) {
    CallAndroidFunc("logCrash", JavaValue::array({key, stack}));
}

void FirebaseSDK::SetAnalyticsCollectionEnabled(bool usable) {
    CallAndroidFunc("setAnalyticsCollectionEnabled", JavaValue::array({usable}));
}

void FirebaseSDK::MonitorConsentString() { CallAndroidFunc("monitorConsentString"); }

std::optional<JavaObject> FirebaseSDK::ConvertDictionaryToJsonObject(const Parameters* dictionary) {
    if (!dictionary) return std::nullopt;
    try {
        return JavaBridge::New("org.json.JSONObject", JavaValue::array({dictionary->dump()}));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("ThinkingAnalytics: unexpected exception: ") + e.what());
        return std::nullopt;
    }
}

void FirebaseSDK::DoCSharpTrack(bool openCSharpTrack) {
    if (!openCSharpTrack || crashHandler != 0) return;
    engine::MainThread::Install();
    // Log handlers run under the log's lock and on any thread: the report goes out from the main thread, at
    // the start of the next frame.
    crashHandler = engine::Debug::AddHandler([](engine::LogLevel level, std::string_view message) {
        if (forwarding || (level != engine::LogLevel::Error && level != engine::LogLevel::Exception)) return;
        engine::MainThread::Post([text = std::string(message)] {
            forwarding = true;  // an error while reporting is not reported again
            try {
                LogCrashCustomKey(text, "");  // the engine's log carries no stack trace
            } catch (...) {
                forwarding = false;
                throw;
            }
            forwarding = false;
        });
    });
}

}  // namespace App::SDK
