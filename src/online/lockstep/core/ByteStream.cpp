/*
 * Decodes the variable-length integers of a ByteWriter and guards stored bytes with a trailing
 * hash. Each read consumes bytes from the front of the reader's view, and malformed input ends in
 * a SimulationError.
 */
#include "online/lockstep/core/ByteStream.h"

#include <algorithm>
#include <array>

namespace Corvel::Lockstep {
namespace {

constexpr std::size_t SealSize = sizeof(std::uint64_t);

std::array<std::uint8_t, SealSize> SealOf(ByteView bytes) {
    std::array<std::uint8_t, SealSize> seal{};
    std::uint64_t hash = HashBytes(bytes);
    // Low byte first, whatever the machine's byte order, so a seal can be checked on another
    // platform.
    for (std::uint8_t& byte : seal) {
        byte = static_cast<std::uint8_t>(hash);
        hash >>= 8;
    }
    return seal;
}

} // namespace

std::uint64_t ByteReader::ReadUnsigned() {
    std::uint64_t value = 0;
    // Ten bytes at most. The bytes AC 02 give 0x2C + (2 << 7) = 300.
    for (int shift = 0; shift < 64; shift += 7) {
        Require(!_bytes.empty(), "The data ends too early.");
        const std::uint64_t byte = _bytes.front();
        _bytes = _bytes.subspan(1);
        value |= (byte & 0x7F) << shift;
        if (byte < 0x80) {
            return value;
        }
    }
    Fail("The data holds an overlong number.");
}

std::int64_t ByteReader::ReadSigned() {
    const std::uint64_t folded = ReadUnsigned();
    // The lowest bit carries the sign, so 0, 1, 2, 3 unfold to 0, -1, 1, -2.
    return static_cast<std::int64_t>(folded >> 1 ^ (0 - (folded & 1)));
}

std::size_t ByteReader::ReadCount() {
    const std::uint64_t count = ReadUnsigned();
    Require(count <= _bytes.size(), "The data holds a list longer than itself.");
    return count;
}

void ByteReader::RequireEnd() const {
    Require(_bytes.empty(), "The data goes on past its end.");
}

std::uint64_t HashBytes(ByteView bytes) {
    // 64-bit FNV-1a.
    std::uint64_t hash = 14695981039346656037u;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 1099511628211u;
    }
    return hash;
}

Bytes Seal(Bytes bytes) {
    const auto seal = SealOf(bytes);
    bytes.insert(bytes.end(), seal.begin(), seal.end());
    return bytes;
}

// The result is a view into the given bytes, so those must outlive it.
ByteView Unseal(ByteView sealed) {
    Require(sealed.size() >= SealSize, "The data ends too early.");
    const ByteView content = sealed.first(sealed.size() - SealSize);
    Require(std::ranges::equal(SealOf(content), sealed.last(SealSize)), "The data is damaged.");
    return content;
}

} // namespace Corvel::Lockstep
