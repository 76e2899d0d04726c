/*
 * Enciphers and deciphers buffers in place with XXTEA, and converts between bytes and
 * little-endian words. One pair of loops serves both word arrays and byte buffers, through a small
 * memory type that supplies Load and Store. The conversions can append the byte length as a last
 * word, which lets the reverse direction drop the zero padding again.
 */
#include "engine/platform/xxtea.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::platform {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Word access for the cipher loops: plain words, or little-endian words inside a byte buffer.
struct WordMemory {
    uint32_t* words;
    uint32_t Load(size_t i) const { return words[i]; }
    void Store(size_t i, uint32_t v) const { words[i] = v; }
};

struct ByteMemory {
    uint8_t* bytes;
    uint32_t Load(size_t i) const {
        uint32_t v;
        // Copying allows a buffer of any alignment, and the swap on big-endian hosts keeps the
        // words the same on every platform.
        std::memcpy(&v, bytes + 4 * i, 4);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
        return v;
    }
    void Store(size_t i, uint32_t v) const {
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
        std::memcpy(bytes + 4 * i, &v, 4);
    }
};

// The amount a word changes by, from its next neighbour y, its previous neighbour z, the round's
// sum and one key word. Both directions must compute it from identical inputs, or deciphering does
// not undo enciphering.
inline uint32_t Mx(uint32_t y, uint32_t z, uint32_t sum, uint32_t key) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key ^ z));
}

// The loops are the published ones, unrolled by four: the key word of step p is key[(p & 3) ^ e], so with
// the four words permuted once per round each unrolled step uses a fixed register.
template <class Memory>
void Encrypt(Memory v, size_t count, const XxteaKey& key) {
    // A single word has no neighbour to mix with, so it is left unchanged, as is an empty buffer.
    if (count < 2) return;
    const size_t n = count - 1;
    // Short data gets more rounds: 2 words take 6 + 26 = 32, 10 words take 6 + 5 = 11, and 53 or
    // more take 6.
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(count);
    uint32_t sum = 0;
    uint32_t z = v.Load(n);
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        const uint32_t k[4] = {key[e], key[1 ^ e], key[2 ^ e], key[3 ^ e]};
        size_t p = 0;
        // A block also reads the word after it, hence the bound. With 10 words n is 9: blocks
        // cover 0 to 3 and 4 to 7, the single step takes 8, and word 9 is left for the wrap below.
        for (; p + 4 <= n; p += 4) {
            uint32_t y1 = v.Load(p + 1), y2 = v.Load(p + 2), y3 = v.Load(p + 3), y4 = v.Load(p + 4);
            uint32_t x0 = v.Load(p) + Mx(y1, z, sum, k[0]);
            v.Store(p, x0);
            uint32_t x1 = y1 + Mx(y2, x0, sum, k[1]);
            v.Store(p + 1, x1);
            uint32_t x2 = y2 + Mx(y3, x1, sum, k[2]);
            v.Store(p + 2, x2);
            z = y3 + Mx(y4, x2, sum, k[3]);
            v.Store(p + 3, z);
        }
        for (; p < n; ++p) {
            z = v.Load(p) + Mx(v.Load(p + 1), z, sum, k[p & 3]);
            v.Store(p, z);
        }
        // The last word's next neighbour is word 0, which this round has already changed; Decrypt
        // therefore restores word 0 last.
        z = v.Load(n) + Mx(v.Load(0), z, sum, k[n & 3]);
        v.Store(n, z);
    } while (--rounds != 0);
}

template <class Memory>
void Decrypt(Memory v, size_t count, const XxteaKey& key) {
    if (count < 2) return;
    const size_t n = count - 1;
    const uint32_t rounds = 6 + 52 / static_cast<uint32_t>(count);
    // The sum at which enciphering ended, modulo 2^32. Taking kDelta off once a round brings it to
    // zero after exactly that many rounds, which ends the loop.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v.Load(0);
    do {
        const uint32_t e = (sum >> 2) & 3;
        const uint32_t k[4] = {key[e], key[1 ^ e], key[2 ^ e], key[3 ^ e]};
        size_t p = n;
        // Single steps down to a word index of the form 4j + 3, then blocks of four down to index 1.
        for (; p > 0 && (p & 3) != 3; --p) {
            y = v.Load(p) - Mx(y, v.Load(p - 1), sum, k[p & 3]);
            v.Store(p, y);
        }
        for (; p >= 4; p -= 4) {
            uint32_t z2 = v.Load(p - 1), z1 = v.Load(p - 2), z0 = v.Load(p - 3), zm = v.Load(p - 4);
            y = v.Load(p) - Mx(y, z2, sum, k[3]);
            v.Store(p, y);
            y = z2 - Mx(y, z1, sum, k[2]);
            v.Store(p - 1, y);
            y = z1 - Mx(y, z0, sum, k[1]);
            v.Store(p - 2, y);
            y = z0 - Mx(y, zm, sum, k[0]);
            v.Store(p - 3, y);
        }
        for (; p > 0; --p) {
            y = v.Load(p) - Mx(y, v.Load(p - 1), sum, k[p & 3]);
            v.Store(p, y);
        }
        y = v.Load(0) - Mx(y, v.Load(n), sum, k[0]);
        v.Store(0, y);
        sum -= kDelta;
    } while (sum != 0);
}

