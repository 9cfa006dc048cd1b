#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/CoreGameplaySfxController.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "core/assets/AssetLease.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Joystick.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/train/TeamBattleTrain.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/bots/adaptive/AdaptiveBotsManager.h"
#include "gameplay/bots/adaptive/AdaptiveDifficultyRemoteConfig.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/parts/Steering.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/colors/SolidVfxColorProvider.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattleAI.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrail.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrailRenderQueue.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZoneScanner.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"
#include "meta/missions/XPEconomyHelper.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {
namespace {

constexpr float SpawnZ = -75.f;
constexpr float RespawnHeading = 225.f;
constexpr float WallColliderRadius = 1.f;
constexpr float ZoneParticleShade = 0.7f;
constexpr float InputDeadZone = 1e-5f;
constexpr Vector3 AStarBoundsSize{0.5f, 0.5f, 0.5f};
constexpr Vector2 DummyColliderPoint{-10000.f, -10000.f};
constexpr Vector3 SkinPosition{0.f, 0.f, -0.25f};
constexpr Color KillTextColor{1.f, 0.f, 0.f, 1.f};
constexpr std::string_view EatingSound = "PlayerEating";

Vector3 OnTrailPlane(float x, float y) {
    return {x, y, TeamBattlePlayer::TrailWorldPositionZ};
}

float SqrDistance2D(Vector3 a, Vector3 b) {
    return SqrDistance(ToVector2(a), ToVector2(b));
}

} // namespace

TeamBattlePlayer::TeamBattlePlayer() : GenericPlayer(std::make_unique<TeamBattleZoneStatusHandler>()) {}

TeamBattlePlayer::~TeamBattlePlayer() = default;

Handle<TeamBattleZone> TeamBattlePlayer::TeamZone() const {
    return OwnZone().As<TeamBattleZone>();
}

Handle<TeamBattleAI> TeamBattlePlayer::DefaultAI() const {
    return _defaultAiController;
}

// Life cycle

void TeamBattlePlayer::InitZone(ZoneBase& zone) {
    GenericPlayer::InitZone(zone);
    const auto& teamZone = static_cast<TeamBattleZone&>(zone);
    _team = teamZone.GetTeam();
    _teamColor = teamZone.GetTeamColor();
    _lastPos = Position();
}

void TeamBattlePlayer::UpdateZone(ZoneBase& zone) {
    GenericPlayer::UpdateZone(zone);
}

void TeamBattlePlayer::Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel,
                            AssetLease<SkinViewConfig> skinLease, std::string outfitId, int initialSizeLevel) {
    GenericPlayer::Init(std::move(profileModel), std::move(skinModel), std::move(skinLease), std::move(outfitId),
                        initialSizeLevel);
    if (IsLocalPlayer() && !IsReviveSpawn && OwnZone()) {
        OwnZone()->PlayIntroductionInflateAnimation();
    }
    InitTrail();
    if (IsLocalPlayer()) {
        HoldCameraOnPlayer();
    }
    _lastTrailPos = Position();
    _zoneParticle->Effect().color = GetOppositeColor() * ZoneParticleShade;
    InitializeSpeedModel();
    SpawnConfirmed();
    CreateBrain();
    _wallCollider->SetRadius(WallColliderRadius);
    ListenToGameMode();
}

void TeamBattlePlayer::InitializeSpeedModel() {
    if (_speedModel) {
        _speedModel->Dispose();
    }
    const TeamBattlePlayerConfig& config = TeamBattlePlayerConfig::Get();
    _speedModel = IsLocalPlayer() ? MakeRef<PlayerSpeedModel>(config.PlayerSpeed, config.PlayerRotationSpeed, 1.f)
                                  : MakeRef<PlayerSpeedModel>(config.AISpeed, config.AIRotationSpeed, 1.f);
}

