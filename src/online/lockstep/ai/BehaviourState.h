#pragma once

#include "online/lockstep/math/FixedVector2.h"

#include <array>

namespace Corvel::Lockstep {

/// Where an entity stands in its behaviour tree. The tree itself keeps no state, so a rollback restores all of it.
struct BehaviourAgent {
    static constexpr std::size_t MaxNodes = 24;
    static constexpr std::size_t MaxServices = 2;

    /// Which of the game's trees the entity runs.
    std::uint8_t Tree = 0;
    /// For each composite, its running child plus one; 0 while it is not running.
    std::array<std::uint8_t, MaxNodes> Cursors{};
    std::array<int, MaxServices> ServiceDueTicks{};
};

enum class FlagKey : std::uint8_t {};
enum class PointKey : std::uint8_t {};

/// What the nodes of one entity's tree tell each other.
struct BehaviourBlackboard {
    std::array<bool, 8> Flags{};
    std::array<FixedVector2, 2> Points{};

    bool& operator[](FlagKey key) { return Flags.at(static_cast<std::size_t>(key)); }
    FixedVector2& operator[](PointKey key) { return Points.at(static_cast<std::size_t>(key)); }
};

} // namespace Corvel::Lockstep