void CheckWholeWords(std::span<uint8_t> data) {
    if (data.size() % 4 != 0) {
        throw std::invalid_argument("XXTEA data must be whole 32-bit words, not " + std::to_string(data.size()) +
                                    " bytes");
    }
}

}  // namespace

XxteaKey MakeXxteaKey(ByteView key) {
    uint8_t fixed[16] = {};
    // A short key is padded with zeros and a long one cut: of 20 bytes only the first 16 count.
    std::memcpy(fixed, key.data(), key.size() < 16 ? key.size() : 16);
    XxteaKey words{};
    for (size_t i = 0; i < 4; ++i) words[i] = ByteMemory{fixed}.Load(i);
    return words;
}

void XxteaEncrypt(std::span<uint32_t> words, const XxteaKey& key) {
    Encrypt(WordMemory{words.data()}, words.size(), key);
}

void XxteaDecrypt(std::span<uint32_t> words, const XxteaKey& key) {
    Decrypt(WordMemory{words.data()}, words.size(), key);
}

void XxteaEncryptBytes(std::span<uint8_t> data, const XxteaKey& key) {
    CheckWholeWords(data);
    Encrypt(ByteMemory{data.data()}, data.size() / 4, key);
}

void XxteaDecryptBytes(std::span<uint8_t> data, const XxteaKey& key) {
    CheckWholeWords(data);
    Decrypt(ByteMemory{data.data()}, data.size() / 4, key);
}

std::vector<uint32_t> XxteaToUint32Array(ByteView data, bool includeLength) {
    // Rounded up to whole words: 5 bytes make 2 words, and with the length a third word holding 5.
    const size_t count = (data.size() + 3) / 4;
    std::vector<uint32_t> words(count + (includeLength ? 1 : 0), 0);
    // Whole words straight from the buffer, then the zero-padded tail.
    const size_t whole = data.size() / 4;
    // The const_cast serves only to fit ByteMemory; nothing is stored through it.
    ByteMemory source{const_cast<uint8_t*>(data.data())};
    for (size_t i = 0; i < whole; ++i) words[i] = source.Load(i);
    if (whole < count) {
        uint8_t tail[4] = {};
        std::memcpy(tail, data.data() + 4 * whole, data.size() - 4 * whole);
        words[whole] = ByteMemory{tail}.Load(0);
    }
    if (includeLength) words[count] = static_cast<uint32_t>(data.size());
    return words;
}

std::optional<size_t> XxteaStoredLength(ByteView deciphered) {
    if (deciphered.size() < 4 || deciphered.size() % 4 != 0) return std::nullopt;
    const size_t wordCount = deciphered.size() / 4;
    const uint32_t n = ByteMemory{const_cast<uint8_t*>(deciphered.data())}.Load(wordCount - 1);
    const size_t m = 4 * (wordCount - 1);
    // Padding is at most 3 bytes, so the length must lie within 3 of the room before it: 12 bytes
    // leave 8, and only 5 to 8 pass. Other values usually mean a wrong key or altered data.
    if (n > m || n + 3 < m) return std::nullopt;
    return n;
}

std::optional<Bytes> XxteaToBytes(std::span<const uint32_t> words, bool includeLength) {
    size_t size = 4 * words.size();
    if (includeLength) {
        if (words.empty()) return std::nullopt;
        const size_t n = words.back();
        const size_t m = 4 * (words.size() - 1);
        // The same test as in XxteaStoredLength; it also keeps the loop below within the words.
        if (n > m || n + 3 < m) return std::nullopt;
        size = n;
    }
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    return out;
}

}  // namespace engine::platform
