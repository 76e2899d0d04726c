/*
 * Wraps OpenSSL in functions that take byte views, check sizes before handing over raw pointers,
 * and return owned buffers. Most OpenSSL failures leave through ThrowOpenSsl, which drains the
 * thread's error queue into the exception; failures with a message of their own, such as bad DES
 * padding, clear the queue so that nothing stale joins a later message. Both DES directions share
 * one routine, whose cipher comes from a lazily built library context. The MD5 helpers all feed
 * the incremental hasher, which gives its digest once. Base64 is done by hand, without OpenSSL.
 */
#include "engine/platform/crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace engine::platform {
namespace {

// Takes OpenSSL's queued errors into the message, so a failure says why.
[[noreturn]] void ThrowOpenSsl(const std::string& what) {
    std::string text = what;
    // Each call removes the oldest entry of this thread's queue and gives 0 once it is empty, so
    // the loop also keeps these errors out of the next failure's message.
    while (unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += "; ";
        text += buffer;
    }
    throw CryptoError(text);
}

// OpenSSL takes these lengths as int. Without the check, a size above 2147483647 could become
// negative or wrap to a smaller length in the cast.
int CheckedInt(size_t size, const char* what) {
    if (size > static_cast<size_t>(INT_MAX)) throw CryptoError(std::string(what) + " is too large");
    return static_cast<int>(size);
}

// Owns one OpenSSL cipher context, so that it is released on each way out, exceptions included.
// Copying is deleted because two owners would free the same context.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    CipherCtx() {
        if (!ctx) ThrowOpenSsl("cannot allocate a cipher context");
    }
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
    CipherCtx(const CipherCtx&) = delete;
    CipherCtx& operator=(const CipherCtx&) = delete;
};

// OpenSSL reads keys and IVs through bare pointers with no length, so a buffer that is too short
// would be read past its end.
void CheckSize(ByteView data, size_t expected, const char* what) {
    if (data.size() != expected) {
        throw CryptoError(std::string(what) + " must be " + std::to_string(expected) + " bytes, not " +
                          std::to_string(data.size()));
    }
}

// DES is only in the legacy provider; it gets a library context of its own so the process-wide default
// context stays as OpenSSL configures it.
class LegacyCiphers {
public:
    // The function-local static is built once, on first use, even when several threads arrive
    // together. A failed set-up is kept too: later calls throw the stored message and do not try
    // again.
    static LegacyCiphers& Get() {
        static LegacyCiphers instance;
        return instance;
    }

    const EVP_CIPHER* DesCbc() const {
        if (!desCbc_) throw CryptoError(error_);
        return desCbc_;
    }

private:
    // Records a failure in error_ instead of throwing; a throw would leave the static unbuilt, and
    // the set-up would run again at each call.
    LegacyCiphers() {
        context_ = OSSL_LIB_CTX_new();
        if (!context_) {
            error_ = "DES is unavailable: cannot create an OpenSSL library context";
            return;
        }
        legacy_ = OSSL_PROVIDER_load(context_, "legacy");
        // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one
        // in that context, so it is loaded by hand.
        default_ = OSSL_PROVIDER_load(context_, "default");
        if (!legacy_ || !default_) {
            // When both are missing the message names "legacy", because legacy_ is the one tested.
            error_ = std::string("DES is unavailable: OpenSSL's ") + (legacy_ ? "default" : "legacy") +
                     " provider could not be loaded";
            ERR_clear_error();
            return;
        }
        desCbc_ = EVP_CIPHER_fetch(context_, "DES-CBC", nullptr);
        if (!desCbc_) {
            error_ = "DES is unavailable: the legacy provider has no DES-CBC";
            ERR_clear_error();
        }
    }
    // Releases in reverse order of creation: the cipher belongs to a provider, and the providers
    // to the context. A set-up that stopped early leaves null pointers, which the two unguarded
    // free functions accept.
    ~LegacyCiphers() {
        EVP_CIPHER_free(desCbc_);
        if (default_) OSSL_PROVIDER_unload(default_);
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        OSSL_LIB_CTX_free(context_);
    }

    OSSL_LIB_CTX* context_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
    EVP_CIPHER* desCbc_ = nullptr;
    std::string error_;
};

