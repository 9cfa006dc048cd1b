/*
 * Decides, when polled, whether a character fires its powers. The local player passes at once,
 * while a bot goes through a chain of gates: the main player's time in the game, a cap on how long
 * it may hold a full charge, a cool-down, and then a roll of chance against nearby rivals. The
 * charge event stamps the time that both the cap and the first cool-down count from.
 */
#include "powers/core/AutoTrigger.h"

#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "gameplay/bots/debug/BotsDebugger.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "powers/core/PowersController.h"
#include "powers/core/TriggerRules.h"

namespace Corvel {

void AutoTrigger::Initialize(CharacterController& character) {
    _player = character.Player();
    _powersController = character.PowerController();
    if (const auto manager = ServiceController::TryGet<CharactersManager>()) {
        _charactersConfiguration = &manager->GetCharactersConfiguration();
    }
    if (_powersController) {
        _powersController->PowerChargeUpdated.Subscribe(this, &AutoTrigger::OnPowerChargeUpdated);
    }
}

void AutoTrigger::Dispose() {
    if (_powersController) {
        _powersController->PowerChargeUpdated.Unsubscribe(this, &AutoTrigger::OnPowerChargeUpdated);
    }
}

void AutoTrigger::OnPowerChargeUpdated(float /*charge*/) {
    if (!_powersController) {
        return;
    }
    if (_powersController->IsCharged() && _timeSinceCharged == 0.f) {
        _timeSinceCharged = Time::Now();
        // Counting the cool-down from the moment of charging makes a bot wait one full cool-down
        // before its first roll.
        _lastDiceRollTime = _timeSinceCharged;
    } else if (!_powersController->IsCharged() && _timeSinceCharged > 0.f) {
        _timeSinceCharged = 0.f;
    }
}

bool AutoTrigger::IsActivated() {
    return CanActivatePower();
}

bool AutoTrigger::CanActivatePower() {
    if (!_player || !CanPowerSkinFire(*_player)) {
        return false;
    }
    if (_player->IsLocalPlayer()) {
        return true;
    }
    const auto debugger = ServiceController::TryGet<BotsDebugger>();
    // The debug switch skips the main player's gate, the cap, the cool-down and the chance, but a
    // live rival must still be in range.
    if (debugger && debugger->ForceBotsPowerUsage) {
        return ProximityDiceRoll(/*forceSuccess=*/true);
    }
    const auto zones = ServiceController::TryGet<ZoneManager>();
    if (!zones || !zones->MainPlayer() || !_charactersConfiguration) {
        return false;
    }
    const CharactersConfiguration& tunables = *_charactersConfiguration;
    if (zones->MainPlayerInGameDuration < tunables.BotsMainPlayerInGameDuration) {
        return false;
    }
    const float now = Time::Now();
    // Tested before the cool-down and the roll, so a bot that has held its charge past the cap
    // fires even with no rival near.
    if (_timeSinceCharged != 0.f && now - _timeSinceCharged > tunables.BotsTimeCapSinceCharged) {
        return true;
    }
    if (now - _lastDiceRollTime < tunables.BotsDiceRollCoolDown) {
        return false;
    }
    // The cool-down restarts whether or not the roll succeeds. If it is shorter than the 0.25
    // second interval, the polls in between reuse the cached result: with a cool-down of 0.1, a
    // roll at 1.0 also answers the polls at 1.1 and 1.2.
    _lastDiceRollTime = now;
    if (now - _lastProximityDiceRollEvalTime >= ProximityRollInterval) {
        _cachedProximityDiceRollResult = ProximityDiceRoll(/*forceSuccess=*/false);
        _lastProximityDiceRollEvalTime = now;
    }
    return _cachedProximityDiceRollResult;
}

// Expects _player to be set, which CanActivatePower checks before calling.
bool AutoTrigger::ProximityDiceRoll(bool forceSuccess) const {
    const auto zones = ServiceController::TryGet<ZoneManager>();
    if (!zones || !_charactersConfiguration) {
        return false;
    }
    const CharactersConfiguration& tunables = *_charactersConfiguration;
    const Vector3 position = _player->Transform().Position();
    for (const Handle<Player>& other : zones->Players()) {
        if (!other || !IsLiveRivalNear(*other, *_player, position, tunables.BotsMaxDistanceFromPlayer)) {
            continue;
        }
        if (forceSuccess) {
            return true;
        }
        // Each rival in range gets a roll of its own, so a crowd raises the odds: two rivals at a
        // chance of 0.5 give 0.75 overall.
        const float chance =
            other->IsLocalPlayer() ? tunables.BotsDiceRollChanceForMainPlayer : tunables.BotsDiceRollChance;
        if (Random::Value() <= chance) {
            return true;
        }
    }
    return false;
}

} // namespace Corvel
