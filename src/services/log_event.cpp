/*
 * Builds one analytics event at a time in _name and _parameters and hands it to
 * FirebaseSDK::LogEvent. Track has to come first because it empties the map; the Add overloads
 * then fill it and return the same object, so calls chain up to Send. The account, advertisement
 * and guide methods are fixed chains of these three. Sending clears nothing, so a second Send
 * repeats the event until the next Track.
 */
#include "services/log_event.h"

#include <charconv>
#include <iterator>

#include "engine/core/log.h"

LogEvent& LogEvent::Track(const std::string& name) {
    // Without this reset, keys of the previous event, such as its "Placement", would go out with
    // the new one.
    _parameters = App::SDK::FirebaseSDK::Parameters::object();
    _name = name;
    return *this;
}

LogEvent& LogEvent::Add(const std::string& key, const std::string& value) {
    _parameters[key] = value;
    return *this;
}

LogEvent& LogEvent::Add(const std::string& key, std::optional<double> value) {
    // The key is written even without a value, so a 0 in the reports can mean a real zero or
    // nothing measured.
    _parameters[key] = value.value_or(0.0);
    return *this;
}

LogEvent& LogEvent::Add(const std::string& key, int64_t value) {
    _parameters[key] = value;
    return *this;
}

// Needed beside the int64_t overload: a plain int converts equally well to int64_t, float and
// bool, so the call would be ambiguous without this exact match.
LogEvent& LogEvent::Add(const std::string& key, int32_t value) {
    _parameters[key] = value;
    return *this;
}

LogEvent& LogEvent::Add(const std::string& key, float value) {
    // The float's shortest decimal form, read back as the double it names: 0.1f is written 0.1, not as its
    // exact widening 0.10000000149011612.
    char text[32];
    // to_chars writes no terminating zero, so written.ptr marks where the text ends for the
    // reading below.
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    // Starts as the plain widening, which stays in place if the text cannot be read back.
    double shortest = value;
    std::from_chars(std::begin(text), written.ptr, shortest);
    _parameters[key] = shortest;
    return *this;
}

LogEvent& LogEvent::Add(const std::string& key, bool value) {
    _parameters[key] = value;
    return *this;
}

LogEvent& LogEvent::Add(const std::string& key, const App::SDK::FirebaseSDK::Parameters& value) {
    _parameters[key] = value;
    return *this;
}

void LogEvent::Send() {
    // The parameters go by pointer, but they are turned into JSON text before the call returns, so
    // the next Track may empty the map.
    if (!_name.empty()) App::SDK::FirebaseSDK::LogEvent(_name, &_parameters);
}

// Writes to the debug log only: the event being built is neither read nor changed.
void LogEvent::LogTrack(const std::string& title, const std::map<std::string, std::string>& keyValuePairs) {
    std::string line = std::string(tag) + "<color=#FFA500>" + title + "</color>  =>  ";
    for (const auto& [key, value] : keyValuePairs) {
        line += "[<b><color=yellow>" + key + "</color></b> = <b><color=#00FFFF>" + value + "</color> </b>]";
    }
    engine::Debug::Log(line + "\n");
}

void LogEvent::AccountLoginClick(const std::string& loginType) {
    Track("Account_Login_Click").Add("login_type", loginType).Send();
}

void LogEvent::AccountLoginVerified(const std::string& loginType) {
    Track("Account_Login_Verified").Add("login_type", loginType).Send();
}

void LogEvent::AccountLoginFailed(const std::string& loginType) {
    Track("Account_Login_Failed").Add("login_type", loginType).Send();
}

void LogEvent::AccountLoginResult(const std::string& loginType, bool success) {
    Track("Account_Login_Result").Add("login_type", loginType).Add("login_success", success).Send();
}

void LogEvent::AccountLogoutClick(const std::string& loginType) {
    Track("Account_Logout_Click").Add("login_type", loginType).Send();
}

void LogEvent::AccountDeleteClick() { Track("Account_Delete_Click").Send(); }

void LogEvent::AccountDeleteConfirm() { Track("Account_Delete_Confirm").Send(); }

// Static, so it builds on the shared instance: an event begun there with Track and not yet sent is
// replaced by this one.
void LogEvent::LogAdRewardedShowFailed(const std::string& error) {
    Instance().Track("Ad_RewardedShowFailed").Add("Error", error).Send();
}

void LogEvent::LogAdRewarded(const std::string& placement) {
    Instance().Track("Ad_Rewarded").Add("Placement", placement).Send();
}

void LogEvent::LogAdInterstitialShowFailed(const std::string& error) {
    Instance().Track("Ad_InterstitialShowFailed").Add("Error", error).Send();
}

void LogEvent::LogAdInterstitialShown(const std::string& placement) {
    Instance().Track("Ad_Interstitial").Add("Placement", placement).Send();
}

void LogEvent::Guide_Start(const std::string& name) { Track("Guide_Start").Add("Guide_Name", name).Send(); }

void LogEvent::Guide_End(const std::string& name) { Track("Guide_End").Add("Guide_Name", name).Send(); }

void LogEvent::LogItemChange(int, int, const std::string&) {}

void LogEvent::LogItemUserSet(int, int) {}
