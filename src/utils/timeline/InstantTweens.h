#pragma once

#include "engine/object/Object.h"
#include "engine/tween/OwnedCall.h"
#include "utils/timeline/TweenBase.h"

namespace Corvel {

class Node;
class ParticleEmitter;

/// Does one thing when the timeline passes its moment forward, and another when it passes it backward.
/// Either may be empty, and neither runs once `owner` is gone.
class TweenCallback : public TweenBase {
public:
    TweenCallback(float time, const Object* owner, Action forward, Action backward = {});

    void UpdateTween(float time, float deltaTime) override;

private:
    OwnedCall _callbackForward;
    OwnedCall _callbackBackward;
};

/// The node is active from this moment of the timeline on.
class ActivateSceneObject final : public TweenCallback {
public:
    ActivateSceneObject(float time, Node& sceneObject);
};

/// The node is active up to this moment of the timeline.
class DeActivateSceneObject final : public TweenCallback {
public:
    DeActivateSceneObject(float time, Node& sceneObject);
};

/// Plays the effect with its children, and stops it on the way back.
class PlayParticles final : public TweenCallback {
public:
    PlayParticles(float time, ParticleEmitter& particles);
};

} // namespace Corvel
