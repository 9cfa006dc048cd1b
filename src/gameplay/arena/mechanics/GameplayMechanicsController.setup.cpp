/*
 * Turns a resolved plan into running mechanics. ApplyAsync first awaits the assets of the enabled
 * blocks, and only when all of them are in does BuildMechanics create the pools, the runtimes and
 * the spawnees, so a load that throws leaves no half-built nodes. RegisterPads links each pad
 * template to the pad pool and the spawn manager, with ApplyPlacement copying the plan's placement
 * rules onto the spawnee.
 */
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/mechanics/GameplayMechanicsData.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostRuntime.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPad.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPadPool.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsVfxPool.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsComboPlanner.h"
#include "gameplay/arena/mechanics/ramp/JumpingRampRuntime.h"
#include "gameplay/arena/mechanics/tunnel/TunnelRuntime.h"
#include "gameplay/match/spawning/SpawnManager.h"

#include <algorithm>

namespace Corvel {

namespace {

int PadsToPrewarm(const GameplayMechanicsResolvedBlock& block) {
    // Enough for the largest group that one seed can grow into.
    if (block.BoundedCount() <= 0.f) {
        return 0;
    }
    // The fractional count is rounded up before it is multiplied: 2.5 groups with a CountMax of 3
    // prewarm 3 * 3 = 9 pads. Without a combo the second factor is 1.
    return std::max(1, Math::CeilToInt(block.BoundedCount())) * std::max(1, block.Combo ? block.Combo->CountMax : 1);
}

} // namespace

// Taken by value, the plan lives in the coroutine's frame and stays valid across the awaits,
// whatever the caller does with its own copy meanwhile.
Task<> GameplayMechanicsController::ApplyAsync(GameplayMechanicsResolvedConfig plan, CancellationToken token) {
    // The plan's Pump block does not count here, since nothing below loads or builds anything for
    // it.
    if (!plan.SpeedBoost.Enabled && !plan.JumpingRamp.Enabled && !plan.Tunnel.Enabled) {
        co_return;
    }
    try {
        const GameplayMechanicsLoadedVisuals visuals = co_await LoadVisualsAsync(plan, token);
        // Cancellation may arrive while the last asset loads. Throwing here keeps BuildMechanics
        // from creating nodes for a plan that is no longer wanted.
        token.ThrowIfCancelled();
        BuildMechanics(plan, visuals);
    } catch (const std::exception& error) {
        VandorLogger::LogWarning(std::string("GameplayMechanics asset load failed: ") + error.what(),
                                 LogCategory::Features);
        // Or the same plan would count as being in force, and never be tried again.
        ForgetPlan();
    }
}

template <class T>
Task<Ref<T>> GameplayMechanicsController::LoadAsync(AssetReference reference, CancellationToken token) {
    // An unassigned reference is not an error: it yields null without a load, and the rest of the
    // plan goes on loading.
    if (!reference.RuntimeKeyIsValid()) {
        co_return nullptr;
    }
    const AssetHandle<T> handle = co_await AssetLoadExtensions::SafeLoadAsync<T>(reference, token);
    // Reached only by a load that did not throw. Handles of earlier loads stay in the list even if
    // a later one fails.
    _assetHandles.push_back(handle);
    co_return handle.Result();
}

// The loads run one after another. The first that throws ends the method, so the caller gets
// either the full set or an exception.
Task<GameplayMechanicsLoadedVisuals> GameplayMechanicsController::LoadVisualsAsync(GameplayMechanicsResolvedConfig plan,
                                                                                   CancellationToken token) {
    // This reference is held across the awaits below, so the object behind _data has to stay in
    // place until the last load is done.
    const GameplayMechanicsData& data = *_data;
    GameplayMechanicsLoadedVisuals visuals;
    if (plan.SpeedBoost.Enabled) {
        visuals.SpeedBoostPad = co_await LoadAsync(data.SpeedBoost.PadPrefab, token);
        visuals.SpeedBoostPlayerVfx = co_await LoadAsync(data.SpeedBoost.PlayerVfxPrefab, token);
        for (const AssetReference& burst : data.SpeedBoost.BurstByTier) {
            // Null results are pushed too, so that the index in the list remains the tier.
            // BoostState falls back to a lower tier when it meets a null.
            visuals.SpeedBoostBursts.push_back(co_await LoadAsync(burst, token));
        }
    }
    if (plan.JumpingRamp.Enabled) {
        visuals.JumpingRampPad = co_await LoadAsync(data.JumpingRamp.PadPrefab, token);
        visuals.LandVfx = co_await LoadAsync(data.JumpingRamp.LandVfxPrefab, token);
        visuals.Ribbon = co_await LoadAsync(data.JumpingRamp.RibbonPrefab, token);
        visuals.DashedTrail = co_await LoadAsync<Material>(data.JumpingRamp.DashedTrailMaterial, token);
    }
    // The landing target sits in the ramp data but serves both mechanics. A plan with tunnels and
    // no ramps still needs it, and a plan with both loads it once.
    if (plan.JumpingRamp.Enabled || plan.Tunnel.Enabled) {
        visuals.LandTarget = co_await LoadAsync(data.JumpingRamp.LandTargetPrefab, token);
    }
    if (plan.Tunnel.Enabled) {
        visuals.TunnelPad = co_await LoadAsync(data.Tunnel.PadPrefab, token);
        visuals.TunnelPlayerVfx = co_await LoadAsync(data.Tunnel.PlayerVfxPrefab, token);
        visuals.CollisionVfx = co_await LoadAsync(data.Tunnel.CollisionVfxPrefab, token);
        visuals.EmergeVfx = co_await LoadAsync(data.Tunnel.EmergeVfxPrefab, token);
        visuals.TunnelTrail = co_await LoadAsync<Material>(data.Tunnel.TrailMaterial, token);
    }
    co_return visuals;
}

// The order matters: the runtimes are handed _vfxPool and RegisterPads draws from _padPool, so
// both pools come first. Each runtime is in place before its pads reach the spawn manager.
void GameplayMechanicsController::BuildMechanics(const GameplayMechanicsResolvedConfig& plan,
                                                 const GameplayMechanicsLoadedVisuals& visuals) {
    _root = Owner().CreateChild("GameplayMechanics");
    _vfxPool = MakeRef<GameplayMechanicsVfxPool>(_root->CreateChild("VfxPool"));
    _padPool = MakeRef<GameplayMechanicsPadPool>(_root->CreateChild("PadPool"));
    if (plan.SpeedBoost.Enabled) {
        _boosts.Runtime = _root->Add<GroundSpeedBoostRuntime>(_data->SpeedBoost, visuals, _vfxPool);
        _boosts.Pads = RegisterPads(SpeedBoostSpawneeId, visuals.SpeedBoostPad, plan.SpeedBoost);
    }
    if (plan.JumpingRamp.Enabled) {
        _ramps.Runtime = _root->Add<JumpingRampRuntime>(_data->JumpingRamp, plan.JumpingRamp, visuals, _vfxPool);
        _ramps.Pads = RegisterPads(JumpingRampSpawneeId, visuals.JumpingRampPad, plan.JumpingRamp);
    }
    if (plan.Tunnel.Enabled) {
        _tunnels.Runtime = _root->Add<TunnelRuntime>(_data->Tunnel, plan.Tunnel, visuals, _vfxPool);
        _tunnels.Pads = RegisterPads(TunnelSpawneeId, visuals.TunnelPad, plan.Tunnel);
    }
}

Ref<Spawnee> GameplayMechanicsController::RegisterPads(std::string_view id, const Ref<TemplateAsset>& padTemplate,
                                                       const GameplayMechanicsResolvedBlock& block) {
    // Without a template or a spawn manager the mechanic keeps its runtime but gets no pads.
    if (!padTemplate || !_spawnManager.TryGet()) {
        return nullptr;
    }
    // One pad is borrowed to check that the template carries the component and to read its spacing
    // radius. It goes back to the pool after that last read; otherwise it would stay checked out
    // without ever being placed.
    const Handle<GameplayMechanicsPad> sample = _padPool->Get(padTemplate);
    if (!sample) {
        VandorLogger::LogWarning("The template of '" + std::string(id) + "' lacks GameplayMechanicsPad.",
                                 LogCategory::Features);
        return nullptr;
    }
    const auto pads = MakeRef<Spawnee>(std::string(id));
    ApplyPlacement(block, *pads);
    pads->Respawnable = true;
    pads->SpacingRadius = sample->SpacingRadius();
    pads->InstanceSource = _padPool->CreateSource(padTemplate);
    _padPool->Return(sample->Owner());
    _padPool->Prewarm(padTemplate, PadsToPrewarm(block));

    _spawnManager->RegisterSpawnee(pads);
    // Loading takes time, so the match may already be running when the pads are registered. In
    // that case they are queued for it here as well.
    if (_matchActive) {
        _spawnManager->QueueForMatch(pads);
    }
    return pads;
}

void GameplayMechanicsController::ApplyPlacement(const GameplayMechanicsResolvedBlock& block, Spawnee& spawnee) {
    // The spawnee gets the bounded count, whereas the debug panel prints the raw Count, so the two
    // may differ.
    spawnee.CountPerLevel = block.BoundedCount();
    // The plan's own first appearance was settled when it was resolved.
    spawnee.FtaType = GameplayMechanicsFtaType::Games;
    spawnee.FirstTimeAppearance = 0;
    spawnee.MinDistance = block.MinDistance;
    spawnee.EdgeOffset = block.EdgeOffset;
    spawnee.SpawnInZones = block.SpawnInZones;
    spawnee.RepositionIfInZone = block.DespawnInZone;
    spawnee.ComboPlanner = block.Combo ? MakeRef<GameplayMechanicsComboPlanner>(*block.Combo) : nullptr;
}

} // namespace Corvel
