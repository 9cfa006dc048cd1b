#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Mesh;
class Node;
class PowerKillerCollider;
struct ParticleEffect;

/// The pieces that the shock powers' templates share.
namespace ShockEffects {

/// A flat ring of radius 1 on the ground, white, to be coloured as the owner's.
Ref<Mesh> RingMesh(float thickness);
/// Sparks that crackle round a ring of radius 1.
ParticleEffect Sparks(float perSecond);
/// A trigger of radius 1 that kills what it meets, on either collision path.
PowerKillerCollider& AddKiller(Node& node, bool sensesTrails);

} // namespace ShockEffects

} // namespace Corvel
