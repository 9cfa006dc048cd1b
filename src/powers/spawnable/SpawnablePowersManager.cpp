/*
 * Runs a polling loop for the life of the service, and lets match signals decide whether a pass
 * does anything. Starting a match sets the flags that open the gate; finishing it, or a bonus
 * round, clears them along with the cached handles. An open pass first refreshes the player's
 * state, then passes visibility and a population update to the controllers in the map, and waits
 * for all of them.
 */
#include "powers/spawnable/SpawnablePowersManager.h"

#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "powers/core/PowersController.h"
#include "powers/spawnable/ISpawnableController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

void SpawnablePowersManager::OnServiceInitialize() {
    _controllerMap.clear();
    Owner().GetOrAdd<SpawnableDebugVisualizer>().Manager = *this;
    EventBus::GameStartedAllModes.Subscribe(this, &SpawnablePowersManager::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &SpawnablePowersManager::OnGameFinished);
    EventBus::PlaygroundRegenerated.Subscribe(this, &SpawnablePowersManager::OnPlaygroundRegenerated);
    EventBus::BonusGameplayStartEnd.Subscribe(this, &SpawnablePowersManager::OnBonusGameplayStartEnd);
    // Not awaited: the loop runs beside the service until the lifetime token is cancelled.
    PopulationLoop(LifetimeToken()).Forget();
}

void SpawnablePowersManager::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    EventBus::PlaygroundRegenerated.UnsubscribeAll(this);
    EventBus::BonusGameplayStartEnd.UnsubscribeAll(this);
    CleanupControllers();
}

// Asked only when a match starts, so a change of skin during the match has no effect on
// _isEnabled. A missing service counts as no.
bool SpawnablePowersManager::ShouldSpawn() const {
    const Handle<CharactersManager>& characters = _charactersManager.TryGet();
    const Handle<SkinController>& skins = _skinController.TryGet();
    if (!characters || !characters->CanShowPowers() || !skins) {
        return false;
    }
    const Handle<SkinModel> skin = skins->GetCurrentSkin();
    return skin && skin->IsCharacterPowerSkin() && CharactersUtils::CharacterPowersEnabled();
}

void SpawnablePowersManager::OnGameStarted(GameMode /*mode*/) {
    _hasGameStarted = true;
    _gameInitializing = true;
    _isEnabled = ShouldSpawn();
}

void SpawnablePowersManager::OnGameFinished(GameMode /*mode*/) {
    StopAndForget();
}

// The start and the end of a bonus round both stop the work, and it resumes with the next
// GameStartedAllModes.
void SpawnablePowersManager::OnBonusGameplayStartEnd(bool /*started*/) {
    StopAndForget();
}

// Clears the controllers but keeps the flags and the player, so the next pass can fill the new
// arena.
void SpawnablePowersManager::OnPlaygroundRegenerated() {
    CleanupControllers();
}

void SpawnablePowersManager::StopAndForget() {
    _hasGameStarted = false;
    _isEnabled = false;
    _gameInitializing = false;
    // TrackMainPlayer looks up only empty handles, so these must be dropped for the next match to
    // find its own player.
    _mainPlayer = {};
    _powerController = {};
    _characterController = {};
    CleanupControllers();
}

void SpawnablePowersManager::CleanupControllers() const {
    for (const auto& [key, controller] : _controllerMap) {
        if (controller) {
            controller->Cleanup();
        }
    }
}

Task<> SpawnablePowersManager::PopulationLoop(CancellationToken token) {
    while (!token.IsCancelled()) {
        if (_hasGameStarted) {
            co_await InGamePass(token);
        }
        // The wait of 0.5 seconds begins after the pass has finished, so a slow pass delays the
        // next one and the loop never overlaps its own passes.
        co_await Wait::Seconds(static_cast<float>(SpawnCheckIntervalMs) / 1000.f, token);
    }
}

// Each lookup needs the one before it. Whatever isn't there yet is tried again on the next pass,
// and until both player and powers are found the last values read stay.
void SpawnablePowersManager::TrackMainPlayer() {
    if (!_mainPlayer) {
        if (const Handle<GameplayController>& match = _gameplayController.TryGet()) {
            _mainPlayer = match->GetLocalPlayer();
        }
    }
    if (_mainPlayer && !_characterController) {
        _characterController = _mainPlayer->GetCharacterController();
    }
    if (_characterController && !_powerController) {
        _powerController = _characterController->PowerController();
    }
    if (_mainPlayer && _powerController) {
        const Vector3 position = _mainPlayer->Owner().Position();
        _playerPosition = {position.x, position.y};
        _isPlayerCharged = _powerController->IsCharged();
        _isPowerActive = _powerController->IsActive();
    }
}

Task<> SpawnablePowersManager::InGamePass(CancellationToken token) {
    if (!_isEnabled) {
        co_return;
    }
    TrackMainPlayer();
    // The match flag is checked again because InGamePass is public and can be called outside the
    // loop.
    const bool isVisible = _hasGameStarted && !_isPlayerCharged && !_isPowerActive;
    _gameplayTaskList.clear();
    for (const auto& [key, controller] : _controllerMap) {
        if (controller) {
            controller->UpdateVisibility(isVisible);
            _gameplayTaskList.push_back(controller->UpdatePopulationAsync(_gameInitializing, token));
        }
    }
    co_await Wait::All(_gameplayTaskList);
    // Cleared only after the wait, so all controllers get the first-pass flag in the same pass.
    _gameInitializing = false;
}

} // namespace Corvel
