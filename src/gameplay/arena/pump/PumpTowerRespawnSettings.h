#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/particles/ParticleEffect.h"
#include "gameplay/arena/pump/PumpTowerRespawnConfig.h"

#include <optional>

namespace Corvel {

enum class PumpTowerRespawnVfxAnchor : uint8_t { Player = 0, TowerPivot = 1 };

/// One jump of a skin. Heights are in units of its size, and the curves run over the jump's progress, 0..1.
struct PumpTowerJumpSettings {
    float Duration = 0.5f;
    float TowerEndHeight = 0.f;
    float JumpHeight = 1.5f;
    AnimationCurve HeightCurve{{0.f, 0.f, 4.f, 4.f}, {0.5f, 1.f}, {1.f, 0.f, -4.f, -4.f}};
    AnimationCurve MoveCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float FlipDegrees = 0.f;
    AnimationCurve FlipCurve = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    float YawDegrees = 0.f;
    AnimationCurve YawCurve = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    AnimationCurve HorizontalScaleCurve = AnimationCurve::Constant(1.f);
    AnimationCurve VerticalScaleCurve = AnimationCurve::Constant(1.f);
};

/// The effect that marks a jump.
struct PumpTowerRespawnVfxSettings {
    std::optional<ParticleEffect> Effect;
    float Delay = 0.f;
    PumpTowerRespawnVfxAnchor Anchor = PumpTowerRespawnVfxAnchor::Player;
    Vector3 Offset;
    /// Turns the effect, and its offset, toward the user.
    bool ShouldAlignToCollision = false;
};

/// One way of staging a tower's use.
struct PumpTowerRespawnCohortSettings {
    /// From the entry to the first pulse.
    float ActivationDelay = 0.5f;
    /// A still copy of the user sits on the tower while it pumps.
    bool ShouldSpawnTowerClone = false;
    PumpTowerJumpSettings Enter;
    PumpTowerJumpSettings Exit;
    /// How long before the last pulse the exit starts.
    float ExitLeadTime = 0.f;
    PumpTowerRespawnVfxSettings EnterVfx;
    PumpTowerRespawnVfxSettings ExitVfx{.ShouldAlignToCollision = true};
};

namespace PumpTowerRespawnSettings {

std::optional<PumpTowerRespawnCohortSettings> Get(PumpTowerRespawnVariant variant);

} // namespace PumpTowerRespawnSettings

} // namespace Corvel
