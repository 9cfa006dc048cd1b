#pragma once

#include "characters/health/ICharacterHealthListener.h"
#include "engine/scene/Template.h"
#include "gameplay/match/player/DeathReason.h"
#include "powers/core/PowerBase.h"
#include "powers/zone/PowerZoneMaterial.h"

#include <utility>
#include <vector>

namespace Corvel {

class CharactersHealthBarManager;
class PlayerVfxInstanceView;
class PowerZoneHandler;
class ZoneShapeVFX;

/// One rank of a power that makes its owner's territory hurt.
struct DamageZonePowerSettings : PowerSettingsBase {
    /// Percent of a full health bar a second: 25 empties it in 4 seconds.
    float DamagePerSecond = 25.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, DamagePerSecond)
};

struct DamageZonePowerViewConfig : PowerViewConfigBase {
    /// A player that the power kills gives up its territory to the owner.
    bool takeEnemyTerritory = true;
    /// What the owner's zone wears while the power runs.
    PowerZoneMaterial zoneMaterial;
    Template<ZoneShapeVFX> zoneShapeVFXPrefab{};
    /// On each opponent while it is inside; may be empty.
    Template<PlayerVfxInstanceView> enemyInsideZoneVfxPrefab{};
    /// Where a player that the power killed stood.
    Template<PlayerVfxInstanceView> enemyDeathVfxPrefab{};

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, takeEnemyTerritory, zoneMaterial)
};

/// The base of the powers that make their owner's territory harmful while they run: each opponent in it loses health
/// at a steady rate, wears a health bar and an effect, and dies in the owner's name when its health runs out.
class DamageZonePower : public TypedPowerBase<DamageZonePowerSettings, DamageZonePowerViewConfig>,
                        public ICharacterHealthListener {
public:
    PowerEffectType EffectType() const final { return PowerEffectType::Timer; }

    void OnHealthDepleted(const Handle<IPlayer>& player) override;
    void OnHealthUpdated(const Handle<IPlayer>& player, float health) override;
    virtual DeathReason GetDeathReason() const = 0;

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

    virtual void OnPlayerEnteredZone(const Handle<IPlayer>& player, bool ownZone);
    virtual void OnPlayerExitedZone(const Handle<IPlayer>& player, bool ownZone);

    /// The view as built; the look of a power that has none.
    const DamageZonePowerViewConfig& View() const;

private:
    Handle<PlayerVfxInstanceView> GetOrCreateInsideEffect(const Handle<IPlayer>& player);
    Handle<PlayerVfxInstanceView> TakeDeathEffect();
    /// The owner-coloured burst where a player died; it goes back to the pool when it has played.
    void PlayDeathEffect(const IPlayer& owner, Vector3 position);
    void ReleaseDeathEffect(const Handle<PlayerVfxInstanceView>& effect);
    Handle<CharactersHealthBarManager> HealthBars() const;

    Handle<CharactersHealthBarManager> _charactersHealthBarManager;
    Ref<PowerZoneHandler> _powerZoneHandler;
    float _dps = 0.f;
    std::vector<std::pair<Handle<IPlayer>, Handle<PlayerVfxInstanceView>>> _ongoingEffects;
    Handle<Node> _deathPoolParent;
    bool _ownsDeathPoolParent = false;
    std::vector<std::pair<Handle<PlayerVfxInstanceView>, bool>> _deathVfxPool;
};

} // namespace Corvel
