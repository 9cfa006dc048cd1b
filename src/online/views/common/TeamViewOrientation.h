#pragma once

#include "engine/math/Vector.h"
#include "online/simulation/model/Types.h"

#include <optional>

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

/// How far the view turns for the local player's team: the side that starts at the top of a two-team arena sees
/// the whole match upside down, so that its own ground is at the bottom of the screen.
namespace Corvel::Online::TeamViewOrientation {

/// The first player with a team whose slot is a local one.
std::optional<Simulation::Entity> TryGetLocalTeamPlayer(const Simulation::Frame& frame);
/// None while it cannot be told yet; world up outside a team battle.
std::optional<Vector3> TryResolveScreenUp(const Simulation::Frame* frame);
/// Whether screen up is more than a tenth of a degree from world up.
bool HasRoll(Vector3 screenUp);
/// Counter-clockwise from world up.
float GetRollDegrees(Vector3 screenUp);

} // namespace Corvel::Online::TeamViewOrientation
