#include "pack/xxtea_framing.h"

#include "engine/platform/xxtea.h"

namespace pack {

namespace xx = engine::platform;

engine::platform::Bytes EncipherBundle(engine::platform::ByteView plain, std::string_view password) {
    if (plain.empty()) return {};
    std::vector<uint32_t> words = xx::XxteaToUint32Array(plain, true);
    xx::XxteaEncrypt(words, xx::MakeXxteaKey(password));
    return *xx::XxteaToBytes(words, false);
}

std::optional<engine::platform::Bytes> DecipherBundle(engine::platform::Bytes enciphered, std::string_view password) {
    if (enciphered.empty()) return enciphered;
    // Deciphered in place: bundles are megabytes, a second copy is not needed.
    if (enciphered.size() % 4 != 0) return std::nullopt;
    xx::XxteaDecryptBytes(enciphered, xx::MakeXxteaKey(password));
    auto length = xx::XxteaStoredLength(enciphered);
    if (!length) return std::nullopt;
    enciphered.resize(*length);
    return enciphered;
}

}  // namespace pack
