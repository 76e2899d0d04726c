#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when code reaches through a handle to an object that was destroyed or freed.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
