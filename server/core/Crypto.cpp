/*
 * Makes random tokens, digests, signatures, password hashes and sealed texts from libsodium and
 * libargon2 primitives. Raw bytes stay in the helpers of the unnamed namespace, and the public
 * functions encode them as Base64 on the way out. Sign, KeyedDigest and the key for Seal and
 * Unseal all rest on one HMAC helper. Password hashes at the current cost run through libargon2 in
 * reused memory, and VerifyPassword hands those of another cost or form to libsodium.
 */
#include "server/core/Crypto.h"

#include "server/core/HashMemory.h"

#include <argon2.h>
#include <fmt/format.h>
#include <sodium.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace Corvel::Server::Crypto {
namespace {

[[maybe_unused]] const bool Initialised = [] {
    // A negative result alone is failure; sodium_init returns 1 when the library was already
    // initialised. This runs during static initialisation, so a process without a working
    // libsodium stops there.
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
    // The encoded length counts a terminating zero, which does not belong in the string: 3 bytes
    // give a length of 5, of which 4 characters stay.
    text.pop_back();
    return text;
}

std::optional<std::string> Decode(std::string_view text, int variant) {
    std::string bytes(text.size(), '\0');
    size_t size = 0;
    // Decoded bytes never outnumber the characters, so a buffer of the text's size is enough. With
    // no characters to ignore and no end pointer, libsodium fails on any character outside the
    // variant's alphabet, even at the end, rather than returning the part before it.
    if (sodium_base642bin(WritableBytes(bytes), bytes.size(), text.data(), text.size(), nullptr, &size, nullptr,
                          variant) != 0) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

/// The cost of a password's hash, which every stored hash has had so far: what libsodium calls interactive.
constexpr uint32_t HashPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// libsodium gives its memory limit in bytes, while Argon2 and the `m=` field of a stored hash
// count KiB.
constexpr uint32_t HashKibibytes = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr size_t SaltBytes = crypto_pwhash_SALTBYTES;
/// What libsodium's hashes hold.
constexpr size_t HashBytes = 32;
constexpr int HashBase64 = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;

/// What each hash that the server writes starts with, as libsodium writes it: its salt and its hash follow.
std::string HashPrefix() {
    // Read compares this text exactly, so a change of cost sends the hashes stored before it to
    // libsodium's verifier. The version and `p=1` must agree with the context that Argon2id fills.
    return fmt::format("$argon2id$v=19$m={},t={},p=1$", HashKibibytes, HashPasses);
}

/// A block for each of the hashes that run at once (see `HashTurns`).
HashMemory hashMemory(size_t{HashKibibytes} * 1024, 2);

int TakeHashMemory(uint8_t** memory, size_t bytes) {
    *memory = hashMemory.Take(bytes);
    // libargon2 allocates through this callback, so a block that cannot be had becomes an error
    // code, and Argon2id returns none.
    return *memory == nullptr ? ARGON2_MEMORY_ALLOCATION_ERROR : ARGON2_OK;
}

void GiveHashMemory(uint8_t* memory, size_t) {
    hashMemory.Give(memory);
}

/// Argon2id at the server's cost, the same function as libsodium's, in memory that the next hash uses again; none
/// when there is no memory for it.
std::optional<std::string> Argon2id(std::string_view password, std::string_view salt) {
    std::string hash(HashBytes, '\0');
    argon2_context context{};
    context.out = WritableBytes(hash);
    context.outlen = hash.size();
    // The context's pointers are not const, but libargon2 writes to the password only under a flag
    // that is not set here.
    context.pwd = const_cast<unsigned char*>(Bytes(password));
    context.pwdlen = static_cast<uint32_t>(password.size());
    context.salt = const_cast<unsigned char*>(Bytes(salt));
    context.saltlen = static_cast<uint32_t>(salt.size());
    context.t_cost = HashPasses;
    context.m_cost = HashKibibytes;
    context.lanes = 1;
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = TakeHashMemory;
    context.free_cbk = GiveHashMemory;
    // The library wipes the block before it gives it back, so what one password left there never reaches another.
    context.flags = ARGON2_DEFAULT_FLAGS;
    if (argon2id_ctx(&context) != ARGON2_OK) {
        return std::nullopt;
    }
    return hash;
}

struct StoredHash {
    std::string Salt;
    std::string Hash;
};

/// The salt and the hash of a password's hash that the server wrote; none for one of another cost or form.
std::optional<StoredHash> Read(std::string_view stored) {
    const auto prefix = HashPrefix();
    if (!stored.starts_with(prefix)) {
        return std::nullopt;
    }
    stored.remove_prefix(prefix.size());
    const auto split = stored.find('$');
    if (split == std::string_view::npos) {
        return std::nullopt;
    }
    auto salt = Decode(stored.substr(0, split), HashBase64);
    auto hash = Decode(stored.substr(split + 1), HashBase64);
    // A salt shorter than Argon2 accepts, or a hash of another length than Argon2id produces here,
    // is not taken as one of the server's own.
    if (!salt || !hash || salt->size() < ARGON2_MIN_SALT_LENGTH || hash->size() != HashBytes) {
        return std::nullopt;
    }
    return StoredHash{*std::move(salt), *std::move(hash)};
}

// The streaming calls take a secret of any length, whereas libsodium's one-shot function expects a
// key of fixed size. The result is 32 raw bytes.
std::string Mac(std::string_view text, std::string_view secret) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, Bytes(secret), secret.size());
    crypto_auth_hmacsha256_update(&state, Bytes(text), text.size());
    std::string mac(crypto_auth_hmacsha256_BYTES, '\0');
    crypto_auth_hmacsha256_final(&state, WritableBytes(mac));
    return mac;
}

