/*
 * Passes on the engine's device identifier without caching it.
 */
#include "startup/udid.h"

#include "engine/platform/device.h"

namespace App::Loading {

std::string UDID::Value() { return engine::platform::Device::UniqueIdentifier(); }

}  // namespace App::Loading
