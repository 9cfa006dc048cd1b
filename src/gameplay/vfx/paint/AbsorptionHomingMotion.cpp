/*
 * Moves the particles of one system by hand, so that they curve into a target node instead of
 * flying freely. Begin drops what is left of an earlier run and arms the component; until then
 * OnLateUpdate returns at once. While armed, it steers the live particles, reports new arrivals to
 * the reaction, and ends the run when the particles seen are gone or the target is lost.
 */
#include "gameplay/vfx/paint/AbsorptionHomingMotion.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/paint/AbsorptionArrivalReaction.h"
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"

namespace Corvel {

void AbsorptionHomingMotion::OnWake() {
    _system = Owner().Get<ParticleSystem>();
}

void AbsorptionHomingMotion::Begin(Handle<Node> target, Vector3 centroid,
                                   Handle<AbsorptionParticlesController> controller) {
    End();
    _target = std::move(target);
    _centroid = centroid;
    _controller = std::move(controller);
    _reaction = Owner().GetInParent<AbsorptionArrivalReaction>();
}

void AbsorptionHomingMotion::OnLateUpdate() {
    if (!_controller) {
        return;
    }
    if (!_target) {
        _system->Clear();
        End();
        return;
    }
    for (Particle& particle : _system->Particles()) {
        Steer(particle, _target->Position());
    }

    // States are dropped only in End, so seen minus live is the running total of arrivals. With 10
    // seen, 7 live and 2 reported before, the total is 3 and the reaction hears of 1.
    const int arrived = static_cast<int>(_states.size()) - _system->ParticleCount();
    if (_reaction) {
        _reaction->OnParticlesArrived(arrived - _arrivedCount);
    }
    _arrivedCount = arrived;
    // With no particle seen yet, the burst is still waiting out its delay.
    if (_system->ParticleCount() == 0 && !_states.empty()) {
        if (_reaction) {
            _reaction->OnBurstFinished();
        }
        End();
    }
}

void AbsorptionHomingMotion::Steer(Particle& particle, Vector3 target) {
    const AbsorptionSettings& settings = _controller->Settings();
    auto state = std::ranges::lower_bound(_states, particle.id, {}, &HomingState::Id);
    if (state == _states.end() || state->Id != particle.id) {
        state = _states.insert(state, {particle.id, particle.position});
        particle.startLifetime = settings.TravelTime(particle.position, target);
        particle.remainingLifetime = particle.startLifetime;
    }
    particle.position = settings.PathPoint(state->Spawn, _centroid, target, particle.Age());
}

void AbsorptionHomingMotion::End() {
    _target.Reset();
    _controller.Reset();
    _reaction.Reset();
    _states.clear();
    _arrivedCount = 0;
}

} // namespace Corvel
