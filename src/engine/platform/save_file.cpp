/*
 * Turns a JSON document into an enciphered file and back. Create and Open both obtain their keys
 * from DeriveKeys and hand them to the handle, which edits the document in memory until Save
 * writes all of it. Open checks structure first, then the password, then integrity, and parses
 * last, so each kind of failure gets its own exception. Handles and the process-wide cache share
 * immutable Keys objects, and a mutex guards the cache.
 */
#include "engine/platform/save_file.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/platform/atomic_file.h"
#include "engine/platform/crypto.h"
#include "engine/platform/paths.h"

namespace engine::platform {
namespace {

constexpr char kMagic[4] = {'F', 'S', 'S', 'V'};
constexpr uint16_t kVersion = 1;
constexpr size_t kSaltSize = 16;
constexpr size_t kCheckSize = 16;
constexpr size_t kVersionOffset = 4;
constexpr size_t kFlagsOffset = 6;
constexpr size_t kIterationsOffset = 8;
constexpr size_t kSaltOffset = 12;
// Each offset is the previous one plus that field's size: 12 + 16 = 28, 28 + 16 = 44, 44 + 12 =
// 56. The assertions below tie the sum to the public header size, so a changed field size stops
// the build instead of shifting the format.
constexpr size_t kCheckOffset = kSaltOffset + kSaltSize;
constexpr size_t kIvOffset = kCheckOffset + kCheckSize;
constexpr size_t kLengthOffset = kIvOffset + kGcmIvSize;
static_assert(kLengthOffset + 4 == SaveFile::kHeaderSize);
static_assert(SaveFile::kOverhead == SaveFile::kHeaderSize + kGcmTagSize);

// Builds the value byte by byte, so the host's byte order does not matter: the bytes 01 02 give
// 0x0201, or 513. The size may be at most 4, the width of the result.
uint32_t ReadLe(const uint8_t* p, size_t size) {
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i) v |= uint32_t{p[i]} << (8 * i);
    return v;
}

// The inverse of ReadLe; bits above the given size are dropped.
void WriteLe(uint8_t* p, uint32_t v, size_t size) {
    for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string Quoted(const std::filesystem::path& path) { return "Save file \"" + path.string() + "\""; }

}  // namespace

// What one password, salt and iteration count yield. The AES key is wiped when the last owner lets
// go, and copying is disabled so that no second copy of the key arises from this type.
struct SaveFile::Keys {
    uint32_t iterations = 0;
    std::array<uint8_t, kSaltSize> salt{};
    std::array<uint8_t, kCheckSize> check{};
    std::array<uint8_t, kAesKeySize> aes{};

    Keys(std::string_view password, ByteView saltBytes, uint32_t iterationCount) : iterations(iterationCount) {
        // The salt view must hold at least kSaltSize bytes; nothing here checks it.
        std::memcpy(salt.data(), saltBytes.data(), kSaltSize);
        Bytes master = Pbkdf2HmacSha256(password, salt, iterations, 32);
        // Two labels give two independent values from one master key, so the check value can stand
        // unenciphered in the header without giving the AES key away.
        auto aesKey = HmacSha256(master, AsBytes("findscape save aes"));
        auto checkValue = HmacSha256(master, AsBytes("findscape save check"));
        std::memcpy(aes.data(), aesKey.data(), aes.size());
        std::memcpy(check.data(), checkValue.data(), check.size());
        SecureWipe(master);
        SecureWipe(aesKey);
        SecureWipe(checkValue);
    }
    ~Keys() { SecureWipe(aes); }
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;
};

SaveFileError::SaveFileError(const std::filesystem::path& path, const std::string& what)
    : std::runtime_error(what), path_(path) {}

std::shared_ptr<const SaveFile::Keys> SaveFile::DeriveKeys(std::string_view password, ByteView salt,
                                                           uint32_t iterations) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Keys>> cache;
    // The password enters the cache key only as a keyed digest.
    std::string id(reinterpret_cast<const char*>(salt.data()), salt.size());
    // The cache key is 16 bytes of salt, 4 of iteration count and 32 of digest. The parts have
    // fixed sizes, so different inputs cannot run together into the same string.
    id.append(reinterpret_cast<const char*>(&iterations), sizeof iterations);
    auto fingerprint = HmacSha256(salt, AsBytes(password));
    id.append(reinterpret_cast<const char*>(fingerprint.data()), fingerprint.size());
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(id); it != cache.end()) return it->second;
    }
    // Derived without the lock, so a slow derivation does not hold up other threads. Two threads
    // may derive the same keys at once; emplace then keeps the first entry, and both results are
    // equal.
    auto keys = std::make_shared<const Keys>(password, salt, iterations);
    std::lock_guard lock(mutex);
    // Clearing drops only the cache's references; open handles still own their keys.
    if (cache.size() >= 64) cache.clear();  // a handful of files per run; this only bounds misuse
    cache.emplace(std::move(id), keys);
    return keys;
}

