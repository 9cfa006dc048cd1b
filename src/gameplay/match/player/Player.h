#pragma once

#include "core/signals/GameMode.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/GenericPlayer.h"
#include "utils/pooling/IPool.h"

#include <set>

namespace Corvel {

class CharacterModel;
class CustomHeadAgent;
class EnemyTrainSpeedboostBehavior;
class GameplayAIController;
class GameplayTrain;
class ICharacterModel;
class OpenTrail;
class ParticleSystem;
class PlayerCrown;
class PlaygroundView;
class Zone;
class ZoneManager;
struct EnemyTrainData;

/// The local player or a bot of the default mode. A bot's object is a shell, leased from a pool for one life.
///
/// Set one up with `InitCharacterModel`, `InitZone` and `Init`; a bot then with `BeginBotLease` and `CompleteBotLease`.
/// The source is split by subject, as the sections below are.
class Player final : public GenericPlayer, public IPoolable {
public:
    static constexpr int LocalOwnerId = 1;

    static Ref<Player> Build(Node& parent);

    Player();
    ~Player() override;

    /// Each with the victim and the killer. `Dying` and `Died` carry no killer when the kill does not count.
    Event<Handle<Player>, Handle<Player>> Dying;
    Event<Handle<Player>, Handle<Player>> Died;
    Event<Handle<Player>, Handle<Player>> SurrenderingZone;
    /// There is no room to come back in the own zone.
    Event<> RespawnRequested;
    Event<Handle<Player>> KilledOtherPlayer;
    Event<Handle<Player>> KillsUpdated;
    Event<Handle<Player>, int> CoinsCollected;
    Event<Handle<Player>> Started;
    Event<Handle<Player>> Winning;
    Event<Handle<Player>> Won;
    Event<Handle<Player>> Lost;

    // Life cycle: Player.cpp
    void Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel, AssetLease<SkinViewConfig> skinLease,
              std::string outfitId, int initialSizeLevel) override;
    void InitZone(ZoneBase& zone) override;
    void UpdateZone(ZoneBase& zone) override;
    void InitCharacterModel(Ref<ICharacterModel> characterModel);
    const Ref<ICharacterModel>& GetCharacterModel() const { return _characterModel; }
    Handle<Zone> PlayerZone() const;
    const Handle<GameplayAIController>& GetGameplayAIController() const { return _gameplayAIController; }
    void SetGameplayAIController(Handle<GameplayAIController> brain) { _gameplayAIController = std::move(brain); }
    Vector3 GetStartPosition() const;
    static Vector3 GetStartRotation(bool isRespawn);
    void SetPlayerStarted();
    /// Comes back inside the own zone, or raises `RespawnRequested`.
    void Respawn();
    /// Comes back in the new zone that it was just given.
    void FallbackSpawn();
    void DisposeHeadAgent();
    bool IsGamePaused() const override;
    Handle<IEnemyTrain> Train() const override;
    const Handle<GameplayTrain>& GetGameplayTrain() const { return _train; }
    Handle<Node> InitialWagonTarget() const override;
    void SetInitialWagonTarget(Handle<Node> target) override;
    EnemyTrainData CreateEnemyTrainData() const;
    bool IsEnemyTrainSpeedboostEnabled() const override { return _isEnemyTrainSpeedboostEnabled; }
    const Ref<EnemyTrainSpeedboostBehavior>& GetEnemyTrainSpeedboostBehavior() const { return _speedboost; }

    // Shells and automated play: Player.lease.cpp
    void BeginBotLease() override;
    void CompleteBotLease();
    void EndBotLease(bool clearExternalDelegates) override;
    void CleanUp() override;
    CancellationToken BotLeaseToken() const { return _botLeaseWatcher.Token(); }
    bool IsAutoRunActive() const override { return _isAutoRunActive; }
    void ResetStateForAutoRun(Vector2 spawnPosition);
    void PlaySpawnAnimationForAutoRun();
    void FaceDestinationForAutoRun(Vector3 destination);

