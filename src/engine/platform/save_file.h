#pragma once
// The save-file library: one key-value JSON document per file, enciphered with a key derived from a
// password, written atomically.
//
// File format, version 1 (integers little-endian):
//
//   offset  size  field
//   0       4     magic "FSSV"
//   4       2     format version, 1
//   6       2     flags, 0
//   8       4     PBKDF2-HMAC-SHA256 iteration count
//   12      16    salt, random, chosen when the file is created and kept by later saves
//   28      16    password check: the first 16 bytes of HMAC-SHA256(master key, "findscape save check")
//   44      12    AES-GCM IV, random for every write
//   56      4     ciphertext length N
//   60      N     ciphertext: the document as compact UTF-8 JSON text, enciphered with AES-256-GCM under
//                 HMAC-SHA256(master key, "findscape save aes")
//   60+N    16    GCM tag over the ciphertext, with bytes 0..59 as additional authenticated data
//
// The master key is PBKDF2-HMAC-SHA256(password, salt, iterations, 32 bytes). The file is exactly 76 + N
// bytes. The password check tells a wrong password apart from a damaged file; the tag covers the header and
// the document, so any other change to the file is found. The key is derived once, when a handle opens or
// creates a file (and remembered for the process), so a save costs one encryption and one atomic write.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/bytes.h"

namespace engine::platform {

// Every error names the file.
class SaveFileError : public std::runtime_error {
public:
    SaveFileError(const std::filesystem::path& path, const std::string& what);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file does not exist.
class SaveFileMissing : public SaveFileError {
    using SaveFileError::SaveFileError;
};
// Truncated, not a save file, or altered: it does not pass its structure or integrity checks.
class SaveFileDamaged : public SaveFileError {
    using SaveFileError::SaveFileError;
};
// The password check does not match: written under another password (or its key fields were altered).
class SaveFileWrongPassword : public SaveFileError {
    using SaveFileError::SaveFileError;
};
// Deciphered correctly, but the content is not a JSON object.
class SaveFileNotObject : public SaveFileError {
    using SaveFileError::SaveFileError;
};
// The file could not be read or written for a reason of the file system (permissions, disk full).
class SaveFileIoError : public SaveFileError {
    using SaveFileError::SaveFileError;
};
// Get of a key the document does not hold.
class SaveFileKeyMissing : public SaveFileError {
    using SaveFileError::SaveFileError;
};

struct SaveFileSettings {
    static constexpr uint32_t kDefaultIterations = 100'000;

    std::string password;
    // For files this handle creates; an existing file keeps the count in its header.
    uint32_t iterations = kDefaultIterations;
};

class SaveFile {
public:
    // A header may ask for at most this many iterations; more is taken as damage, not honoured.
    static constexpr uint32_t kMaxIterations = 10'000'000;
    static constexpr size_t kHeaderSize = 60;
    static constexpr size_t kOverhead = kHeaderSize + 16;

    // Reads and deciphers an existing file. Raises SaveFileMissing, SaveFileDamaged, SaveFileWrongPassword,
    // SaveFileNotObject or SaveFileIoError.
    static SaveFile Open(const std::filesystem::path& path, const SaveFileSettings& settings);
    // An empty document with a new salt; nothing is written until Save.
    static SaveFile Create(const std::filesystem::path& path, const SaveFileSettings& settings);
    // Open when the file exists, Create when it does not; every other error of Open is raised.
    static SaveFile OpenOrCreate(const std::filesystem::path& path, const SaveFileSettings& settings);
    static bool Exists(const std::filesystem::path& path);
    // Relative paths are taken inside the writable folder (Paths::WritableFolder()).
    static std::filesystem::path Resolve(const std::filesystem::path& path);

    SaveFile(SaveFile&&) noexcept;
    SaveFile& operator=(SaveFile&&) noexcept;
    ~SaveFile();

    const std::filesystem::path& Path() const { return path_; }
    const nlohmann::json& Document() const { return document_; }

    bool Has(std::string_view key) const;
    // The value of `key`, or null when absent.
    const nlohmann::json* Find(std::string_view key) const;
    // Raises SaveFileKeyMissing when absent.
    const nlohmann::json& Get(std::string_view key) const;
    template <class T>
    T Get(std::string_view key) const {
        return Get(key).template get<T>();
    }
    void Set(std::string_view key, nlohmann::json value);
    // False when there was no such key.
    bool Delete(std::string_view key);

    // Writes the whole document atomically with a new IV. Raises SaveFileIoError, or SaveFileError when a
    // string in the document is not valid UTF-8.
    void Save();

private:
    struct Keys;
    // Remembers derived keys for the process, so reopening a file (whose salt stays) skips PBKDF2.
    static std::shared_ptr<const Keys> DeriveKeys(std::string_view password, ByteView salt, uint32_t iterations);
    SaveFile(std::filesystem::path path, std::shared_ptr<const Keys> keys, nlohmann::json document);

    std::filesystem::path path_;
    std::shared_ptr<const Keys> keys_;
    nlohmann::json document_;
};

}  // namespace engine::platform
