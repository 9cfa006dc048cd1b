#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Pulls the particles of the particle system at or above its node towards that node.
class ParticleForceField final : public Component {
public:
    explicit ParticleForceField(float gravity = 0.f, float range = 1000.f) : _gravity(gravity), _range(range) {}

    /// In units a second squared.
    float Gravity() const { return _gravity; }
    void SetGravity(float gravity) { _gravity = gravity; }
    float Range() const { return _range; }

private:
    float _gravity;
    float _range;
};

} // namespace Corvel
