#pragma once
// The enciphered bundle file: the whole archive enciphered with XXTEA in the framing of the widely used
// xxtea library: little-endian words, the plaintext length appended as a last word before enciphering, the
// key the password's first 16 UTF-8 bytes padded with zeros.

#include <optional>
#include <string_view>

#include "engine/platform/bytes.h"

namespace pack {

engine::platform::Bytes EncipherBundle(engine::platform::ByteView plain, std::string_view password);

// The inverse; none when the length word does not fit (wrong password, or not enciphered data).
std::optional<engine::platform::Bytes> DecipherBundle(engine::platform::Bytes enciphered, std::string_view password);

}  // namespace pack
