#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"

namespace Corvel {

class Label;
class ParticleImage;

/// The "x3" that appears over a prize card. Hiding it destroys it.
class GameplayMilestonesMultiplierCursorView final : public AsyncBehaviour {
public:
    static Ref<GameplayMilestonesMultiplierCursorView> Build(Node& parent);

    /// The colour is that of its sparks.
    void Show(float multiplier, const Color& color) const;
    void Hide(bool instantly);

private:
    Handle<Label> _text;
    Handle<ParticleImage> _particleImage;
};

} // namespace Corvel
