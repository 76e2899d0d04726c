#pragma once
// ENGINE_ASSERT(condition, message): an invariant of the engine's own bookkeeping. On in Debug, sanitizer and
// test builds (CMake's FINDSCAPE_ASSERTS defines ENGINE_ASSERTS=1), compiled out of a release build.
//
// A failed assert is a bug in the code, never bad input (bad input gets an error naming the file or field):
// it prints the condition, the place and the message, and aborts, so nothing runs on the broken state. The
// message says what broke and what to do about it:
//   ENGINE_ASSERT(c->updateSlot_ == i, "an update-list entry disagrees with its component's slot: change the "
//                                      "list only through Lifecycle::Register/Unregister");
// The message is evaluated only when the condition fails, so it may be built with std::string.

#include <string_view>

namespace engine::detail {

[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);

}  // namespace engine::detail

#if ENGINE_ASSERTS
#define ENGINE_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::engine::detail::AssertFailed(#condition, (message), __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(condition, message) ((void)sizeof(!(condition)))
#endif
