#pragma once
// The device's unique identifier.

#include <string>

namespace App::Loading {

class UDID {
public:
    // The platform's identifier of this device; the same on every run.
    static std::string Value();
};

}  // namespace App::Loading
