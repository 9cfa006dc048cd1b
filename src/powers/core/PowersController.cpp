/*
 * Runs a character's powers as one group with a shared charge and a shared clock. Activate passes
 * the switch on to the powers, and their PowerActivated events come back to OnPowerActivated,
 * which derives the group's state from them. Update advances the clock and the powers, and their
 * PowerUpdated events let OnPowerUpdated end the timed ones once the duration is spent. Loops that
 * call into powers walk a copy of the list, because such a call may change it.
 */
#include "powers/core/PowersController.h"

#include "characters/config/CharactersConfiguration.h"
#include "engine/runtime/Time.h"
#include "powers/core/PowerBase.h"

#include <algorithm>

namespace Corvel {

PowersController::PowersController(const CharacterConfig& config, Handle<IPlayer> player)
    : _player(std::move(player)),
      _chargeRequirement(config.ChargeRequirement),
      _activePowerDuration(config.ActiveDuration) {
    PowerChargeUpdated.Raise(_currentCharge);
}

float PowersController::ActivePowerTimeLeft() const {
    return _isActive ? std::max(0.f, _activePowerDuration - _elapsedActiveTime) : 0.f;
}

bool PowersController::HasRecentlyUsedPower() const {
    if (_isActive) {
        return true;
    }
    if (_powers.empty()) {
        return false;
    }
    // The longest delay decides: with delays of 1 and 3 seconds, the answer stays true until more
    // than 3 unpaused seconds have passed since the activation.
    float longestDelay = 0.f;
    for (const Ref<PowerBase>& power : _powers) {
        longestDelay = std::max(longestDelay, power->TrackingDelay());
    }
    return longestDelay >= _timeSinceLastActivation;
}

void PowersController::AddPower(Ref<PowerBase> power) {
    power->PowerActivated.Subscribe(this, &PowersController::OnPowerActivated);
    power->PowerUpdated.Subscribe(this, &PowersController::OnPowerUpdated);
    // A positive override replaces the duration for the whole group, so the last such power added
    // wins: overrides of 8 and then 6 leave 6.
    if (power->EffectType() == PowerEffectType::Timer && power->DurationOverride() > 0.f) {
        _activePowerDuration = power->DurationOverride();
    }
    _powers.push_back(std::move(power));
}

void PowersController::ChargePowers(float chargeAmount) {
    // The divisor is at least 1, so a requirement of 0 cannot divide by zero. An amount of 50
    // against a requirement of 200 adds 0.25; the sum is not capped at 1.
    _currentCharge += chargeAmount / std::max(_chargeRequirement, 1.f);
    PowerChargeUpdated.Raise(_currentCharge);
}

void PowersController::SetPowersCharge(float charge) {
    _currentCharge = charge;
    PowerChargeUpdated.Raise(_currentCharge);
}

void PowersController::ChargePowersInstantly() {
    if (_isActive) {
        _elapsedActiveTime = 0.f;
        return;
    }
    SetPowersCharge(1.f);
}

void PowersController::OnChargeComplete() {
    // Over a copy: a power may end up removing another.
    const std::vector<Ref<PowerBase>> powers = _powers;
    for (const Ref<PowerBase>& power : powers) {
        power->OnChargeComplete();
    }
}

void PowersController::Activate(bool isActive) {
    if (isActive) {
        // Both clocks restart before any power is switched on; with the time of an earlier use
        // still counted, OnPowerUpdated could end a timed power at once.
        _elapsedActiveTime = 0.f;
        _timeSinceLastActivation = 0.f;
    }
    const std::vector<Ref<PowerBase>> powers = _powers;
    for (const Ref<PowerBase>& power : powers) {
        power->Activate(isActive);
    }
}

void PowersController::Pause(bool isPaused) {
    if (isPaused == _isPaused) {
        return;
    }
    _isPaused = isPaused;
    const std::vector<Ref<PowerBase>> powers = _powers;
    for (const Ref<PowerBase>& power : powers) {
        power->Pause(isPaused);
    }
}

bool PowersController::HasPower(PowerType powerType) const {
    return std::ranges::any_of(_powers,
                               [powerType](const Ref<PowerBase>& power) { return power->Type() == powerType; });
}

void PowersController::Update() {
    if (_isPaused) {
        return;
    }
    const float deltaTime = Time::Delta();
    // This clock also runs while the powers are off, as HasRecentlyUsedPower needs, whereas the
    // active time below counts only while they are on. A pause stops both.
    _timeSinceLastActivation += deltaTime;
    if (!_isActive) {
        return;
    }
    _elapsedActiveTime += deltaTime;
    const std::vector<Ref<PowerBase>> powers = _powers;
    for (const Ref<PowerBase>& power : powers) {
        power->Update(deltaTime);
    }
}

void PowersController::Dispose() {
    ClearPowers();
}

void PowersController::OnPowerActivated(Handle<PowerBase> power, bool isActive) {
    // The state is taken from all powers, not from `isActive`: when one of two running powers
    // stops, the group stays active and nothing is raised.
    const bool anyActive = IsAnyPowerActive();
    if (anyActive != _isActive) {
        _isActive = anyActive;
        PowersActivated.Raise(anyActive);
    }
    // An instant power is switched off as soon as it has reported its start. This comes after the
    // raise above, so listeners hear of the activation first.
    if (isActive && power && power->EffectType() == PowerEffectType::Instance) {
        power->Activate(false);
    }
}

void PowersController::OnPowerUpdated(Handle<PowerBase> power) {
    if (!power || !power->IsActive() || power->EffectType() != PowerEffectType::Timer) {
        return;
    }
    // Only timed powers get this far; the others do not end by the shared clock.
    if (!_isActive || _activePowerDuration - _elapsedActiveTime <= 0.f) {
        power->Activate(false);
    }
}

void PowersController::RemovePower(const Ref<PowerBase>& power) {
    if (power->IsActive()) {
        // Switched off while still subscribed, so that OnPowerActivated can bring the group's
        // state up to date.
        power->Activate(false);
    }
    power->PowerActivated.Unsubscribe(this, &PowersController::OnPowerActivated);
    power->PowerUpdated.Unsubscribe(this, &PowersController::OnPowerUpdated);
    power->Dispose();
    std::erase(_powers, power);
}

void PowersController::ClearPowers() {
    // The copy also keeps each reference passed to RemovePower valid while that method erases from
    // `_powers`. Powers go in reverse order, the last added first.
    const std::vector<Ref<PowerBase>> powers = _powers;
    for (auto each = powers.rbegin(); each != powers.rend(); ++each) {
        RemovePower(*each);
    }
    _powers.clear();
}

bool PowersController::IsAnyPowerActive() const {
    return std::ranges::any_of(_powers, [](const Ref<PowerBase>& power) { return power->IsActive(); });
}

} // namespace Corvel