    // Movement and trail: Player.movement.cpp
    void InitializeSpeed();
    /// In a first match, the player stands still until something is pressed.
    bool IsWaitingForPress() const;
    void IncreaseSpeed(float speedIncrease);
    void ApplyFreezeSpeedAndRotationMultiplier(float multiplier, float duration);
    void RemoveFreezeSpeedAndRotationMultiplier(float duration);
    /// The player stands still while any key, usually the caller's `this`, has disabled it.
    void SetMovementEnabled(bool isEnabled, const Object* key);
    bool IsFrozen() const override;
    Vector2 CurrentVelocity() const override;
    void KeepCurrentHeadingIfWithin(float maxAngleDegrees);
    /// From the custom collision world, after each of its steps.
    void ApplySimulatedHeadPose(Vector2 position, bool atBorder);
    float BodyRadius() const;
    void SetColliderRadius(float radius);
    Handle<EdgeCollider> GetTrailCollider() const override;
    PointSpan SafeTrailColliderPoints() const override;
    /// Redraws the trail after its points were rewritten.
    void SyncOpenTrailView();
    /// Removes the drawn trail and its collider, but not the points.
    void ClearTrails();

    // Contacts and death: Player.death.cpp
    void OnTriggerContact(const Handle<Collider>& other) override;
    /// The head touched the trail of that owner.
    void NotifyTrailContact(int trailOwner);
    /// Its trail was hit. Without a killer, it was by itself.
    void Hit(const Handle<Player>& killer);
    void Die(const DeathOptions& death) override;
    /// Takes the player out of the match without a death scene.
    void KillPlayer(bool fromVictory, DeathReason killReason = DeathReason::none);
    DeathReason GetDeathReason() const { return _deathReason; }
    void SetDeathReason(DeathReason reason) { _deathReason = reason; }
    bool IsRetractingDeath() const { return _isRetractingDeath; }
    void CompleteRetractingDeath(bool playDestroyFx, bool countKill);
    void DebugKillSelf(float delay);
    void DebugForceCollideWithSelf(float delay);

    // Zones and loops: Player.zones.cpp; its share and victory: Player.percent.cpp
    float ZonePercent() const { return _zonePercent; }
    void SetZonePercent(float percent) { _zonePercent = percent; }
    /// Whole hundredths of a percent, so that near ties keep their order.
    float ZonePercentSortable() const;
    float PercentLost() const { return _percentLost; }
    int NumberOfZoneSizeChanges() const { return _numberOfZoneSizeChanges; }
    float MaxLoopArea() const { return _loopAreas.Max; }
    float AvgLoopArea() const { return _loopAreas.Count > 0 ? _loopAreas.Total / _loopAreas.Count : 0.f; }
    /// When it last left its zone, or -1 while it is home.
    float ZoneExitTime() const { return _zoneExitTime; }
    bool CanFillUnfinishedZone() const;
    /// Reckons the percent from the zone, and sets off all that follows from a change.
    void SetPercent(bool afterDeathUpdate = false);
    void NotifyZoneLoopClosed(bool isZoneExtended, float preLoopArea);
    /// The zone that it stands in is gone.
    void ForceZoneExit();
    void StopInZoneFX();
    void PlayVictory();
    void DebugFillLevelCompletely();

    // Taking territory: Player.takeover.cpp
    void DrawGivenShape(PointSpan shape, const DrawShapeOptions& options) override;
    void InstantFill(PointSpan shape);
    /// Cuts the other zones with the own zone, or with a polygon.
    void CutZones();
    void CutZones(PointSpan customCutterZone);

    // Kills, size and coins: Player.tallies.cpp
    int KillCount() const { return _killCount; }
    void UpdateKillCount(int value);
    void IncreaseKillCount();
    /// The local player's kills since it was last home.
    int SerialKillCount() const { return _serialKillCount; }
    void RefreshKillSpeed(std::optional<GameMode> mode = std::nullopt);
    int Level() const { return _level; }
    void SetInitialSizeLevel(int sizeLevel);
    void IncreaseScale();
    /// Negative for what is spent during the match.
    void AddCollectedCoins(int amount);
    int CollectedCoins() const { return _coinsCollected; }
    void RedeemGameplayCurrencies() override;
    void DiscardGameplayCurrencies() override;

    // Jumps and hiding: Player.jump.cpp
    void SetJumping(bool jumping, bool syncSkinPresentation = true);
    /// Its zone was wiped while it was in the air.
    void MarkLandingZoneReset();
    bool HasPendingLandingZoneReset() const { return _hasPendingLandingZoneReset; }
    void RestoreWipedZoneAt(Vector2 center, float radius);
    void ClosePendingJumpLoop();
    void CancelPendingJumpLoop() { _pendingLoopCloseOnLand = false; }
    void SuppressZoneHop(float duration);
    bool ShouldPlayZoneHop() const;
    bool PassesThroughOpponentShields() const { return _passesThroughOpponentShields; }
    void SetPassesThroughOpponentShields(bool passes);
    void SetHidden(bool hideCrown, bool hideName, bool hideEnemyTrain) override;
    void SetVisible() override;
    void EnableHoleMode();

