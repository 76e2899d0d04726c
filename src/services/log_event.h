#pragma once
// The game's analytics events: a fluent builder (Track, Add..., Send) and one method per event of the game's
// vocabulary. The builder's parameter map is shared by every event: build and send one event at a time.
//
//   LogEvent::Instance().Track("Guide_Start").Add("Guide_Name", "intro").Send();
//   LogEvent::LogAdRewarded("StageClearReward");

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "foundation/singleton.h"
#include "services/firebase_sdk.h"

class LogEvent : public Tolmar::Singleton::Singleton<LogEvent> {
public:
    static constexpr const char* tag = "DataPoint  :  ";

    // Clears the parameters and names the event.
    LogEvent& Track(const std::string& name);
    // A later Add with the same key replaces the value.
    LogEvent& Add(const std::string& key, const std::string& value);
    LogEvent& Add(const std::string& key, const char* value) { return Add(key, std::string(value)); }
    LogEvent& Add(const std::string& key, std::optional<double> value);  // absent: 0
    LogEvent& Add(const std::string& key, int64_t value);
    LogEvent& Add(const std::string& key, int32_t value);
    LogEvent& Add(const std::string& key, float value);
    LogEvent& Add(const std::string& key, bool value);
    LogEvent& Add(const std::string& key, const App::SDK::FirebaseSDK::Parameters& value);  // any object
    // An enumeration is stored as its member's name, which `ToString(value)` (found beside the enum) gives.
    template <class E>
    requires std::is_enum_v<E> LogEvent& Add(const std::string& key, E value) {
        return Add(key, std::string(ToString(value)));
    }
    // Sends the event unless it has no name.
    void Send();

    // One debug line of the title and the pairs, in map order.
    void LogTrack(const std::string& title, const std::map<std::string, std::string>& keyValuePairs);

    void AccountLoginClick(const std::string& loginType);
    void AccountLoginVerified(const std::string& loginType);
    void AccountLoginFailed(const std::string& loginType);
    void AccountLoginResult(const std::string& loginType, bool success);
    void AccountLogoutClick(const std::string& loginType);
    void AccountDeleteClick();
    void AccountDeleteConfirm();
    static void LogAdRewardedShowFailed(const std::string& error);
    static void LogAdRewarded(const std::string& placement);
    static void LogAdInterstitialShowFailed(const std::string& error);
    static void LogAdInterstitialShown(const std::string& placement);
    void Guide_Start(const std::string& name);
    void Guide_End(const std::string& name);
    // Kept for callers; they send nothing.
    void LogItemChange(int itemId, int changeValue, const std::string& logTag);
    void LogItemUserSet(int itemId, int value);

    const std::string& Name() const { return _name; }
    const App::SDK::FirebaseSDK::Parameters& Parameters() const { return _parameters; }

private:
    App::SDK::FirebaseSDK::Parameters _parameters = App::SDK::FirebaseSDK::Parameters::object();
    std::string _name;
};
