#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class GenericPlayer;
class Node;

/// Leans a rider away from the wall and bobs it.
class RidingPose {
public:
    void Update(const GenericPlayer& player, bool isRiding);
    /// Stands the character up at once.
    void Reset();

private:
    void Apply(const GenericPlayer& player, const Node& skin);

    /// The skin's parent, while it is posed.
    Handle<Node> _target;
    float _weight = 0.f;
    float _bobPhase = 0.f;
    float _leanSign = 1.f;
};

} // namespace Corvel
