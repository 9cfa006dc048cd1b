#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class ParticleImage;
class RectTransform;
struct CurrencyHudOptions;

/// Drops of season currency that fly from where they were earned to a target, such as the level panel.
class ChaptersCurrencyParticles final : public Component {
public:
    static constexpr int MaxParticleCount = 50;

    static Ref<ChaptersCurrencyParticles> Build(Node& parent);

    void Play(const CurrencyHudOptions& options, const Handle<RectTransform>& target, int count);

    RectTransform& Transform() const { return *_transform; }
    const Handle<ParticleImage>& Particles() const { return _particles; }

private:
    Handle<RectTransform> _transform;
    Handle<ParticleImage> _particles;
};

} // namespace Corvel
