/*
 * Holds the mechanics plan in force and what was built from it, and replaces both when a different
 * plan arrives. ApplyResolvedConfig removes the old mechanics, refreshes the pump towers and
 * starts an asynchronous build. Pad use, cancelling and pose restoring are passed on to the
 * runtimes that exist at that moment. Pump towers read the stored plan through static functions
 * that look the controller up as a service. After Dispose no further plan is applied.
 */
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"

#include "core/signals/EventBus.h"
#include "engine/data/JsonSerializer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/mechanics/GameplayMechanicsData.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostRuntime.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPad.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPadPool.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsVfxPool.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "skins/view/SkinView.h"

#include <utility>

namespace Corvel {

namespace {

// Remembers between checks whether the towers carry a plan's settings. It is kept outside the
// controller, so the towers can be given back even when the controller is gone.
struct PumpOverride {
    bool IsApplied = false;
};

const GameplayMechanicsResolvedBlock* TryGetAuthoredPump() {
    const auto controller = ServiceController::TryGet<GameplayMechanicsController>();
    const bool isAuthored = controller && controller->LastResolved() && controller->LastResolved()->Pump.Authored;
    // Points into the controller's stored plan, so it must not be kept beyond the next change of
    // plan.
    return isAuthored ? &controller->LastResolved()->Pump : nullptr;
}

// A field that a plan changes but this leaves out would keep the plan's value after the plan has
// gone.
void RestoreOwnPlacement(Spawnee& pumpTowers) {
    pumpTowers.ComboPlanner = nullptr;
    pumpTowers.FtaType = GameplayMechanicsFtaType::Games;
    pumpTowers.CanSpawn = true;
    pumpTowers.MinDistance = Spawnee::Unset;
    pumpTowers.EdgeOffset = Spawnee::Unset;
    pumpTowers.RepositionIfInZone = true;
    pumpTowers.SpawnInZones = false;
}

} // namespace

GameplayMechanicsController::GameplayMechanicsController()
    : _data(std::make_unique<GameplayMechanicsData>(
          JsonSerializer::LoadAsset<GameplayMechanicsData>("config/mechanics.json"))) {}

// Defined here because unique_ptr needs the complete GameplayMechanicsData to delete it, and the
// header only declares the type.
GameplayMechanicsController::~GameplayMechanicsController() = default;

void GameplayMechanicsController::OnServiceInitialize() {
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode) { _matchActive = true; });
    EventBus::GameFinishedAllModes.Subscribe(this, [this](GameMode) {
        _matchActive = false;
        CancelMatchEffects();
    });
    EventBus::InstantWinMechanicsClear.Subscribe(this, &GameplayMechanicsController::CancelMatchEffects);
}

void GameplayMechanicsController::Dispose() {
    if (std::exchange(_disposed, true)) {
        return;
    }
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    EventBus::InstantWinMechanicsClear.UnsubscribeAll(this);
    ForgetPlan();
}

void GameplayMechanicsController::ApplyResolvedConfig(std::optional<GameplayMechanicsResolvedConfig> resolved) {
    if (_disposed || !resolved) {
        ForgetPlan();
        return;
    }
    // Compared before the stored plan is overwritten. The new plan is stored even when it matches,
    // so LastResolved gives the latest one.
    const bool isUnchanged = _lastResolved && _lastResolved->MatchesRuntime(*resolved);
    _lastResolved = resolved;
    if (isUnchanged) {
        return;
    }
    // Has to come before Restart, since TearDown cancels the load. The towers need not wait for
    // that load: the plan they look up is already stored.
    TearDown();
    RefreshPumpTowers();
    ApplyAsync(*std::move(resolved), _load.Restart()).Forget();
}

void GameplayMechanicsController::ForgetPlan() {
    // Cleared first, so that towers refreshed below no longer find a plan.
    _lastResolved.reset();
    TearDown();
    RefreshPumpTowers();
}