void TeamBattlePlayer::SpawnConfirmed() {
    if (!IsLocalPlayer()) {
        _newVfxView->SetVfxEnabled(true, this);
        SetPlayerNameVisible(true);
        FinishSpawning();
        return;
    }
    StartSpawning();
    StartPosition = ToVector3(Position2D(), SpawnZ);
    StartRotation = IsReviveSpawn ? Vector3{0.f, 0.f, RespawnHeading} : Owner().EulerAngles();
    PlaySpawnAnimation(IsReviveSpawn, LifetimeToken()).Forget();
}

void TeamBattlePlayer::OnSpawnAnimationComplete(bool /*isRespawn*/) {
    _newVfxView->SetVfxEnabled(true, this);
    FinishSpawning();
    ResetIceRailRide();
    if (IsLocalPlayer() && _match.TryGet()) {
        _match->IsPaused = false;
    }
}

void TeamBattlePlayer::RevealTrainAfterSpawn() {
    if (IsReviveSpawn && _zoneManager.TryGet()) {
        _zoneManager->SpawnPlayerTrain(*this, LifetimeToken()).Forget();
        return;
    }
    GenericPlayer::RevealTrainAfterSpawn();
}

void TeamBattlePlayer::CreateBrain() {
    DropBrains();
    const auto& adaptive = FeatureManager::Configuration().AdaptiveDifficultyConfig;
    const auto bots = ServiceController::TryGet<AdaptiveBotsManager>();
    if (adaptive.Config().IsTeamBattleEnabled && !IsLocalPlayer() && bots) {
        _useIncreasedTurnSpeed = true;
        _behaviorTreeAIController = MakeRef<BehaviorTreeAIController>();
        _behaviorTreeAIController->Initialize(*this);
        _behaviorTreeAIController->SetProfile(bots->GetNextProfile(GameMode::TeamBattle));
        return;
    }
    _useIncreasedTurnSpeed = false;
    _defaultAiController = MakeRef<TeamBattleAI>();
    _defaultAiController->Initialize(*this);
}

void TeamBattlePlayer::DropBrains() {
    if (const Ref<TeamBattleAI> brain = std::exchange(_defaultAiController, nullptr)) {
        brain->ResetForReuse();
    }
    if (const Ref<BehaviorTreeAIController> brain = std::exchange(_behaviorTreeAIController, nullptr)) {
        brain->Dispose();
    }
}

void TeamBattlePlayer::ListenToGameMode() {
    if (std::exchange(_listensToGameMode, true) || !_gameManager.TryGet()) {
        return;
    }
    _gameManager->GameModeChanged.Subscribe(this, &TeamBattlePlayer::OnGameModeChanged);
}

void TeamBattlePlayer::StopListeningToGameMode() {
    if (std::exchange(_listensToGameMode, false) && _gameManager.TryGet()) {
        _gameManager->GameModeChanged.Unsubscribe(this, &TeamBattlePlayer::OnGameModeChanged);
    }
}

void TeamBattlePlayer::OnGameModeChanged(GameMode mode) {
    if (mode == GameMode::Default && _behaviorTreeAIController) {
        _behaviorTreeAIController->Disable();
    }
}

// Shells

void TeamBattlePlayer::BeginBotLease() {
    if (!IsAI()) {
        return;
    }
    if (_isBotLeaseActive) {
        EndBotLease(/*clearExternalDelegates=*/false);
    }
    _isBotLeaseActive = true;
    GenericPlayer::BeginBotLease();
    InitializeSpeedModel();
    _isDead = false;
    KillCount = 0;
    IsReviveSpawn = false;
    ExitPoint = {};
    _forceTrailPointAfterZoneExit = false;
    _lastTrailPos = Position();
    _lastPos = Position();
    _lastReturnPos = _returnTracker ? _returnTracker->Position() : Position();
    SetViscosityEffectId(-1);
    SetTrailMaskLength(1.f);
    _rigidBody->SetSimulated(true);
    _rigidBody->Velocity = {};
    _wallCollider->SetEnabled(true);
    InitTrail();
    ListenToGameMode();
}