SaveFile::SaveFile(std::filesystem::path path, std::shared_ptr<const Keys> keys, nlohmann::json document)
    : path_(std::move(path)), keys_(std::move(keys)), document_(std::move(document)) {}

SaveFile::SaveFile(SaveFile&&) noexcept = default;
SaveFile& SaveFile::operator=(SaveFile&&) noexcept = default;
SaveFile::~SaveFile() = default;

std::filesystem::path SaveFile::Resolve(const std::filesystem::path& path) {
    return path.is_absolute() ? path : Paths::WritableFolder() / path;
}

bool SaveFile::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // With an error code a failed query gives false instead of throwing, and a folder is not a
    // regular file, so it gives false too.
    return std::filesystem::is_regular_file(Resolve(path), ec);
}

SaveFile SaveFile::Create(const std::filesystem::path& path, const SaveFileSettings& settings) {
    const std::filesystem::path full = Resolve(path);
    // The same range as Open accepts, so a file created here is not refused later for its count.
    if (settings.iterations < 1 || settings.iterations > kMaxIterations) {
        throw SaveFileError(
            full, Quoted(full) + ": iteration count " + std::to_string(settings.iterations) + " is out of range");
    }
    // A salt of its own gives each new file different keys, even under the same password.
    Bytes salt = RandomBytes(kSaltSize);
    return SaveFile(full, DeriveKeys(settings.password, salt, settings.iterations), nlohmann::json::object());
}

SaveFile SaveFile::Open(const std::filesystem::path& path, const SaveFileSettings& settings) {
    const std::filesystem::path full = Resolve(path);
    std::optional<Bytes> read;
    try {
        read = ReadFileIfExists(full);
    } catch (const std::filesystem::filesystem_error& e) {
        throw SaveFileIoError(full, Quoted(full) + " cannot be read: " + e.code().message());
    }
    if (!read) throw SaveFileMissing(full, Quoted(full) + " does not exist");
    const Bytes& data = *read;
    auto damaged = [&](const std::string& why) { return SaveFileDamaged(full, Quoted(full) + " is damaged: " + why); };

    // Must come before the header is read: every fixed offset used below lies within these first
    // bytes.
    if (data.size() < kOverhead) {
        throw damaged("truncated to " + std::to_string(data.size()) + " bytes (a save file has at least " +
                      std::to_string(kOverhead) + ")");
    }
    if (std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) throw damaged("not a save file (wrong magic)");
    const uint32_t version = ReadLe(data.data() + kVersionOffset, 2);
    if (version != kVersion) throw damaged("unsupported format version " + std::to_string(version));
    if (ReadLe(data.data() + kFlagsOffset, 2) != 0) throw damaged("unknown flags");
    const uint32_t iterations = ReadLe(data.data() + kIterationsOffset, 4);
    // Checked before the derivation, whose cost grows with the count, so a corrupt header cannot
    // cause an enormous wait.
    if (iterations < 1 || iterations > kMaxIterations) {
        throw damaged("iteration count " + std::to_string(iterations) + " is out of range");
    }
    // Held in 64 bits so that adding the overhead cannot wrap. A length of 100 calls for 176
    // bytes: a file of 170 is reported as truncated, and one of 180 as having 4 unexpected bytes.
    const uint64_t length = ReadLe(data.data() + kLengthOffset, 4);
    if (kOverhead + length != data.size()) {
        throw damaged(kOverhead + length > data.size()
                          ? "truncated to " + std::to_string(data.size()) + " of " +
                                std::to_string(kOverhead + length) + " bytes"
                          : std::to_string(data.size() - kOverhead - length) + " unexpected bytes at the end");
    }

    // The count comes from the header, not from the settings, because the keys must match those
    // the file was written with.
    auto keys = DeriveKeys(settings.password, ByteView(data).subspan(kSaltOffset, kSaltSize), iterations);
    // Compared before deciphering; otherwise a wrong password would show up only as a failed tag
    // and look like damage.
    if (!ConstantTimeEquals(keys->check, ByteView(data).subspan(kCheckOffset, kCheckSize))) {
        throw SaveFileWrongPassword(full, Quoted(full) + " was written with another password");
    }
    GcmTag tag;
    std::memcpy(tag.data(), data.data() + kHeaderSize + length, tag.size());
    // The whole header goes in as authenticated data, so a change to any header byte fails here
    // even if the ciphertext is intact.
    std::optional<Bytes> plain =
        AesGcmDecrypt(keys->aes, ByteView(data).subspan(kIvOffset, kGcmIvSize),
                      ByteView(data).subspan(kHeaderSize, length), ByteView(data).first(kHeaderSize), tag);
    if (!plain) throw damaged("it fails its integrity check");
    nlohmann::json document = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
    // Wiped before the object test, so the buffer is cleared on the error path too; the parsed
    // document has its own copy of the content.
    SecureWipe(*plain);
    if (!document.is_object()) {
        throw SaveFileNotObject(full, Quoted(full) + " does not hold a JSON object");
    }
    return SaveFile(full, std::move(keys), std::move(document));
}

