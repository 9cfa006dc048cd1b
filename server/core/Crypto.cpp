#include "server/core/Crypto.h"

#include <fmt/format.h>
#include <sodium.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace Corvel::Server::Crypto {
namespace {

[[maybe_unused]] const bool Initialised = [] {
    if (sodium_init() < 0) {
        std::abort();
    }
    return true;
}();

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* WritableBytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), count);
    return bytes;
}

std::string Encode(std::string_view bytes, int variant) {
    std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), Bytes(bytes), bytes.size(), variant);
    text.pop_back();
    return text;
}

std::string Mac(std::string_view text, std::string_view secret) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, Bytes(secret), secret.size());
    crypto_auth_hmacsha256_update(&state, Bytes(text), text.size());
    std::string mac(crypto_auth_hmacsha256_BYTES, '\0');
    crypto_auth_hmacsha256_final(&state, WritableBytes(mac));
    return mac;
}

std::string SealingKey(std::string_view secret) {
    static_assert(crypto_secretbox_KEYBYTES == crypto_auth_hmacsha256_BYTES);
    return Mac("sealing key", secret);
}

} // namespace

std::string RandomText(size_t bytes) {
    return EncodeBase64Url(RandomBytes(bytes));
}

std::string RandomUuid() {
    std::array<uint16_t, 8> words{};
    randombytes_buf(words.data(), sizeof(words));
    const int version = (words[3] & 0x0fff) | 0x4000;
    const int variant = (words[4] & 0x3fff) | 0x8000;
    return fmt::format("{:04x}{:04x}-{:04x}-{:04x}-{:04x}-{:04x}{:04x}{:04x}", words[0], words[1], words[2], version,
                       variant, words[5], words[6], words[7]);
}

uint32_t RandomBelow(uint32_t limit) {
    return randombytes_uniform(limit);
}

std::string EncodeBase64Url(std::string_view bytes) {
    return Encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    std::string bytes(text.size(), '\0');
    size_t size = 0;
    if (sodium_base642bin(WritableBytes(bytes), bytes.size(), text.data(), text.size(), nullptr, &size, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

std::string EncodeBase64(std::string_view bytes) {
    return Encode(bytes, sodium_base64_VARIANT_ORIGINAL);
}

std::string Digest(std::string_view text) {
    std::string digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(WritableBytes(digest), Bytes(text), text.size());
    return EncodeBase64Url(digest);
}

std::string Sign(std::string_view text, std::string_view secret) {
    return EncodeBase64Url(Mac(text, secret));
}

std::string KeyedDigest(std::string_view text, std::string_view secret) {
    return std::string(KeyedDigestMark) + Sign(text, secret);
}

bool SecretsEqual(std::string_view left, std::string_view right) {
    return left.size() == right.size() && sodium_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string HashPassword(std::string_view password) {
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("Not enough memory to hash a password.");
    }
    return hash.data();
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string Seal(std::string_view text, std::string_view secret) {
    const auto nonce = RandomBytes(crypto_secretbox_NONCEBYTES);
    std::string box(text.size() + crypto_secretbox_MACBYTES, '\0');
    crypto_secretbox_easy(WritableBytes(box), Bytes(text), text.size(), Bytes(nonce), Bytes(SealingKey(secret)));
    return EncodeBase64Url(nonce + box);
}

std::optional<std::string> Unseal(std::string_view sealed, std::string_view secret) {
    const auto bytes = DecodeBase64Url(sealed);
    if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    const auto box = std::string_view(*bytes).substr(crypto_secretbox_NONCEBYTES);
    std::string text(box.size() - crypto_secretbox_MACBYTES, '\0');
    const auto key = SealingKey(secret);
    if (crypto_secretbox_open_easy(WritableBytes(text), Bytes(box), box.size(), Bytes(*bytes), Bytes(key)) != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace Corvel::Server::Crypto
