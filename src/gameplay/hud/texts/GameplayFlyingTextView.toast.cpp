/*
 * Plays a zone toast: picks the words, builds one tween sequence and fires the particles of the
 * tier. `PlayZoneToast` first stores the tier, colour and sweep that its helpers read, then
 * `Begin` comes before `AddToastMotion` and `AddHalo`, which add their tweens to the shared
 * `_moveSequence`. While it runs, a tween advances `_sweep` and marks the mesh dirty, and
 * `AnimateLetter` turns that one value into the lift, flip and shade of each letter.
 */
#include "gameplay/hud/texts/GameplayFlyingTextView.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleColor.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/config/ClosedLoopsMessagesConfig.h"
#include "gameplay/hud/counters/GameplayKillCountView.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "ui/texts/LegibleColor.h"

#include <fmt/format.h>

#include <cmath>

namespace Corvel {

namespace {

constexpr float CtaExtraTravel = 190.f;
/// The toast drifts this much further to the side than its tilt points.
constexpr float SidewaysDrift = 1.2f;
constexpr float SweepSeconds = 1.2f;
// With the default wave settings a letter starts before 0.35 and is done before 0.85, so the rest
// of the sweep moves only the gradient.
constexpr float SweepEnd = 2.f;
constexpr float GradientSpeed = 4.81f;
constexpr float GradientPhase = 0.17f;
/// In letters, from the deep colour to white.
constexpr float GradientReach = 1.5f;
// An odd number, so that the last flip ends at full width and not at zero.
constexpr float FlipsPerLetter = 5.f;
constexpr Vector3 VanishingScale{1.2f, 0.8f, 1.f};

} // namespace

void GameplayFlyingTextView::PlayZoneToast(int tier, Color color) {
    const std::string message = _controller->Wording().GetZoneMessage(tier);
    // Leaves before any state changes, so a toast without words has no halo, drops or sound
    // either.
    if (message.empty()) {
        return;
    }
    const auto& overrides = _controller->Animation().ColorOverrides;
    _tier = tier;
    // An override is taken as it is; only the skin's colour goes through `LegibleOnInk`.
    _toastColor = overrides ? (*overrides)[tier] : LegibleOnInk(color);
    _sweep = 0.f;
    Begin();
    _text->SetText(Localization::ToUpper(message));
    // Counted from the laid-out glyphs and not from `message`, as upper-casing and layout can
    // change the number of letters.
    _letterCount = static_cast<int>(_text->Layout().Glyphs().size());
    AddToastMotion();
    AddHalo();
    PlayTierEffects();

    // A `MinAudioGroup` below 1 turns the sound off. With 2, tiers 2 and 3 are heard, and tier 2
    // plays "ZoneCreationToastTier2".
    const int minAudioGroup = FeatureManager::Configuration().ClosedLoopsMessages.Config().MinAudioGroup;
    if (minAudioGroup >= 1 && tier >= minAudioGroup) {
        ServiceController::Get<CoreGameplaySfxController>()->PlayTuned(fmt::format("ZoneCreationToastTier{}", tier));
    }
}

void GameplayFlyingTextView::AddToastMotion() {
    const ZoneToastAnimationSettings& motion = _controller->Animation();
    const ZoneToastPositionSettings& place = _controller->ActiveToastSettings();
    const float length = motion.SequenceLengthFactor;
    const float tilt = Random::Cosmetic().Range(-motion.MaxAngle, motion.MaxAngle);
    const float start =
        place.StartPosition + (GameplayKillCountView::KillToastOngoing() ? place.PositionOffsetIfKillToast : 0.f);
    float travel = motion.EndPositionYNoCp;
    // The longer way is only for a toast that is not at the top while a power skin is worn. With
    // the default 100 and the call to action visible, it travels 290.
    if (!_controller->IsZoneToastTopPosition() && IsPowerSkin()) {
        travel = motion.EndPositionYWithCp + (IsPowersCtaVisible() ? CtaExtraTravel : 0.f);
    }
    // Follows the tilt, with the sideways part stretched. A travel of 100 at 10 degrees ends about
    // 20.8 towards negative x and 98.5 above `start`.
    const Vector2 end(-SidewaysDrift * travel * std::sin(tilt * Math::Deg2Rad),
                      travel * std::cos(tilt * Math::Deg2Rad) + start);

    RectTransform& rect = RectTransform::Of(Owner());
    _controller->AnchorZoneToast(rect);
    rect.SetAnchoredPosition({0.f, start});
    Owner().SetLocalEulerAngles({0.f, 0.f, tilt});
    _text->SetAlpha(0.f);

    const auto sweep = [this](float t) {
        _sweep = t * SweepEnd;
        _text->SetMeshDirty();
    };
    // The text goes 0.06 of the length later than the halo collapses. By default that is 0.72,
    // 0.84 and 0.96 seconds for the three tiers.
    const float vanish = length * (motion.DisappearDelay[_tier] + 0.06f);
    _moveSequence.Append(Tween::Fade(*_text, 1.f, 0.12f * length).Ease(Ease::OutCubic))
        .Join(Tween::AnchoredMove(rect, end, motion.TranslationDuration * length).Ease(Ease::OutCubic))
        .Join(
            Tween::Scale(_text->Owner(), place.FinalScale[_tier], motion.ScalingDuration * length).Ease(Ease::OutBack))
        .Join(Tween::Progress(this, SweepSeconds * length, sweep).Ease(Ease::Linear))
        .Insert(vanish, Tween::Fade(*_text, 0.f, 0.42f).Ease(Ease::OutCubic));
    // Squashes the node that the growing tween scales too, so `ScalingDuration` must stay below
    // the tier's `DisappearDelay` plus 0.06, or both would run at once.
    if (_tier > 1) {
        _moveSequence.Insert(vanish, Tween::Scale(_text->Owner(), VanishingScale, 0.48f).Ease(Ease::InSine));
    }
}

void GameplayFlyingTextView::AddHalo() {
    Node& halo = _halo->Owner();
    halo.SetActive(_tier > 1);
    const ZoneToastAnimationSettings& motion = _controller->Animation();
    const float length = motion.SequenceLengthFactor;
    const float height = motion.HaloHeight[_tier];
    const float collapse = length * motion.DisappearDelay[_tier];
    // Without recolouring the factor is 1, which gives plain white. The alpha starts at 0 for the
    // fade below.
    _halo->SetColor(
        Lerp(_toastColor, Colors::White, motion.UseHaloRecolor ? motion.HaloWhiteness : 1.f).WithAlpha(0.f));
    // The starting width is absolute, but the final one is a multiple of the height: by default it
    // grows from 0.75 to 0.7 * 1.5 = 1.05.
    halo.SetLocalScale({motion.HaloStartScaleX, height, 1.f});
    _moveSequence
        .Insert(0.f, Tween::Fade(*_halo, motion.HaloFadeInAlpha, motion.HaloFadeInDuration * length)
                         .Ease(motion.HaloFadeInEasing))
        .Insert(0.f, Tween::ScaleX(halo, height * motion.HaloEndScaleXFactor, motion.HaloScaleXDuration * length)
                         .Ease(motion.HaloScaleXEasing))
        .Insert(collapse, Tween::ScaleY(halo, 0.f, motion.HaloCollapseDuration).Ease(motion.HaloCollapseEasing))
        .Insert(collapse, Tween::Fade(*_halo, 0.f, motion.HaloFadeOutDuration).Ease(motion.HaloFadeOutEasing));
}

void GameplayFlyingTextView::PlayTierEffects() const {
    ParticleImage& drops = *_tierFx[_tier];
    drops.Effect().color = ParticleColor::OneOf({Colors::White, _toastColor});
    drops.Play();
    if (_tier == 3) {
        _sparkles->Play();
    }
}

void GameplayFlyingTextView::AnimateLetter(int index, const PlacedGlyph& glyph, std::span<CanvasVertex> quad) const {
    const ZoneToastAnimationSettings& motion = _controller->Animation();
    const auto letter = static_cast<float>(index);
    // Letters start one after another. With the defaults and 9 letters, the last has index 8 and
    // starts at 8 * 0.7 * 0.5 / 10 = 0.28.
    const float start =
        letter * motion.WaveLetterDelay * (1.f - motion.WaveDuration) / static_cast<float>(_letterCount + 1);
    const float progress = Math::InverseLerp(start, start + motion.WaveDuration, _sweep);
    // Rises during the first half of the letter's progress and is back at 0 at the end.
    const float lift = _tier >= motion.MinTierWave ? motion.WaveAmplitude * Math::PingPong(2.f * progress, 1.f) : 0.f;
    // At progress 0 the width is 0, so in a flipping tier a letter stays invisible until its turn
    // comes.
    const float width = _tier >= motion.MinTierFlip ? Math::PingPong(FlipsPerLetter * progress, 1.f) : 1.f;
    const float shift = _tier >= motion.MinTierAnimatedGradient ? GradientSpeed * _sweep : 0.f;
    // The shade repeats every 3 letters. At sweep 0, letters 0, 1 and 2 get about 0.11, 0.78 and
    // 0.55 of the way to white.
    const float lightness = Math::PingPong(letter + GradientPhase - shift, GradientReach) / GradientReach;

    const float middle = glyph.cell.Center().x;
    for (CanvasVertex& vertex : quad) {
        vertex.position.x = middle + (vertex.position.x - middle) * width;
        vertex.position.y += lift;
    }
    HudEffects::PaintLetter(quad, Lerp(_toastColor, Colors::White, lightness));
}

} // namespace Corvel
