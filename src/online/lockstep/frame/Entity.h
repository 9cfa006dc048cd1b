#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Lockstep {

inline constexpr std::size_t MaxEntities = 512;

/// Names an entity of a frame. The version tells it from later entities at the same index; the default names none.
struct Entity {
    std::uint32_t Index = 0;
    std::uint32_t Version = 0;

    /// Reads the form that fmt prints, "E.index.version".
    static std::optional<Entity> Parse(std::string_view text);

    explicit constexpr operator bool() const { return Index != 0; }
    constexpr std::uint64_t Packed() const { return std::uint64_t{Version} << 32 | Index; }
    friend constexpr auto operator<=>(Entity, Entity) = default;
};

/// A human's place in a session, from 0. The default is nobody's.
struct PlayerSlot {
    std::int32_t Index = -1;

    explicit constexpr operator bool() const { return Index >= 0; }
    friend constexpr bool operator==(PlayerSlot, PlayerSlot) = default;
};

std::string LoggedAs(Entity entity);

} // namespace Corvel::Lockstep
