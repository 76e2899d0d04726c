#include "engine/platform/java_bridge.h"

#include <map>
#include <utility>

namespace engine::platform {
namespace {

std::map<std::string, JavaBridge::Handler>& Handlers() {
    static std::map<std::string, JavaBridge::Handler> handlers;
    return handlers;
}

// The desktop's org.json.JSONObject: built from JSON text, it stands for the parsed object.
const bool jsonObjectRegistered = [] {
    JavaBridge::Register("org.json.JSONObject", [](const JavaCall& call) -> JavaValue {
        if (call.kind != JavaCall::Kind::New || call.args.size() != 1 || !call.args[0].is_string()) {
            throw JavaBridgeError("org.json.JSONObject: only the constructor from JSON text is available");
        }
        JavaValue parsed = JavaValue::parse(call.args[0].get<std::string>());
        if (!parsed.is_object()) throw JavaBridgeError("org.json.JSONObject: the text is not a JSON object");
        return parsed;
    });
    return true;
}();

}  // namespace

void JavaBridge::Register(const std::string& className, Handler handler) { Handlers()[className] = std::move(handler); }

JavaValue JavaBridge::Dispatch(JavaCall call) {
    if (!call.args.is_array()) call.args = JavaValue::array({call.args});
    Observers().Invoke(call);
    auto found = Handlers().find(call.className);
    if (found == Handlers().end()) {
        throw JavaBridgeError("The Java class '" + call.className + "' is not available (calling '" + call.method +
                              "')");
    }
    return found->second(call);
}

JavaValue JavaBridge::CallStatic(const std::string& className, const std::string& method, JavaValue args) {
    return Dispatch({JavaCall::Kind::Static, className, method, std::move(args), nullptr});
}

JavaValue JavaBridge::Call(const JavaObject& object, const std::string& method, JavaValue args) {
    return Dispatch({JavaCall::Kind::Instance, object.className, method, std::move(args), object.value});
}

JavaObject JavaBridge::CallStaticObject(const std::string& className, const std::string& method,
                                        const std::string& resultClass, JavaValue args) {
    return {resultClass, CallStatic(className, method, std::move(args))};
}

JavaObject JavaBridge::New(const std::string& className, JavaValue args) {
    return {className, Dispatch({JavaCall::Kind::New, className, "<init>", std::move(args), nullptr})};
}

Signal<const JavaCall&>& JavaBridge::Observers() {
    static Signal<const JavaCall&> observers{"Java bridge observer"};
    return observers;
}

}  // namespace engine::platform