    // Skin, colours and crown: Player.skin.cpp
    std::string SkinId() const;
    void UpdateSkin(Ref<SkinModel> skinModel, AssetLease<SkinViewConfig> skinLease, std::string outfitId);
    void ResetZoneAppearance();
    void SetupCharacterPowers(const Ref<ICharacterModel>& characterModel);
    Ref<IVfxColorProvider> VfxColorProvider() const override;
    Color GetHudColor() const override;
    Color GetZoneColor() const override;
    ZoneVfxColors GetZoneVfxColor() const override;
    bool IsKing() const;
    bool HasCrown() const;
    /// 0 to 2, or -1.
    int CrownRank() const;
    void SetIsKing(bool isKing, int rank = -1);
    void RefreshCrownOnSkin(bool isSkinShown);
    void SetCrownFXAllowed(bool allowed);

private:
    struct LoopAreas {
        float Max = 0.f;
        float Total = 0.f;
        int Count = 0;
    };

    static constexpr float HeadRadius = 0.75f;
    /// Small enough not to reach the player's own trail where its collider ends.
    static constexpr float KillRadius = 0.6f;
    static constexpr float HoleRadius = 3.2f;
    static constexpr float NotOutside = -1.f;

    void OnUpdate() override;
    void OnDispose() override;
    bool ShowShadowOnInit() const override { return IsAI(); }
    SpawnPose GetSpawnScaleAndZ() const override;
    void OnSpawnAnimationComplete(bool isRespawn) override;
    void InitLocalPlayer();
    void SetupSpeedboost();
    void DisposeSpeedboost();
    void SetupHeadAgent();
    void KeepColliderSizes();
    void ComeBackToLife();
    void BeginSpawnAnimation(bool isRespawn);
    void LeaveMatch();
    void OnGameOver(GameMode mode);
    void OnGamePausedResumed(bool isPaused);
    void ListenToPauses();
    GameMode CurrentGameMode() const;

    void ResetForNewLife();
    void ReleaseLife();
    void ResetSize();
    void ClearDeath();
    void StopScheduledWork();
    void ClearBotEventDelegates();

    bool ShouldUpdateState() const override;
    void UpdateState() override;
    void UpdateMovement() override;
    void UpdateRigidBody() override;
    void ApplyDesiredLinearVelocity(Vector2 velocity) override;
    void StopBody() override;
    bool ShouldUseIncreasedTurnSpeed() const override { return false; }
    bool PointNearPlaygroundBorder(Vector2 point, float trailThickness) const override;
    void UpdateRigidBodyDeterministically();
    void ExtendTrail();
    void RememberPosition();
    void UpdateMovementVector();
    Vector3 GetTargetPosition() const;
    bool HasActiveBrain() const;
    /// Removes the points too.
    void DiscardTrail();

    void OnOwnTrailHit();
    void OnEnemyTrailHit(int trailOwner);
    bool AdmitDeath(DeathReason reason);
    void AnnounceDeath(const DeathOptions& death);
    void PlayKillSoundHapticEffects(const Handle<IPlayer>& killer);
    void Vanish(bool playDestroyFx);
    void CreditKill(const Handle<Player>& killer);
    void AwaitRevive(const Handle<Player>& killer);
    void RemoveDeadBot(const Handle<Player>& killer);
    void PlayZoneDissolve(Vector2 origin);
    void Despawn();
    bool TryStartRetractingDeath(const Handle<Player>& killer, DeathReason deathReason);
    void SetRetracting(bool isRetracting);

    ZoneInfo GetZoneInfo(const ZoneBase& zone) const override;
    bool CanHandleZoneEnter() const override { return true; }
    bool IsZoneValid(const ZoneBase& zone) const override;
    void HandleInvalidZone(ZoneBase& zone) override;
    void OnZoneEnter(ZoneBase& zone, ZoneInfo zoneInfo) override;
    void OnMyZoneEnter(ZoneBase& zone) override;
    void OnEnemyZoneEnter(ZoneBase& zone) override;
    void OnZoneExit(ZoneBase& zone) override;
    void OnMyZoneExit(ZoneBase& zone) override;
    void OnEnemyZoneExit(ZoneBase& zone) override;
    /// Leaves the rival zone that it stands in, as if it had walked out, before its lease ends.
    void LeaveRivalZone();
    void ShowZoneEffects(Zone& zone, bool isFriendly);
    bool HasLoopToClose() const;
    void CloseLoop();
    Task<> PlayLoopParticles(CancellationToken token);
    void CheckItemsInZone() const;

