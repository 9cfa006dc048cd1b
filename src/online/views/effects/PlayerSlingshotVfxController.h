#pragma once

#include "core/services/CachedService.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/edge/EdgeEffects.h"
#include "online/views/player/SkinProvider.h"

#include <array>

namespace Corvel {
class AbstractHapticController;
struct IceRailCharacterAnimationSettings;
class ParticleSystem;
} // namespace Corvel

namespace Corvel::Online {

class PlayerViewCuller;

/// The slingshot of a player of the online match: an aura while a tier is ready, a tier's ribbon while it rides
/// outside its zone, and a burst when it fires. Three tiers, each with effects of its own.
class PlayerSlingshotVfxController final : public SkinProvider {
public:
    static constexpr int TierCount = 3;

    explicit PlayerSlingshotVfxController(Handle<PlayerViewCuller> culler) : _viewCuller(std::move(culler)) {}

    int AuraTier() const { return _auraTier; }

    /// 0 stops it.
    void SetTrailTier(int tier);
    void Clear();

    void OnActivate(const Simulation::Frame& frame) override;
    void OnUpdateView() override;
    void OnDeactivate() override;

private:
    template <class T>
    using ByTier = std::array<T, TierCount>;

    Node& Anchor();
    void ShowAura(int tier);
    void HideAura();
    void PlayFireVfx(int tier);
    void ReapplyCulling() const;
    /// A squash and hop of the character.
    void PlayCharacterAnimation(const IceRailCharacterAnimationSettings& settings);

    CachedService<AbstractHapticController> _hapticController;
    Handle<PlayerViewCuller> _viewCuller;
    Handle<Node> _vfxAnchor;
    ByTier<Handle<ParticleSystem>> _readyVfx;
    ByTier<Handle<ParticleSystem>> _fireVfx;
    ByTier<EdgeStreamer> _trailVfx;
    Tween _pendingFireVfx;
    Tween _characterAnimation;
    int _auraTier = 0;
    int _trailTier = 0;
    int _predictedDeathFrame = -1;
    bool _isLocal = false;
};

} // namespace Corvel::Online
