#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Label;
class ParticleEmitter;
class Node;

/// What the chapters overlay shows while season currency flies into the level panel: the amount, and the particles
/// that carry it.
class CurrencyTransition final : public Component {
public:
    static Ref<CurrencyTransition> Build(Node& parent);

    Handle<Label> Count;
    Handle<ParticleEmitter> Particles;
    Handle<Node> TransitionContainer;
    /// Pops the amount in and fades it away.
    void PlayTween();

private:
    Handle<Node> _countBody;
    Tween _tween;
};

} // namespace Corvel
