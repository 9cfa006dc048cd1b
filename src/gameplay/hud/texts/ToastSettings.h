#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

#include <optional>

namespace Corvel {

/// One value for each of the three tiers of a zone toast.
template <class T>
struct PerTier {
    T Small{};
    T Medium{};
    T Large{};
    CORVEL_FIELDS(Small, Medium, Large)

    /// Tiers count from 1.
    const T& operator[](int tier) const { return tier == 3 ? Large : (tier == 2 ? Medium : Small); }
};

/// How a zone toast moves. Times are in seconds, and most are multiplied by `SequenceLengthFactor`.
struct ZoneToastAnimationSettings {
    float MaxAngle = 0.f;
    float TranslationDuration = 0.6f;
    float ScalingDuration = 0.24f;
    /// How far it travels, without and with the power gauge under it.
    float EndPositionYNoCp = 100.f;
    float EndPositionYWithCp = 100.f;
    float SequenceLengthFactor = 1.f;

    float WaveDuration = 0.5f;
    float WaveLetterDelay = 0.7f;
    float WaveAmplitude = 62.5f;
    int MinTierAnimatedGradient = 1;
    int MinTierWave = 2;
    int MinTierFlip = 3;

    PerTier<float> DisappearDelay{0.66f, 0.78f, 0.9f};
    /// In place of the skin's colour.
    std::optional<PerTier<Color>> ColorOverrides{};
    float DelayIfKillToast = 0.25f;

    bool UseHaloRecolor = true;
    float HaloWhiteness = 0.7f;
    float HaloFadeInAlpha = 0.8f;
    float HaloFadeInDuration = 0.48f;
    Ease HaloFadeInEasing = Ease::InSine;
    float HaloFadeOutDuration = 0.42f;
    Ease HaloFadeOutEasing = Ease::InSine;
    float HaloStartScaleX = 0.75f;
    float HaloEndScaleXFactor = 1.5f;
    float HaloScaleXDuration = 1.2f;
    Ease HaloScaleXEasing = Ease::InQuart;
    float HaloCollapseDuration = 0.42f;
    Ease HaloCollapseEasing = Ease::InCubic;
    PerTier<float> HaloHeight{0.f, 0.7f, 0.7f};
};

/// Where a zone toast starts, above its anchor, and how large it grows.
struct ZoneToastPositionSettings {
    float StartPosition = 0.f;
    PerTier<float> FinalScale{};
    float PositionOffsetIfKillToast = 0.f;
};

/// How the small "+ skull" moves while toasts are reduced.
struct KillToastAnimationModel {
    Vector2 StartOffset{0.f};
    float RiseDistance = 300.f;
    float RiseDuration = 1.5f;
    Ease RiseCurve = Ease::OutQuad;
    float ScaleDuration = 0.3f;
    Ease ScaleCurve = Ease::OutBack;
    float FadeInDuration = 0.2f;
    float FadeOutDelay = 0.2f;
    float FadeOutDuration = 0.5f;
    float VfxDelay = 0.f;
    Vector2 VfxOffset{0.f};
};

} // namespace Corvel
