// Deciphering bundle files: the published XXTEA test vector through the xxtea library's framing, and the
// framing's edge cases.
#include <gtest/gtest.h>

#include "content/asset_bundle_utility.h"
#include "engine/bundle/xxtea_framing.h"
#include "engine/platform/crypto.h"
#include "engine/platform/xxtea.h"

namespace {

using engine::platform::Bytes;
using Tolmar::ABM::AssetBundleUtility;
namespace xx = engine::platform;

constexpr const char* kVectorKey = "1234567890";
constexpr const char* kVectorText = "Hello World! 你好，中国！";
constexpr const char* kVectorCipher = "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6";

Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Words enciphered as they are, so a test can choose the length word the framing will find.
Bytes EncipherRawWords(std::vector<uint32_t> words, std::string_view password) {
    xx::XxteaEncrypt(words, xx::MakeXxteaKey(password));
    return *xx::XxteaToBytes(words, false);
}

TEST(Decrypt, PublishedTestVector) {
    auto plain = AssetBundleUtility::Decrypt(xx::Base64Decode(kVectorCipher), kVectorKey);
    ASSERT_TRUE(plain);
    EXPECT_EQ(xx::ToString(*plain), kVectorText);
    EXPECT_EQ(xx::Base64Encode(engine::XxteaEncipherFramed(xx::AsBytes(kVectorText), kVectorKey)), kVectorCipher);
}

TEST(Decrypt, ZeroBytesStayZeroBytes) {
    auto plain = AssetBundleUtility::Decrypt({}, kVectorKey);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->empty());
}

TEST(Decrypt, WrongPasswordGivesNone) {
    EXPECT_FALSE(AssetBundleUtility::Decrypt(xx::Base64Decode(kVectorCipher), "1234567891"));
}

TEST(Decrypt, LengthWordMustLieWithinTheLastWordsBytes) {
    // Three words: m = 8, so the stored length must be 5..8.
    struct Case {
        uint32_t length;
        bool fits;
    };
    for (Case c : {Case{4, false}, Case{5, true}, Case{8, true}, Case{9, false}, Case{0xFFFFFFFFu, false}}) {
        auto plain = AssetBundleUtility::Decrypt(EncipherRawWords({0x64636261u, 0x68676665u, c.length}, "k"), "k");
        EXPECT_EQ(plain.has_value(), c.fits) << c.length;
        if (plain) {
            EXPECT_EQ(xx::ToString(*plain), std::string("abcdefgh").substr(0, c.length));
        }
    }
}

TEST(Decrypt, AShortBlockIsOnlyItsLengthWord) {
    // One word is left as it is by the cipher; m = 0, so it deciphers only when it is the length 0.
    auto zero = AssetBundleUtility::Decrypt(Bytes{0, 0, 0, 0}, "k");
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->empty());
    EXPECT_FALSE(AssetBundleUtility::Decrypt(Bytes{1, 0, 0, 0}, "k"));
    EXPECT_FALSE(AssetBundleUtility::Decrypt(Bytes{7}, "k")) << "a partial word is padded with zero bytes";
}

TEST(Decrypt, KeyIsTheFirstSixteenBytesOfThePassword) {
    const Bytes plain = ToBytes("sixteen bytes of key, then more");
    const Bytes cipher = engine::XxteaEncipherFramed(plain, "0123456789abcdef");
    EXPECT_EQ(AssetBundleUtility::Decrypt(cipher, "0123456789abcdefIGNORED"), plain);
    // A shorter password is padded with zero bytes, so the explicit zeros mean the same key.
    const Bytes shortCipher = engine::XxteaEncipherFramed(plain, "abc");
    EXPECT_EQ(AssetBundleUtility::Decrypt(shortCipher, std::string_view("abc\0\0\0", 6)), plain);
}

TEST(Decrypt, DamagedCipherGivesNoneNotGarbage) {
    Bytes cipher = engine::XxteaEncipherFramed(ToBytes(std::string(1000, 'x')), "k");
    Bytes truncated(cipher.begin(), cipher.end() - 5);
    EXPECT_FALSE(AssetBundleUtility::Decrypt(truncated, "k"));
    cipher[cipher.size() - 2] ^= 0x40;
    EXPECT_FALSE(AssetBundleUtility::Decrypt(cipher, "k"));
}

TEST(Decrypt, RoundTripsEveryLengthAroundAWord) {
    for (size_t length = 1; length <= 13; ++length) {
        const Bytes plain(length, static_cast<uint8_t>(length * 17));
        EXPECT_EQ(AssetBundleUtility::Decrypt(engine::XxteaEncipherFramed(plain, "pw"), "pw"), plain) << length;
    }
}

}  // namespace
