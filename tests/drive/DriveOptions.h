#pragma once

#include "engine/data/DateTime.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel {

/// A command or an option that the driver cannot carry out.
class DriveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How a driven game starts.
struct DriveOptions {
    static constexpr const char* Usage =
        "corvel-drive [--data DIR] [--config OVERLAY.json]... [--cohort NAME] [--seed N] [--date 2027-01-04T10:00:00] "
        "[--size 540x960] [--notifications allowed|ask] [--tier High|Mid|Low|machine]";

    /// Empty for a new player, in a folder that is removed afterwards.
    std::filesystem::path data;
    /// Laid over the shipped configuration, in this order.
    std::vector<std::filesystem::path> overlays;
    /// A cohort of the configuration; empty for CORVEL_SOAK_COHORT, or else the control group.
    std::string cohort;
    std::uint64_t seed = 1;
    /// In UTC.
    DateTime date{2027, 1, 4, 10};
    Vector2Int size{540, 960};
    /// A player who allowed the game's notifications before, so that its question never stands in a run's way; false
    /// asks it as a new player's game does.
    bool notificationsAllowed = true;
    /// The device tier of a new player: High, Mid or Low as though it was resolved before, or "machine" to resolve it
    /// from the hardware that runs the driver, which draws in software. Empty for CORVEL_SOAK_TIER, or else High, so
    /// that a journey plays the same on every machine.
    std::string tier;

    /// Throws `DriveError`.
    static DriveOptions Parse(std::span<const std::string> arguments);
};

} // namespace Corvel
