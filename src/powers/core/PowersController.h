#pragma once

#include "engine/object/Event.h"
#include "powers/core/PowerType.h"

#include <vector>

namespace Corvel {

class IPlayer;
class PowerBase;
struct CharacterConfig;

/// The powers of one player's character in a match: their shared charge, when they are active, and for how long.
/// The character host fills the charge through a charger and activates the powers through a trigger.
class PowersController final : public Object {
public:
    PowersController(const CharacterConfig& config, Handle<IPlayer> player);

    /// Raised when the powers as a whole become active or inactive.
    Event<bool> PowersActivated;
    /// Raised at every change of the charge; at least 1 is charged.
    Event<float> PowerChargeUpdated;

    bool IsActive() const { return _isActive; }
    bool IsPaused() const { return _isPaused; }
    bool IsCharged() const { return _currentCharge >= 1.f; }
    float CurrentCharge() const { return _currentCharge; }
    const std::vector<Ref<PowerBase>>& ActivePowers() const { return _powers; }
    float ActivePowerDuration() const { return _activePowerDuration; }
    float ActivePowerTimeLeft() const;
    /// Whether the owner is using its powers or used them within the longest tracking delay of them.
    bool HasRecentlyUsedPower() const;

    void AddPower(Ref<PowerBase> power);
    /// In the unit of the character's charge requirement.
    void ChargePowers(float chargeAmount);
    void SetPowersCharge(float charge);
    /// Fills the charge, or while active gives the running powers their whole duration again.
    void ChargePowersInstantly();
    void OnChargeComplete();
    void Activate(bool isActive);
    void Pause(bool isPaused);
    bool HasPower(PowerType powerType) const;
    /// Once a frame, but not in the frame of an activation.
    void Update();
    void Dispose();

private:
    void OnPowerActivated(Handle<PowerBase> power, bool isActive);
    void OnPowerUpdated(Handle<PowerBase> power);
    void RemovePower(const Ref<PowerBase>& power);
    void ClearPowers();
    bool IsAnyPowerActive() const;

    Handle<IPlayer> _player;
    std::vector<Ref<PowerBase>> _powers;
    float _currentCharge = 0.f;
    float _chargeRequirement = 0.f;
    float _elapsedActiveTime = 0.f;
    float _activePowerDuration = 0.f;
    float _timeSinceLastActivation = 0.f;
    bool _isActive = false;
    bool _isPaused = false;
};

} // namespace Corvel
