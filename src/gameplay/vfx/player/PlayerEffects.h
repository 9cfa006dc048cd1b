#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Node;
class PlayerVfxInstanceView;

/// The templates of the effects around a player. They are white until they are given a player's colours.
class PlayerEffects {
public:
    using Effect = Ref<PlayerVfxInstanceView>;

    // While it moves.
    static Effect InsideFriendlyZone(Node& parent);
    static Effect InsideEnemyZone(Node& parent);

    /// `strength` runs from 0 for the least capture to 1 for the greatest.
    static Effect ClosingZone(Node& parent, float strength);
    static Effect Spawn(Node& parent);
    static Effect Respawn(Node& parent);
    /// When a character's powers go off.
    static Effect PowerTrigger(Node& parent);
    static Effect TrainSpeedboost(Node& parent);
    static Effect TrainSpeedboostExpendChain(Node& parent);
    static Effect Death(Node& parent);
    static Effect CutTrail(Node& parent);

    // On the cars of its train.
    static Effect CarPuff(Node& parent);
    static Effect CarSparkle(Node& parent);
    /// Loops for as long as it is active.
    static Effect CarCharged(Node& parent);

    // While captured paint is absorbed.
    static Effect AbsorbingSpawn(Node& parent);
    static Effect ParticleArrival(Node& parent);
    static Effect BurstArrival(Node& parent);
};

} // namespace Corvel