// The secret box needs a key of exactly 32 bytes, and the HMAC of a fixed label yields that from a
// secret of any length. Changing the label would make everything sealed before unreadable.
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
    // The top four bits become 4, the version of a random UUID, and the rest stay random: 0x1234
    // turns into 0x4234. The next line sets the top two bits to binary 10, so 0xffff turns into
    // 0xbfff.
    const int version = (words[3] & 0x0fff) | 0x4000;
    const int variant = (words[4] & 0x3fff) | 0x8000;
    return fmt::format("{:04x}{:04x}-{:04x}-{:04x}-{:04x}-{:04x}{:04x}{:04x}", words[0], words[1], words[2], version,
                       variant, words[5], words[6], words[7]);
}

uint32_t RandomBelow(uint32_t limit) {
    // Every value below the limit is equally likely, which a plain remainder would not ensure; a
    // limit of 0 or 1 gives 0.
    return randombytes_uniform(limit);
}

std::string EncodeBase64Url(std::string_view bytes) {
    return Encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    return Decode(text, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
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
    // The mark's colon is not in the URL-safe Base64 alphabet, so a result of Digest can never
    // start with it.
    return std::string(KeyedDigestMark) + Sign(text, secret);
}

bool SecretsEqual(std::string_view left, std::string_view right) {
    // sodium_memcmp reads the same number of bytes from both sides, so the lengths must match
    // first.
    return left.size() == right.size() && sodium_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string HashPassword(std::string_view password) {
    const auto salt = RandomBytes(SaltBytes);
    const auto hash = Argon2id(password, salt);
    if (!hash) {
        throw std::runtime_error("Not enough memory to hash a password.");
    }
    // Salt and hash are stored unpadded, with a `$` between them where Read splits the text.
    return HashPrefix() + Encode(salt, HashBase64) + "$" + Encode(*hash, HashBase64);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    const auto stored = Read(hash);
    // This verifier takes the cost from the stored text itself, so older or costlier hashes still
    // verify.
    if (!stored) {
        // libsodium reads any other that it could have written.
        return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    }
    const auto actual = Argon2id(password, stored->Salt);
    return actual && SecretsEqual(*actual, stored->Hash);
}

std::string Seal(std::string_view text, std::string_view secret) {
    // A fresh nonce for each call makes the same text seal differently every time. It is no secret
    // and travels in front of the box, where Unseal finds it.
    const auto nonce = RandomBytes(crypto_secretbox_NONCEBYTES);
    std::string box(text.size() + crypto_secretbox_MACBYTES, '\0');
    // The box is the 16-byte authentication tag and then the encrypted text: 10 bytes of text make
    // 26, or 50 with the nonce. The temporary key lives until the call returns.
    crypto_secretbox_easy(WritableBytes(box), Bytes(text), text.size(), Bytes(nonce), Bytes(SealingKey(secret)));
    return EncodeBase64Url(nonce + box);
}

std::optional<std::string> Unseal(std::string_view sealed, std::string_view secret) {
    const auto bytes = DecodeBase64Url(sealed);
    // Anything shorter cannot hold a nonce and a tag, and would make the subtraction for the
    // text's size wrap around. Exactly 40 bytes is a sealed empty text.
    if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    const auto box = std::string_view(*bytes).substr(crypto_secretbox_NONCEBYTES);
    std::string text(box.size() - crypto_secretbox_MACBYTES, '\0');
    const auto key = SealingKey(secret);
    // The nonce is read from the start of `bytes`. The tag is checked before anything is
    // decrypted, so a wrong secret or a changed byte gives none, not garbled text.
    if (crypto_secretbox_open_easy(WritableBytes(text), Bytes(box), box.size(), Bytes(*bytes), Bytes(key)) != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace Corvel::Server::Crypto
