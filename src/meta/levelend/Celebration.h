#pragma once

#include "engine/object/Object.h"
#include "engine/particles/ParticleImage.h"

namespace Corvel {

/// The flourishes that the screens of a win share.
class Celebration {
public:
    /// At the middle of `parent`, waiting for `Play`.
    static Handle<ParticleImage> BuildConfetti(Node& parent);
    /// With a sound and a vibration.
    static void Play(ParticleImage& confetti, std::string_view sound);
    /// Shows a node, growing it from nothing with an overshoot.
    static void PopIn(Node& node, float delay = 0.f);
};

} // namespace Corvel
