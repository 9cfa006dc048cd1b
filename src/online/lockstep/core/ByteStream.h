#pragma once

#include "online/lockstep/core/Diagnostics.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel::Lockstep {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Writes integers seven bits to a byte, so that the small ones that make up most of a frame stay small.
class ByteWriter {
public:
    void WriteUnsigned(std::uint64_t value) {
        for (; value >= 0x80; value >>= 7) {
            _bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        }
        _bytes.push_back(static_cast<std::uint8_t>(value));
    }
    void WriteSigned(std::int64_t value) { WriteUnsigned(static_cast<std::uint64_t>(value << 1 ^ value >> 63)); }

    Bytes Take() { return std::move(_bytes); }

private:
    Bytes _bytes;
};

/// Reads what a ByteWriter wrote, and throws a SimulationError rather than read past the end.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : _bytes(bytes) {}

    std::uint64_t ReadUnsigned();
    std::int64_t ReadSigned();
    /// The length of a list. Each element takes a byte at least, which bounds what hostile data can allocate.
    std::size_t ReadCount();
    void RequireEnd() const;

private:
    ByteView _bytes;
};

// Defined in Serialization.h.
template <class T>
void Serialize(ByteWriter& writer, const T& value);
template <class T>
void Deserialize(ByteReader& reader, T& value);

std::uint64_t HashBytes(ByteView bytes);

/// Appends the hash of the bytes, so that damage in storage is noticed.
Bytes Seal(Bytes bytes);
/// The bytes that were sealed. Throws when they no longer match their hash.
ByteView Unseal(ByteView sealed);

} // namespace Corvel::Lockstep
