/*
 * Boils the ramp's tunables and the plan's block down to one set of jump rules, and readies the
 * effects and sounds before the first jump. Each player's state then starts from those same rules.
 */
#include "gameplay/arena/mechanics/ramp/JumpingRampRuntime.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/render/Material.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/ramp/JumpState.h"

namespace Corvel {

// The rules read `_data` because `data` has been moved from by then, so `_data` must be declared
// ahead of `_rules` in the class. Without a circle the start zone has radius 0, and a zoom
// multiplier below 1 counts as 1.
JumpingRampRuntime::JumpingRampRuntime(JumpingRampDataModel data, const GameplayMechanicsResolvedBlock& plan,
                                       const GameplayMechanicsLoadedVisuals& visuals,
                                       const Ref<GameplayMechanicsVfxPool>& vfxPool)
    : MechanicRuntime(visuals, vfxPool),
      _data(std::move(data)),
      _rules{.ExitMode = plan.Exit,
             .ShowTrail = plan.ShowTrail,
             .TrailMaterial = visuals.DashedTrail,
             .ShowTarget = plan.ShowTarget,
             .TargetAppearSeconds = _data.JumpUp.DurationSeconds,
             .StartZoneRadius = _data.LaunchZoneDraw == JumpingRampZoneDraw::Circle ? _data.LaunchZoneRadius : 0.f,
             .SpeedMultiplier = _data.SpeedBoostMultiplier,
             .KillRadius = std::max(0.f, _data.LandKillRadius),
             .Reason = DeathReason::jumping_ramp,
             .Zoom = _data.JumpZoomEnabled ? std::max(1.f, _data.JumpZoomMultiplier) : 1.f,
             .ZoomSeconds = _data.JumpZoomSeconds,
             .ZoomEase = _data.JumpZoomEase} {
    vfxPool->Prewarm(visuals.LandVfx, GameplayMechanicsVfxPool::WorldBurstPrewarm);
    vfxPool->Prewarm(visuals.Ribbon, GameplayMechanicsVfxPool::RibbonPrewarm);
    // A plan that shows no target asks for none in advance.
    vfxPool->Prewarm(visuals.LandTarget, plan.ShowTarget ? GameplayMechanicsVfxPool::LandTargetPrewarm : 0);
    GameplayMechanicsFeedback::PreloadSfx(_data.JumpSfx);
    GameplayMechanicsFeedback::PreloadSfx(_data.LandSfx);
}

Ref<MechanicState> JumpingRampRuntime::CreateState(Player& player) {
    // JumpState takes the rules by value, so each state owns a copy.
    return MakeRef<JumpState>(*this, player, _rules);
}

} // namespace Corvel
