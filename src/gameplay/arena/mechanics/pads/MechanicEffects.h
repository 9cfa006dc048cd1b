#pragma once

#include "engine/math/Color.h"
#include "engine/particles/ParticleEffect.h"

namespace Corvel {

class Node;

/// The pieces that the effects of several mechanics are made of.
namespace MechanicEffects {

/// A ring that runs out over the ground as far as `radius`, whenever the effect on `parent` plays.
void AddShockwave(Node& parent, Color color, float radius);
/// Drops that are thrown up and fall back.
ParticleEffect Splash(float count, ParticleColor color);

} // namespace MechanicEffects

} // namespace Corvel
