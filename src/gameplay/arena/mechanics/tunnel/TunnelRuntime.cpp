#include "gameplay/arena/mechanics/tunnel/TunnelRuntime.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/render/Material.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/tunnel/TunnelState.h"

namespace Corvel {

namespace {

constexpr float MinDuration = 0.05f;
constexpr float MinDepth = 0.1f;
constexpr float RingAppearSeconds = 0.5f;

} // namespace

TunnelRuntime::TunnelRuntime(TunnelDataModel data, const GameplayMechanicsResolvedBlock& plan,
                             const GameplayMechanicsLoadedVisuals& visuals,
                             const Ref<GameplayMechanicsVfxPool>& vfxPool)
    : MechanicRuntime(visuals, vfxPool),
      _data(std::move(data)),
      _rules{.ExitMode = plan.Exit,
             .ShowTrail = plan.ShowTrail,
             .TrailMaterial = visuals.TunnelTrail,
             .ShowTarget = plan.ShowTarget,
             .TargetAppearSeconds = RingAppearSeconds,
             .StartZoneRadius = _data.EnterZoneDraw == TunnelZoneDraw::Circle ? _data.EnterZoneRadius : 0.f,
             .SpeedMultiplier = _data.SpeedMultiplier,
             .KillRadius = std::max(0.f, _data.EmergeKillRadius),
             .Reason = DeathReason::tunnel,
             .Zoom = _data.CameraZoomEnabled ? 1.f / std::max(1.f, _data.CameraZoomMultiplier) : 1.f,
             .ZoomSeconds = _data.CameraZoomSeconds,
             .ZoomEase = _data.CameraZoomEase} {
    _data.DurationSeconds = std::max(_data.DurationSeconds, MinDuration);
    _data.Depth = std::max(_data.Depth, MinDepth);

    vfxPool->Prewarm(visuals.TunnelPlayerVfx, GameplayMechanicsVfxPool::PlayerFollowPrewarm);
    vfxPool->Prewarm(visuals.CollisionVfx, GameplayMechanicsVfxPool::WorldBurstPrewarm);
    vfxPool->Prewarm(visuals.EmergeVfx, GameplayMechanicsVfxPool::WorldBurstPrewarm);
    vfxPool->Prewarm(visuals.LandTarget, plan.ShowTarget ? GameplayMechanicsVfxPool::LandTargetPrewarm : 0);
    for (const std::string& sound : {_data.DiveSfx, _data.UndergroundSfx, _data.EmergeSfx}) {
        GameplayMechanicsFeedback::PreloadSfx(sound);
    }
}

Ref<MechanicState> TunnelRuntime::CreateState(Player& player) {
    return MakeRef<TunnelState>(*this, player, _rules);
}

} // namespace Corvel
