#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The server's uses of libsodium and libargon2. Every result but that of Unseal and the decoder is URL-safe text.
namespace Corvel::Server::Crypto {

std::string RandomText(size_t bytes = 24);
std::string RandomUuid();
uint32_t RandomBelow(uint32_t limit);

std::string EncodeBase64Url(std::string_view bytes);
std::optional<std::string> DecodeBase64Url(std::string_view text);
/// The padded, standard alphabet of HTTP credentials.
std::string EncodeBase64(std::string_view bytes);

/// SHA-256, to look up a secret that has too much entropy to be guessed.
std::string Digest(std::string_view text);
/// HMAC-SHA-256.
std::string Sign(std::string_view text, std::string_view secret);
/// What a keyed digest starts with, which tells it from a plain one.
constexpr std::string_view KeyedDigestMark = "k:";
/// HMAC-SHA-256 under the server's digest secret, to look up what could be guessed, such as an address.
std::string KeyedDigest(std::string_view text, std::string_view secret);
/// Takes the same time wherever the texts differ.
bool SecretsEqual(std::string_view left, std::string_view right);

/// Argon2id, written as libsodium writes it; slow on purpose.
std::string HashPassword(std::string_view password);
/// Reads every hash that `HashPassword` or libsodium wrote.
bool VerifyPassword(const std::string& hash, std::string_view password);

std::string Seal(std::string_view text, std::string_view secret);
std::optional<std::string> Unseal(std::string_view sealed, std::string_view secret);

} // namespace Corvel::Server::Crypto
