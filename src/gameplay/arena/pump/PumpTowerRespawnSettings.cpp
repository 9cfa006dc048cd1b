/*
 * Builds the tuning for each way of staging a tower's use. Get picks a builder by variant, and the
 * builder names just the fields that differ from the defaults in the settings structs, so changing
 * a default there also changes these stagings. A variant without a builder gives an empty
 * optional, which the caller has to check for.
 */
#include "gameplay/arena/pump/PumpTowerRespawnSettings.h"

#include "gameplay/arena/towers/TowerModel.h"

namespace Corvel::PumpTowerRespawnSettings {
namespace {

constexpr Color Gold = Color::Hex(0xFFC233);

/// The user hops on top of the tower, rides it, and somersaults off.
PumpTowerRespawnCohortSettings Jumping() {
    // The two curves work against each other: the skin starts squashed at 1.15 wide and 0.8 high,
    // is stretched to 0.88 by 1.2 at 0.3 of the jump, and lands at its natural size.
    const AnimationCurve narrowing{{0.f, 1.15f}, {0.3f, 0.88f}, {1.f, 1.f}};
    const AnimationCurve stretching{{0.f, 0.8f}, {0.3f, 1.2f}, {1.f, 1.f}};
    return {
        .ShouldSpawnTowerClone = true,
        .Enter = {.Duration = 0.45f,
                  .JumpHeight = 2.f,
                  .HorizontalScaleCurve = narrowing,
                  .VerticalScaleCurve = stretching},
        .Exit = {.TowerEndHeight = TowerModel::Height,
                 .JumpHeight = 2.5f,
                 .YawDegrees = 360.f,
                 .HorizontalScaleCurve = narrowing,
                 .VerticalScaleCurve = stretching},
        .ExitLeadTime = 0.3f,
        .EnterVfx = {.Effect = TowerModel::Burst("particles/puff", Colors::White)},
        .ExitVfx = {.Effect = TowerModel::Burst("particles/star", Gold), .Delay = 0.5f, .ShouldAlignToCollision = true},
    };
}

/// The user dives into the funnel, and is spat out again.
PumpTowerRespawnCohortSettings Swallowed() {
    // The entry ends at a tenth of the size, and the exit starts from that same tenth, so there is
    // no leap in size between the two. Change the two values together.
    const AnimationCurve vanishing{{0.55f, 1.f}, {1.f, 0.1f}};
    const AnimationCurve appearing{{0.f, 0.1f}, {0.35f, 1.f}};
    // Used whole for both jumps. For the exit it replaces the default, which would have turned the
    // effect toward the user.
    const PumpTowerRespawnVfxSettings gulp{.Effect = TowerModel::Burst("particles/spark", Gold),
                                           .Anchor = PumpTowerRespawnVfxAnchor::TowerPivot,
                                           .Offset = Axis::Back * TowerModel::Height};
    return {
        .Enter = {.TowerEndHeight = TowerModel::Height,
                  .JumpHeight = 2.5f,
                  .FlipDegrees = 180.f,
                  .HorizontalScaleCurve = vanishing,
                  .VerticalScaleCurve = vanishing},
        .Exit = {.TowerEndHeight = TowerModel::Height,
                 .JumpHeight = 3.f,
                 .FlipDegrees = 360.f,
                 .HorizontalScaleCurve = appearing,
                 .VerticalScaleCurve = appearing},
        .EnterVfx = gulp,
        .ExitVfx = gulp,
    };
}

} // namespace

std::optional<PumpTowerRespawnCohortSettings> Get(PumpTowerRespawnVariant variant) {
    switch (variant) {
    case PumpTowerRespawnVariant::Jumping:
        return Jumping();
    case PumpTowerRespawnVariant::Swallowed:
        return Swallowed();
    default:
        return std::nullopt;
    }
}

} // namespace Corvel::PumpTowerRespawnSettings
