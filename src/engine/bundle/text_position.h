#pragma once
// Lines for error messages about text files: JSON parsers report byte offsets, people read lines.

#include <cstddef>
#include <string_view>

namespace engine {

// The 1-based line of the character at `byteOffset` (0-based). nlohmann's parse_error::byte is the 1-based
// position of the last character read, so pass byte - 1 for it. Offsets past the end give the last line.
size_t LineAtOffset(std::string_view text, size_t byteOffset);

}  // namespace engine
