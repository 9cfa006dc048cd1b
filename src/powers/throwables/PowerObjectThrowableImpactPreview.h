#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class IPlayer;
class MeshRenderer;

/// A ring on the ground that shows where something is about to come down.
class PowerObjectThrowableImpactPreview final : public Component {
public:
    /// At a scale of 1.
    static constexpr float Radius = 1.27f / 0.81f;

    static Ref<PowerObjectThrowableImpactPreview> Build(Node& parent);

    /// Gives it the player's colour.
    void Setup(const IPlayer& player);

private:
    Handle<MeshRenderer> _tinted;
};

} // namespace Corvel
