/*
 * Fills the match up to a bot count that subclasses supply, and stops doing so while a country is
 * being chosen. TrySpawnBot asks the zone manager for one bot per call until the cap is met; after
 * that its requests count as replacements and carry a delay. Events raise and lift the hold, and
 * the spawn event feeds the peak count. Activate and Deactivate must pair up, because the
 * subscriptions are keyed by this object.
 */
#include "gameplay/bots/controllers/AbstractBotsController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/signals/EventBus.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/DtsCountryShapeRebuildApplier.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/world/WorldController.h"

namespace Corvel {

void AbstractBotsController::Activate() {
    _holdSpawnUntilNextMatch = false;
    VandorDebugger::TryAdd(this, Title(), /*order=*/1);
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode mode) {
        if (mode == GameMode::Default) {
            ReleaseChooseCountryHold();
        }
    });
    EventBus::CountryComplete.Subscribe(this, [this](const auto&) { ApplyChooseCountryHold(); });
    EventBus::PlaygroundRegenerated.Subscribe(this, [this] {
        // A rebuild that belongs to a country's completion is skipped, or it would lift the hold
        // which that same completion has just put on.
        if (!DtsCountryShapeRebuildApplier::IsRebuildingOnCountryComplete()) {
            OnPlaygroundRegenerated();
        }
    });
    if (_zoneManager.TryGet()) {
        _zoneManager->PlayerSpawn.Subscribe(this, &AbstractBotsController::OnPlayerSpawned);
    }
    if (const auto world = ServiceController::TryGet<WorldController>()) {
        world->Opened.Subscribe(this, &AbstractBotsController::OnWorldOpened);
    }
}

void AbstractBotsController::Deactivate() {
    VandorDebugger::TryRemove(this);
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::CountryComplete.UnsubscribeAll(this);
    EventBus::PlaygroundRegenerated.UnsubscribeAll(this);
    if (_zoneManager.TryGet()) {
        _zoneManager->PlayerSpawn.UnsubscribeAll(this);
    }
    if (const auto world = ServiceController::TryGet<WorldController>()) {
        world->Opened.UnsubscribeAll(this);
    }
}

void AbstractBotsController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Peak Concurrent Bots", [this] { return _peakConcurrentBots; });
}

void AbstractBotsController::TrySpawnBot() {
    if (_holdSpawnUntilNextMatch || !_zoneManager.TryGet()) {
        return;
    }
    // With a cap of 5, the fifth player on the field ends the opening fill. The flag then stays
    // set when bots die, until ResetSpawnedAllBots clears it.
    if (_zoneManager->GetNbPlayers() >= GetMaxBotCount()) {
        _spawnedAllBots = true;
        return;
    }
    SpawnPlayerModel request{.IsBot = true, .UseSpawnDelay = _spawnedAllBots};
    const DtsProgressionContext* tuning = DifficultyTuningSystemController::ActiveContext();
    // Only replacements take the tuned delay. The callbacks record how this request ended, which
    // picks the delay of the next one.
    if (_spawnedAllBots && tuning && tuning->IsSpawnAlgorithmEnabled()) {
        request.SpawnDelaySecondsOverride =
            DifficultyTuningSystemController::GetReplacementDelaySeconds(_useSpawnAlgorithmFailedDelay);
        request.SpawnCallback =
            WhileAlive(this, [this](const Handle<Player>&) { _useSpawnAlgorithmFailedDelay = false; });
        request.SpawnFailedCallback = WhileAlive(this, [this] { _useSpawnAlgorithmFailedDelay = true; });
    }
    _zoneManager->SpawnPlayer(request);
}

void AbstractBotsController::ResetSpawnedAllBots() {
    _spawnedAllBots = false;
    _useSpawnAlgorithmFailedDelay = false;
}

void AbstractBotsController::ApplyChooseCountryHold() {
    // The exchange makes repeated calls harmless: the arena is emptied only by the call that
    // starts the hold.
    if (!std::exchange(_holdSpawnUntilNextMatch, true)) {
        RemoveAllBots();
    }
}

void AbstractBotsController::RemoveAllBots() const {
    if (_zoneManager.TryGet()) {
        _zoneManager->KillBots(/*countAsKill=*/false);
        _zoneManager->ResetPlayersSpawning();
    }
}

void AbstractBotsController::RemoveQuietly(Player& bot) {
    bot.Die({.PlayDestroyFx = false, .CountKill = false});
}

int AbstractBotsController::GetTotalSpawnedBotCount() const {
    return _zoneManager.TryGet() ? static_cast<int>(_zoneManager->LivingBots().size()) : 0;
}

void AbstractBotsController::ResetTrackMaxConcurrentBots() {
    _peakConcurrentBots = GetTotalSpawnedBotCount();
    VandorDebugger::TryRefresh(this);
}

void AbstractBotsController::OnPlayerSpawned(const Handle<Player>& player) {
    if (!player || !player->IsAI()) {
        return;
    }
    // A bot that still turns up during a hold is taken out at once, without counting as a kill and
    // without touching the peak.
    if (_holdSpawnUntilNextMatch) {
        RemoveQuietly(*player);
        return;
    }
    _peakConcurrentBots = std::max(_peakConcurrentBots, GetTotalSpawnedBotCount());
    VandorDebugger::TryRefresh(this);
}

void AbstractBotsController::OnWorldOpened(bool isOpened, const WorldOpenModel& model) {
    if (isOpened &&
        (model.OpenType == WorldWorldOpenTypes::Choose || model.OpenType == WorldWorldOpenTypes::ChooseInstantly)) {
        ApplyChooseCountryHold();
    }
}

} // namespace Corvel
