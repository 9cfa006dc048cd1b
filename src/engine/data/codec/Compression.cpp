/*
 * Packs and unpacks whole byte strings, with zlib for the GZip and Deflate formats and with the
 * brotli library for Brotli. Packing reserves the library's upper bound, runs once and trims the
 * result. Unpacking grows its result chunk by chunk, because the final size is unknown, and stops
 * once the limit is passed. Smart pointers with custom deleters release the library state on each
 * way out, exceptions included.
 */
#include "engine/data/codec/Compression.h"

#define ZLIB_CONST
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <new>

namespace Corvel {
namespace {

using UnpackedChunk = std::array<std::uint8_t, 1 << 14>;

const std::uint8_t* BytesOf(std::string_view bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

// zlib reads the format from this number: 16 added to the window size selects a gzip wrapper, and
// a negative size selects a raw stream. With MAX_WBITS at 15 these are 31 and -15.
int WindowBits(CompressionFormat format) {
    constexpr int GZipHeader = 16;
    return format == CompressionFormat::GZip ? MAX_WBITS + GZipHeader : -MAX_WBITS;
}

// The zeroed fields make zlib use its own allocator. The stream points into the caller's bytes,
// which must outlive it. It is returned before initialization because zlib's state keeps the
// stream's address, so an initialized stream must not be moved.
z_stream StreamOver(std::string_view bytes) {
    z_stream stream{};
    stream.next_in = BytesOf(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    return stream;
}

std::string Deflate(std::string_view bytes, CompressionFormat format) {
    z_stream stream = StreamOver(bytes);
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits(format), MAX_MEM_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> closer(&stream, deflateEnd);
    // The bound depends on the settings made by deflateInit2, so it is asked for afterwards. It is
    // large enough for a single call with Z_FINISH to write everything.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    return packed;
}

// The limit is tested between chunks, so the buffer can pass it by at most one chunk of 16384
// bytes.
std::optional<std::string> Inflate(std::string_view bytes, CompressionFormat format, std::size_t sizeLimit) {
    z_stream stream = StreamOver(bytes);
    int status = inflateInit2(&stream, WindowBits(format));
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> closer(&stream, inflateEnd);
    std::string plain;
    for (UnpackedChunk chunk; status == Z_OK && plain.size() <= sizeLimit;) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        // Input that is cut short ends the loop as well: with no input left and no progress
        // possible, zlib reports Z_BUF_ERROR.
        status = inflate(&stream, Z_NO_FLUSH);
        plain.append(chunk.data(), stream.next_out);
    }
    // The size is tested again because the last chunk can both finish the stream and pass the
    // limit: 20 bytes against a limit of 10 arrive in one chunk.
    return status == Z_STREAM_END && plain.size() <= sizeLimit ? std::optional(std::move(plain)) : std::nullopt;
}

std::string PackBrotli(std::string_view bytes) {
    constexpr int Quality = 5;
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    std::string packed(size, '\0');
    // The size goes in as the capacity of the buffer and comes back as the length written.
    if (!BrotliEncoderCompress(Quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(), BytesOf(bytes), &size,
                               reinterpret_cast<std::uint8_t*>(packed.data()))) {
        throw std::bad_alloc();
    }
    packed.resize(size);
    return packed;
}

std::optional<std::string> UnpackBrotli(std::string_view bytes, std::size_t sizeLimit) {
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    const std::uint8_t* input = BytesOf(bytes);
    std::size_t inputLeft = bytes.size();
    // This starting value lets the loop run for the first time.
    auto status = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    std::string plain;
    for (UnpackedChunk chunk; status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT && plain.size() <= sizeLimit;) {
        std::uint8_t* output = chunk.data();
        std::size_t outputLeft = chunk.size();
        // Moves input and output forward. All input is offered at once, so a request for more
        // means the data is cut short; that ends the loop and gives no result.
        status = BrotliDecoderDecompressStream(decoder.get(), &inputLeft, &input, &outputLeft, &output, nullptr);
        plain.append(chunk.data(), output);
    }
    const bool isWhole = status == BROTLI_DECODER_RESULT_SUCCESS && plain.size() <= sizeLimit;
    return isWhole ? std::optional(std::move(plain)) : std::nullopt;
}

} // namespace

std::string Compression::Compress(std::string_view bytes, CompressionFormat format) {
    return format == CompressionFormat::Brotli ? PackBrotli(bytes) : Deflate(bytes, format);
}

std::optional<std::string> Compression::TryDecompress(std::string_view bytes, CompressionFormat format,
                                                      std::size_t sizeLimit) {
    return format == CompressionFormat::Brotli ? UnpackBrotli(bytes, sizeLimit) : Inflate(bytes, format, sizeLimit);
}

} // namespace Corvel
