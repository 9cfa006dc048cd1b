#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class ParticleImage;

/// Flies gained character cards from where they were won to an icon, normally the characters tab, and makes that
/// icon bump, buzz and tick as each card arrives.
class CardsParticleController final : public Component {
public:
    static constexpr int MaxParticleCount = 50;
    /// Frames between two sweeps for finished bursts.
    static constexpr int CleanupInterval = 60;

    CardsParticleController(Handle<Node> effectTarget, Handle<Node> iconGroup)
        : _effectTarget(std::move(effectTarget)), _iconGroup(std::move(iconGroup)) {}

    /// `onHit` runs when the first card arrives.
    void PlayBurst(const Handle<Node>& source, float delay, int count, Action onHit = {});
    void BumpFeedback();

    int LiveBurstCount() const { return static_cast<int>(_particles.size()); }

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void CleanUpParticles();
    void Release(ParticleImage& emitter) const;

    Handle<Node> _effectTarget;
    Handle<Node> _iconGroup;
    std::vector<Handle<ParticleImage>> _particles;
    Vector3 _originalIconScale{1.f};
    int _cleanupCounter = 0;
};

} // namespace Corvel
