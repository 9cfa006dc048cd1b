#pragma once

namespace Corvel {
class Player;
struct PlayerDefinition;
} // namespace Corvel

/// Takes the local player from the joystick for an automated run, and gives it back.
namespace Corvel::AutoRunPlayerHandler {

/// Everybody in a run starts with a zone this many times the usual radius.
inline constexpr float StartZoneSizeMultiplier = 2.f;

void SetupPlayerForAutoRun(const PlayerDefinition& definition);
void RestoreMainPlayer();
/// Has the player's powers go off by themselves when somebody is near.
void ApplyAutoRunProximityTrigger(Player& player);

} // namespace Corvel::AutoRunPlayerHandler