void GameplayMechanicsController::TearDown() {
    // An unfinished build is told to stop before the things it adds to are taken away.
    _load.Cancel();
    for (Mechanic* slot : {&_boosts, &_ramps, &_tunnels}) {
        // The slot is emptied before anything is torn down, so a call that comes back in the
        // meantime, such as TryUsePad, finds no runtime and answers false.
        const Mechanic mechanic = std::exchange(*slot, {});
        if (mechanic.Pads && _spawnManager.TryGet()) {
            _spawnManager->UnregisterSpawnee(mechanic.Pads);
        }
        if (mechanic.Runtime) {
            mechanic.Runtime->Teardown();
        }
    }
    if (_root) {
        // The pools are disposed of before the root is destroyed, and the asset handles are let go
        // last, after everything that may still use them.
        _vfxPool->Dispose();
        _padPool->Dispose();
        Destroy(_root);
    }
    _root.Reset();
    _vfxPool.Reset();
    _padPool.Reset();
    _assetHandles.clear();
}

void GameplayMechanicsController::RefreshPumpTowers() const {
    if (_spawnManager.TryGet()) {
        _spawnManager->ApplyPumpTowerConfiguration();
    }
}

bool GameplayMechanicsController::HasActiveMechanics() const {
    return _boosts.Runtime || _ramps.Runtime || _tunnels.Runtime;
}

bool GameplayMechanicsController::TryUsePad(Player& player, const GameplayMechanicsPad& pad) {
    // The order must follow the values of the pad kinds: 0 for boosts, 1 for ramps, 2 for tunnels.
    // Any other value makes at() throw.
    const std::array byKind{&_boosts, &_ramps, &_tunnels};
    const Handle<MechanicRuntime> runtime = byKind.at(static_cast<std::size_t>(pad.Kind()))->Runtime;
    return runtime && runtime->TryUse(player, pad.View());
}

void GameplayMechanicsController::ReturnPad(GameplayMechanicsPad& pad) {
    if (_padPool) {
        _padPool->Return(pad.Owner());
    } else {
        // After a teardown there is no pool to take the pad back, so it is destroyed instead.
        Destroy(pad.Owner());
    }
}

void GameplayMechanicsController::CancelMatchEffects() {
    for (const Mechanic* mechanic : {&_boosts, &_ramps, &_tunnels}) {
        if (mechanic->Runtime) {
            mechanic->Runtime->CancelMatchEffects();
        }
    }
}

void GameplayMechanicsController::SuppressBoostForJump(Player& player) {
    const auto controller = ServiceController::TryGet<GameplayMechanicsController>();
    if (controller && controller->_boosts.Runtime) {
        controller->_boosts.Runtime.As<GroundSpeedBoostRuntime>()->SuppressForJump(player);
    }
}

void GameplayMechanicsController::RestoreSkinPose(Player& player) {
    if (const auto controller = ServiceController::TryGet<GameplayMechanicsController>()) {
        for (const Mechanic* mechanic : {&controller->_ramps, &controller->_tunnels, &controller->_boosts}) {
            if (mechanic->Runtime) {
                mechanic->Runtime->RestoreSkinPose(player);
            }
        }
    }
    // Comes after the mechanics have restored their part, and also runs without a controller, so
    // the rest pose has the last word.
    if (const Handle<SkinView> skin = player.GetSkinView()) {
        skin->RestoreRestPose();
    }
}

bool GameplayMechanicsController::HasPumpOverride() {
    return TryGetAuthoredPump() != nullptr;
}

bool GameplayMechanicsController::CheckGameplayMechanicOverrides(Spawnee& pumpTowers) {
    const GameplayMechanicsResolvedBlock* block = TryGetAuthoredPump();
    // Stores the new state and gives back the old one. When a plan goes away, the first check
    // restores the towers and later checks leave them alone, so values set since then are not
    // overwritten.
    const bool wasApplied = std::exchange(Engine::UntilShutdown<PumpOverride>().IsApplied, block != nullptr);
    if (block) {
        ApplyPlacement(*block, pumpTowers);
        // Set after ApplyPlacement so that this value stands. An authored block that is disabled
        // or has a count of 0 stops the towers from spawning, yet still counts as an override.
        pumpTowers.CanSpawn = block->Enabled && block->Count > 0.f;
    } else if (wasApplied) {
        RestoreOwnPlacement(pumpTowers);
    }
    return block != nullptr;
}

} // namespace Corvel