SaveFile SaveFile::OpenOrCreate(const std::filesystem::path& path, const SaveFileSettings& settings) {
    try {
        return Open(path, settings);
    } catch (const SaveFileMissing&) {
        return Create(path, settings);
    }
}

bool SaveFile::Has(std::string_view key) const { return Find(key) != nullptr; }

const nlohmann::json* SaveFile::Find(std::string_view key) const {
    auto it = document_.find(std::string(key));
    return it == document_.end() ? nullptr : &*it;
}

const nlohmann::json& SaveFile::Get(std::string_view key) const {
    if (const nlohmann::json* value = Find(key)) return *value;
    throw SaveFileKeyMissing(path_, Quoted(path_) + " has no key \"" + std::string(key) + "\"");
}

void SaveFile::Set(std::string_view key, nlohmann::json value) { document_[std::string(key)] = std::move(value); }

bool SaveFile::Delete(std::string_view key) { return document_.erase(std::string(key)) > 0; }

void SaveFile::Save() {
    std::string text;
    try {
        text = document_.dump();
    } catch (const nlohmann::json::exception& e) {
        throw SaveFileError(path_, Quoted(path_) + " cannot be written: " + e.what());
    }
    // Keeps both the length field and the whole file size within 32 bits.
    if (text.size() > UINT32_MAX - kOverhead) throw SaveFileError(path_, Quoted(path_) + ": document too large");

    Bytes file(kOverhead + text.size());
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    WriteLe(file.data() + kVersionOffset, kVersion, 2);
    WriteLe(file.data() + kFlagsOffset, 0, 2);
    // Count, salt and check come from the held keys, so saving needs neither the password nor a
    // new derivation.
    WriteLe(file.data() + kIterationsOffset, keys_->iterations, 4);
    std::memcpy(file.data() + kSaltOffset, keys_->salt.data(), kSaltSize);
    std::memcpy(file.data() + kCheckOffset, keys_->check.data(), kCheckSize);
    // The AES key stays the same across saves, and GCM loses its protection if a key and IV pair
    // is used twice.
    Bytes iv = RandomBytes(kGcmIvSize);
    std::memcpy(file.data() + kIvOffset, iv.data(), kGcmIvSize);
    WriteLe(file.data() + kLengthOffset, static_cast<uint32_t>(text.size()), 4);

    GcmTag tag;
    // All header fields must be filled in by now: the tag covers these 60 bytes, and a later
    // change would make the file fail in Open.
    Bytes cipher = AesGcmEncrypt(keys_->aes, iv, AsBytes(text), ByteView(file).first(kHeaderSize), tag);
    SecureWipe({reinterpret_cast<uint8_t*>(text.data()), text.size()});
    // GCM ciphertext is as long as its plaintext, so cipher and tag exactly fill the rest of the
    // buffer.
    std::memcpy(file.data() + kHeaderSize, cipher.data(), cipher.size());
    std::memcpy(file.data() + kHeaderSize + cipher.size(), tag.data(), tag.size());
    try {
        WriteFileAtomically(path_, file);
    } catch (const std::filesystem::filesystem_error& e) {
        throw SaveFileIoError(path_, Quoted(path_) + " cannot be written: " + e.code().message());
    }
}

}  // namespace engine::platform
