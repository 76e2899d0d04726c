/*
 * Checks the XXTEA functions in two ways: against a known ciphertext and against a plain reference
 * version of the loops. The functions work on 32-bit words or in place on bytes, and the tests
 * hold both forms to the same result. FramedEncrypt and FramedDecrypt add the length word that
 * lets a text of odd size come back without its padding. The remaining tests pin the edges: empty
 * and one-word blocks, key padding, and lengths that don't fit.
 */
#include "engine/platform/xxtea.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/platform/crypto.h"

namespace engine::platform {
namespace {

// The cipher as published, kept plain, to check the unrolled loops against.
#define REFERENCE_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))

void ReferenceEncrypt(std::vector<uint32_t>& v, const XxteaKey& key) {
    // For an empty vector this wraps to 0xFFFFFFFF, which does no harm because the next line
    // returns before n is used.
    const uint32_t n = static_cast<uint32_t>(v.size()) - 1;
    if (v.size() < 2) return;
    // Short blocks get more rounds: 2 words give 6 + 52 / 2 = 32 rounds, 53 words or more give 6.
    uint32_t z = v[n], y, sum = 0, e, p, q = 6 + 52 / (n + 1);
    while (q-- > 0) {
        sum += 0x9E3779B9u;
        e = sum >> 2 & 3;
        for (p = 0; p < n; p++) {
            y = v[p + 1];
            z = v[p] += REFERENCE_MX;
        }
        y = v[0];
        // The macro reads p, which the loop has left at n. The last word's right neighbour is
        // v[0], already changed in this round.
        z = v[n] += REFERENCE_MX;
    }
}

void ReferenceDecrypt(std::vector<uint32_t>& v, const XxteaKey& key) {
    const uint32_t n = static_cast<uint32_t>(v.size()) - 1;
    if (v.size() < 2) return;
    // Starts from the sum that encryption ended with, modulo 2^32, and steps back to zero, so the
    // rounds are undone in reverse order.
    uint32_t z, y = v[0], e, p, q = 6 + 52 / (n + 1), sum = q * 0x9E3779B9u;
    while (sum != 0) {
        e = sum >> 2 & 3;
        for (p = n; p > 0; p--) {
            z = v[p - 1];
            y = v[p] -= REFERENCE_MX;
        }
        z = v[n];
        // The loop has left p at 0, which the macro needs to pick the key word.
        y = v[0] -= REFERENCE_MX;
        sum -= 0x9E3779B9u;
    }
}

#undef REFERENCE_MX

// The xxtea library's framing, built from the helpers.
Bytes FramedEncrypt(ByteView data, const XxteaKey& key) {
    if (data.empty()) return {};
    // The flag appends the byte count as a last word. It must be encrypted with the data, so the
    // way back to bytes keeps all words.
    std::vector<uint32_t> words = XxteaToUint32Array(data, true);
    XxteaEncrypt(words, key);
    return *XxteaToBytes(words, false);
}

std::optional<Bytes> FramedDecrypt(ByteView data, const XxteaKey& key) {
    if (data.empty()) return Bytes{};
    std::vector<uint32_t> words = XxteaToUint32Array(data, false);
    XxteaDecrypt(words, key);
    return XxteaToBytes(words, true);
}

TEST(XxteaTest, PublishedVector) {
    const XxteaKey key = MakeXxteaKey("1234567890");
    const std::string text = "Hello World! 你好，中国！";
    const std::string cipher = "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6";

    EXPECT_EQ(Base64Encode(FramedEncrypt(AsBytes(text), key)), cipher);
    std::optional<Bytes> plain = FramedDecrypt(Base64Decode(cipher), key);
    ASSERT_TRUE(plain);
    EXPECT_EQ(ToString(*plain), text);

    // In place over the bytes, as a bundle loader deciphers a file it read.
    Bytes data = Base64Decode(cipher);
    XxteaDecryptBytes(data, key);
    std::optional<size_t> length = XxteaStoredLength(data);
    ASSERT_TRUE(length);
    EXPECT_EQ(ToString(ByteView(data).first(*length)), text);
    // The 31 bytes of text fill 8 words and the length makes 9. Decrypting in place leaves the
    // padding and the length word in the buffer, so encrypting it again gives the same 36 bytes.
    XxteaEncryptBytes(data, key);
    EXPECT_EQ(Base64Encode(data), cipher);
}

TEST(XxteaTest, MatchesThePublishedLoopsForEveryBlockShape) {
    std::mt19937 random(12345);
    XxteaKey key;
    for (uint32_t& word : key) word = static_cast<uint32_t>(random());
    // The small counts cover the possible remainders of an unrolled loop, 1 is left unchanged, and
    // 52 and 53 lie on either side of the step from 7 rounds to 6.
    for (size_t count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 31, 52, 53, 64, 100, 1001}) {
        std::vector<uint32_t> plain(count);
        for (uint32_t& w : plain) w = static_cast<uint32_t>(random());

        std::vector<uint32_t> expected = plain, actual = plain;
        ReferenceEncrypt(expected, key);
        XxteaEncrypt(actual, key);
        ASSERT_EQ(actual, expected) << count << " words";

        Bytes bytes = *XxteaToBytes(plain, false);
        XxteaEncryptBytes(bytes, key);
        ASSERT_EQ(XxteaToUint32Array(bytes, false), expected) << count << " words, byte form";

        ReferenceDecrypt(expected, key);
        XxteaDecrypt(actual, key);
        ASSERT_EQ(actual, plain) << count << " words";
        ASSERT_EQ(expected, plain);
        XxteaDecryptBytes(bytes, key);
        ASSERT_EQ(XxteaToUint32Array(bytes, false), plain) << count << " words, byte form";
    }
}

TEST(XxteaTest, EmptyAndSingleWordBlocksAreLeftAlone) {
    const XxteaKey key = MakeXxteaKey("key");
    std::vector<uint32_t> none;
    XxteaEncrypt(none, key);
    XxteaDecrypt(none, key);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(XxteaToUint32Array({}, false).empty());
    EXPECT_FALSE(XxteaToBytes(none, true));  // no length word to read

    std::vector<uint32_t> one = {0x12345678};
    XxteaEncrypt(one, key);
    EXPECT_EQ(one[0], 0x12345678u);

    EXPECT_TRUE(FramedEncrypt({}, key).empty());
    EXPECT_EQ(FramedDecrypt({}, key), Bytes{});
}

TEST(XxteaTest, InputsShorterThanAWordRoundTrip) {
    const XxteaKey key = MakeXxteaKey("1234567890");
    EXPECT_EQ(XxteaToUint32Array(AsBytes("abc"), false), std::vector<uint32_t>{0x00636261});
    EXPECT_EQ(XxteaToUint32Array(AsBytes("abc"), true), (std::vector<uint32_t>{0x00636261, 3}));
    for (std::string_view text : {"a", "ab", "abc", "abcd", "abcde"}) {
        Bytes cipher = FramedEncrypt(AsBytes(text), key);
        EXPECT_EQ(cipher.size() % 4, 0u);
        EXPECT_NE(ToString(cipher).substr(0, text.size()), text);
        std::optional<Bytes> plain = FramedDecrypt(cipher, key);
        ASSERT_TRUE(plain) << text;
        EXPECT_EQ(ToString(*plain), text);
    }
}

TEST(XxteaTest, KeyIsCutOrPaddedToSixteenBytes) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes. As a plain literal the string would end at the first
    // one, and both sides would be the same key text.
    EXPECT_EQ(MakeXxteaKey("1234567890"), MakeXxteaKey("1234567890\0\0\0\0\0\0"sv));
    EXPECT_EQ(MakeXxteaKey("1234567890"), (XxteaKey{0x34333231, 0x38373635, 0x00003039, 0}));
    EXPECT_EQ(MakeXxteaKey("0123456789abcdefXYZ"), MakeXxteaKey("0123456789abcdef"));
    EXPECT_EQ(MakeXxteaKey(""), (XxteaKey{0, 0, 0, 0}));
}

