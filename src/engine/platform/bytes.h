/*
 * Converts between text and byte buffers; AsBytes only borrows, so the text must outlive the view,
 * while ToString copies.
 */
#pragma once
// Byte buffers shared by the platform seams.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

inline std::string ToString(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

}  // namespace engine::platform
