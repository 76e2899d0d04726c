/*
 * Checks the digest, key derivation, cipher and Base64 functions in three ways: against known
 * results, by round trips, and by input they have to refuse. Two helpers supply data, one from hex
 * text and one as a repeatable byte pattern. Misuse such as a wrong key size or broken padding
 * raises CryptoError, whereas a failed AES-GCM check gives a false result and no exception.
 */
#include "engine/platform/crypto.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/platform/temp_folder.h"

namespace engine::platform {
namespace {

// Reads two digits at a time; a last odd digit is left out, and a pair that does not start with a
// number makes stoi throw. Testing i + 1 < size and not i < size - 1 keeps an empty text from
// wrapping around.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

Bytes Sequence(size_t size) {
    Bytes data(size);
    // Gives 7, 38, 69 and so on, kept to the low 8 bits, the same on each run so that a failure
    // can be repeated.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
    return data;
}

// ---- MD5 ----

struct Md5Case {
    std::string_view text;
    std::string_view digest;
};

TEST(Md5Test, KnownDigests) {
    const Md5Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const Md5Case& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
}

TEST(Md5Test, PiecesGiveTheWholeDigest) {
    Bytes data = Sequence(10000);
    Md5 md5;
    // 777 is no multiple of MD5's 64-byte block, so pieces end within blocks; after twelve full
    // ones the last has 676 bytes.
    for (size_t offset = 0; offset < data.size(); offset += 777) {
        md5.Update(ByteView(data).subspan(offset, std::min<size_t>(777, data.size() - offset)));
    }
    EXPECT_EQ(md5.FinalHex(), Md5Hex(data));
    EXPECT_THROW(md5.Update(AsBytes("more")), CryptoError);
}

TEST(Md5Test, FileDigestEqualsDigestOfItsBytes) {
    test::TempFolder folder;
    Bytes data = Sequence(200'001);  // several read chunks and a partial one
    // The unnamed streams here and below are done with by the end of their statements, so the
    // files are complete before they are read.
    std::ofstream(folder / "big.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    std::ofstream(folder / "empty.bin").close();

    EXPECT_EQ(Md5HexOfFile(folder / "big.bin"), Md5Hex(data));
    EXPECT_EQ(Md5HexOfFile(folder / "empty.bin"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_THROW(Md5HexOfFile(folder / "missing.bin"), std::filesystem::filesystem_error);
}

// ---- PBKDF2-HMAC-SHA256 ----

struct Pbkdf2Case {
    std::string_view password;
    std::string_view salt;
    uint32_t iterations;
    std::string_view derived;
};

TEST(Pbkdf2Test, KnownVectors) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the characters after an embedded zero; a plain literal would end there.
    const Pbkdf2Case cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, "89b69d0516f829893c696226650a8687"},
    };
    for (const Pbkdf2Case& c : cases) {
        // Two hex digits stand for a byte, so the expected text also sets the length to derive: 80
        // digits ask for 40 bytes, more than one 32-byte SHA-256 output, and 32 digits for 16,
        // less than one.
        Bytes derived = Pbkdf2HmacSha256(c.password, AsBytes(c.salt), c.iterations, c.derived.size() / 2);
        EXPECT_EQ(ToHex(derived), c.derived) << c.password << " " << c.iterations;
    }
    EXPECT_THROW(Pbkdf2HmacSha256("password", AsBytes("salt"), 0, 32), CryptoError);
}

// ---- AES-256-GCM ----

TEST(AesGcmTest, KnownVector) {
    // The GCM paper's test case 14: zero key, zero IV, one zero block.
    Bytes key(32, 0), iv(12, 0), plain(16, 0);
    GcmTag tag;
    Bytes cipher = AesGcmEncrypt(key, iv, plain, {}, tag);
    EXPECT_EQ(ToHex(cipher), "cea7403d4d606b6e074ec5d3baf39d18");
    EXPECT_EQ(ToHex(tag), "d0d1c8a799996bf0265b98b5d48ab919");
}

TEST(AesGcmTest, RoundTripAndEveryAlterationRejected) {
    // Key and IV are drawn anew on each run, so results are compared with each other and not with
    // fixed bytes.
    Bytes key = RandomBytes(32), iv = RandomBytes(12), plain = Sequence(1000), aad = Sequence(20);
    GcmTag tag;
    Bytes cipher = AesGcmEncrypt(key, iv, plain, aad, tag);
    EXPECT_NE(cipher, plain);
    EXPECT_EQ(AesGcmDecrypt(key, iv, cipher, aad, tag), plain);

    Bytes badCipher = cipher;
    badCipher[500] ^= 1;
    Bytes badAad = aad;
    badAad[0] ^= 1;
    GcmTag badTag = tag;
    badTag[15] ^= 1;
    Bytes otherKey = key;
    otherKey[0] ^= 1;
    EXPECT_FALSE(AesGcmDecrypt(key, iv, badCipher, aad, tag));
    EXPECT_FALSE(AesGcmDecrypt(key, iv, cipher, badAad, tag));
    EXPECT_FALSE(AesGcmDecrypt(key, iv, cipher, aad, badTag));
    EXPECT_FALSE(AesGcmDecrypt(otherKey, iv, cipher, aad, tag));
    // 16 bytes are a valid AES key size, but AES-256 needs 32.
    EXPECT_THROW(AesGcmEncrypt(Bytes(16), iv, plain, aad, tag), CryptoError);
}

// ---- DES-CBC ----

TEST(DesCbcTest, KnownVector) {
    // FIPS 81 CBC example; the last block is the PKCS#7 padding of a whole-block plaintext.
    Bytes key = FromHex("0123456789abcdef"), iv = FromHex("1234567890abcdef");
    Bytes cipher = DesCbcEncrypt(key, iv, AsBytes("Now is the time for all "));
    EXPECT_EQ(ToHex(cipher),
              "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"
              "62c16a27e4fcf277");
    EXPECT_EQ(ToString(DesCbcDecrypt(key, iv, cipher)), "Now is the time for all ");
}

TEST(DesCbcTest, RoundTripOfEveryPaddingLength) {
    ByteView key = AsBytes("k3y-8byt"), iv = AsBytes("iv-8byte");
    // Runs from empty to just past two blocks, which takes in each remainder of 8. An exact
    // multiple gets a whole block of padding: 7 bytes give 8, but 8 give 16.
    for (size_t size = 0; size <= 17; ++size) {
        Bytes plain = Sequence(size);
        Bytes cipher = DesCbcEncrypt(key, iv, plain);
        EXPECT_EQ(cipher.size(), (size / 8 + 1) * 8) << size;
        EXPECT_EQ(DesCbcDecrypt(key, iv, cipher), plain) << size;
    }
}

TEST(DesCbcTest, BadCiphertextRaises) {
    Bytes key = FromHex("0123456789abcdef"), iv = FromHex("1234567890abcdef");
    Bytes cipher = DesCbcEncrypt(key, iv, AsBytes("Now is the time for all "));
    // Flipping a bit of the block before the last flips the same bit of the padding: 08 becomes 09.
    Bytes badPadding = cipher;
    // Byte 23 ends the third block, and CBC mixes it into byte 31 of the plaintext, the last
    // padding byte; 9 cannot be a padding length in an 8-byte block.
    badPadding[23] ^= 1;
    EXPECT_THROW(DesCbcDecrypt(key, iv, badPadding), CryptoError);
    // 31 bytes are no whole number of blocks. An empty ciphertext is refused too, since even an
    // empty text encrypts to one block.
    EXPECT_THROW(DesCbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.end() - 1)), CryptoError);
    EXPECT_THROW(DesCbcDecrypt(key, iv, Bytes{}), CryptoError);
    EXPECT_THROW(DesCbcEncrypt(Bytes(7), iv, cipher), CryptoError);
}

TEST(DesCbcTest, FailsClearlyWithoutTheLegacyProvider) {
    // A fresh process, so the provider is loaded under the changed module path.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("OPENSSL_MODULES", "/nonexistent-openssl-modules", 1);
    // The child process leaves with 0 only through the catch; going on without an exception ends
    // in 1. The message goes to stderr because that is what EXPECT_EXIT compares with the pattern.
    EXPECT_EXIT(
        {
            try {
                DesCbcEncrypt(AsBytes("k3y-8byt"), AsBytes("iv-8byte"), AsBytes("text"));
            } catch (const CryptoError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                std::exit(0);
            }
            std::exit(1);
        },
        testing::ExitedWithCode(0), "legacy provider could not be loaded");
    ::unsetenv("OPENSSL_MODULES");
}

// ---- Base64 ----

TEST(Base64Test, KnownEncodingsRoundTrip) {
    // Lengths of 1, 2 and 0 modulo 3 give two, one and no padding signs, and each kind appears
    // here with and without a full group before it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(ToString(Base64Decode(encoded)), plain);
    }
    // Each byte value occurs once; 256 leaves a remainder of 1 when divided by 3, so the encoded
    // text also ends in padding.
    Bytes every(256);
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<uint8_t>(255 - i);
    EXPECT_EQ(Base64Decode(Base64Encode(every)), every);
}

TEST(Base64Test, BadInputRaises) {
    // In Zh== the h stands for 33, binary 100001: its top two bits finish the byte and the other
    // four, 0001, would have to be zero. Accepting them would let several texts mean the same
    // bytes.
    const std::string_view cases[] = {
        "Zg=",       // length not a multiple of 4
        "Zm9v!A==",  // character outside the alphabet
        "Zm 9",      // whitespace
        "Z===",      // too much padding
        "====",      // padding only
        "Zg==Zm9v",  // padding before the end
        "Zm=v",      // padding inside a quad
        "Zh==",      // unused bits set
        "Zm9=",      // unused bits set
        "Zm9v-_8=",  // URL-safe alphabet
    };
    for (std::string_view text : cases) EXPECT_THROW(Base64Decode(text), CryptoError) << text;
}

TEST(RandomBytesTest, GivesTheCountAndDiffers) {
    EXPECT_EQ(RandomBytes(0).size(), 0u);
    Bytes a = RandomBytes(32), b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two independent draws of 32 bytes agree with a chance of 1 in 2^256, so this does not fail
    // by accident.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine::platform
