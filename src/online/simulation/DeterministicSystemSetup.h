#pragma once

#include "online/simulation/MatchContext.h"

namespace Corvel::Simulation {

// The groups that are switched during a match.
struct GameplaySystemGroup {};
struct TeamBattleGameplaySystemGroup {};
struct BotsSystemGroup {};

namespace DeterministicSystemSetup {

/// Lists the systems of a match in the order in which they run and receive signals.
void AddSystemsUser(Lockstep::SystemSchedule<System>& systems, const RuntimeConfig& config);

} // namespace DeterministicSystemSetup

namespace GameplayGroups {

/// Switches the gameplay group of the match's mode.
void SetEnabled(Frame& frame, bool isEnabled);

} // namespace GameplayGroups
} // namespace Corvel::Simulation
