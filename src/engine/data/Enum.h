#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Lists the enumerators of an enum that has values which `Enum` does not find by itself. Goes after the enum, in its
/// namespace.
#define CORVEL_ENUM_VALUES(Type, ...)                                                                                  \
    inline const ::Corvel::EnumTable& ListedEnumTable(Type) {                                                          \
        using enum Type;                                                                                               \
        return ::Corvel::Enum::TableOf<Type, __VA_ARGS__>();                                                           \
    }

namespace Corvel {

/// The names and values of one enum, in ascending order of value.
class EnumTable {
public:
    /// `signature` is the compiler's text for a template whose last arguments are the `candidates`.
    EnumTable(std::string_view signature, std::initializer_list<std::int64_t> candidates);

    std::span<const std::int64_t> Values() const { return _values; }
    std::span<const std::string> Names() const { return _names; }
    bool IsDefined(std::int64_t value) const;
    /// The number, for a value without a name.
    std::string Name(std::int64_t value) const;
    /// Reads a name, a number, or flags joined by commas.
    std::optional<std::int64_t> Parse(std::string_view text, bool ignoreCase) const;

private:
    std::vector<std::int64_t> _values;
    std::vector<std::string> _names;
};

/// Names of any `enum class`, with nothing to declare, as long as its values lie in -8..255 or are single bits.
/// Any other enum needs `CORVEL_ENUM_VALUES`.
class Enum {
public:
    template <class E>
    static std::string Name(E value) {
        return Table<E>().Name(static_cast<std::int64_t>(value));
    }

    template <class E>
    static std::optional<E> TryParse(std::string_view text, bool ignoreCase = false) {
        const auto value = Table<E>().Parse(text, ignoreCase);
        return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
    }

    template <class E>
    static bool IsDefined(E value) {
        return Table<E>().IsDefined(static_cast<std::int64_t>(value));
    }

    /// The enumerator with this number, if there is one.
    template <class E>
    static std::optional<E> FromNumber(std::int64_t number) {
        return Table<E>().IsDefined(number) ? std::optional(static_cast<E>(number)) : std::nullopt;
    }

    template <class E>
    static std::vector<E> Values() {
        std::vector<E> values;
        for (const std::int64_t value : Table<E>().Values()) {
            values.push_back(static_cast<E>(value));
        }
        return values;
    }

    template <class E>
    static const EnumTable& Table() {
        if constexpr (requires { ListedEnumTable(E{}); }) {
            return ListedEnumTable(E{});
        } else {
            return Probe<E>(std::make_integer_sequence<int, ProbedCount>(),
                            std::make_integer_sequence<int, BitCount>());
        }
    }

    /// The compiler spells out the arguments that are enumerators, so one instantiation names a whole enum.
    template <class E, E... Candidates>
    static const EnumTable& TableOf() {
        static const EnumTable table(__PRETTY_FUNCTION__, {static_cast<std::int64_t>(Candidates)...});
        return table;
    }

private:
    static constexpr int LowestProbed = -8;
    static constexpr int FirstProbedBit = 256;
    static constexpr int ProbedCount = FirstProbedBit - LowestProbed;
    static constexpr int BitCount = 23;

    template <class E, int... Offsets, int... Bits>
    static const EnumTable& Probe(std::integer_sequence<int, Offsets...>, std::integer_sequence<int, Bits...>) {
        return TableOf<E, static_cast<E>(LowestProbed + Offsets)..., static_cast<E>(FirstProbedBit << Bits)...>();
    }
};

} // namespace Corvel
