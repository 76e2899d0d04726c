/*
 * Receives the Java bridge's calls for the analytics class and logs them to a local file. The
 * handler, registered during static initialisation, hands out a placeholder instance, then passes
 * each instance call's arguments through Redacted and gives the finished line to Append. Other
 * static calls throw.
 */
#include "services/desktop_analytics_plugin.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/paths.h"
#include "services/firebase_sdk.h"

namespace App::SDK {
namespace {

using engine::platform::JavaCall;
using engine::platform::JavaValue;

// Matches parts of names in any case: "authToken" becomes "authtoken", which contains "token".
bool NamesASecret(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"password", "secret", "token", "credential"}) {
        if (name.find(word) != std::string::npos) return true;
    }
    return false;
}

// Walks nested arrays and objects; a matching name replaces its whole value, however deep.
JavaValue Redacted(const JavaValue& value) {
    if (value.is_array()) {
        JavaValue out = JavaValue::array();
        for (const auto& item : value) out.push_back(Redacted(item));
        return out;
    }
    if (!value.is_object()) return value;
    JavaValue out = JavaValue::object();
    for (const auto& [name, item] : value.items())
        out[name] = NamesASecret(name) ? JavaValue("[redacted]") : Redacted(item);
    return out;
}

void Append(const std::string& line) {
    const std::filesystem::path path = DesktopAnalyticsPlugin::FilePath();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Rotates before the limit is passed: 1,048,500 bytes plus a 100-byte line exceeds 1,048,576,
    // so the line starts a new file. A missing file sets `ec` and skips this.
    if (!ec && size + line.size() > DesktopAnalyticsPlugin::MaxFileBytes) {
        std::filesystem::rename(path, path.parent_path() / DesktopAnalyticsPlugin::RotatedFileName, ec);
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line << std::flush;
    if (!out) engine::Debug::LogWarning("The analytics line could not be written to " + path.string());
}

const bool registered = [] {
    engine::platform::JavaBridge::Register(FirebaseSDK::ClassName, [](const JavaCall& call) -> JavaValue {
        if (call.kind == JavaCall::Kind::Static && call.method == "getInstance") return "instance";
        if (call.kind != JavaCall::Kind::Instance) {
            throw engine::platform::JavaBridgeError(std::string(FirebaseSDK::ClassName) + " has no static '" +
                                                    call.method + "'");
        }
        JavaValue line = JavaValue::object();
        line["class"] = call.className;
        line["method"] = call.method;
        line["args"] = Redacted(call.args);
        // Invalid UTF-8 is replaced, as dump would otherwise throw.
        Append(line.dump(-1, ' ', false, JavaValue::error_handler_t::replace) + "\n");
        return nullptr;
    });
    return true;
}();

}  // namespace

std::filesystem::path DesktopAnalyticsPlugin::FilePath() {
    return engine::platform::Paths::WritableFolder() / FileName;
}

}  // namespace App::SDK
