#pragma once

#include "core/signals/GameMode.h"
#include "gameplay/match/player/GenericPlayer.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "meta/events/teambattle/arena/TeamBattleTypes.h"
#include "utils/pooling/IPool.h"

namespace Corvel {

class BehaviorTreeAIController;
class EdgeCollider;
class ParticleSystem;
class TeamBattleAI;
class TeamBattleGameplay;
class TeamBattlePlayground;
class TeamBattleTrail;
class TeamBattleTrain;
class TeamBattleZone;
class TeamBattleZoneManager;
class TeamBattleZonesManager;

/// The local player or a bot of the team arena. A bot's object is a shell, leased from a pool for one life. A zone of
/// its team counts as its own: it lays no trail there, and a trail that it brings back into one is painted into its
/// own zone.
///
/// Set one up with `InitZone` and `Init`; a bot then with `BeginBotLease` and `CompleteBotLease`. The source is split
/// by subject: its life and its shell here, its step and trail in .trail.cpp, contacts and death in .death.cpp, what it
/// does with territory in .territory.cpp, and its colours in .looks.cpp.
class TeamBattlePlayer final : public GenericPlayer, public IPoolable {
public:
    static constexpr int LocalPlayerId = 1;
    static constexpr int BotPlayerId = 2;
    static constexpr std::size_t MinTrailColliderPoints = 2;
    static constexpr std::size_t TrailColliderPointsDiff = 2;
    /// The head's circle that cuts trails.
    static constexpr float KillRadius = 0.6f;
    static constexpr float EmptyTrailThreshold = 0.01f;
    static constexpr float ValidTrailThreshold = 0.25f;
    static constexpr float SqrDistBetweenTrailPoints = 0.05f;
    static constexpr float LeadingPointUpdateThreshold = 0.005f;
    static constexpr float TrailWorldPositionZ = 0.7f;

    static Ref<TeamBattlePlayer> Build(Node& parent);

    TeamBattlePlayer();
    ~TeamBattlePlayer() override;

    bool IsReviveSpawn = false;
    /// The point of the own zone's outline nearest to where it last left it.
    Vector3 ExitPoint{};
    int KillCount = 0;

    // Life cycle
    void InitZone(ZoneBase& zone) override;
    void UpdateZone(ZoneBase& zone) override;
    void Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel, AssetLease<SkinViewConfig> skinLease,
              std::string outfitId, int initialSizeLevel) override;
    void BeginBotLease() override;
    void CompleteBotLease();
    void EndBotLease(bool clearExternalDelegates) override;
    void CleanUp() override;

    int ID() const override { return IsLocalPlayer() ? LocalPlayerId : BotPlayerId; }
    Team GetTeam() const { return _team; }
    TeamColor GetTeamColor() const { return _teamColor; }
    Handle<TeamBattleZone> TeamZone() const;
    bool IsFrozen() const override;
    bool IsGamePaused() const override;

    // Trail and combat
    Handle<EdgeCollider> GetTrailCollider() const override { return _trailCollider; }
    void ResetTrailCollider();
    void ClearTeamBattleTrails();
    void OnTriggerContact(const Handle<Collider>& other) override;
    void Die(const DeathOptions& death) override;
    void PlayWin();

    // Territory: TeamBattlePlayer.territory.cpp
    void DrawFromTrail();
    void DrawGivenShape(PointSpan shape, const DrawShapeOptions& options) override;
    void DrawGivenShape(PointSpan shape, bool includeTrailKills);
    void ProcessOverlappingZones();
    Vector2 CalculateExitPoint(const ZoneBase& zone) const;

    // Colours
    Color GetColor() const;
    Color GetOppositeColor() const;
    Color GetZoneColor() const override { return GetColor(); }
    Color GetHudColor() const override;
    ZoneVfxColors GetZoneVfxColor() const override;
    Color GetVfxTrailColor() const;
    Color GetVfxAdditiveColor() const;
    Color GetVfxZoneTextureColor() const { return GetColor(); }
    Ref<IVfxColorProvider> VfxColorProvider() const override;

    // The train
    Handle<IEnemyTrain> Train() const override;
    const Handle<TeamBattleTrain>& GetTeamBattleTrain() const { return _train; }
    Handle<Node> InitialWagonTarget() const override;
    void SetInitialWagonTarget(Handle<Node> target) override;

private:
    void OnUpdate() override;
    void OnDispose() override;

