/*
 * Demangles a type's name through the C++ ABI, falling back to the raw name when that fails.
 */
#include "events/errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tolmar::EventCenter {

std::string EventTypeName(const std::type_info& type) {
    int status = 0;
    // The buffer comes from malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace Tolmar::EventCenter
