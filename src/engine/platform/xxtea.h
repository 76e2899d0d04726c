#pragma once
// XXTEA, the published Corrected Block TEA cipher (Wheeler and Needham, 1998): 128-bit key, delta
// 0x9E3779B9, 6 + 52 / n rounds over a block of n 32-bit words.
//
// The raw functions encipher words in place. The widely used "xxtea" library frames data by appending the
// plaintext length as a last word before enciphering (ToUint32Array with length) and checking it after
// deciphering (ToBytes with length); the helpers below are those two steps, so
//     encrypt(data) = ToBytes(XxteaEncrypt(ToUint32Array(data, true)), false)
//     decrypt(data) = ToBytes(XxteaDecrypt(ToUint32Array(data, false)), true)
// except that empty data stays empty, with no length word. Words are little-endian in byte form.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/platform/bytes.h"

namespace engine::platform {

using XxteaKey = std::array<uint32_t, 4>;

// The key as the xxtea library forms it: the first 16 bytes, padded with zero bytes when shorter.
XxteaKey MakeXxteaKey(ByteView key);
inline XxteaKey MakeXxteaKey(std::string_view key) { return MakeXxteaKey(AsBytes(key)); }

// In place. Like the published cipher, a block of fewer than two words is left as it is.
void XxteaEncrypt(std::span<uint32_t> words, const XxteaKey& key);
void XxteaDecrypt(std::span<uint32_t> words, const XxteaKey& key);

// In place over bytes read as little-endian words, so a file read into memory needs no copy. The size must
// be a multiple of 4 (std::invalid_argument otherwise).
void XxteaEncryptBytes(std::span<uint8_t> data, const XxteaKey& key);
void XxteaDecryptBytes(std::span<uint8_t> data, const XxteaKey& key);

// Bytes to little-endian words, a last partial word padded with zero bytes; with `includeLength` the byte
// count is appended as one more word.
std::vector<uint32_t> XxteaToUint32Array(ByteView data, bool includeLength);

// Words to little-endian bytes. With `includeLength` the last word is the byte count n, which must lie in
// [m - 3, m] for m = 4 * (words - 1); none when it does not, or when there are no words.
std::optional<Bytes> XxteaToBytes(std::span<const uint32_t> words, bool includeLength);

// The checked length word of a deciphered byte buffer (as XxteaToBytes with length checks it), for callers
// that deciphered in place with XxteaDecryptBytes and only need to cut the buffer.
std::optional<size_t> XxteaStoredLength(ByteView deciphered);

}  // namespace engine::platform
