#pragma once

#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "utils/pooling/IPool.h"

namespace Corvel {

class AbstractHapticController;
class CircleCollider;
class Collider;
class CustomCircleTrigger;
class IPlayer;
class PlayerBase;
class PumpTowerRespawnSequence;
class PumpTowerView;
struct TriggerContact;

/// How a tower pumps: `Count` circles that grow from one radius to the other, after a first pulse that paints none.
struct PumpData {
    int Count = 1;
    float InitialRadius = 0.f;
    float TargetRadius = 1.f;
    float Delay = 0.f;
    Color NavigationColor;
};

/// The behaviour of a pump tower in every offline mode: it takes a player in, pulses, and lets the player out again.
class GenericColorPumpItem : public ColorPumpItemBase, public IPoolable {
public:
    static constexpr const char* TowerActivationCounterKey = "TowerV6ActivationCounter";
    /// Towers point themselves out until the player has used this many.
    static constexpr int ArrowActivationCount = 10;

    float TargetPumpRadius() const override { return _data.TargetRadius; }
    bool IsUsed() const override { return _isUsed; }
    bool DespawnsImmediatelyWhenInLocalZone() const override;

    void LoadPumpData(const PumpData& data) { _data = data; }
    /// For a pooled tower. A new one begins its life in its first frame.
    void BeginReusedLife();

    void AnimatedDespawn() override;
    void AbortActiveUse() override;
    void CleanUp() override;

protected:
    /// For a tower's template: the look, the entrance and its trigger, on the tower's node.
    static void BuildParts(GenericColorPumpItem& tower);

    virtual void UsePumpTower(PlayerBase& player);
    virtual void FollowingPumpHook(PlayerBase& /*player*/, float /*radius*/) {}
    /// Clear asks for the preview's own warning colour.
    virtual Color GetPumpColor(const PlayerBase& player) const = 0;
    virtual Color GetSplashColor(const PlayerBase& player) const = 0;

    /// Ends a use early, or after a failure.
    void DestroyTowerAndReleaseOwner();
    void OnWake() override;

    // Wired by the template.
    Handle<CircleCollider> _collider;
    Handle<CustomCircleTrigger> _customTrigger;
    Handle<PumpTowerView> _view;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void BeginLife();
    Task<> PresentAtEndOfFrame();
    void RefreshNavigateArrow();
    void OnAnyPumpTowerUsed(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& user);

    void OnTriggerEntered(const Handle<Collider>& other);
    void OnCustomTriggerEntered(const TriggerContact& contact);
    void OnPlayerEntered(const Handle<PlayerBase>& player);
    void SetTriggersEnabled(bool isEnabled);
    void SetAsOwned(PlayerBase& player);
    void CountLocalUse();

    void StartPumping(PlayerBase& player);
    Task<> PumpRepeatedly();
    void Pump();
    void PaintPulse(PlayerBase& owner);
    void AnnouncePulse(PlayerBase& owner);
    void OnPumpSequenceComplete();

    void StartRespawnActivation(const Handle<PlayerBase>& player);
    void OnRespawnEnterComplete(const Handle<PlayerBase>& player);
    void PlayRespawnExit(const Handle<PlayerBase>& player);

    void StopPumping();
    void TrySetOwnerVisible(const Handle<PlayerBase>& owner);
    void ReleaseSoon();
    /// Runs a step of a use. A failure is logged and ends the use.
    void Attempt(const Action& step);

    float PumpingSeconds() const { return _data.Delay * static_cast<float>(_data.Count); }
    float Progress() const { return static_cast<float>(_currentPumpCount) / static_cast<float>(_data.Count); }
    bool IsWaiting() const { return !_isUsed && !_isDestroyed && !_isDespawning; }

    CachedService<AbstractHapticController> _hapticController;

    PumpData _data;
    GameMode _gameMode = GameMode::Default;
    Handle<PlayerBase> _ownedBy;
    Ref<PumpTowerRespawnSequence> _cachedRespawnSequence;
    /// Set while the staging is in force.
    Handle<PumpTowerRespawnSequence> _respawnSequence;
    Task<> _pumpTimer;
    Tween _releaseTween;
    int _currentPumpCount = 0;
    bool _usesCustomTrigger = false;
    bool _isStarted = false;
    bool _isUsed = false;
    /// The use has ended, and the tower waits for its release.
    bool _isDestroyed = false;
    bool _isDespawning = false;
};

} // namespace Corvel
