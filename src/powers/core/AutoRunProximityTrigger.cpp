/*
 * Answers a poll on whether a power should fire now. A live rival within range is enough, without
 * any roll of chance; failing that, the charge must have stood full for longer than a configured
 * cap. The charge event supplies the start of that wait. If Initialize finds no characters
 * manager, nothing is subscribed and IsActivated keeps answering false.
 */
#include "powers/core/AutoRunProximityTrigger.h"

#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "engine/runtime/Time.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "powers/core/PowersController.h"
#include "powers/core/TriggerRules.h"

namespace Corvel {

void AutoRunProximityTrigger::Initialize(CharacterController& character) {
    const auto manager = ServiceController::TryGet<CharactersManager>();
    if (!manager) {
        return;
    }
    _player = character.Player();
    _charactersConfiguration = &manager->GetCharactersConfiguration();
    _powersController = character.PowerController();
    if (_powersController) {
        _powersController->PowerChargeUpdated.Subscribe(this, &AutoRunProximityTrigger::OnPowerChargeUpdated);
    }
    _isInitialized = true;
}

void AutoRunProximityTrigger::Dispose() {
    if (_powersController) {
        _powersController->PowerChargeUpdated.Unsubscribe(this, &AutoRunProximityTrigger::OnPowerChargeUpdated);
    }
}

void AutoRunProximityTrigger::OnPowerChargeUpdated(float /*charge*/) {
    if (!_powersController) {
        return;
    }
    // Only the first full reading stamps the time, so repeated events at full charge do not
    // restart the wait.
    if (_powersController->IsCharged() && _timeSinceCharged <= 0.f) {
        _timeSinceCharged = Time::Now();
    } else if (!_powersController->IsCharged() && _timeSinceCharged > 0.f) {
        _timeSinceCharged = 0.f;
    }
}

bool AutoRunProximityTrigger::IsActivated() {
    if (!_isInitialized || !_player || !CanPowerSkinFire(*_player)) {
        return false;
    }
    // Initialize sets the flag only after storing this pointer, so the check above also covers the
    // dereference.
    const CharactersConfiguration& tunables = *_charactersConfiguration;
    if (const auto zones = ServiceController::TryGet<ZoneManager>()) {
        const Vector3 position = _player->Transform().Position();
        for (const Handle<Player>& other : zones->Players()) {
            if (other && IsLiveRivalNear(*other, *_player, position, tunables.BotsMaxDistanceFromPlayer)) {
                return true;
            }
        }
    }
    // Zero means not charged. With a cap of 10 and a charge filled at time 40, this turns true
    // just after 50, even with nobody near.
    return _timeSinceCharged > 0.f && Time::Now() - _timeSinceCharged > tunables.BotsTimeCapSinceCharged;
}

} // namespace Corvel
