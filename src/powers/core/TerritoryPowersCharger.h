#pragma once

#include "powers/core/IPowersCharger.h"

namespace Corvel {

class IPlayer;

/// Fills the charge with the area that the player captures; the character's requirement is then an area.
class TerritoryPowersCharger final : public Object, public IPowersCharger {
public:
    /// Kept for the charge boost, which does not scale captured area.
    float Multiplier() const override { return _multiplier; }
    void SetMultiplier(float multiplier) override { _multiplier = multiplier; }
    void Initialize(CharacterController& character) override;
    void Update() override {}
    void Reset() override;
    void Pause(bool /*isPaused*/) override {}
    void Dispose() override;

private:
    void OnPercentUpdated(Handle<IPlayer> player, float diff, float roundedDiff, bool wasFirstZoneUpdate);

    Handle<CharacterController> _character;
    float _multiplier = 0.f;
};

} // namespace Corvel
