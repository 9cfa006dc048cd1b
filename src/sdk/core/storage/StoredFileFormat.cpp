/*
 * Converts between contents and the bytes of a stored file. Encode compresses, then encrypts if
 * there is a key, and puts a header and a checksum in front. Decode goes the other way and
 * verifies the checksum before it decrypts or decompresses anything. The header is six bytes: the
 * version, the options and four bytes of size. The options byte tells Decode which steps to undo,
 * so the constants here and the numbering of CompressionAlgo are part of the format, and changing
 * them makes existing files unreadable.
 */
#include "sdk/core/storage/StoredFileFormat.h"

#include "engine/data/codec/Compression.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace Corvel::Sdk {
namespace {

constexpr char Version = 1;
constexpr std::size_t OptionsOffset = 1;
constexpr std::size_t SizeOffset = 2;
constexpr std::size_t HeaderSize = 6;
constexpr std::size_t ChecksumSize = 32;

// The low four bits of the options hold the CompressionAlgo and the flags sit above them. An
// encrypted Brotli file has 4 | 0x10 | 0x20 = 0x34.
constexpr int CompressionMask = 0x0F;
constexpr int EncryptedFlag = 0x10;
constexpr int ChecksumFlag = 0x20;

constexpr std::size_t SaltSize = 16;
constexpr int KeyIterations = 10'000;
/// Keeps the checksum's key apart from the cipher's. It is no secret, and changing it orphans every encrypted file.
constexpr std::string_view ChecksumLabel = "file-sum-v1:";

constexpr const char* ChecksumFailure = "File checksum verification failed. The file may be corrupted or tampered.";

std::optional<CompressionFormat> FormatOf(CompressionAlgo algo) {
    switch (algo) {
    case CompressionAlgo::GZip:
        return CompressionFormat::GZip;
    case CompressionAlgo::Deflate:
        return CompressionFormat::Deflate;
    case CompressionAlgo::Brotli:
        return CompressionFormat::Brotli;
    // None and Base64 have no compression format, and the callers deal with them after this
    // returns nothing.
    default:
        return std::nullopt;
    }
}

std::string Compress(std::string_view contents, CompressionAlgo algo) {
    if (const auto format = FormatOf(algo)) {
        return Compression::Compress(contents, *format);
    }
    return algo == CompressionAlgo::Base64 ? Encoding::ToBase64(contents) : std::string(contents);
}

std::optional<std::string> Decompress(std::string_view payload, CompressionAlgo algo) {
    if (const auto format = FormatOf(algo)) {
        // The limit is the one Encode sets on contents, so a small damaged payload cannot grow
        // beyond what could have been stored.
        return Compression::TryDecompress(payload, *format, StoredFileFormat::MaxContentSize);
    }
    return algo == CompressionAlgo::Base64 ? Encoding::TryFromBase64(payload) : std::string(payload);
}

/// The cipher's key and its vector.
std::pair<std::string, std::string> Derive(std::string_view password, std::string_view salt) {
    // One derivation yields both parts, the key first. The split and the iteration count must stay
    // the same for existing encrypted files to open.
    const std::string bytes =
        Crypto::DeriveKey(password, salt, KeyIterations, Crypto::AesKeySize + Crypto::AesBlockSize);
    return {bytes.substr(0, Crypto::AesKeySize), bytes.substr(Crypto::AesKeySize)};
}

std::string Encrypt(std::string_view plain, std::string_view password) {
    // A new salt for each file gives it its own key and vector, so equal contents encrypt to
    // different bytes. Decrypt needs the salt, hence its place in front of the ciphertext.
    const std::string salt = Crypto::RandomBytes(SaltSize);
    const auto [key, vector] = Derive(password, salt);
    return salt + Crypto::EncryptAes(plain, key, vector);
}

std::string Decrypt(std::string_view payload, std::string_view password) {
    if (payload.size() < SaltSize) {
        throw InvalidDataError("Stream is too short to contain a valid encryption header.");
    }
    const auto [key, vector] = Derive(password, payload.substr(0, SaltSize));
    auto plain = Crypto::TryDecryptAes(payload.substr(SaltSize), key, vector);
    if (!plain) {
        throw InvalidDataError("Failed to decrypt file. The encryption key may be missing or invalid.");
    }
    return std::move(*plain);
}

std::string Checksum(std::string_view header, std::string_view payload, std::string_view key) {
    const std::string covered = std::string(header).append(payload);
    // Both forms give 32 bytes, so ChecksumSize holds for either. With a key, the sum cannot be
    // recomputed without knowing it.
    return key.empty() ? Crypto::Sha256(covered)
                       : Crypto::HmacSha256(Crypto::Sha256(std::string(ChecksumLabel).append(key)), covered);
}

bool EqualInConstantTime(std::string_view a, std::string_view b) {
    int difference = a.size() != b.size();
    for (std::size_t index = 0; index < std::min(a.size(), b.size()); ++index) {
        // Differences are collected without leaving the loop early, so the time taken does not
        // show where the first one is.
        difference |= a[index] ^ b[index];
    }
    return difference == 0;
}

std::size_t ClaimedSize(std::string_view header) {
    std::size_t size = 0;
    // Runs from byte 5 down to byte 2, as the lowest byte is stored first: 2C 01 00 00 gives
    // 0x12C, or 300.
    for (std::size_t index = HeaderSize; index-- > SizeOffset;) {
        // Without the cast, a byte of 0x80 or more would turn negative where char is signed and
        // spoil the higher bits.
        size = size << CHAR_BIT | static_cast<unsigned char>(header[index]);
    }
    return size;
}

std::string_view Take(std::string_view& rest, std::size_t size, std::string_view what) {
    if (rest.size() < size) {
        throw InvalidDataError(fmt::format("Unexpected end of file while reading {}.", what));
    }
    // Moves `rest` past the piece and returns the piece cut from its old value. Both are views, so
    // the file's bytes must outlive them.
    return std::exchange(rest, rest.substr(size)).substr(0, size);
}

} // namespace

