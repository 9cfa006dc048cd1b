/*
 * Turns the power controller's events into scale tweens, skin animations, sounds and haptics for
 * one character. A charge update that finds the power charged starts a looping pulse, and an
 * activation ends it and plays the release. _chargedAnimationShown lets the charged feedback
 * through once per charge, while _isFullyCharged remembers, for the local player, that a charge is
 * waiting. Scale changes start from or return to _originalScale, which InitializeVFX reads at
 * construction and again at each respawn. Dispose undoes the subscriptions and kills the pulse and
 * the delayed calls.
 */
#include "powers/effects/PowersVFXController.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "characters/config/CharactersViewConfiguration.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "powers/core/PowersController.h"
#include "skins/view/SkinView.h"

namespace Corvel {

namespace {

constexpr std::string_view ChargedSound = "BonusPaintCharged";
constexpr std::string_view ChargedLoopSound = "BonusPaintLoop";
constexpr std::string_view ReleasedSound = "Power_Released";
constexpr std::string_view ReleasedBotSound = "Power_Released_Bot";
constexpr float LoopRestartDelay = 0.5f;
constexpr float TriggerAnimationResumeDelay = 0.1f;

} // namespace

PowersVFXController::PowersVFXController(CharacterController& character)
    : _characterController(character), _powersController(character.PowerController()) {
    if (_powersController) {
        _powersController->PowersActivated.Subscribe(this, &PowersVFXController::SetTriggerVFX);
        _powersController->PowerChargeUpdated.Subscribe(this, &PowersVFXController::SetChargedVFX);
    }
    if (const Handle<IPlayer>& player = character.Player()) {
        player->Hidden.Subscribe(this, &PowersVFXController::SetPlayerHidden);
    }
    InitializeVFX();
}

bool PowersVFXController::IsLocalPlayer() const {
    return _characterController && _characterController->IsLocalPlayer();
}

// The skin is looked up on each call and its node is not stored, so callers must handle null
// whenever the player or the skin is absent.
Handle<Node> PowersVFXController::SkinViewTransform() const {
    if (!_characterController || !_characterController->Player()) {
        return nullptr;
    }
    const Handle<SkinView> skin = _characterController->Player()->GetSkinView();
    return skin ? Handle<Node>(skin->Owner()) : nullptr;
}

void PowersVFXController::InitializeVFX() {
    const Handle<Node> skinTransform = SkinViewTransform();
    if (!skinTransform || !_characterController || !_characterController->Player()) {
        Log::Error("Cannot initialize VFX.");
        return;
    }
    const Handle<SkinView> skin = _characterController->Player()->GetSkinView();
    // The skin's rest scale is preferred to the node's current scale, which a running pulse or
    // punch may have changed.
    _originalScale = skin ? skin->RestLocalScale() : skinTransform->LocalScale();
    // On a respawn the living effect is kept and only the scale above is refreshed.
    if (_triggerVFX && !_triggerVFX->IsDestroyed()) {
        return;
    }
    const AssetReference& reference = CharactersUtils::GetSharedVFXConfig().TriggerVFX;
    // The trigger effect is optional: with no key, or after a failed load, the other feedback
    // still works and _triggerVFX stays null.
    if (reference.RuntimeKey.empty()) {
        return;
    }
    const AssetHandle<TemplateAsset> effect = Assets::Load<TemplateAsset>(reference);
    if (!effect.IsValid()) {
        return;
    }
    _triggerVFX = effect.Result()->Instantiate<PlayerVfxInstanceView>(*skinTransform);
    _triggerVFX->ApplyVfxColors(_characterController->Player()->VfxColorProvider());
}

// Once the feedback has been shown this stays false, however many charge updates follow, until
// SetTriggerVFX or PauseAnimation clears the flag.
bool PowersVFXController::ShouldShowChargedAnimations() const {
    return _powersController && _powersController->IsCharged() && !_chargedAnimationShown;
}

bool PowersVFXController::ShouldShowSkinChargedAnimation() const {
    return !IsChargedAnimationSuppressed() && !_skinChargedTween.IsActive();
}

bool PowersVFXController::UseCustomPowerTriggerAnimation() const {
    if (!_characterController || !_characterController->Player()) {
        return false;
    }
    const Handle<SkinView> skin = _characterController->Player()->GetSkinView();
    // The order matters: Exists is tested before the configuration is read. If any condition
    // fails, the caller falls back to the punch and celebration.
    return skin && FeatureManager::Exists() && FeatureManager::Configuration().CharacterPowersAnimations.IsEnabled() &&
           skin->HasCustomPowerTriggerAnimation();
}

void PowersVFXController::SetChargedVFX(float /*charge*/) {
    if (!ShouldShowChargedAnimations()) {
        return;
    }
    // Set even when the pulse is suppressed, so that the sounds and haptics below do not repeat on
    // the next charge update.
    _chargedAnimationShown = true;
    if (ShouldShowSkinChargedAnimation()) {
        StartPulse();
    }
    if (!IsLocalPlayer()) {
        return;
    }
    // Reached for the local player only. It lets OnSuppressionChanged restart the pulse and
    // OnPlayerRespawned restart the loop sound, until PlayReleaseFeedback clears it.
    _isFullyCharged = true;
    if (const auto& audio = _audio.TryGet()) {
        audio->Play(ChargedSound);
        audio->Play(ChargedLoopSound);
    }
    if (const auto& haptics = _haptics.TryGet()) {
        haptics->Play(HapticGroups::UiDefaultClick);
    }
}

void PowersVFXController::SetTriggerVFX(bool isActive) {
    if (!_characterController || !_characterController->Player()) {
        return;
    }
    const Handle<IPlayer> player = _characterController->Player();
    const Handle<SkinView> skin = player->GetSkinView();
    // The end of a power only stops the skin's animation; the burst, punch and release feedback
    // belong to the activation.
    if (!isActive) {
        if (skin) {
            skin->StopPowerTriggerAnimation();
        }
        return;
    }
    if (skin) {
        skin->PlayPowerTriggerAnimation();
    }
    // The one instance is switched on and restarted for each activation, so no new effect is
    // created.
    if (_triggerVFX && !_triggerVFX->IsDestroyed()) {
        _triggerVFX->Owner().SetActive(true);
        _triggerVFX->Restart();
    }
    // The pulse loops without end on the same node, so it has to stop before the punch takes over
    // the scale.
    StopPulse();
    if (!UseCustomPowerTriggerAnimation() && skin) {
        PunchAndCelebrate(skin);
    }
    PlayReleaseFeedback(*player);
    // Opens the way for the feedback of the next full charge.
    _chargedAnimationShown = false;
}

void PowersVFXController::PunchAndCelebrate(const Handle<SkinView>& skin) {
    const Handle<Node> transform = skin->Owner();
    Tween::KillAll(TweenKey(*transform));
    // A killed tween leaves the node at whatever scale it had reached, so the punch is given the
    // rest scale to start from.
    transform->SetLocalScale(_originalScale);
    VFXUtilities::PlayPunchScale(transform, PunchSeconds, PunchStrength);
    // The call is deferred, so the captured skin handle is tested again when it runs.
    Tween::DelayedCall(this, 0.f, [skin] {
        if (skin) {
            skin->PlayCelebration();
        }
    });
}

void PowersVFXController::PlayReleaseFeedback(const IPlayer& player) {
    // The two branches exclude each other: the local player gets sound and haptics at any
    // distance, while another character gets only a sound, and only near the main player. With
    // BotSoundDistance at 10, a bot 12 units away is silent.
    if (IsLocalPlayer()) {
        _isFullyCharged = false;
        if (const auto& audio = _audio.TryGet()) {
            audio->Play(ReleasedSound);
            audio->Stop(ChargedLoopSound);
        }
        if (const auto& haptics = _haptics.TryGet()) {
            haptics->Play(HapticGroups::Die);
        }
    } else if (VFXUtilities::IsCloseToMainPlayer(player.Transform().Position(), BotSoundDistance)) {
        if (const auto& audio = _audio.TryGet()) {
            audio->Play(ReleasedBotSound);
        }
    }
}

void PowersVFXController::StartPulse() {
    const Handle<Node> transform = SkinViewTransform();
    if (!transform) {
        return;
    }
    // The tween swings between the scale at its start and PulseScale, so it must begin at rest.
    // From a rest scale of 1 it grows to 1.25 in 0.4 seconds and takes another 0.4 to return.
    transform->SetLocalScale(_originalScale);
    _skinChargedTween = Tween::Scale(*transform, Vector3(PulseScale), PulseSeconds)
                            .Ease(Ease::InOutSine)
                            .Loops(Tween::Forever, LoopMode::Yoyo)
                            .Link(*transform);
}

void PowersVFXController::StopPulse() {
    // Without a pulse the scale is left alone, since another animation may be using it.
    if (!_skinChargedTween.IsActive()) {
        return;
    }
    _skinChargedTween.Kill();
    _skinChargedTween = {};
    if (const Handle<Node> transform = SkinViewTransform()) {
        // Killing the pulse halfway can leave the character at, say, 1.1 times its size, so the
        // rest scale is put back.
        transform->SetLocalScale(_originalScale);
    }
}

void PowersVFXController::SetChargedAnimationSuppressed(bool suppressed) {
    if (suppressed == _chargedAnimationSuppressed) {
        return;
    }
    // The combined state must be read before the flag changes, or OnSuppressionChanged could not
    // see a difference.
    const bool wasSuppressed = IsChargedAnimationSuppressed();
    _chargedAnimationSuppressed = suppressed;
    OnSuppressionChanged(wasSuppressed);
}

void PowersVFXController::SetJumpChargedAnimationSuppressed(bool suppressed) {
    if (suppressed == _jumpChargedAnimationSuppressed) {
        return;
    }
    const bool wasSuppressed = IsChargedAnimationSuppressed();
    _jumpChargedAnimationSuppressed = suppressed;
    OnSuppressionChanged(wasSuppressed);
}

void PowersVFXController::OnSuppressionChanged(bool wasSuppressed) {
    const bool isSuppressed = IsChargedAnimationSuppressed();
    // The two flags can overlap. If both are set, clearing one changes nothing here, and only
    // clearing the second lets the pulse return.
    if (isSuppressed == wasSuppressed) {
        return;
    }
    if (isSuppressed) {
        StopPulse();
    } else if (_isFullyCharged && !_skinChargedTween.IsActive()) {
        StartPulse();
    }
}

void PowersVFXController::PauseAnimation() {
    // The next charge update that finds the power charged may show the feedback again.
    // _isFullyCharged is kept, so a respawn can bring the loop sound back.
    _chargedAnimationShown = false;
    if (IsLocalPlayer()) {
        if (const auto& audio = _audio.TryGet()) {
            audio->Stop(ChargedLoopSound);
        }
    }
}

void PowersVFXController::OnPlayerRespawned() {
    InitializeVFX();
    if (_isFullyCharged && IsLocalPlayer()) {
        // A second respawn within the delay replaces the pending call, so the loop is not started
        // twice.
        _resumeBonusPaintLoopTween.Kill();
        _resumeBonusPaintLoopTween = Tween::DelayedCall(
            this, LoopRestartDelay,
            [this] {
                if (const auto& audio = _audio.TryGet()) {
                    audio->Play(ChargedLoopSound);
                }
            },
            /*ignoreTimeScale=*/false);
    }
    OnPlayerShown();
}

void PowersVFXController::SetPlayerHidden(bool isHidden) {
    // Hiding needs no action here; only the return to view resumes an animation.
    if (!isHidden) {
        OnPlayerShown();
    }
}

void PowersVFXController::OnPlayerShown() {
    if (!_powersController || !_powersController->IsActive()) {
        return;
    }
    // A respawn and a Hidden event close together would each schedule a resume; killing the
    // earlier one leaves a single call.
    _resumeTriggerAnimationTween.Kill();
    _resumeTriggerAnimationTween = Tween::DelayedCall(this, TriggerAnimationResumeDelay, [this] {
        // The player or the skin may have gone during the delay, so both are looked up again.
        if (_characterController && _characterController->Player()) {
            if (const Handle<SkinView> skin = _characterController->Player()->GetSkinView()) {
                skin->ResumePowerTriggerAnimation();
            }
        }
    });
}

void PowersVFXController::Dispose() {
    if (IsLocalPlayer()) {
        if (const auto& audio = _audio.TryGet()) {
            audio->Stop(ChargedLoopSound);
        }
    }
    // The field is emptied before the effect is destroyed, so a second Dispose finds nothing to
    // destroy.
    if (const Ref<PlayerVfxInstanceView> effect = std::exchange(_triggerVFX, nullptr);
        effect && !effect->IsDestroyed()) {
        effect->Owner().SetActive(false);
        Destroy(effect->Owner());
    }
    if (_powersController) {
        _powersController->PowersActivated.Unsubscribe(this, &PowersVFXController::SetTriggerVFX);
        _powersController->PowerChargeUpdated.Unsubscribe(this, &PowersVFXController::SetChargedVFX);
    }
    if (_characterController && _characterController->Player()) {
        _characterController->Player()->Hidden.Unsubscribe(this, &PowersVFXController::SetPlayerHidden);
    }
    StopPulse();
    // Both delayed calls capture this, so they must not outlive the controller.
    _resumeBonusPaintLoopTween.Kill();
    _resumeTriggerAnimationTween.Kill();
}

} // namespace Corvel
