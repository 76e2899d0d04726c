#include "pack/xxtea_framing.h"

// The game reads bundles with the same framing code: one definition for both sides.
#include "content/xxtea_framing.h"

namespace pack {

engine::platform::Bytes EncipherBundle(engine::platform::ByteView plain, std::string_view password) {
    return Tolmar::ABM::XxteaEncipherFramed(plain, password);
}

std::optional<engine::platform::Bytes> DecipherBundle(engine::platform::Bytes enciphered, std::string_view password) {
    return Tolmar::ABM::XxteaDecipherFramed(std::move(enciphered), password);
}

}  // namespace pack
