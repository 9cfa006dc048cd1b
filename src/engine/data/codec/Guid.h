#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// A 128-bit identifier. The default is the empty one, all zeros.
class Guid {
public:
    /// From the system's entropy, not the game's generators: two runs with one seed must not share identities.
    static Guid New();
    /// Reads 32 hexadecimal digits, with or without the dashes.
    static std::optional<Guid> TryParse(std::string_view text);

    bool IsEmpty() const { return *this == Guid(); }
    /// In lower case, as "00000000-0000-0000-0000-000000000000".
    std::string ToString() const;
    /// The 32 digits alone.
    const std::string& ToDigits() const { return _digits; }

    auto operator<=>(const Guid&) const = default;

private:
    static constexpr std::size_t DigitCount = 32;

    std::string _digits = std::string(DigitCount, '0');
};

} // namespace Corvel
