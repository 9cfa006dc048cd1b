#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"

#include <string>

namespace Corvel {

class ParticleImage;

/// Builds an effect under a node. The function itself is the effect's identity.
using TextEffectVfxTemplate = Handle<ParticleImage> (*)(Node& parent);

/// A large announcement that shakes over the match.
struct GamePlayTextEffectModel {
    std::string Text;
    /// A second line, shown as it is: it may be a player's name.
    std::string SecondaryText{};
    Corvel::Color Color = Colors::White;
    /// From 0.1 to 1: how wildly it moves.
    float Strength = 0.1f;
    float Duration = 1.f;
    float Scale = 1.f;
    bool IsInterruptable = true;
    bool TextAutoSize = true;
    Vector3 Rotation{0.f};
    TextEffectVfxTemplate BackVfxTemplate = nullptr;
    TextEffectVfxTemplate FrontVfxTemplate = nullptr;
};

} // namespace Corvel
