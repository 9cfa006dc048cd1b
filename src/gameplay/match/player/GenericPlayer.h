#pragma once

#include "engine/math/Quaternion.h"
#include "gameplay/match/player/PlayerBase.h"

namespace Corvel {

class AudioManager;
class CoreGameplaySfxController;
class GameManager;
class GenericZoneStatusHandler;
class IceRailRide;
struct IceRailPlayerFrame;

/// A player's physics step, whatever the mode: it learns which zone it stands in, steers, and drives its body.
class GenericPlayer : public PlayerBase {
public:
    ~GenericPlayer() override;

    void Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel, AssetLease<SkinViewConfig> skinLease,
              std::string outfitId, int initialSizeLevel) override;
    void BeginBotLease() override;
    void EndBotLease(bool clearExternalDelegates) override;

    /// Gives the player its zone, and with it its id.
    virtual void InitZone(ZoneBase& zone);
    /// Swaps the own zone for another.
    virtual void UpdateZone(ZoneBase& zone);
    Handle<ZoneBase> OwnZone() const final { return _playerZone; }
    Handle<ZoneBase> CurrentZone() const final;
    bool IsInOwnZone() const final;
    bool IsInEnemyZone() const final;
    GenericZoneStatusHandler& ZoneStatusHandler() const { return *_zoneStatusHandler; }

    virtual bool IsAutoRunActive() const { return false; }
    virtual bool IsFrozen() const = 0;
    virtual bool IsGamePaused() const = 0;
    IceRailRide& GetIceRailRide() const { return *_iceRailRide; }
    void ResetIceRailRide() final;

protected:
    explicit GenericPlayer(std::unique_ptr<GenericZoneStatusHandler> zoneStatusHandler);

    void OnDispose() override;

    // The step, in order.
    virtual bool ShouldUpdateState() const { return IsStarted() && !IsDead(); }
    virtual void UpdateState();
    /// Turns input or a brain's wish into `_lastMovement` and `_quaternion`.
    virtual void UpdateMovement() = 0;
    virtual void UpdateRigidBody();

    virtual void ApplyDesiredLinearVelocity(Vector2 velocity);
    virtual Vector2 ComputeDesiredLinearVelocity();
    virtual Vector2 ComputeBaseLinearVelocity() const;
    virtual bool ShouldUseIncreasedTurnSpeed() const = 0;
    virtual bool ShouldUseMovementTargetHoldStabilization() const;
    /// A bot that turns at a fixed rate would circle a target that is too near.
    bool ShouldHoldCurrentAiRotationTarget(Vector3 vectorToTarget) const;
    IceRailPlayerFrame BuildIceRailFrame(Vector2 inputVector) const;
    /// Forgets the last input, and aims where the body already faces.
    void ResetSteering();
    Vector2 Facing() const;

    virtual ZoneInfo GetZoneInfo(const ZoneBase& zone) const = 0;
    virtual bool CanHandleZoneEnter() const = 0;
    virtual bool IsZoneValid(const ZoneBase& zone) const = 0;
    virtual void HandleInvalidZone(ZoneBase& zone) = 0;
    virtual void OnZoneEnter(ZoneBase& zone, ZoneInfo zoneInfo);
    virtual void OnMyZoneEnter(ZoneBase& zone) = 0;
    virtual void OnTeamZoneEnter(ZoneBase& /*zone*/) {}
    virtual void OnEnemyZoneEnter(ZoneBase& zone);
    virtual void OnZoneExit(ZoneBase& zone);
    /// Also on leaving a team-mate's zone.
    virtual void OnMyZoneExit(ZoneBase& zone) = 0;
    virtual void OnEnemyZoneExit(ZoneBase& zone);
    void StopEatingFeedback();

    CachedService<GameManager> _gameManager;
    CachedService<AudioManager> _audioManager;
    CachedService<CoreGameplaySfxController> _coreGameplaySfx;

    /// The last steering input.
    Vector2 _lastMovement{};
    /// What the body turns toward.
    Quaternion _quaternion{};

private:
    void OnFixedStep() final;

    Quaternion ComputeRotation(float angularSpeed, float deltaTime) const;
    bool IsConstantRotationSpeedActive() const;

    void SubscribeToZoneStatusChanges();
    void UnsubscribeFromZoneStatusChanges();
    void RouteZoneEnter(const Handle<ZoneBase>& entered);
    void RouteZoneExit(const Handle<ZoneBase>& zone);

    std::unique_ptr<GenericZoneStatusHandler> _zoneStatusHandler;
    std::unique_ptr<IceRailRide> _iceRailRide;
    Handle<ZoneBase> _playerZone;
};

} // namespace Corvel