void TeamBattlePlayer::CompleteBotLease() {
    if (IsAI() && !_isDead) {
        FinishSpawning();
    }
}

void TeamBattlePlayer::EndBotLease(bool clearExternalDelegates) {
    if (!IsAI()) {
        return;
    }
    if (std::exchange(_isBotLeaseActive, false)) {
        DropBrains();
        ClearTeamBattleTrails();
        if (_newVfxView) {
            _newVfxView->ResetForReuse(*this);
        }
        _zoneParticle->Stop();
        _train->DestroyTrain();
        if (_speedModel) {
            _speedModel->Dispose();
            _speedModel = nullptr;
        }
        _forceTrailPointAfterZoneExit = false;
        _useIncreasedTurnSpeed = false;
        IsReviveSpawn = false;
        ExitPoint = {};
        StopListeningToGameMode();
        StopBody();
    }
    if (clearExternalDelegates) {
        LoopClosed.Clear();
        StateUpdated.Clear();
        TrailColliderPointAdded.Clear();
        PercentUpdated.Clear();
        ReviveRequested.Clear();
    }
    GenericPlayer::EndBotLease(clearExternalDelegates);
}

void TeamBattlePlayer::CleanUp() {
    EndBotLease(/*clearExternalDelegates=*/true);
    ClearTeamBattleTrails();
    ReturnTrailColliderToShell();
    ReleaseShellResources();
}

void TeamBattlePlayer::OnDispose() {
    if (IsAI()) {
        EndBotLease(/*clearExternalDelegates=*/false);
    }
    const bool wasLocal = IsLocalPlayer();
    GenericPlayer::OnDispose();
    if (wasLocal) {
        RedeemGameplayCurrencies();
    }
    if (_trailCollider && _trailCollider->Owner().Parent() != &Owner()) {
        Destroy(_trailCollider->Owner());
    }
    StopListeningToGameMode();
}

void TeamBattlePlayer::OnUpdate() {
    TickHudLease();
    if (_behaviorTreeAIController) {
        _behaviorTreeAIController->UpdateAI();
    } else if (_defaultAiController) {
        _defaultAiController->UpdateAI();
    }
}

// The trail

void TeamBattlePlayer::InitTrail() {
    if (!_trailCollider || !_trail) {
        VandorLogger::LogError("Team battle player template is missing its prewired trail collider components.",
                               LogCategory::Player);
        return;
    }
    _trail->Owner = *this;
    _trail->OwnerTeam = _team;
    _trailCollider->Owner().SetLayer(IsLocalPlayer() ? GameLayers::PlayerTrail : GameLayers::AstarObstacle);
    if (const Handle<TrailCollider> marker = _trailCollider->Owner().Get<TrailCollider>()) {
        marker->Init();
        marker->OwnerID = OwnerID();
    }
    SetTrailColliderWorldSpace();
    ResetTrailCollider();
}

