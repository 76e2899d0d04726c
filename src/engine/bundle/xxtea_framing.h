#pragma once
// The enciphered bundle file: the whole archive enciphered with XXTEA in the framing of the widely used
// xxtea library. The key is the password's first 16 UTF-8 bytes, padded with zero bytes when shorter. The
// data is read as little-endian words (a last partial word padded with zero bytes); enciphering appends
// the plaintext length as one more word, deciphering checks that word and cuts the plaintext to it. Empty
// data stays empty, with no length word.
//
// Part of the bundle format, so the content build (tools/pack) frames bundles with the very code the game
// reads them with.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/bytes.h"
#include "engine/platform/xxtea.h"

namespace engine {

inline platform::Bytes XxteaEncipherFramed(platform::ByteView plain, std::string_view password) {
    if (plain.empty()) return {};
    std::vector<uint32_t> words = platform::XxteaToUint32Array(plain, true);
    platform::XxteaEncrypt(words, platform::MakeXxteaKey(password));
    return *platform::XxteaToBytes(words, false);
}

// None when the length word does not fit: a wrong password, damaged data, or data that is not enciphered.
// Whole-word data (every real bundle file) is deciphered in place, without a second copy of the megabytes.
inline std::optional<platform::Bytes> XxteaDecipherFramed(platform::Bytes data, std::string_view password) {
    if (data.empty()) return data;
    if (data.size() % 4 != 0) data.resize(data.size() + 4 - data.size() % 4, 0);
    platform::XxteaDecryptBytes(data, platform::MakeXxteaKey(password));
    const std::optional<size_t> length = platform::XxteaStoredLength(data);
    if (!length) return std::nullopt;
    data.resize(*length);
    return data;
}

}  // namespace engine
