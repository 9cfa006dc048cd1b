#pragma once

#include "powers/core/PowerBase.h"

#include <string>

namespace Corvel {

class Player;
class Tail;

struct RockTailPowerSettings : PowerSettingsBase {
    int RocksCount = 5;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, RocksCount)
};

struct RockTailPowerViewConfig : PowerViewConfigBase {
    /// The template of the tail, whose segments are the rocks.
    std::string tail;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, tail)
};

/// A chain of rocks follows its owner along its path while the power runs: others bump into them, the owner passes
/// through. The rocks vanish when the owner dies and come back if it respawns in time.
class RockTailPower final : public TypedPowerBase<RockTailPowerSettings, RockTailPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::RockTail; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Handle<Tail>& GetTail() const { return _tail; }

protected:
    void OnPowerInitialized() override;
    /// Draws no safety circle, whatever the view says.
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void OnPlayerRespawned();
    void OnPlayerDying(const Handle<Player>& player, const Handle<Player>& killer);

    Handle<Tail> _tail;
    Handle<Player> _defaultPlayer;
};

} // namespace Corvel
