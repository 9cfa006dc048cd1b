#pragma once

#include "engine/scene/Template.h"
#include "powers/core/PowerBase.h"
#include "powers/spawnable/SpawnableFollower.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvel {

class GameScreenView;
class Spawnable;

struct TowerRadarPowerSettings : PowerSettingsBase {
    /// Pointers the local player gets.
    int numFollowers = 2;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, numFollowers)
};

struct TowerRadarPowerViewConfig : PowerViewConfigBase {
    std::string towerRadarVFXPrefab = "Powers/VisionAura";
    Template<SpawnableFollower> spawnableFollowerPrefab = SpawnableFollower::Build;
    bool hasDynamicScale = true;
    bool hideWhenTargetIsOnScreen = false;
    /// The kinds of pickup it points at.
    std::vector<std::string> supportedSpawnableTypes{"pumptower"};

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, towerRadarVFXPrefab, hasDynamicScale, hideWhenTargetIsOnScreen,
                          supportedSpawnableTypes)
};

/// While it runs, on-screen pointers lead the local player to the nearest pump towers (or the pickups of the
/// configured kinds), one each, and its owner wears a radar's glow.
class TowerRadarPower final : public TypedPowerBase<TowerRadarPowerSettings, TowerRadarPowerViewConfig> {
public:
    static constexpr float HideSeconds = 0.5f;

    PowerType Type() const override { return PowerType::TowerRadar; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const std::vector<Handle<SpawnableFollower>>& Followers() const { return _followers; }
    bool MoreFollowersThanSpawnables() const { return _followers.size() >= _spawnables.size(); }
    /// The pointer that follows `spawnable`, or none.
    Handle<SpawnableFollower> FollowerOf(const Spawnable& spawnable) const;

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void CreateFollowers(const Handle<GameScreenView>& screen);
    void InitializeVFX();
    void ShowVFX();
    void HideVFX();
    void ApplyJumpVfx();
    void OnNewSpawnable(const Handle<Spawnable>& spawnable);
    void RemoveSpawnable(const Handle<Spawnable>& spawnable);
    void OnSpawnablesUpdated();
    void AssignClosestFollowers();
    void FollowSpawnable(const Handle<Spawnable>& spawnable);
    Handle<SpawnableFollower> GetUnusedFollower() const;
    bool IsSupportedSpawnable(const Spawnable& spawnable) const;
    bool TryAddSpawnable(const Handle<Spawnable>& spawnable);
    /// Pickups are collected and released without telling anyone but their spawner: look for those gone.
    void ForgetCollected();

    std::vector<Handle<SpawnableFollower>> _followers;
    std::vector<Handle<Spawnable>> _spawnables;
    std::vector<std::pair<float, Handle<Spawnable>>> _spawnableDistancesFromPlayer;
    float _timeSinceLastRefresh = 0.f;
    Handle<Node> _towerRadarVFX;
    bool _vfxHiddenByJump = false;
    bool _listensToSpawns = false;
    Tween _hide;
};

struct ObjectMagnetPowerSettings : PowerSettingsBase {
    float AttractionRadius = 5.f;
    float AttractionForce = 1.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, AttractionRadius, AttractionForce)
};

/// The pole of the object magnet. While it is on, it draws the pickups on the playground within its radius towards
/// its owner, `force` units a second, and wears the owner's aura.
class ObjectMagnetAttractionPole final : public VandorBehaviour {
public:
    /// How near the owner a pickup is drawn: close enough to be touched.
    static constexpr float HoldDistance = 0.5f;

    static Ref<ObjectMagnetAttractionPole> Build(Node& parent);

    void Setup(const Handle<IPlayer>& owner, float radius, float force, const std::string& aura);
    void Activate(bool newState);
    bool IsActive() const { return _isActive; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Handle<IPlayer> _owner;
    Handle<Node> _aura;
    float _radius = 0.f;
    float _force = 0.f;
    bool _isActive = false;
};

struct ObjectMagnetPowerViewConfig : PowerViewConfigBase {
    Template<ObjectMagnetAttractionPole> attractionPole = ObjectMagnetAttractionPole::Build;
    /// The effect on the owner while the magnet pulls.
    std::string attractionVFXPrefab = "Powers/VisionAura";

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, attractionVFXPrefab)
};

/// A magnet that draws the pickups about its owner to it while it is active.
class ObjectMagnetPower final : public TypedPowerBase<ObjectMagnetPowerSettings, ObjectMagnetPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::ObjectMagnet; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Handle<ObjectMagnetAttractionPole>& Pole() const { return _attractionPole; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    Handle<ObjectMagnetAttractionPole> _attractionPole;
};

} // namespace Corvel
