#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Marks the node of a trail's collider, so that whoever touches it knows whose trail it is.
class TrailCollider final : public Component {
public:
    bool IsActive = true;
    int OwnerID = 0;

    void Init() { IsActive = true; }
};

} // namespace Corvel
