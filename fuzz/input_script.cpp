// Feeds text to the input-script reader (--script FILE). A ScriptError, naming the line, is the reader's
// answer to bad text; anything else escaping, or a sanitizer report, is a fault. Every accepted event holds
// finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const engine::input::InputScript script =
            engine::input::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
        for (const auto& e : script.Events()) {
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || !std::isfinite(e.notches)) {
                __builtin_trap();
            }
        }
    } catch (const engine::input::ScriptError&) {
    }
    return 0;
}