std::string StoredFileFormat::Encode(std::string_view contents, CompressionAlgo compression, std::string_view key) {
    // The limit of 256 MiB also keeps the size within the header's four bytes.
    if (contents.size() > MaxContentSize) {
        throw std::invalid_argument("The contents are too large to be stored.");
    }
    std::string payload = Compress(contents, compression);
    int options = static_cast<int>(compression) | ChecksumFlag;
    if (!key.empty()) {
        payload = Encrypt(payload, key);
        options |= EncryptedFlag;
    }
    std::string header{Version, static_cast<char>(options)};
    // Writes the size of the original contents, not of the payload, lowest byte first, until the
    // header has its six bytes.
    for (std::size_t size = contents.size(); header.size() < HeaderSize; size >>= CHAR_BIT) {
        header += static_cast<char>(size);
    }
    return header + Checksum(header, payload, key) + payload;
}

bool StoredFileFormat::IsEncrypted(std::string_view file) {
    // Anything shorter than a header counts as unencrypted, so ReadText asks for no key and Decode
    // reports the damage.
    return file.size() >= HeaderSize && (file[OptionsOffset] & EncryptedFlag) != 0;
}

std::string StoredFileFormat::Decode(std::string_view file, std::string_view key) {
    if (file.empty()) {
        return {};
    }
    // Has to be read before Take, which shortens `file` from the front.
    const bool isEncrypted = IsEncrypted(file);
    const std::string_view header = Take(file, HeaderSize, "header");
    const bool hasChecksum = (header[OptionsOffset] & ChecksumFlag) != 0;
    if (hasChecksum) {
        const std::string_view stored = Take(file, ChecksumSize, "checksum");
        // By now `file` is only the payload. A wrong key already fails here, since the sum of an
        // encrypted file depends on the key.
        if (!EqualInConstantTime(stored, Checksum(header, file, isEncrypted ? key : ""))) {
            throw InvalidDataError(ChecksumFailure);
        }
    } else if (isEncrypted) {
        // Otherwise clearing one bit would switch the verification off.
        throw InvalidDataError(ChecksumFailure);
    }

    const auto compression = static_cast<CompressionAlgo>(header[OptionsOffset] & CompressionMask);
    auto contents = isEncrypted ? Decompress(Decrypt(file, key), compression) : Decompress(file, compression);
    // The claimed size is compared only for files without a checksum; otherwise the checksum has
    // already covered the header and the payload.
    if (!contents || (!hasChecksum && contents->size() != ClaimedSize(header))) {
        throw InvalidDataError("The file's payload does not match its header.");
    }
    return std::move(*contents);
}

} // namespace Corvel::Sdk
