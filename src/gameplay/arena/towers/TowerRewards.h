#pragma once

/// What the local player's use of a tower of any kind counts toward.
namespace Corvel::TowerRewards {

/// On entering: tells the missions.
void CountUse();
/// On leaving.
void GrantXp();

} // namespace Corvel::TowerRewards
