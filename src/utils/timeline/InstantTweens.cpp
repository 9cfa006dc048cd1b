/*
 * Runs actions at single moments of a timeline. The time goes in as a tween's delay with no
 * duration, and UpdateTween compares each step with that moment; the other classes only supply
 * pairs of opposite actions.
 */
#include "utils/timeline/InstantTweens.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Node.h"

#include <utility>

namespace Corvel {
namespace {

Action Switch(Node& node, bool active) {
    // The node is captured by reference, so the callers also pass it as the owner, without which
    // the call could outlive it.
    return [&node, active] { node.SetActive(active); };
}

} // namespace

TweenCallback::TweenCallback(float time, const Object* owner, Action forward, Action backward)
    : TweenBase({.delay = time}),
      _callbackForward(owner, std::move(forward)),
      _callbackBackward(owner, std::move(backward)) {}

void TweenCallback::UpdateTween(float time, float deltaTime) {
    const float previous = time - deltaTime;
    const float start = TotalDelay();
    // A step of zero runs nothing. The earlier end counts, so a callback at time 0 runs on the
    // first step away from 0.
    if (deltaTime > 0.f && previous <= start && start <= time) {
        _callbackForward();
    } else if (deltaTime < 0.f && previous >= start && start >= time) {
        _callbackBackward();
    }
}

ActivateSceneObject::ActivateSceneObject(float time, Node& sceneObject)
    : TweenCallback(time, &sceneObject, Switch(sceneObject, true), Switch(sceneObject, false)) {}

DeActivateSceneObject::DeActivateSceneObject(float time, Node& sceneObject)
    : TweenCallback(time, &sceneObject, Switch(sceneObject, false), Switch(sceneObject, true)) {}

PlayParticles::PlayParticles(float time, ParticleEmitter& particles)
    : TweenCallback(time, &particles, [&particles] { particles.Play(); }, [&particles] { particles.Stop(); }) {}

} // namespace Corvel
