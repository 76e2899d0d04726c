#pragma once
// Enciphers short texts: DES-CBC with PKCS#7 padding, as Base64. The key and IV are deployment settings
// (8 ASCII characters each), given once through Configure; nothing is compiled in.

#include <string>
#include <string_view>

class GameEncrypt {
public:
    // Raises std::invalid_argument unless both are 8 ASCII characters.
    static void Configure(std::string_view key, std::string_view iv);
    static bool IsConfigured();

    // Raise std::logic_error before Configure; Decrypt raises the platform's CryptoError on bad Base64 or
    // padding that does not check.
    static std::string Encrypt(std::string_view content);
    static std::string Decrypt(std::string_view str);

private:
    static std::string ENCRYPT_KEY;
    static std::string IV_KEY;
};
