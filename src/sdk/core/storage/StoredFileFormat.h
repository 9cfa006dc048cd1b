#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

enum class CompressionAlgo : std::uint8_t { None, GZip, Deflate, Base64, Brotli };

/// A stored file that is damaged, or was tampered with.
class InvalidDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The bytes of a stored file: a version, the options, the size of the contents (32 bits, little-endian), a checksum of
/// 32 bytes over that header and the payload, and the payload, compressed and then encrypted. Safe on any thread.
class StoredFileFormat {
public:
    static constexpr std::size_t MaxContentSize = std::size_t{256} << 20;

    /// An empty key leaves the payload unencrypted.
    static std::string Encode(std::string_view contents, CompressionAlgo compression, std::string_view key);
    static bool IsEncrypted(std::string_view file);
    /// Throws `InvalidDataError`. An empty file has empty contents.
    static std::string Decode(std::string_view file, std::string_view key);
};

} // namespace Corvel::Sdk
