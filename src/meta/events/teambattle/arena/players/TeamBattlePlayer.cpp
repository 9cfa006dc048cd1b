/*
 * Carries a team arena player through its life: joining a zone, spawning, being steered by a brain
 * and, for a bot, being leased out as a reusable shell. InitZone takes the team and colour from
 * the zone, while Init sets up the trail, speed model and brain. BeginBotLease gives a used shell
 * a fresh state and EndBotLease takes down what a lease holds, so a change to one usually needs a
 * matching change to the other. The local player shares Init but has no lease, and finishes
 * spawning after an animation.
 */
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include "core/assets/AssetLease.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/train/TeamBattleTrain.h"
#include "gameplay/bots/adaptive/AdaptiveBotsManager.h"
#include "gameplay/bots/adaptive/AdaptiveDifficultyRemoteConfig.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattleAI.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrail.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZoneScanner.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {
namespace {

constexpr float SpawnZ = -75.f;
constexpr float RespawnHeading = 225.f;
constexpr float WallColliderRadius = 1.f;
constexpr float ZoneParticleShade = 0.7f;

} // namespace

TeamBattlePlayer::TeamBattlePlayer() : GenericPlayer(std::make_unique<TeamBattleZoneStatusHandler>()) {}

TeamBattlePlayer::~TeamBattlePlayer() = default;

Handle<TeamBattleZone> TeamBattlePlayer::TeamZone() const {
    return OwnZone().As<TeamBattleZone>();
}

// Life cycle

void TeamBattlePlayer::InitZone(ZoneBase& zone) {
    GenericPlayer::InitZone(zone);
    // The cast is unchecked, so the zone passed in must be a TeamBattleZone.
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
    // Init and BeginBotLease both come here, so a model from the earlier call is disposed first.
    if (_speedModel) {
        _speedModel->Dispose();
    }
    const TeamBattlePlayerConfig& config = TeamBattlePlayerConfig::Get();
    _speedModel = IsLocalPlayer() ? MakeRef<PlayerSpeedModel>(config.PlayerSpeed, config.PlayerRotationSpeed, 1.f)
                                  : MakeRef<PlayerSpeedModel>(config.AISpeed, config.AIRotationSpeed, 1.f);
}

void TeamBattlePlayer::SpawnConfirmed() {
    // A bot plays no spawn animation here and is done at once. For the local player,
    // FinishSpawning waits for OnSpawnAnimationComplete.
    if (!IsLocalPlayer()) {
        _newVfxView->SetVfxEnabled(true, this);
        SetPlayerNameVisible(true);
        FinishSpawning();
        return;
    }
    StartSpawning();
    StartPosition = ToVector3(Position2D(), SpawnZ);
    // A revive uses the fixed heading of 225 degrees; a first spawn keeps the rotation the node
    // has.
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
    // After a revive the manager brings the train back, as it holds the cars that MournLocalPlayer
    // handed it at death.
    if (IsReviveSpawn && _zoneManager.TryGet()) {
        _zoneManager->SpawnPlayerTrain(*this, LifetimeToken()).Forget();
        return;
    }
    GenericPlayer::RevealTrainAfterSpawn();
}

void TeamBattlePlayer::CreateBrain() {
    // Dropping first keeps the two controllers exclusive: at most one is set at a time.
    DropBrains();
    const auto& adaptive = FeatureManager::Configuration().AdaptiveDifficultyConfig;
    const auto bots = ServiceController::TryGet<AdaptiveBotsManager>();
    // The local player fails this test and gets the default brain, whose UpdateAI does nothing
    // while IsAI() is false.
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
    // The member is emptied before the brain is reset, so nothing called from there can reach the
    // old brain through this player.
    if (const Ref<TeamBattleAI> brain = std::exchange(_defaultAiController, nullptr)) {
        brain->ResetForReuse();
    }
    if (const Ref<BehaviorTreeAIController> brain = std::exchange(_behaviorTreeAIController, nullptr)) {
        brain->Dispose();
    }
}

void TeamBattlePlayer::ListenToGameMode() {
    // Both Init and BeginBotLease call this; the flag keeps the second call from subscribing
    // twice.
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
    // A shell leased again while its last lease is still active is taken down first. Outside
    // subscribers stay on.
    if (_isBotLeaseActive) {
        EndBotLease(/*clearExternalDelegates=*/false);
    }
    _isBotLeaseActive = true;
    GenericPlayer::BeginBotLease();
    // EndBotLease disposes the speed model and drops the brain. The model is rebuilt here, while
    // the brain returns through CreateBrain, which Init calls.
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
    // A bot killed before its lease was completed must not go on to finish spawning.
    if (IsAI() && !_isDead) {
        FinishSpawning();
    }
}

void TeamBattlePlayer::EndBotLease(bool clearExternalDelegates) {
    if (!IsAI()) {
        return;
    }
    // The flag lets this teardown run once for each lease, so a new lease, a death, disposal and
    // CleanUp may all call the method without repeating it.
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
    // From here on the code runs for a bot even with no lease active. CleanUp asks for the
    // clearing; a lease that merely ends keeps the subscribers for the shell's next use.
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
    // EndBotLease returns early for a player that is not AI, and skips the trails when no lease is
    // active, so they are cleared here as well.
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
    // Destroying this player's node takes its children with it; a trail collider parented
    // elsewhere would stay behind.
    if (_trailCollider && _trailCollider->Owner().Parent() != &Owner()) {
        Destroy(_trailCollider->Owner());
    }
    // EndBotLease has done this for a bot with an active lease; for the local player this is the
    // call that counts.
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

} // namespace Corvel
