#pragma once
// The enciphered bundle file: the whole archive enciphered with XXTEA in the framing of the widely used
// xxtea library. The key is the password's first 16 UTF-8 bytes, padded with zero bytes when shorter. The
// data is read as little-endian words (a last partial word padded with zero bytes); enciphering appends
// the plaintext length as one more word, deciphering checks that word and cuts the plaintext to it. Empty
// data stays empty, with no length word.
//
// Header-only so the content build (tools/pack) frames bundles with the very code the game reads them with,
// without linking the game.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/bytes.h"
#include "engine/platform/xxtea.h"

namespace Tolmar::ABM {

inline engine::platform::Bytes XxteaEncipherFramed(engine::platform::ByteView plain, std::string_view password) {
    namespace xx = engine::platform;
    if (plain.empty()) return {};
    std::vector<uint32_t> words = xx::XxteaToUint32Array(plain, true);
    xx::XxteaEncrypt(words, xx::MakeXxteaKey(password));
    return *xx::XxteaToBytes(words, false);
}

// None when the length word does not fit: a wrong password, damaged data, or data that is not enciphered.
// Whole-word data (every real bundle file) is deciphered in place, without a second copy of the megabytes.
inline std::optional<engine::platform::Bytes> XxteaDecipherFramed(engine::platform::Bytes data,
                                                                  std::string_view password) {
    namespace xx = engine::platform;
    if (data.empty()) return data;
    if (data.size() % 4 != 0) data.resize(data.size() + 4 - data.size() % 4, 0);
    xx::XxteaDecryptBytes(data, xx::MakeXxteaKey(password));
    const std::optional<size_t> length = xx::XxteaStoredLength(data);
    if (!length) return std::nullopt;
    data.resize(*length);
    return data;
}

}  // namespace Tolmar::ABM
