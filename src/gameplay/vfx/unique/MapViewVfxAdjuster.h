#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <vector>

namespace Corvel {

/// Moves parts of a character's effect to where they suit the world map.
class MapViewVfxAdjuster final : public Component {
public:
    MapViewVfxAdjuster(std::vector<Handle<Node>> targets, Vector3 offset, Vector3 degrees, Vector3 scale)
        : _targets(std::move(targets)), _offset(offset), _rotation(Euler(degrees)), _scale(scale) {}

    /// Only the first call changes anything.
    void Apply() {
        for (const Handle<Node>& target : std::exchange(_targets, {})) {
            target->SetLocalPosition(target->LocalPosition() + _offset);
            target->SetLocalRotation(target->LocalRotation() * _rotation);
            target->SetLocalScale(target->LocalScale() * _scale);
        }
    }

private:
    std::vector<Handle<Node>> _targets;
    Vector3 _offset;
    Quaternion _rotation;
    Vector3 _scale;
};

} // namespace Corvel
