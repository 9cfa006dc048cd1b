/*
 * Turns values into bytes and back by choosing a branch at compile time from the type, and
 * recursing through lists, optionals, variants and record fields down to integers. Serialize and
 * Deserialize mirror each other branch by branch, so a change to one needs the same change in the
 * other. The bytes carry no type or field names: reader and writer must agree on the type and its
 * field order. ToBytes and FromBytes wrap the pair for one whole value.
 */
#pragma once

// Writes any plain record field by field, in declaration order, so a record has no second list of its fields to keep
// in step. A class that is not a plain record offers Write(ByteWriter&) and Read(ByteReader&).
// Slow to compile: include it from source files only.

#include "online/lockstep/core/ByteStream.h"
#include "online/lockstep/math/Fixed.h"

#include <boost/pfr/core.hpp>

#include <optional>
#include <ranges>
#include <variant>

namespace Corvel::Lockstep {
namespace SerializedKind {

// True when T is an instance of the given template, such as std::optional<int> for std::optional.
template <class T, template <class...> class Family>
inline constexpr bool IsA = false;
template <template <class...> class Family, class... Args>
inline constexpr bool IsA<Family<Args...>, Family> = true;

// Only Read is tested for, but Serialize then calls Write, so a class must offer both.
template <class T>
concept Custom = requires(T value, ByteReader& reader) { value.Read(reader); };
// Tells containers that can be resized from those of fixed length, such as std::array, whose count
// is not written because the type already gives it.
template <class T>
concept List = requires(T value) { value.resize(0); };

} // namespace SerializedKind

template <class T>
void Serialize(ByteWriter& writer, const T& value) {
    const auto write = [&](const auto& part) { Serialize(writer, part); };
    if constexpr (SerializedKind::Custom<T>) {
        value.Write(writer);
    } else if constexpr (std::same_as<T, Fixed>) {
        writer.WriteSigned(value.Raw);
    } else if constexpr (std::same_as<T, char>) {
        // Whether char is signed depends on the platform, so it goes through unsigned char to give
        // the same bytes everywhere. This must come before the integer branches, which would
        // otherwise take it.
        writer.WriteUnsigned(static_cast<unsigned char>(value));
    } else if constexpr (std::is_enum_v<T>) {
        write(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::unsigned_integral<T>) {
        // Takes bool as well. The width of the type leaves no trace in the bytes.
        writer.WriteUnsigned(value);
    } else if constexpr (std::signed_integral<T>) {
        writer.WriteSigned(value);
    } else if constexpr (SerializedKind::IsA<T, std::optional>) {
        write(value.has_value());
        if (value) {
            write(*value);
        }
    } else if constexpr (SerializedKind::IsA<T, std::variant>) {
        // The index goes first because the reader needs it to know which alternative to build.
        write(value.index());
        std::visit(write, value);
    } else if constexpr (std::ranges::range<T>) {
        if constexpr (SerializedKind::List<T>) {
            write(value.size());
        }
        for (const auto& element : value) {
            write(element);
        }
    } else if constexpr (!std::is_empty_v<T>) {
        boost::pfr::for_each_field(value, write);
    }
}

template <class T>
T Deserialized(ByteReader& reader) {
    T value{};
    Deserialize(reader, value);
    return value;
}

// Turns an index known only at run time into a compile-time one by trying each alternative in
// turn. Index 1 fails to match Candidate 0, recurses, and emplaces alternative 1; an index past
// the last one ends in Fail.
template <std::size_t Candidate = 0, class Variant>
void DeserializeAlternative(ByteReader& reader, std::size_t index, Variant& value) {
    if constexpr (Candidate == std::variant_size_v<Variant>) {
        Fail("The data names an unknown kind of record.");
    } else if (index == Candidate) {
        Deserialize(reader, value.template emplace<Candidate>());
    } else {
        DeserializeAlternative<Candidate + 1>(reader, index, value);
    }
}

template <class T, class Wide>
T Narrowed(Wide wide) {
    // The number must survive the trip to T and back: 300 as a std::uint8_t becomes 44, which is
    // not 300, so it throws. A bool likewise accepts only 0 and 1.
    Require(static_cast<Wide>(static_cast<T>(wide)) == wide, "The data holds a number out of range.");
    return static_cast<T>(wide);
}

template <class T>
void Deserialize(ByteReader& reader, T& value) {
    const auto read = [&](auto& part) { Deserialize(reader, part); };
    if constexpr (SerializedKind::Custom<T>) {
        value.Read(reader);
    } else if constexpr (std::same_as<T, Fixed>) {
        value.Raw = reader.ReadSigned();
    } else if constexpr (std::same_as<T, char>) {
        value = static_cast<char>(Deserialized<unsigned char>(reader));
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(Deserialized<std::underlying_type_t<T>>(reader));
    } else if constexpr (std::unsigned_integral<T>) {
        value = Narrowed<T>(reader.ReadUnsigned());
    } else if constexpr (std::signed_integral<T>) {
        value = Narrowed<T>(reader.ReadSigned());
    } else if constexpr (SerializedKind::IsA<T, std::optional>) {
        value.reset();
        if (Deserialized<bool>(reader)) {
            read(value.emplace());
        }
    } else if constexpr (SerializedKind::IsA<T, std::variant>) {
        DeserializeAlternative(reader, reader.ReadUnsigned(), value);
    } else if constexpr (std::ranges::range<T>) {
        if constexpr (SerializedKind::List<T>) {
            // ReadCount has checked the length against the bytes left before anything is
            // allocated.
            value.resize(reader.ReadCount());
        }
        for (auto& element : value) {
            read(element);
        }
    } else if constexpr (!std::is_empty_v<T>) {
        boost::pfr::for_each_field(value, read);
    }
}

template <class T>
Bytes ToBytes(const T& value) {
    ByteWriter writer;
    Serialize(writer, value);
    return writer.Take();
}

/// Nothing unless the bytes are exactly one well-formed value.
template <class T>
std::optional<T> FromBytes(ByteView bytes) {
    // Only a SimulationError becomes an empty result; other exceptions pass through.
    try {
        ByteReader reader(bytes);
        T value = Deserialized<T>(reader);
        reader.RequireEnd();
        return value;
    } catch (const SimulationError&) {
        return std::nullopt;
    }
}

} // namespace Corvel::Lockstep
