#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/edge/EdgeEffects.h"
#include "gameplay/arena/edge/IceRailSettings.h"

namespace Corvel {

class PlayerBase;
class SkinView;

/// A squash and a hop of the rider.
struct IceRailCharacterAnimationSettings {
    float Duration = 0.f;
    /// How much of the pose shows, over 0..1.
    AnimationCurve Curve;
    float StretchAmount = 0.f;
    float SquishAmount = 0.f;
    float JumpHeight = 0.f;
    /// Where on the rider the effect that goes with it plays, and how much later.
    Vector3 VfxOffset{};
    float VfxDelaySeconds = 0.f;
};

/// What a ride shows on the rider itself: its trail, its charge, its launch, and the hops that go with them. The
/// effects are made as they are needed, on the player. Without a living player nothing plays.
class RideEffects final : public VandorBehaviour {
public:
    RideEffects();

    /// How a rider squashes as it fires, and hops as its tier changes.
    static const IceRailCharacterAnimationSettings& FireAnimation();
    static const IceRailCharacterAnimationSettings& TierChangeAnimation();
    /// Squashes a character from its rest pose, to which it returns however the tween ends. The settings must outlive
    /// it.
    static Tween PlayCharacterAnimation(SkinView& skin, const IceRailCharacterAnimationSettings& settings,
                                        const Object* owner);

    void SetPlayer(Handle<PlayerBase> player);
    bool CanPlay() const;

    void PlayReady();
    void PlayTierChange(int tier, bool showsCharge);
    void PlayLaunch(int tier);
    void StopChargeVfx();

    bool HasCharacterTrail() const { return static_cast<bool>(_activeTrail); }
    void PlayCharacterTrail(int tier);
    void StopCharacterTrail();

    void CancelCharacterAnimation() { _characterAnimation.Kill(); }
    /// Removes every effect from the player.
    void Clear();

private:
    /// Indexed by tier, from 0.
    template <class T>
    using ByTier = std::array<T, IceRailSettings::TierCapacity + 1>;

    Node& Anchor();
    void PlayCharge(int tier);
    void PlayCharacterAnimation(const IceRailCharacterAnimationSettings& settings);

    IceRailCharacterAnimationSettings _slingshotFire;
    IceRailCharacterAnimationSettings _slingshotReady;
    IceRailCharacterAnimationSettings _tierChange;

    Handle<PlayerBase> _player;
    Handle<Node> _anchor;
    ByTier<Handle<ParticleSystem>> _charges;
    ByTier<Handle<ParticleSystem>> _launches;
    ByTier<EdgeStreamer> _trails;
    Handle<ParticleSystem> _activeCharge;
    EdgeStreamer _activeTrail;
    Tween _delayedLaunch;
    Tween _characterAnimation;
};

} // namespace Corvel
