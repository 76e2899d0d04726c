/*
 * Keeps one process-wide key and IV and uses them to turn text into Base64 cipher text and back.
 * Configure must come first, and text deciphers only under the pair that enciphered it.
 */
#include "data/game_encrypt.h"

#include <stdexcept>

#include "engine/platform/crypto.h"

namespace ep = engine::platform;

std::string GameEncrypt::ENCRYPT_KEY;
std::string GameEncrypt::IV_KEY;

namespace {

void CheckSetting(std::string_view value, const char* what) {
    bool ascii = true;
    for (char c : value) ascii &= static_cast<unsigned char>(c) < 0x80;
    if (value.size() != 8 || !ascii) {
        throw std::invalid_argument(std::string("GameEncrypt: the ") + what + " must be 8 ASCII characters");
    }
}

}  // namespace

void GameEncrypt::Configure(std::string_view key, std::string_view iv) {
    // Both values are checked before either is stored, so a bad IV leaves the earlier pair whole.
    CheckSetting(key, "key");
    CheckSetting(iv, "IV");
    ENCRYPT_KEY = key;
    IV_KEY = iv;
}

// A stored key has 8 characters, so an empty one means Configure has not succeeded yet.
bool GameEncrypt::IsConfigured() { return !ENCRYPT_KEY.empty(); }

// Padding always adds 1 to 8 bytes: 5 characters become 8 cipher bytes, 8 become 16.
std::string GameEncrypt::Encrypt(std::string_view content) {
    if (!IsConfigured()) throw std::logic_error("GameEncrypt: no key configured");
    ep::Bytes cipher = ep::DesCbcEncrypt(ep::AsBytes(ENCRYPT_KEY), ep::AsBytes(IV_KEY), ep::AsBytes(content));
    return ep::Base64Encode(cipher);
}

std::string GameEncrypt::Decrypt(std::string_view str) {
    if (!IsConfigured()) throw std::logic_error("GameEncrypt: no key configured");
    ep::Bytes cipher = ep::Base64Decode(str);
    ep::Bytes plain = ep::DesCbcDecrypt(ep::AsBytes(ENCRYPT_KEY), ep::AsBytes(IV_KEY), cipher);
    return std::string(plain.begin(), plain.end());
}