TEST(XxteaTest, LengthWordMustFitTheWords) {
    // Three words: two of data (m = 8 bytes), so the stored length must be 5 to 8.
    for (uint32_t n = 0; n <= 12; ++n) {
        std::vector<uint32_t> words = {0x64636261, 0x68676665, n};
        const bool fits = n >= 5 && n <= 8;
        std::optional<Bytes> bytes = XxteaToBytes(words, true);
        EXPECT_EQ(bytes.has_value(), fits) << n;
        if (bytes) {
            EXPECT_EQ(ToString(*bytes), std::string("abcdefgh").substr(0, n));
        }
        // Converting without the flag keeps the length word in the bytes, where XxteaStoredLength
        // must judge it by the same rule.
        EXPECT_EQ(XxteaStoredLength(*XxteaToBytes(words, false)), fits ? std::optional<size_t>(n) : std::nullopt);
    }
    EXPECT_EQ(XxteaToBytes(std::vector<uint32_t>{0}, true), Bytes{});
    EXPECT_FALSE(XxteaStoredLength(Bytes(7)));
}

TEST(XxteaTest, WrongKeyFailsTheLengthCheckOrGivesOtherBytes) {
    const std::string text = "Hello World! 你好，中国！";
    Bytes cipher = FramedEncrypt(AsBytes(text), MakeXxteaKey("1234567890"));
    std::optional<Bytes> plain = FramedDecrypt(cipher, MakeXxteaKey("1234567891"));
    // Both outcomes are right: a wrongly deciphered length word may still happen to fall in the
    // accepted range, here 29 to 32, and then the text must differ.
    EXPECT_TRUE(!plain || ToString(*plain) != text);
}

TEST(XxteaTest, BytesMustBeWholeWords) {
    Bytes data(6);
    EXPECT_THROW(XxteaEncryptBytes(data, MakeXxteaKey("k")), std::invalid_argument);
    EXPECT_THROW(XxteaDecryptBytes(data, MakeXxteaKey("k")), std::invalid_argument);
}

}  // namespace
}  // namespace engine::platform
