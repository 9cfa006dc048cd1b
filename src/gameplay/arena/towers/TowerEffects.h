#pragma once

#include <string_view>

namespace Corvel {
class Node;
class Player;
struct ParticleEffect;
enum class HapticGroups;
} // namespace Corvel

/// What wave towers and their waves let a player see, hear and feel.
namespace Corvel::TowerEffects {

/// Only for the local player. The sound's name may be empty.
void PlayFeedback(const Player& player, std::string_view soundName, HapticGroups haptic);
/// Where the player stands now.
void PlayAt(const Player& player, const ParticleEffect& effect, float seconds);
/// Carried along by the node.
void PlayOn(Node& carrier, const ParticleEffect& effect, float seconds);

} // namespace Corvel::TowerEffects
