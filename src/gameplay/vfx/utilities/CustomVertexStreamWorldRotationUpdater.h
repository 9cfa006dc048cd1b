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
    // Kept in [0, 2 pi), as a shader reading the stream expects.
    void OnUpdate() override {
        _zRad = Math::Repeat(_particleSystem->Owner().EulerAngles().z, FullTurn) * Math::Deg2Rad;
        _particleSystem->SetRoll(_zRad);
    }

    static constexpr float FullTurn = 360.f;

    Handle<ParticleSystem> _particleSystem;
    float _zRad = 0.f;
};

} // namespace Corvel
