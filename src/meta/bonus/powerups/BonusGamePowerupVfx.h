#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Node;
class Texture;

/// The power-ups' effects in the world, drawn from rounded solids: the magnet's ring, the aura about the character,
/// the sparkle of an upgraded prize, and the pattern that the multiplier paints over the character's zone.
namespace BonusGamePowerupVfx {

/// A ring lying on the ground, `radius` across at scale 1.
Node& BuildMagnetRing(Node& parent, float radius);
Node& BuildAura(Node& parent);
Node& BuildTierUpgrade(Node& parent);
/// A clock prize's ring while the power-ups are on: its shadow with a glow about it.
Node& BuildClockGlow(Node& parent);
/// Shared by every round.
const Ref<Texture>& MultiplierTexture();

} // namespace BonusGamePowerupVfx

} // namespace Corvel
