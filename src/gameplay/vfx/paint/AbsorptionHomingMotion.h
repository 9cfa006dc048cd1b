#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Corvel {

class AbsorptionArrivalReaction;
class AbsorptionParticlesController;
class ParticleSystem;
struct Particle;

/// Steers the particles of the system on its node along arcs into a target. Each arrives just as its life ends.
class AbsorptionHomingMotion final : public Component {
public:
    /// `centroid` is the middle of the capture.
    void Begin(Handle<Node> target, Vector3 centroid, Handle<AbsorptionParticlesController> controller);

private:
    struct HomingState {
        std::uint32_t Id = 0;
        Vector3 Spawn{};
    };

    void OnWake() override;
    void OnDisable() override { End(); }
    void OnLateUpdate() override;

    void Steer(Particle& particle, Vector3 target);
    void End();

    Handle<ParticleSystem> _system;
    Handle<Node> _target;
    Handle<AbsorptionParticlesController> _controller;
    Handle<AbsorptionArrivalReaction> _reaction;
    Vector3 _centroid{};
    /// Every particle of this run, by rising id.
    std::vector<HomingState> _states;
    int _arrivedCount = 0;
};

} // namespace Corvel
