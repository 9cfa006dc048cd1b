/*
 * Wraps OpenSSL's digests, HMAC, key derivation, random bytes and AES so that they take and return
 * strings of raw bytes. Small helpers adapt pointers and lengths, and Require turns a library
 * failure into an exception. Decryption differs: data that does not decrypt is an expected outcome
 * and gives an empty optional. Encryption and decryption share RunAes, and a flag picks the
 * direction.
 */
#include "engine/data/codec/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace Corvel {
namespace {

// An empty view can hold a null pointer, which OpenSSL may take as an argument left out, so a real
// address is passed instead.
const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

// OpenSSL writes straight into the string, so it must already have its full size.
unsigned char* Out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

int SizeOf(std::string_view bytes) {
    return static_cast<int>(bytes.size());
}

void Require(bool succeeded) {
    if (!succeeded) {
        throw std::runtime_error("The system's cryptography library failed");
    }
}

std::string Digest(std::string_view bytes, const EVP_MD* algorithm) {
    // The algorithm sets the length: 20 bytes for SHA-1, 32 for SHA-256.
    std::string digest(static_cast<std::size_t>(EVP_MD_get_size(algorithm)), '\0');
    Require(EVP_Digest(In(bytes), bytes.size(), Out(digest), nullptr, algorithm, nullptr) == 1);
    return digest;
}

std::optional<std::string> RunAes(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
    // OpenSSL gets the key and the vector as bare pointers and reads fixed lengths from them, so
    // the sizes must be checked before the call.
    if (key.size() != Crypto::AesKeySize || iv.size() != Crypto::AesBlockSize) {
        throw std::invalid_argument("AES needs a key of 32 bytes and a vector of 16");
    }
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    Require(context && EVP_CipherInit(context.get(), EVP_aes_256_cbc(), In(key), In(iv), encrypt ? 1 : 0) == 1);
    // Padding adds 1 to 16 bytes, hence the spare block: 16 bytes of input encrypt to 32.
    std::string output(input.size() + Crypto::AesBlockSize, '\0');
    int body = 0;
    int tail = 0;
    if (EVP_CipherUpdate(context.get(), Out(output), &body, In(input), SizeOf(input)) != 1 ||
        EVP_CipherFinal(context.get(), Out(output) + body, &tail) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(body + tail));
    return output;
}

} // namespace

std::string Crypto::Sha1(std::string_view bytes) {
    return Digest(bytes, EVP_sha1());
}

std::string Crypto::Sha256(std::string_view bytes) {
    return Digest(bytes, EVP_sha256());
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view bytes) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    Require(HMAC(EVP_sha256(), In(key), SizeOf(key), In(bytes), bytes.size(), Out(digest), nullptr) != nullptr);
    return digest;
}

std::string Crypto::DeriveKey(std::string_view password, std::string_view salt, int iterations, std::size_t size) {
    std::string key(size, '\0');
    Require(PKCS5_PBKDF2_HMAC(password.data(), SizeOf(password), In(salt), SizeOf(salt), iterations, EVP_sha256(),
                              SizeOf(key), Out(key)) == 1);
    return key;
}

std::string Crypto::RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // A failure throws, so the zero-filled buffer is never returned as if it were random.
    Require(RAND_bytes(Out(bytes), SizeOf(bytes)) == 1);
    return bytes;
}

std::string Crypto::EncryptAes(std::string_view plain, std::string_view key, std::string_view iv) {
    // If encryption fails, value() throws std::bad_optional_access.
    return RunAes(plain, key, iv, /*encrypt=*/true).value();
}

std::optional<std::string> Crypto::TryDecryptAes(std::string_view cipher, std::string_view key, std::string_view iv) {
    return RunAes(cipher, key, iv, /*encrypt=*/false);
}

} // namespace Corvel
