/*
 * Runs one player's chain of speed pads. Use picks the tier from the time since the previous pad
 * and starts the speed, the effects and the model's animation; Update later ends them when their
 * deadlines, kept as absolute times, have passed. Speed and aura run on separate clocks,
 * _boostEndTime for the one and _comboExpireTime for the other. The squash and the wheelie share
 * one tween sequence and one saved pose, which RestoreSkinPose puts back.
 */
#include "gameplay/arena/mechanics/boost/BoostState.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/runtime/Time.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostPlayerVfx.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostRuntime.h"
#include "gameplay/arena/mechanics/pads/MechanicPadView.h"
#include "gameplay/match/player/Player.h"

#include <algorithm>

namespace Corvel {

namespace {

/// The entry of that tier, or of the nearest below that is filled in.
template <class T, class IsFilled>
T ForTier(const std::vector<T>& entries, int tier, IsFilled isFilled) {
    // A tier past the end starts at the last entry: tier 2 in a list of two begins at index 1 and
    // steps down to 0 if that entry is not filled. An empty list starts at -1, skips the loop and
    // yields a default value.
    for (int index = std::min(tier, static_cast<int>(entries.size()) - 1); index >= 0; --index) {
        if (isFilled(entries[index])) {
            return entries[index];
        }
    }
    return {};
}

template <class T>
T ForTier(const std::vector<T>& entries, int tier) {
    return ForTier(entries, tier, [](const T&) { return true; });
}

/// Up in the first quarter, and back to the ground in the last.
float WheelieAngleAt(float progress, float from, float to) {
    constexpr float Quarter = 0.25f;
    // The hold between the two quarters relies on SmoothStep clamping. With a target of 45,
    // progress 0.5 passes (1 - 0.5) / 0.25 = 2 and stays at 45, while 0.875 passes 0.5 and gives
    // 22.5.
    return progress < Quarter ? Math::SmoothStep(from, to, progress / Quarter)
                              : Math::SmoothStep(0.f, to, (1.f - progress) / Quarter);
}

} // namespace

bool BoostState::Use(MechanicPadView& pad) {
    const GroundSpeedBoostDataModel& data = _runtime.Data();
    // Must be read before the expiry is moved on below. With a window of 1 second, pads at 0, 0.8,
    // 1.5 and 2.2 give tiers 0, 1, 2 and 2, and one at 3.5 starts again at 0. The initial expiry
    // of minus infinity keeps the first pad from counting as chained.
    const bool isChained = Time::Now() <= _comboExpireTime;
    _tier = isChained ? std::min(_tier + 1, GroundSpeedBoostPlayerVfx::TierCount - 1) : 0;
    _comboExpireTime = Time::Now() + std::max(0.f, data.ComboWindowSeconds);
    ApplyBoost(isChained);

    const auto isLoaded = [](const Ref<TemplateAsset>& burst) { return static_cast<bool>(burst); };
    const auto isNamed = [](const std::string& sound) { return !sound.empty(); };
    _runtime.PlayBurst(ForTier(_runtime.Visuals().SpeedBoostBursts, _tier, isLoaded), *_player,
                       pad.Owner().Position2D());
    PlayAura();
    PlayPadActivation(pad);
    PlaySquish();
    GameplayMechanicsFeedback::PlaySfx(*_player, ForTier(data.ActivationSfxByTier, _tier, isNamed));
    GameplayMechanicsFeedback::PlayHaptic(*_player, data.ActivationHaptic);
    return true;
}

void BoostState::ApplyBoost(bool isChained) {
    const GroundSpeedBoostSpeedSettings speed = ForTier(_runtime.Data().SpeedByTier, _tier);
    const float multiplier = std::max(1.f, speed.Multiplier);
    // Once the top tier repeats, the multiplier stays the same, so a boost still in force is only
    // prolonged. Adding the speed again would run its start smoothing anew.
    const bool onlyExtends = isChained && _boostEndTime && HoldsSpeed() && Math::Approximately(multiplier, _multiplier);
    if (!onlyExtends) {
        AddSpeed(multiplier, std::max(0.f, _runtime.Data().StartSmoothingSeconds));
    }
    _multiplier = multiplier;
    // The duration counts from now; what was left of the previous boost is not added to it.
    _boostEndTime = Time::Now() + speed.DurationSeconds;
}

void BoostState::Update() {
    if (_boostEndTime && Time::Now() >= *_boostEndTime) {
        // Clearing the time first makes the removal run once for each boost.
        _boostEndTime.reset();
        RemoveSpeed(_runtime.Data().EndSmoothingSeconds);
    }
    if (_player->IsJumping()) {
        SuppressForJump();
    } else if (std::exchange(_isSuppressedForJump, false) && Time::Now() < _comboExpireTime) {
        // The flag is cleared on the first update after the jump, so the aura returns at most once
        // per landing, and only while the combo window is still open.
        PlayAura();
    }
    UpdateAura();
}

void BoostState::SuppressForJump() {
    RestoreSkinPose();
    HideAura();
    _isSuppressedForJump = true;
}

void BoostState::Cancel() {
    // Zero smoothing drops the speed at once, unlike a boost that runs out, which eases off over
    // EndSmoothingSeconds.
    RemoveSpeed(0.f);
    RestoreSkinPose();
    HideAura();
}

void BoostState::PlayAura() {
    // Calls off a fade that has begun; SetTier then gives the streak back its full length. An aura
    // that is still held is reused for the next tier.
    _auraHideTime.reset();
    if (!_aura && ShowsEffects()) {
        _aura =
            _runtime.VfxPool().Get<GroundSpeedBoostPlayerVfx>(_runtime.Visuals().SpeedBoostPlayerVfx, _player->Owner());
    }
    if (_aura) {
        _aura->SetTier(_tier);
    }
}

void BoostState::UpdateAura() {
    if (!_aura || Time::Now() < _comboExpireTime) {
        return;
    }
    // The fade takes two steps. The first update after the window shortens the streak and notes
    // when to hide it; a streak of 0.28 seconds is put away about 0.14 seconds later.
    if (!_auraHideTime) {
        _auraHideTime = Time::Now() + _aura->BeginFade();
    } else if (Time::Now() >= *_auraHideTime) {
        HideAura();
    }
}

void BoostState::HideAura() {
    _runtime.VfxPool().Release(_aura);
}

void BoostState::PlaySquish() {
    // Saved first because RestoreSkinPose zeroes the angle. The new wheelie rises from it, so a
    // chained pad does not make the model start over from the ground.
    const float wheelieSoFar = _wheelieAngle;
    RestoreSkinPose();
    _squishTarget = SkinModelNode();
    if (!_squishTarget) {
        return;
    }
    _squishBase = RestPoseOf(*_squishTarget);
    _squishSequence = Tween::Sequence().Link(*_squishTarget).OnComplete(this, [this] { RestoreSkinPose(); });
    AddSquash();
    AddWheelie(wheelieSoFar);
}

void BoostState::AddSquash() {
    const GroundSpeedBoostSquishSettings& squish = _runtime.Data().ActivationSquish;
    const auto pose = [this, &squish, hop = HopOffset(*_squishTarget, squish.JumpHeight)](float progress) {
        const float amount = squish.Curve.Evaluate(progress);
        // Stretch and squash are factors on the rest scale, so they do not pile up from frame to
        // frame. At full amount, with both settings at 0.3, Y becomes 1.3 and Z 0.7.
        const Vector3 stretch{1.f, 1.f + amount * squish.StretchAmount, 1.f - amount * squish.SquishAmount};
        _squishTarget->SetLocalScale(_squishBase.LocalScale * stretch);
        _squishTarget->SetLocalPosition(_squishBase.LocalPosition + hop * amount);
    };
    _squishSequence.Insert(0.f, Tween::Progress(this, squish.Duration, pose));
}

void BoostState::AddWheelie(float fromAngle) {
    const GroundSpeedBoostWheelySettings wheelie = ForTier(_runtime.Data().WheelyByTier, _tier);
    if (wheelie.Angle <= 0.f || wheelie.DurationSeconds <= 0.f) {
        return;
    }
    const auto pose = [this, fromAngle, wheelie, axis = PitchAxis(*_squishTarget)](float progress) {
        _wheelieAngle = WheelieAngleAt(progress, fromAngle, wheelie.Angle);
        _squishTarget->SetLocalRotation(AngleAxis(-_wheelieAngle, axis) * _squishBase.LocalRotation);
    };
    // Inserted at 0 like the squash, so both play together. They do not clash, as this one writes
    // the rotation and the other the scale and position.
    _squishSequence.Insert(0.f, Tween::Progress(this, wheelie.DurationSeconds, pose));
}

void BoostState::RestoreSkinPose() {
    // The sequence is stopped before the pose is written, or a later tween step could overwrite
    // it. Emptying _squishTarget makes a repeated call leave the node alone.
    _squishSequence.Kill();
    _wheelieAngle = 0.f;
    if (const Handle<Node> target = std::exchange(_squishTarget, nullptr)) {
        target->SetLocalPosition(_squishBase.LocalPosition);
        target->SetLocalRotation(_squishBase.LocalRotation);
        target->SetLocalScale(_squishBase.LocalScale);
    }
}

} // namespace Corvel
