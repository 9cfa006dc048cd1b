/*
 * Passes the power's life cycle on to one orb rotator, which is created on initialization,
 * switched with the power, stepped on each update and disposed of at the end. The base class is
 * called first each time.
 */
#include "powers/fire/InfernoPower.h"

namespace Corvel {

std::string InfernoPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(RotationSpeed);
}

void InfernoPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    // Without a view config the defaults are used, so the rotator is set up either way.
    const InfernoPowerViewConfig view = ViewConfig() ? *ViewConfig() : InfernoPowerViewConfig{};
    _powerOrbRotator = MakeRef<PowerOrbRotator>();
    _powerOrbRotator->Setup(Owner(), view.OrbRotatorViewConfig, Settings().RotationSpeed);
}

void InfernoPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (_powerOrbRotator) {
        _powerOrbRotator->Activate(isActive);
    }
}

void InfernoPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    if (_powerOrbRotator) {
        _powerOrbRotator->PowerUpdate(deltaTime);
    }
}

void InfernoPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_powerOrbRotator) {
        _powerOrbRotator->Dispose();
    }
}

} // namespace Corvel
