#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPad.h"

namespace Corvel {

class Animator;
class Mesh;
class ParticleSystem;
class VfxSortingLayerController;
struct ParticleEffect;

/// What the art of every pad does: it beckons while it waits, and bursts in the colour of whoever takes it.
class MechanicPadView : public Component {
public:
    virtual void OnPlaced();
    virtual void PlayActivation(Color color);
    void HideIdleVfx();
    /// How long the pad stays after a use, before it shrinks away.
    virtual float HideDelaySeconds() const { return 0.f; }

protected:
    static constexpr float Radius = 2.3f;

    /// For a template: makes this node a whole pad. Answers the node of the model, in which y is up and 0 the ground.
    Node& BuildPad(GameplayMechanicsPadKind kind, const Ref<Mesh>& model, ParticleEffect idle,
                   ParticleEffect activation);

private:
    Handle<Animator> _animator;
    Handle<ParticleSystem> _idleVfx;
    Handle<ParticleSystem> _mainParticleSystem;
    Handle<VfxSortingLayerController> _sortingLayerController;
};

} // namespace Corvel
