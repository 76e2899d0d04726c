#pragma once
// The bridge to the maker's Android analytics plug-in "com.tolmar.firebase.FirebaseSDK": initialisation,
// events with their parameters as a JSON object, user properties, and logged errors as crash reports. Every
// call fetches the plug-in's instance anew through its static "getInstance". On the desktop the plug-in's
// stand-in writes the calls to "analytics.jsonl" in the data folder (desktop_analytics_plugin.cpp).

#include <optional>
#include <string>

#include "engine/platform/java_bridge.h"

namespace App::SDK {

class FirebaseSDK {
public:
    // Event parameters in the order they were added.
    using Parameters = engine::platform::JavaValue;

    static constexpr const char* ClassName = "com.tolmar.firebase.FirebaseSDK";

    // "initialize", then error forwarding when `openCSharpTrack`.
    static void Initialize(bool openCSharpTrack);
    // "logEvent" with the name and the parameters as a Java JSON object (absent when `eventValues` is null or
    // its conversion fails).
    static void LogEvent(const std::string& eventName, const Parameters* eventValues);
    static void SetUserProperty(const std::string& name, const std::string& property);
    static void LogCrashCustomKey(const std::string& key, const std::string& stack);
    static void SetAnalyticsCollectionEnabled(bool usable);
    static void MonitorConsentString();

    static engine::platform::JavaValue CallAndroidFunc(
        const std::string& method, engine::platform::JavaValue args = engine::platform::JavaValue::array());
    template <class T>
    static T CallAndroidFunc(const std::string& method,
                             engine::platform::JavaValue args = engine::platform::JavaValue::array()) {
        return CallAndroidFunc(method, std::move(args)).get<T>();
    }

    // Null map: none. A failing construction is logged and gives none.
    static std::optional<engine::platform::JavaObject> ConvertDictionaryToJsonObject(const Parameters* dictionary);
    // True: logged errors and exceptions go to "logCrash" (one shared subscription); false: nothing.
    static void DoCSharpTrack(bool openCSharpTrack);
};

}  // namespace App::SDK
