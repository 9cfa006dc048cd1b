#pragma once

#include "online/simulation/bots/planner/PlanPicture.h"

namespace Corvel::Simulation {

/// One loop that a bot might run.
struct ExpandCandidate {
    PointList Goals;
    /// An estimate, in square units.
    Fixed AreaGain;
    /// Seconds outside the zone, weighted by danger.
    Fixed Exposure;
};

/// The chance in one lobe's shape, drawn at once.
struct LobeDice {
    Fixed ShapeRoll;
    Fixed SkewRoll;
    Fixed WidthScaleA;
    Fixed WidthScaleB;
    Fixed JitterRollA;
    Fixed JitterRollB;
};

/// The kinds of loop that the planner chooses among.
namespace ExpandCandidates {

LobeDice RollLobeDice(Lockstep::RandomStream& random);
/// The most promising point of the border, at least `exclusionRadius` from the bot if possible.
std::optional<FixedVector2> TryPickExpansionStart(const PlanPicture& plan, Fixed exclusionRadius);
/// A point of the border close to the bot, from which it can go straight on.
std::optional<FixedVector2> TryPickContinueFoot(const PlanPicture& plan);
/// A sweep, a wedge or an arc, outward from a point of the border.
std::optional<ExpandCandidate> TryBuildLobeCandidate(const PlanPicture& plan, const LobeDice& dice, FixedVector2 start);

/// A short chord across the mouth of a bay in the zone.
std::optional<ExpandCandidate> TryBuildValleyCandidate(const PlanPicture& plan);
/// Out to the wall, along it at the wall's speed, and home.
std::optional<ExpandCandidate> TryPlanRailRun(const PlanPicture& plan);

/// A fraction in steps of 1/1024 that depends only on the seed, the bot, the frame and the salt.
Fixed PlanRoll(const AIContextUser& bot, std::uint32_t salt);

} // namespace ExpandCandidates
} // namespace Corvel::Simulation
