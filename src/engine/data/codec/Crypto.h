#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// Digests, key derivation and ciphers. Inputs and results are raw bytes; see `Encoding` for their text forms.
class Crypto {
public:
    static constexpr std::size_t AesKeySize = 32;
    static constexpr std::size_t AesBlockSize = 16;

    static std::string Sha1(std::string_view bytes);
    static std::string Sha256(std::string_view bytes);
    static std::string HmacSha256(std::string_view key, std::string_view bytes);
    /// PBKDF2 with HMAC-SHA-256.
    static std::string DeriveKey(std::string_view password, std::string_view salt, int iterations, std::size_t size);
    static std::string RandomBytes(std::size_t count);

    /// AES-256 in CBC mode with PKCS#7 padding. A key or vector of the wrong size throws `std::invalid_argument`.
    static std::string EncryptAes(std::string_view plain, std::string_view key, std::string_view iv);
    /// Nothing when the length or the padding is wrong, which is how a wrong key nearly always shows.
    static std::optional<std::string> TryDecryptAes(std::string_view cipher, std::string_view key, std::string_view iv);
};

} // namespace Corvel
