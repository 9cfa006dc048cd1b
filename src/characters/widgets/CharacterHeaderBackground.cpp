/*
 * Switches a header between configured colour ramps and between effects, and can make the ramp
 * flow. SetBackground copies the chosen ramp, scale and loop time into shared members, and
 * SetAnimation builds its loop from them, so the background has to be set first, as SetRarity
 * does. Changing the background while the loop runs would put the still ramp back under a moving
 * offset. An entry with an override root replaces the generic plate and leaves those members
 * alone.
 */
#include "characters/widgets/CharacterHeaderBackground.h"

#include "engine/canvas/Image.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

const std::vector<GradientAlphaKey> LoopAlphaKeys{{0.f, 1.f}, {1.f, 1.f}};

} // namespace

void CharacterHeaderBackground::SetRarity(CharacterRarityType rarity) {
    switch (rarity) {
    case CharacterRarityType::Rare:
        SetBackground(BackgroundType::RareGradient);
        SetAnimation(AnimationType::Sparkles);
        break;
    case CharacterRarityType::Epic:
        SetBackground(BackgroundType::EpicGradient);
        SetAnimation(AnimationType::Spiral);
        break;
    case CharacterRarityType::Legendary:
        SetBackground(BackgroundType::LegendaryGradient);
        SetAnimation(AnimationType::None);
        break;
    default:
        SetBackground(BackgroundType::CommonGradient);
        SetAnimation(AnimationType::Waves);
        break;
    }
    SetWhiteOverlayVisible(false);
}

void CharacterHeaderBackground::SetBackground(BackgroundType type) {
    const auto chosen = std::ranges::find(_backgrounds, type, &BackgroundConfig::Type);
    if (chosen == _backgrounds.end()) {
        return;
    }
    for (const BackgroundConfig& config : _backgrounds) {
        if (config.OverrideRoot) {
            // Comparing roots rather than entries keeps a root active when several entries share
            // it, even if a later one of them was not chosen.
            config.OverrideRoot->SetActive(config.OverrideRoot == chosen->OverrideRoot);
        }
    }
    _genericBackground->SetActive(!chosen->OverrideRoot);
    if (chosen->OverrideRoot) {
        return;
    }
    _sourceGradient = chosen->Gradient;
    _gradationScale = chosen->GradationScale;
    // A loop time of zero or less becomes 6 seconds, because SetAnimation uses it as the divisor
    // in fmod.
    _loopDuration = chosen->LoopDuration > 0.f ? chosen->LoopDuration : DefaultLoopDuration;
    ApplyLinearGradient();
    if (_waveImage) {
        _waveImage->SetColor(chosen->WavesColor);
    }
}

void CharacterHeaderBackground::ApplyLinearGradient() {
    if (!_sourceGradient) {
        return;
    }
    _backgroundGradient->SetGradient(*_sourceGradient, CharacterHeaderGradient::Wrap::Clamp, _gradationScale, false);
    _backgroundGradient->SetOffset(-1.f);
}

bool CharacterHeaderBackground::TryMakeLoopKeys(const Gradient& source, std::vector<GradientColorKey>& keys) {
    const std::span<const GradientColorKey> source_ = source.ColorKeys();
    if (source_.size() < 2) {
        return false;
    }
    const Color c0 = source_[0].color;
    const Color c1 = source_[1].color;
    // Stopping a at 0.999 leaves room for b at least 0.001 later, which keeps the bounds of the
    // next clamp in order.
    const float a = std::clamp(source_[0].time, 0.f, 1.f - MinRampLength);
    const float b = std::clamp(source_[1].time, a + MinRampLength, 1.f);
    // The ramp runs forward and then mirrored back, starting and ending in c0 so that the repeat
    // shows no seam. Times 0.2 and 0.8 give keys at 0, 0.1, 0.4, 0.6, 0.9 and 1. Source colours
    // after the second are not used.
    keys = {{0.f, c0}, {a / 2.f, c0}, {b / 2.f, c1}, {1.f - b / 2.f, c1}, {1.f - a / 2.f, c0}, {1.f, c0}};
    return true;
}

bool CharacterHeaderBackground::TrySetupMovingLoop() {
    std::vector<GradientColorKey> keys;
    if (!_sourceGradient || !TryMakeLoopKeys(*_sourceGradient, keys)) {
        return false;
    }
    Gradient loop;
    loop.SetColorKeys(std::move(keys));
    loop.SetAlphaKeys(LoopAlphaKeys);
    _backgroundGradient->SetGradient(std::move(loop), CharacterHeaderGradient::Wrap::Repeat, _gradationScale, true);
    return true;
}

void CharacterHeaderBackground::SetAnimation(AnimationType type) {
    _gradientOffsetAnim.Kill();
    _gradientOffsetAnim = {};
    Tween::KillAll(*_backgroundGradient);
    _backgroundGradient->SetOffset(1.f);
    _fxWavesGroup->SetActive(type == AnimationType::Waves);
    _fxSparklesGroup->SetActive(type == AnimationType::Sparkles);
    _fxSpiralGroup->SetActive(type == AnimationType::Spiral);
    if (type != AnimationType::MovingGradient || !TrySetupMovingLoop()) {
        ApplyLinearGradient();
        return;
    }
    const Handle<CharacterHeaderGradient> gradient = _backgroundGradient;
    // Going from 1 to -1 shifts the gradient by exactly one period, since ColorAt halves the
    // offset, so each restart joins the last frame without a jump. At 20 seconds with a 6 second
    // loop, the seek lands 2 seconds in, at an offset of about 0.33.
    _gradientOffsetAnim = Tween::Value(this, 1.f, -1.f, _loopDuration,
                                       [gradient](float offset) {
                                           if (gradient) {
                                               gradient->SetOffset(offset);
                                           }
                                       })
                              .Ease(Ease::Linear)
                              .Loops(Tween::Forever, LoopMode::Restart)
                              .Link(Owner());
    // Every header with the same loop flows in step.
    _gradientOffsetAnim.Seek(std::fmod(Time::Now(), _loopDuration));
}

void CharacterHeaderBackground::SetWhiteOverlayVisible(bool visible) {
    _whiteOverlay->Owner().SetActive(visible);
}

} // namespace Corvel
