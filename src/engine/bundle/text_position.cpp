/*
 * Counts the newlines before the offset, so a newline belongs to the line it ends.
 */
#include "engine/bundle/text_position.h"

#include <algorithm>

namespace engine {

size_t LineAtOffset(std::string_view text, size_t byteOffset) {
    const size_t end = std::min(byteOffset, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace engine
