#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class AbstractHapticController;
class AudioManager;
class CharacterController;
class IPlayer;
class Node;
class PlayerVfxInstanceView;
class PowersController;
class SkinView;

/// The feedback of one character's powers: a pulse of the character when the charge is full, and a punch, a
/// celebration and a burst when they fire. The local player also hears and feels both moments; a bot near the
/// camera is heard when it fires.
class PowersVFXController final : public Object {
public:
    static constexpr float PulseScale = 1.25f;
    static constexpr float PulseSeconds = 0.4f;
    static constexpr float PunchStrength = 1.25f;
    static constexpr float PunchSeconds = 0.4f;
    static constexpr float BotSoundDistance = 10.f;

    explicit PowersVFXController(CharacterController& character);

    void InitializeVFX();
    void Dispose();

    /// While riding the arena's edge.
    void SetChargedAnimationSuppressed(bool suppressed);
    void SetJumpChargedAnimationSuppressed(bool suppressed);
    /// The owner is offered a revive.
    void PauseAnimation();
    void OnPlayerRespawned();

    bool ShouldShowChargedAnimations() const;
    bool IsChargedAnimationSuppressed() const { return _chargedAnimationSuppressed || _jumpChargedAnimationSuppressed; }
    bool ShouldShowSkinChargedAnimation() const;
    bool UseCustomPowerTriggerAnimation() const;
    Handle<Node> SkinViewTransform() const;

private:
    void SetTriggerVFX(bool isActive);
    /// The skin's punch and celebration when it has no trigger animation of its own.
    void PunchAndCelebrate(const Handle<SkinView>& skin);
    /// The release sound and haptics for the local player; a nearby bot's release sound.
    void PlayReleaseFeedback(const IPlayer& player);
    void SetChargedVFX(float charge);
    void SetPlayerHidden(bool isHidden);
    void OnPlayerShown();
    void StartPulse();
    void StopPulse();
    void OnSuppressionChanged(bool wasSuppressed);
    bool IsLocalPlayer() const;

    CachedService<AudioManager> _audio;
    CachedService<AbstractHapticController> _haptics;
    Handle<CharacterController> _characterController;
    Handle<PowersController> _powersController;
    Ref<PlayerVfxInstanceView> _triggerVFX;
    bool _chargedAnimationShown = false;
    Tween _skinChargedTween;
    Tween _resumeBonusPaintLoopTween;
    Tween _resumeTriggerAnimationTween;
    Vector3 _originalScale{1.f};
    bool _isFullyCharged = false;
    bool _chargedAnimationSuppressed = false;
    bool _jumpChargedAnimationSuppressed = false;
};

} // namespace Corvel