void TeamBattlePlayer::SetTrailColliderWorldSpace() {
    Node& node = _trailCollider->Owner();
    node.SetParent(Owner().Parent() ? *Owner().Parent() : Owner(), /*keepWorldPose=*/false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(1.f);
}

void TeamBattlePlayer::ReturnTrailColliderToShell() {
    if (!_trailCollider) {
        return;
    }
    ResetTrailCollider();
    Node& node = _trailCollider->Owner();
    node.SetParent(Owner(), /*keepWorldPose=*/false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(1.f);
}

void TeamBattlePlayer::ResetTrailCollider() {
    if (!_trailCollider) {
        return;
    }
    _trailColliderPoints.clear();
    _trailCollider->SetPoints(std::array{DummyColliderPoint, DummyColliderPoint});
    _trailCollider->Owner().SetActive(false);
}

void TeamBattlePlayer::ClearTeamBattleTrails() {
    ClearTrailPoints();
    _trailColliderPoints.clear();
    _forceTrailPointAfterZoneExit = false;
    if (const Handle<PlayerTrailView> view = GetPlayerTrailView()) {
        view->ClearTrail();
    }
    ResetTrailCollider();
}

// The step

bool TeamBattlePlayer::ShouldUpdateState() const {
    return GenericPlayer::ShouldUpdateState() && _zoneManager.TryGet() && _match.TryGet() && !IsFinished();
}

void TeamBattlePlayer::UpdateState() {
    GenericPlayer::UpdateState();
    UpdatePlayerZone();
    if (IsFinished() || _isDead) {
        return;
    }
    if (IsLocalPlayer()) {
        StateUpdated.Raise(*this, Time::Delta());
    }
    const Vector3 position = Position();
    if (!IsInOwnZone()) {
        const bool force = _forceTrailPointAfterZoneExit;
        if (force || SqrDistance2D(position, _lastTrailPos) > SqrDistBetweenTrailPoints) {
            AddCurrentPositionToTrail();
        }
        UpdateTrail(position, force);
        _forceTrailPointAfterZoneExit = false;
    }
    _lastPos = position;
    if (_returnTracker) {
        _lastReturnPos = _returnTracker->Position();
    }
}

void TeamBattlePlayer::UpdatePlayerZone() {
    if (OwnZone()) {
        return;
    }
    const Handle<TeamBattleZone> zone = _zonesManager.TryGet() ? _zonesManager->GetZoneFor(_team) : nullptr;
    if (zone) {
        UpdateZone(*zone);
    }
    const Vector2 anchor = zone ? zone->Owner().Position2D() : Position2D();
    if (_points.empty()) {
        _points.push_back(anchor);
        _returnPoints.push_back(anchor);
    } else {
        _points.front() = anchor;
    }
}

void TeamBattlePlayer::UpdateTrail(Vector3 position, bool force) {
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    if (!view) {
        return;
    }
    const float threshold = view->PointCount() == 0 ? EmptyTrailThreshold : ValidTrailThreshold;
    if (!force && SqrDistance(position, _lastTrailPos) < threshold) {
        if (SqrDistance2D(position, _lastLeadingTrailPointPos) <= LeadingPointUpdateThreshold) {
            return;
        }
        if (view->PointCount() > 0) {
            view->UpdateLeadingPoint(OnTrailPlane(position.x, position.y));
        }
    } else {
        UpdateLineRenderer(position.x, position.y);
        UpdateTrailCollider();
        UpdateAStarBounds(position);
        _lastTrailPos = position;
    }
    _lastLeadingTrailPointPos = position;
}

void TeamBattlePlayer::UpdateLineRenderer(float x, float y) {
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    if (view->PointCount() == 0) {
        view->InitTrail(OnTrailPlane(_lastPos.x, _lastPos.y), OnTrailPlane(x, y));
    } else {
        view->AppendPoint(OnTrailPlane(x, y));
    }
}

void TeamBattlePlayer::UpdateTrailCollider() {
    const Handle<PlayerTrailView> view = GetPlayerTrailView();
    const bool ownTrailHits = FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled();
    const int count = view->PointCount() - (ownTrailHits ? 0 : static_cast<int>(TrailColliderPointsDiff));
    if (count < static_cast<int>(MinTrailColliderPoints)) {
        if (!_trailColliderPoints.empty()) {
            ResetTrailCollider();
        }
        return;
    }
    if (count < static_cast<int>(_trailColliderPoints.size())) {
        _trailColliderPoints.clear();
    }
    for (int index = static_cast<int>(_trailColliderPoints.size()); index < count; ++index) {
        const Vector3 point = view->GetPosition(index);
        _trailColliderPoints.emplace_back(point.x, point.y);
        TrailColliderPointAdded.Raise(point);
    }
    _trailCollider->SetPoints(_trailColliderPoints);
    if (!_trailCollider->Owner().ActiveSelf()) {
        _trailCollider->Owner().SetActive(true);
    }
}

void TeamBattlePlayer::UpdateAStarBounds(Vector3 position) const {
    if (FeatureManager::Configuration().RemoveTrailNavObstacles.IsEnabled()) {
        return;
    }
    const Bounds box = Bounds::FromCenter(Vector3(position.x, position.y, 0.f), AStarBoundsSize);
    if (PathfindingActivity::TryAllowGraphMutation(box) && Pathfinder::Active()) {
        Pathfinder::Active()->UpdateGraph(box);
    }
}

void TeamBattlePlayer::UpdateMovement() {
    float heading = 0.f;
    if (IsAI()) {
        Vector3 target = Position();
        if (_behaviorTreeAIController) {
            target = ToVector3(_behaviorTreeAIController->GetCurrentDestination());
        } else if (_defaultAiController) {
            target = _defaultAiController->GetCurrentDestination();
        }
        const Vector3 way = target - Position();
        if (ShouldHoldCurrentAiRotationTarget(way)) {
            return;
        }
        heading = Steering::HeadingOf(ToVector2(way));
    } else {
        Vector2 input = Joystick::Axes();
        const float length = glm::length(input);
        input = length > InputDeadZone ? input / length : Vector2{};
        if (Dot(input, input) < InputDeadZone) {
            input = _lastMovement;
        }
        // Until the first input, it goes the way that it faces.
        if (Dot(input, input) < InputDeadZone) {
            return;
        }
        heading = Steering::HeadingOf(input);
        if (IsLocalPlayer()) {
            heading = GetIceRailRide().TrySteer(BuildIceRailFrame(input)).value_or(heading);
        }
        _lastMovement = input;
    }
    _quaternion = Steering::ToRotation(heading);
}

bool TeamBattlePlayer::IsFrozen() const {
    const Handle<TeamBattleGameplay>& match = _match.TryGet();
    return match && (match->IsPaused || match->IsWin);
}

bool TeamBattlePlayer::IsGamePaused() const {
    const Handle<TeamBattleGameplay>& match = _match.TryGet();
    return match && match->IsPaused;
}

bool TeamBattlePlayer::PointNearPlaygroundBorder(Vector2 point, float trailThickness) const {
    const Handle<TeamBattlePlayground>& arena = _playground.TryGet();
    return arena && arena->IsPointNearPlaygroundBorder(point, trailThickness);
}

bool TeamBattlePlayer::IsPaintParticlesEnabled() const {
    return GenericPlayer::IsPaintParticlesEnabled() && _team == Team::Player;
}

TeamBattlePlayer::SpawnPose TeamBattlePlayer::GetSpawnScaleAndZ() const {
    return {CurrentScale(), 0.f};
}

// Contacts and death

void TeamBattlePlayer::OnTriggerContact(const Handle<Collider>& other) {
    if (!other || !other->IsActiveAndEnabled() || other->Owner().Tag() != GameTags::TrailCollider) {
        return;
    }
    const Handle<TeamBattleTrail> trail = other->Owner().Get<TeamBattleTrail>();
    if (trail && trail->Owner) {
        OnTrailTouched(*trail);
    }
}

void TeamBattlePlayer::OnTrailTouched(const TeamBattleTrail& trail) {
    if (_isDead) {
        return;
    }
    TeamBattlePlayer& owner = *trail.Owner;
    if (trail.OwnerTeam != _team && !owner.IsInvincible()) {
        owner.Die({.Reason = DeathReason::hit_trail, .Killer = *this});
        PlayCutTrailVfx(Position(), owner.GetColor(), owner.GetVfxAdditiveColor());
        return;
    }
    if (&owner != this || IsInvincible() || FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled()) {
        return;
    }
    // Along the wall there is no room to come home beside the trail.
    if (IsLocalPlayer() && IsAtEdge() && ZoneStatusHandler().IsNearOwnZone(Position2D(), OwnZone())) {
        return;
    }
    Die({.Reason = DeathReason::hit_own_trail});
}

void TeamBattlePlayer::Die(const DeathOptions& death) {
    if (_isDead || IsInvincible()) {
        return;
    }
    _isDead = true;
    ResetIceRailRide();
    GenericPlayer::Die(death);
    const Handle<TeamBattlePlayer> killer = death.Killer.As<TeamBattlePlayer>();
    if (killer && !killer->IsDead()) {
        killer->_train->AddEnemy({.Skin = GetSkinModel(),
                                  .OutfitId = OutfitId(),
                                  .InitialScale = Owner().LocalScale(),
                                  .TrailColor = GetColor()});
    }
    if (killer) {
        EventBus::FireKillAchieved(killer, *this, death.Reason);
    }
    if (death.Killer && IsLocalPlayer()) {
        EventBus::FireLocalPlayerKilled(death.Killer, *this);
    }
    if (IsAI()) {
        EventBus::FireBotDied(*this);
    }
    if (IsLocalPlayer()) {
        ZoneStatusHandler().UpdateZone(nullptr);
        if (_zoneManager.TryGet()) {
            std::vector<EnemyTrainData> cars;
            for (const auto& car : _train->Cars()) {
                if (car) {
                    cars.push_back(car->Data());
                }
            }
            _zoneManager->CachePlayerTrain(cars);
        }
        if (_coreGameplaySfx.TryGet()) {
            _coreGameplaySfx->PlayPlayerDie();
        }
        PlayHaptics(HapticGroups::Die, LegacyHapticGroups::PlayerDie, /*deferFrames=*/1);
    } else if (killer && killer->IsLocalPlayer()) {
        CreditKill(*killer);
    }
    _train->DestroyTrain();
    PlayDestroyVfx(GetColor(), GetVfxAdditiveColor());
    SetPlayerNameVisible(false);
    ClearTeamBattleTrails();
    StopBody();

    const bool wasAI = IsAI();
    bool pooled = false;
    if (wasAI) {
        if (_zoneManager.TryGet()) {
            pooled = _zoneManager->FinalizeBotDespawn(*this);
        } else {
            EndBotLease(/*clearExternalDelegates=*/false);
        }
    } else {
        LeaveLists();
    }
    const Handle<TeamBattleGameplay>& match = _match.TryGet();
    if (wasAI || (match && match->IsEnded)) {
        if (killer && killer->IsLocalPlayer() && match) {
            match->VisualFeedback(KillTextColor, "Kill!");
        }
    } else if (match) {
        match->Killer = killer;
        match->OnPlayerDie();
    }
    if (!pooled) {
        Destruct();
    }
}

void TeamBattlePlayer::CreditKill(TeamBattlePlayer& killer) {
    if (const Handle<TeamBattleGameplay>& match = _match.TryGet()) {
        match->IncrementKillCount();
    }
    if (XPRoadHelper::IsXPRoadEnabled()) {
        XPEconomyHelper::AddGameplayXP(FeatureManager::Configuration().XPRoad.Config().KillTap, 1);
    }
    ++killer.KillCount;
    if (killer._audioManager.TryGet()) {
        killer._audioManager->Stop(EatingSound);
    }
    if (_coreGameplaySfx.TryGet()) {
        _coreGameplaySfx->PlayKill();
    }
    PlayHaptics(HapticGroups::Kill, LegacyHapticGroups::Failure, /*deferFrames=*/1);
    const auto characters = ServiceController::TryGet<CharactersManager>();
    const Handle<CharacterModel> character = characters && characters->CanShowPowers() && killer.GetSkinModel() &&
                                                     killer.GetSkinModel()->IsCharacterPowerSkin()
                                                 ? characters->TryGetSelectedCharacter()
                                                 : nullptr;
    EventBus::FireOpponentKilled(/*opponentWasKing=*/false, character);
    EventBus::FireLocalPlayerKilledOtherPlayer(killer);
}

void TeamBattlePlayer::LeaveLists() {
    const Handle<TeamBattleZoneManager>& manager = _zoneManager.TryGet();
    if (!manager) {
        return;
    }
    if (std::ranges::find(manager->Players(), Handle<TeamBattlePlayer>(*this)) != manager->Players().end()) {
        manager->RemovePlayer(*this);
    } else if (std::ranges::find(manager->Enemies(), Handle<TeamBattlePlayer>(*this)) != manager->Enemies().end()) {
        manager->RemoveEnemy(*this);
    }
}

void TeamBattlePlayer::PlayWin() {
    StopBody();
    _skinAnimator->SetTrigger("Win");
    StopEatingFeedback();
    FinishGame();
    ZoneStatusHandler().UpdateZone(nullptr);
}

// Looks

void TeamBattlePlayer::SetupVfx() {
    GenericPlayer::SetupVfx();
    _newVfxView->SetStencilRef(static_cast<int>(_team) + 1);
    if (_trailRenderQueue == 0) {
        _trailRenderQueue = TeamBattleTrailRenderQueue::Claim(_teamColor);
    }
    if (const Handle<PlayerTrailView> trail = GetPlayerTrailView()) {
        trail->SetOverlapRenderQueue(_trailRenderQueue);
        trail->SetTrailColor(VfxColorProvider());
    }
}

void TeamBattlePlayer::SetupSkinView(AssetLease<SkinViewConfig> skinLease) {
    GenericPlayer::SetupSkinView(std::move(skinLease));
    DisposeNodeOf(std::exchange(_skinView, nullptr));
    _skinView = GetSkinViewConfig()->Instantiate(*_skinContainer);
    _skinView->SetSkinLOD(IsAI() ? SkinLODType::Medium : SkinLODType::High, /*setupSkinVfx=*/true,
                          /*forceDefaultContext=*/true, 0.f, /*castsShadow=*/false);
    _skinView->SetSoftbodyEnabled(!(IsAI() && GetSkinModel()->IsCube()));
    _skinView->Owner().SetLocalPosition(SkinPosition);
    _skinView->CaptureRestPose();
    _skinView->SetIsInGameplay(true);
}

Color TeamBattlePlayer::GetColor() const {
    return TeamBattlePlayerConfig::Get().ColorOf(_teamColor);
}

Color TeamBattlePlayer::GetOppositeColor() const {
    return TeamBattlePlayerConfig::Get().ColorOf(OppositeOf(_teamColor));
}

Color TeamBattlePlayer::GetHudColor() const {
    return TeamBattlePlayerConfig::Get().HudOf(_teamColor);
}

ZoneVfxColors TeamBattlePlayer::GetZoneVfxColor() const {
    return {};
}

Color TeamBattlePlayer::GetVfxTrailColor() const {
    return TeamBattlePlayerConfig::Get().TrailOf(_teamColor);
}

Color TeamBattlePlayer::GetVfxAdditiveColor() const {
    return TeamBattlePlayerConfig::Get().AdditiveOf(_teamColor);
}

Color TeamBattlePlayer::GetVfxColor(VfxColorType type) const {
    switch (type) {
    case VfxColorType::DefaultTrailColor:
        return GetVfxTrailColor();
    case VfxColorType::DefaultAdditiveColor:
        return GetVfxAdditiveColor();
    default:
        return GetColor();
    }
}

Ref<IVfxColorProvider> TeamBattlePlayer::VfxColorProvider() const {
    return MakeRef<SolidVfxColorProvider>(GetColor(), GetVfxTrailColor(), GetVfxAdditiveColor());
}

// The train

Handle<IEnemyTrain> TeamBattlePlayer::Train() const {
    return _train;
}

Handle<Node> TeamBattlePlayer::InitialWagonTarget() const {
    return _train->InitialWagonTarget();
}

void TeamBattlePlayer::SetInitialWagonTarget(Handle<Node> target) {
    _train->SetInitialWagonTarget(std::move(target));
}

} // namespace Corvel
