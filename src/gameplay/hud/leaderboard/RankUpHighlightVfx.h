#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Image;
class ParticleImage;

/// A light that pulses over the player's row when it climbs.
class RankUpHighlightVfx final : public Component {
public:
    /// Covers `parent`.
    static Ref<RankUpHighlightVfx> Build(Node& parent);

    void Play();
    void Stop();

private:
    void ShowPulse(float t) const;

    Handle<Image> _glow;
    Handle<ParticleImage> _particles;
    Tween _pulse;
};

} // namespace Corvel
