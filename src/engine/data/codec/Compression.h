#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// `Deflate` is the raw stream, without a header.
enum class CompressionFormat { GZip, Deflate, Brotli };

/// Compresses bytes held in memory.
class Compression {
public:
    static constexpr std::size_t DefaultSizeLimit = std::size_t{256} << 20;

    static std::string Compress(std::string_view bytes, CompressionFormat format);
    /// Nothing when the input is damaged or cut short, or unpacks to more than `sizeLimit`.
    static std::optional<std::string> TryDecompress(std::string_view bytes, CompressionFormat format,
                                                    std::size_t sizeLimit = DefaultSizeLimit);
};

} // namespace Corvel
