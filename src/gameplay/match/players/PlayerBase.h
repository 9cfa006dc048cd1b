#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Polygon.h"

namespace Corvel {

class EdgeCollider;

/// A character of an offline match.
// TODO(gameplay/match): all of the player. This is only what the trail queries read.
class PlayerBase : public AsyncBehaviour {
public:
    virtual int OwnerID() const = 0;
    virtual Handle<EdgeCollider> GetTrailCollider() const = 0;
    /// The trail points that may be hit. Only the players of the default mode have them.
    virtual PointSpan SafeTrailColliderPoints() const { return {}; }
};

} // namespace Corvel
