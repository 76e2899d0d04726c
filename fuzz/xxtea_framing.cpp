// Feeds bytes to the enciphered-bundle framing as a file that claims to be enciphered: the decipher must
// answer none or the plaintext, never read or write outside the data. What enciphers must decipher back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/bundle/xxtea_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses how much of the rest is the password (as a file would carry it, it does not).
    if (size == 0) return 0;
    const size_t passwordLength = std::min<size_t>(data[0] % 24, size - 1);
    const std::string_view password(reinterpret_cast<const char*>(data + 1), passwordLength);
    const engine::platform::Bytes body(data + 1 + passwordLength, data + size);

    (void)engine::XxteaDecipherFramed(body, password);
    const engine::platform::Bytes framed = engine::XxteaEncipherFramed(body, password);
    const std::optional<engine::platform::Bytes> back = engine::XxteaDecipherFramed(framed, password);
    if (!back || *back != body) __builtin_trap();
    return 0;
}