// Does both directions. Key and IV sizes are checked before the provider is touched, so a wrong
// key size is reported as such even where DES is unavailable.
Bytes DesCbc(ByteView key, ByteView iv, ByteView input, bool encrypt) {
    CheckSize(key, kDesKeySize, "A DES key");
    CheckSize(iv, kDesBlockSize, "A DES IV");
    const EVP_CIPHER* cipher = LegacyCiphers::Get().DesCbc();
    const int inputSize = CheckedInt(input.size(), "DES input");
    if (!encrypt && (input.empty() || input.size() % kDesBlockSize != 0)) {
        throw CryptoError("DES ciphertext must be a non-zero whole number of 8-byte blocks, not " +
                          std::to_string(input.size()) + " bytes");
    }
    CipherCtx c;
    if (EVP_CipherInit_ex2(c.ctx, cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
        ThrowOpenSsl("cannot start DES-CBC");
    }
    // PKCS#7 padding adds 1 to 8 bytes, a whole block when the input already ends on a boundary: 5
    // bytes become 8, and 16 become 24. One spare block is therefore enough.
    Bytes out(input.size() + kDesBlockSize);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(c.ctx, out.data(), &written, input.data(), inputSize) != 1) {
        ThrowOpenSsl("DES-CBC failed");
    }
    // Final writes behind what Update produced. In decryption Update holds back the last block
    // until its padding can be checked: 16 bytes of ciphertext give 8 in `written` and 0 to 7 in
    // `last`.
    if (EVP_CipherFinal_ex(c.ctx, out.data() + written, &last) != 1) {
        if (!encrypt) {
            ERR_clear_error();
            throw CryptoError("DES-CBC: the padding does not check (wrong key or damaged data)");
        }
        ThrowOpenSsl("DES-CBC failed");
    }
    // Cuts the buffer to the bytes really produced, since it was sized for the largest case.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for anything outside the alphabet. That includes '=', so misplaced padding is caught by
// the same test as a bad character.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// ---- MD5 ----

struct Md5::State {
    // Freed by ~Md5, or by the constructor when it fails; State itself has no destructor that
    // would do it.
    EVP_MD_CTX* ctx = nullptr;
    bool finished = false;
};

Md5::Md5() : state_(std::make_unique<State>()) {
    state_->ctx = EVP_MD_CTX_new();
    if (!state_->ctx || EVP_DigestInit_ex(state_->ctx, EVP_md5(), nullptr) != 1) {
        // The destructor does not run for an object whose constructor throws, so the context has
        // to be freed here.
        EVP_MD_CTX_free(state_->ctx);
        state_->ctx = nullptr;
        ThrowOpenSsl("cannot start MD5");
    }
}

// Defined here rather than in the header because unique_ptr can delete State only where the type
// is complete.
Md5::~Md5() { EVP_MD_CTX_free(state_->ctx); }

void Md5::Update(ByteView data) {
    if (state_->finished) throw CryptoError("MD5 updated after its digest was taken");
    // An empty view may carry a null pointer, so it is not passed on; adding nothing leaves the
    // digest unchanged.
    if (!data.empty() && EVP_DigestUpdate(state_->ctx, data.data(), data.size()) != 1) ThrowOpenSsl("MD5 failed");
}

std::string Md5::FinalHex() {
    if (state_->finished) throw CryptoError("MD5 digest taken twice");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(state_->ctx, digest, &size) != 1) ThrowOpenSsl("MD5 failed");
    // Set after the digest succeeds; from here both Update and a second FinalHex throw instead of
    // using a finalised context.
    state_->finished = true;
    return ToHex({digest, size});
}

std::string Md5Hex(ByteView data) {
    Md5 md5;
    md5.Update(data);
    return md5.FinalHex();
}

std::string Md5Hex(std::string_view text) { return Md5Hex(AsBytes(text)); }