    void InitTrail();
    void SetTrailColliderWorldSpace();
    void ReturnTrailColliderToShell();
    void InitializeSpeedModel();
    void SpawnConfirmed();
    void CreateBrain();
    void DropBrains();
    void ListenToGameMode();
    void StopListeningToGameMode();
    void OnGameModeChanged(GameMode mode);

    SpawnPose GetSpawnScaleAndZ() const override;
    void OnSpawnAnimationComplete(bool isRespawn) override;
    void RevealTrainAfterSpawn() override;
    bool PointNearPlaygroundBorder(Vector2 point, float trailThickness) const override;
    bool IsPaintParticlesEnabled() const override;
    void SetupVfx() override;
    void SetupSkinView(AssetLease<SkinViewConfig> skinLease) override;

    bool ShouldUpdateState() const override;
    void UpdateState() override;
    void UpdatePlayerZone();
    void UpdateTrail(Vector3 position, bool force);
    void UpdateLineRenderer(float x, float y);
    void UpdateTrailCollider();
    /// How many of the first `count` trail points lie behind the head's reach, those already in the collider kept.
    int CountBeyondOwnReach(int count) const;
    void UpdateAStarBounds(Vector3 position) const;
    void UpdateMovement() override;
    bool ShouldUseIncreasedTurnSpeed() const override { return _useIncreasedTurnSpeed; }

    void OnTrailTouched(const TeamBattleTrail& trail);
    /// The killer's train gains this player's car, and the event bus hears of the death.
    void AnnounceDeath(const DeathOptions& death, const Handle<TeamBattlePlayer>& killer);
    void MournLocalPlayer();
    void CreditKill(TeamBattlePlayer& killer);
    /// True when the player went back to the bots' pool, and so is not destroyed.
    bool LeaveArena();
    void TellMatchOfDeath(const DeathOptions& death, const Handle<TeamBattlePlayer>& killer, bool wasAI);
    void LeaveLists();

    // Zones: TeamBattlePlayer.territory.cpp
    ZoneInfo GetZoneInfo(const ZoneBase& zone) const override;
    bool CanHandleZoneEnter() const override { return static_cast<bool>(_trailCollider); }
    bool IsZoneValid(const ZoneBase& /*zone*/) const override { return true; }
    void HandleInvalidZone(ZoneBase& /*zone*/) override {}
    void OnZoneEnter(ZoneBase& zone, ZoneInfo zoneInfo) override;
    void OnMyZoneEnter(ZoneBase& zone) override;
    void OnTeamZoneEnter(ZoneBase& zone) override;
    void OnEnemyZoneEnter(ZoneBase& zone) override;
    void OnMyZoneExit(ZoneBase& zone) override;
    void OnEnemyZoneExit(ZoneBase& zone) override;
    void PlayLoopFeedback(bool closed);
    void PaintRibbon(PointSpan outline, PointSpan trailCopy);
    void ReenterOwnZone();
    void ShowFriendlyTransition(ZoneBase& zone);
    void ClearTrailPathObstacles() const;

    // Wired by the template.
    Handle<EdgeCollider> _trailCollider;
    Handle<TeamBattleTrail> _trail;
    Handle<CircleCollider> _wallCollider;
    Handle<ParticleSystem> _zoneParticle;
    Handle<TeamBattleTrain> _train;

    CachedService<TeamBattleZoneManager> _zoneManager;
    CachedService<TeamBattleGameplay> _match;
    CachedService<TeamBattleZonesManager> _zonesManager;
    CachedService<TeamBattlePlayground> _playground;

    Ref<TeamBattleAI> _defaultAiController;
    Ref<BehaviorTreeAIController> _behaviorTreeAIController;
    Team _team = Team::Player;
    TeamColor _teamColor = TeamColor::Blue;
    Vector3 _lastTrailPos{};
    Vector3 _lastLeadingTrailPointPos{};
    Vector3 _lastPos{};
    Vector3 _lastReturnPos{};
    int _trailRenderQueue = 0;
    bool _isBotLeaseActive = false;
    bool _forceTrailPointAfterZoneExit = false;
    bool _useIncreasedTurnSpeed = false;
    bool _listensToGameMode = false;
};

} // namespace Corvel
