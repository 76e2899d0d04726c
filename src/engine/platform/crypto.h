#pragma once
// Cryptographic primitives over OpenSSL 3: MD5, SHA-256 HMAC, PBKDF2, secure random bytes, AES-256-GCM,
// DES-CBC (through OpenSSL's legacy provider) and Base64. Every failure raises CryptoError; nothing returns
// partial or unchecked output.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/bytes.h"

namespace engine::platform {

class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

// ---- MD5 (checksums of content files; not for security) ----

// Incremental MD5 for data that arrives in pieces (downloads, large files).
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Update(ByteView data);
    void Update(std::string_view text) { Update(AsBytes(text)); }
    // The digest as 32 lower-case hexadecimal digits. The hasher cannot be updated afterwards.
    std::string FinalHex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

std::string Md5Hex(ByteView data);
std::string Md5Hex(std::string_view text);
// Streams the file in chunks. A file that cannot be read raises std::filesystem::filesystem_error.
std::string Md5HexOfFile(const std::filesystem::path& path);

// Lower-case hexadecimal text of bytes.
std::string ToHex(ByteView data);

// ---- Keys and randomness ----

// Bytes from OpenSSL's CSPRNG.
Bytes RandomBytes(size_t count);

std::array<uint8_t, 32> HmacSha256(ByteView key, ByteView data);

// PBKDF2 with HMAC-SHA256; `iterations` must be at least 1.
Bytes Pbkdf2HmacSha256(std::string_view password, ByteView salt, uint32_t iterations, size_t length);

// Compares in time that does not depend on where the inputs differ.
bool ConstantTimeEquals(ByteView a, ByteView b);

// Overwrites memory that held key material.
void SecureWipe(std::span<uint8_t> data);

// ---- AES-256-GCM ----

inline constexpr size_t kAesKeySize = 32;
inline constexpr size_t kGcmIvSize = 12;
inline constexpr size_t kGcmTagSize = 16;
using GcmTag = std::array<uint8_t, kGcmTagSize>;

// Enciphers `plaintext` and authenticates it together with `aad`. Never reuse an IV with the same key.
Bytes AesGcmEncrypt(ByteView key, ByteView iv, ByteView plaintext, ByteView aad, GcmTag& tag);
// Gives none when the tag does not authenticate the ciphertext and `aad` (wrong key or altered data).
std::optional<Bytes> AesGcmDecrypt(ByteView key, ByteView iv, ByteView ciphertext, ByteView aad, const GcmTag& tag);

// ---- DES-CBC with PKCS#7 padding (legacy short-text cipher) ----
// DES lives in OpenSSL's legacy provider; when it cannot be loaded these raise CryptoError saying so.

inline constexpr size_t kDesKeySize = 8;
inline constexpr size_t kDesBlockSize = 8;

Bytes DesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext);
// Raises CryptoError when the length is not whole blocks or the padding does not check.
Bytes DesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext);

// ---- Base64, standard alphabet with padding ----

std::string Base64Encode(ByteView data);
inline std::string Base64Encode(std::string_view text) { return Base64Encode(AsBytes(text)); }
// Strict: raises CryptoError for characters outside the alphabet (whitespace included), a length that is not
// a multiple of four, misplaced padding, or non-zero unused bits.
Bytes Base64Decode(std::string_view text);

}  // namespace engine::platform