std::string Md5HexOfFile(const std::filesystem::path& path) {
    // The deleter closes the file also when the hasher or a read error throws.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw std::filesystem::filesystem_error("cannot open for MD5", path,
                                                std::error_code(errno, std::generic_category()));
    }
    Md5 md5;
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (got > 0) md5.Update(ByteView(chunk.data(), got));
        // A short read means the end or an error. A file of 150000 bytes is read as 65536, 65536
        // and 18928; one of exactly 65536 needs a second read, which gives 0.
        if (got < chunk.size()) break;
    }
    // Tells a read error from the end of the file. Without it the digest of just the part that was
    // read would be returned as the file's.
    if (std::ferror(file.get())) {
        throw std::filesystem::filesystem_error("cannot read for MD5", path,
                                                std::error_code(EIO, std::generic_category()));
    }
    return md5.FinalHex();
}

std::string ToHex(ByteView data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(data.size() * 2, '0');
    for (size_t i = 0; i < data.size(); ++i) {
        // High half first: 0x3A gives '3' and then 'a'.
        hex[2 * i] = kDigits[data[i] >> 4];
        hex[2 * i + 1] = kDigits[data[i] & 15];
    }
    return hex;
}

// ---- Keys and randomness ----

Bytes RandomBytes(size_t count) {
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), CheckedInt(count, "A random byte count")) != 1) {
        ThrowOpenSsl("the random generator failed");
    }
    return out;
}

std::array<uint8_t, 32> HmacSha256(ByteView key, ByteView data) {
    std::array<uint8_t, 32> out{};
    unsigned int size = 0;
    static const uint8_t kNoKey = 0;  // OpenSSL reads a null key as "keep the previous key"
    // For an empty key the length passed is still 0, so kNoKey lends its address and its byte is
    // not used.
    if (!HMAC(EVP_sha256(), key.empty() ? &kNoKey : key.data(), CheckedInt(key.size(), "An HMAC key"), data.data(),
              data.size(), out.data(), &size) ||
        size != out.size()) {
        ThrowOpenSsl("HMAC-SHA256 failed");
    }
    return out;
}

Bytes Pbkdf2HmacSha256(std::string_view password, ByteView salt, uint32_t iterations, size_t length) {
    // OpenSSL takes the count as int, hence the upper limit; the check comes before the cast
    // below.
    if (iterations < 1 || iterations > static_cast<uint32_t>(INT_MAX)) {
        throw CryptoError("PBKDF2 iteration count out of range: " + std::to_string(iterations));
    }
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), CheckedInt(password.size(), "A password"), salt.data(),
                          CheckedInt(salt.size(), "A salt"), static_cast<int>(iterations), EVP_sha256(),
                          CheckedInt(length, "A derived key"), out.data()) != 1) {
        ThrowOpenSsl("PBKDF2 failed");
    }
    return out;
}

// Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both sides.
// Two empty views are equal.
bool ConstantTimeEquals(ByteView a, ByteView b) {
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

// A plain memset on a buffer that is not read again may be optimised away; OPENSSL_cleanse is made
// to stay.
void SecureWipe(std::span<uint8_t> data) {
    if (!data.empty()) OPENSSL_cleanse(data.data(), data.size());
}

// ---- AES-256-GCM ----

Bytes AesGcmEncrypt(ByteView key, ByteView iv, ByteView plaintext, ByteView aad, GcmTag& tag) {
    CheckSize(key, kAesKeySize, "An AES-256 key");
    CheckSize(iv, kGcmIvSize, "A GCM IV");
    CipherCtx c;
    Bytes out(plaintext.size());
    int written = 0, last = 0;
    // The order is fixed: key and IV, AAD, plaintext, Final, and only then the tag. A null output
    // pointer marks data as AAD, and the plaintext call overwrites the count it left in `written`.
    // GCM does not pad, so the output is as long as the plaintext and Final adds no bytes.
    if (EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), iv.data()) != 1 ||
        (!aad.empty() && EVP_EncryptUpdate(c.ctx, nullptr, &written, aad.data(), CheckedInt(aad.size(), "AAD")) != 1) ||
        EVP_EncryptUpdate(c.ctx, out.data(), &written, plaintext.data(), CheckedInt(plaintext.size(), "Plaintext")) !=
            1 ||
        EVP_EncryptFinal_ex(c.ctx, out.data() + written, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag.size()), tag.data()) != 1) {
        ThrowOpenSsl("AES-256-GCM encryption failed");
    }
    return out;
}

