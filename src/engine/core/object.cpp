/*
 * Gives objects their ids and routes destruction through two virtual hooks, one immediate and one
 * that subclasses may defer, and derives readable type names.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

namespace engine {
namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId++) {}
// The copy keeps the name but gets fresh shared ownership state and default destruction flags.
Object::Object(const Object& other) : std::enable_shared_from_this<Object>(), name_(other.name_), id_(nextId++) {}
Object::~Object() = default;

void Object::Destroy(Object* object) {
    if (object && !object->destroyed_ && !object->destroyPending_) object->ScheduleDestroy();
}

// Unlike Destroy, this also acts on an object that is already pending.
void Object::DestroyImmediate(Object* object) {
    if (object && !object->destroyed_) object->DestroyNow();
}

void Object::DestroyNow() { destroyed_ = true; }
void Object::ScheduleDestroy() { DestroyNow(); }

std::string Object::TypeName() const { return SimpleTypeName(typeid(*this)); }

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments, then namespaces: "App::Loading::LoadingManager" -> "LoadingManager".
    if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
    // Template arguments must go first: in "App::Pool<App::Enemy>" the last "::" lies inside them.
    if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
    return full;
}

}  // namespace engine