    float GetCapturedPercent01(float area) const override;
    void RecordPercentChange(float delta);
    void ReportLocalPercentChange(float delta);
    void AnnounceGain(float gain);
    void RedrawMinimap() const;
    void PlayLoopEffects(float area);
    Task<> ReplayOwnZoneEffects(CancellationToken token);
    void CheckIfInstantFill();
    void FillArena();
    Task<> FinishVictory(CancellationToken token);
    void WinFinish();

    bool ShouldTakeTerritory(const Handle<Player>& killer, bool isTakingTerritory) const;
    /// Answers whether the killer was offered the zone.
    bool SurrenderZone(const Handle<Player>& killer, const DeathOptions& death);
    bool TakeEnemyZone(Player& victim, const DeathOptions& death);
    void AdoptTakeover(PointSpan merged, const Player& victim, PointSpan victimRibbon);
    void PlayTakeoverTransition(PointSpan polygon, const Player& victim);
    void AddTrailTo(std::vector<Vector2>& zone);
    /// When the grown zone does not reach the player, whose trail it has just banked or dropped, the next trail begins
    /// on the zone's rim: one begun where the player stands would start on no zone, and its loop would not find where
    /// it left.
    void RestartTrailFromRim(const Zone& zone);
    void RevealGrowth(PointSpan grownZone);
    bool HasTouchedEdge() const { return IsAtEdge() || AtEdgeSinceLastLoop; }

    void SetJumpColliders(bool jumping);
    void Land();
    std::vector<Vector2> BuildLandingZone(Vector2 center, const std::vector<Vector2>& circle);
    Node& BuildHole() const;

    void SetupSkinModel(Ref<SkinModel> skinModel, std::string outfitId) override;
    void SetupSkinView(AssetLease<SkinViewConfig> skinLease) override;
    void SetupVfx() override;
    void OnInvincibilityChanged(bool invincible, bool silent) override;
    Color GetPaintParticlesColor() const override;
    void ApplySkin();
    void ConfigureSkinView();
    void RefreshTrail();
    Handle<CharacterModel> CarriedCharacter() const;

    // What each step of a player reads, side by side. The trail is wired by the template.
    Handle<OpenTrail> _openTrail;
    Handle<GameplayAIController> _gameplayAIController;
    Ref<CustomHeadAgent> _headAgent;
    Ref<EnemyTrainSpeedboostBehavior> _speedboost;
    std::set<const Object*> _movementDisabledSemaphore;
    /// The head, and the point to its right, at the last step: where a trail starts.
    Vector2 _lastPos{};
    Vector2 _lastReturnPos{};
    int _startFreezeHandle = -1;
    bool _isAutoRunActive = false;
    bool _firstZoneUpdate = false;

    // Wired by the template.
    Handle<CircleCollider> _wallCollider;
    Handle<CircleCollider> _killCollider;
    Handle<PlayerCrown> _crown;
    Handle<ParticleSystem> _zoneParticles;
    Handle<GameplayTrain> _train;
    Handle<CharacterController> _powersHost;

    CachedService<ZoneManager> _zoneManager;
    CachedService<PlaygroundView> _playgroundView;

    Ref<ICharacterModel> _characterModel;
    AsyncWatcher _botLeaseWatcher;
    Tween _scaleSequence;
    Handle<Player> _retractingDeathKiller;
    DeathReason _deathReason = DeathReason::none;
    LoopAreas _loopAreas;

    float _zonePercent = 0.f;
    float _percentLost = 0.f;
    float _lastCapturePercent01 = -1.f;
    float _xpPaintCollected = 0.f;
    float _pumpSequenceGain = 0.f;
    float _zoneExitTime = NotOutside;
    float _suppressZoneHopUntil = 0.f;
    /// The wall collider's radius in the world.
    float _initialRadius = HeadRadius;
    int _numberOfZoneSizeChanges = 0;
    int _killCount = 0;
    int _serialKillCount = 0;
    int _coinsCollected = 0;
    int _level = 1;
    int _scaleCounter = 1;
    int _freezeMultiplierHandle = -1;

    bool _isBotLeaseActive = false;
    bool _isEnemyTrainSpeedboostEnabled = false;
    bool _isRetractingDeath = false;
    bool _killed = false;
    bool _hasWon = false;
    bool _victory = false;
    bool _cachedShowFlyingText = true;
    bool _pendingLoopCloseOnLand = false;
    bool _hasPendingLandingZoneReset = false;
    bool _passesThroughOpponentShields = false;
};

} // namespace Corvel