std::optional<Bytes> AesGcmDecrypt(ByteView key, ByteView iv, ByteView ciphertext, ByteView aad, const GcmTag& tag) {
    CheckSize(key, kAesKeySize, "An AES-256 key");
    CheckSize(iv, kGcmIvSize, "A GCM IV");
    CipherCtx c;
    Bytes out(ciphertext.size());
    int written = 0, last = 0;
    // The control call takes a non-const pointer, so it gets a copy of the caller's tag.
    GcmTag expected = tag;
    if (EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), iv.data()) != 1 ||
        (!aad.empty() && EVP_DecryptUpdate(c.ctx, nullptr, &written, aad.data(), CheckedInt(aad.size(), "AAD")) != 1) ||
        EVP_DecryptUpdate(c.ctx, out.data(), &written, ciphertext.data(),
                          CheckedInt(ciphertext.size(), "Ciphertext")) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(expected.size()), expected.data()) != 1) {
        ThrowOpenSsl("AES-256-GCM decryption failed");
    }
    // This is where the tag is compared; until then `out` holds unauthenticated plaintext. A
    // mismatch is an answer rather than an error, so the queue is cleared, the buffer wiped and
    // none returned, while the failures above throw.
    if (EVP_DecryptFinal_ex(c.ctx, out.data() + written, &last) != 1) {
        ERR_clear_error();
        SecureWipe(out);
        return std::nullopt;
    }
    return out;
}

// ---- DES-CBC ----

Bytes DesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext) { return DesCbc(key, iv, plaintext, true); }

Bytes DesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext) { return DesCbc(key, iv, ciphertext, false); }

// ---- Base64 ----

std::string Base64Encode(ByteView data) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four 6-bit indices: "Man" is 0x4D616E,
        // which gives 19, 22, 5, 46, or "TWFu".
        uint32_t triple = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 | data[i + 2];
        out += kBase64Alphabet[triple >> 18 & 63];
        out += kBase64Alphabet[triple >> 12 & 63];
        out += kBase64Alphabet[triple >> 6 & 63];
        out += kBase64Alphabet[triple & 63];
    }
    size_t rest = data.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing ones count as zero: "M" becomes "TQ==" and
        // "Ma" becomes "TWE=".
        uint32_t triple = uint32_t{data[i]} << 16 | (rest == 2 ? uint32_t{data[i + 1]} << 8 : 0);
        out += kBase64Alphabet[triple >> 18 & 63];
        out += kBase64Alphabet[triple >> 12 & 63];
        out += rest == 2 ? kBase64Alphabet[triple >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw CryptoError("Invalid Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    size_t padding = 0;
    // A non-empty text has at least four characters after the length check, so looking at the
    // second to last is in bounds.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool lastQuad = i + 4 == text.size();
        // Padding is allowed for in the last group alone; an '=' anywhere else is looked up as a
        // digit and rejected.
        const size_t digits = lastQuad ? 4 - padding : 4;
        uint32_t quad = 0;
        for (size_t j = 0; j < 4; ++j) {
            int value = 0;
            if (j < digits) {
                value = Base64Value(text[i + j]);
                if (value < 0) {
                    throw CryptoError("Invalid Base64: unexpected character at offset " + std::to_string(i + j));
                }
            }
            // Padded places shift in zeros, so the first byte sits in bits 16 to 23 whatever the
            // padding: "TWE=" gives 0x4D6100, from which two bytes are taken.
            quad = quad << 6 | static_cast<uint32_t>(value);
        }
        out.push_back(static_cast<uint8_t>(quad >> 16));
        if (digits > 2) out.push_back(static_cast<uint8_t>(quad >> 8));
        if (digits > 3) out.push_back(static_cast<uint8_t>(quad));
        // Bits that the padding says are unused must be zero, or two texts would decode alike.
        if ((digits == 2 && (quad & 0xFFFF) != 0) || (digits == 3 && (quad & 0xFF) != 0)) {
            // "TWE=" leaves the low byte zero and passes; "TWF=" gives 0x4D6140, whose 0x40 ends
            // up here.
            throw CryptoError("Invalid Base64: non-zero bits before the padding");
        }
    }
    return out;
}

}  // namespace engine::platform
