#pragma once
// What a component's header needs to declare its registration and the names of its enumerations,
//   static void Register(engine::Registration<MainLayer>& r);
//   template <> struct engine::EnumNames<App::Speed> { ... };
// without the registry itself: registry.h (and the JSON library it brings) is for the .cpp that registers.

#include <string_view>
#include <utility>

namespace engine {

template <class T>
class Registration;
template <class R>
class RecordRegistration;

// The member names of an enumeration, for templates. Specialise it (at global scope, or in namespace engine):
//   template <> struct engine::EnumNames<App::Speed> {
//       static constexpr std::pair<std::string_view, App::Speed> members[] = {{"Slow", App::Speed::Slow}, ...};
//   };
template <class E>
struct EnumNames;

}  // namespace engine
