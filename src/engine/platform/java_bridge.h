#pragma once
// The Android bridge seam: static and instance calls by Java class and method name, and object creation, with
// JSON values as arguments and results. The desktop has no Java: each class is answered by a handler registered
// under its name (the maker's plug-ins get desktop stand-ins). A class without a handler throws JavaBridgeError,
// as a missing class does on Android. Observers see every call first: diagnostics and tests.
//
//   auto instance = JavaBridge::CallStatic("com.example.Plugin", "getInstance");
//   JavaBridge::Call(instance, "logEvent", {"Ad_Rewarded", payload});

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/signal.h"

namespace engine::platform {

// Keeps members in the order they were added, as the Java side sees them.
using JavaValue = nlohmann::ordered_json;

class JavaBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Java object handed back by the bridge: its class and whatever value stands for it on this side.
struct JavaObject {
    std::string className;
    JavaValue value;
};

struct JavaCall {
    enum class Kind { Static, Instance, New };
    Kind kind = Kind::Static;
    std::string className;
    std::string method;  // "<init>" for New
    JavaValue args;      // a JSON array
    JavaValue instance;  // the object's value for instance calls
};

class JavaBridge {
public:
    // Answers one call; its result is the call's result (null for void methods). Throws for what it cannot do.
    using Handler = std::function<JavaValue(const JavaCall&)>;

    // Replaces the handler of the class; registrations outlive engine resets, as installed plug-ins do.
    static void Register(const std::string& className, Handler handler);

    static JavaValue CallStatic(const std::string& className, const std::string& method,
                                JavaValue args = JavaValue::array());
    static JavaValue Call(const JavaObject& object, const std::string& method, JavaValue args = JavaValue::array());
    // A static call whose result is an object of `resultClass`.
    static JavaObject CallStaticObject(const std::string& className, const std::string& method,
                                       const std::string& resultClass, JavaValue args = JavaValue::array());
    static JavaObject New(const std::string& className, JavaValue args = JavaValue::array());

    // Told every call before it is answered.
    static Signal<const JavaCall&>& Observers();

private:
    static JavaValue Dispatch(JavaCall call);
};

}  // namespace engine::platform
