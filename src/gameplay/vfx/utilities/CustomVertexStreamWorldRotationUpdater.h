#pragma once

#include "engine/math/Scalar.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Turns the particles of a system with its node, about z.
class CustomVertexStreamWorldRotationUpdater final : public Component {
public:
    explicit CustomVertexStreamWorldRotationUpdater(Handle<ParticleSystem> particles)
        : _particleSystem(std::move(particles)) {}

private:
    void OnUpdate() override { _particleSystem->SetRoll(_particleSystem->Owner().EulerAngles().z * Math::Deg2Rad); }

    Handle<ParticleSystem> _particleSystem;
};

} // namespace Corvel
