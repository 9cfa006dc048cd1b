/*
 * Takes a player through a match: it binds a zone, spawns the player, brings it back after a
 * death, ends its game and clears it away. The zone has to be set before `Init`, which reads the
 * start position from it. A spawn begins with an animation, and `SetPlayerStarted` completes it
 * and raises `Started`. `Respawn` stands the player up in its own zone if it can, and otherwise
 * raises `RespawnRequested` and leaves the revival to `FallbackSpawn`.
 */
#include "gameplay/match/player/Player.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "characters/model/ICharacterModel.h"
#include "core/assets/AssetLease.h"
#include "core/signals/EventBus.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/crown/PlayerCrown.h"
#include "gameplay/match/player/parts/OpenTrail.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomHeadAgent.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {
namespace {

/// The local player drops in from this far above the arena.
constexpr float SpawnZ = -75.f;
constexpr float SpawnHeading = 270.f;
constexpr float RespawnHeading = 225.f;

void PlaceAtOrigin(ZoneBase& zone) {
    zone.Owner().SetLocalPosition({});
    // Follows the move, since bounds reckoned before it would describe the old place.
    zone.RefreshZoneBounds();
}

} // namespace

Player::Player() : GenericPlayer(std::make_unique<GameplayZoneStatusHandler>()) {}

Player::~Player() = default;

void Player::InitCharacterModel(Ref<ICharacterModel> characterModel) {
    _characterModel = std::move(characterModel);
}

void Player::InitZone(ZoneBase& zone) {
    PlaceAtOrigin(zone);
    // Sets the zone that `PlayerZone` returns, so the lines that read its offset or bind its owner
    // have to come after.
    GenericPlayer::InitZone(zone);
    Owner().SetPosition(ToVector3(PlayerZone()->Offset));
    RememberPosition();
    PlayerZone()->BindOwner(*this);
    StartPosition = GetStartPosition();
    StartRotation = GetStartRotation(/*isRespawn=*/false);
    _firstZoneUpdate = true;
}

// Unlike `InitZone`, this leaves the player where it stands and neither changes its id nor binds
// the zone to it.
void Player::UpdateZone(ZoneBase& zone) {
    PlaceAtOrigin(zone);
    GenericPlayer::UpdateZone(zone);
}

void Player::Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel, AssetLease<SkinViewConfig> skinLease,
                  std::string outfitId, int initialSizeLevel) {
    // Has to come before `GenericPlayer::Init`, because the profile is moved into that call and
    // can't be read afterwards.
    _isEnemyTrainSpeedboostEnabled = profileModel->isLocalPlayer && CurrentGameMode() == GameMode::Default &&
                                     FeatureManager::Configuration().EnemyTrainSpeedboost.IsEnabled();
    GenericPlayer::Init(std::move(profileModel), std::move(skinModel), std::move(skinLease), std::move(outfitId),
                        initialSizeLevel);
    _xpPaintCollected = 0.f;
    _zoneExitTime = NotOutside;
    _suppressZoneHopUntil = 0.f;
    StartPosition = GetStartPosition();
    StartRotation = GetStartRotation(/*isRespawn=*/false);
    // Without a borders controller `_initialRadius` keeps the value it had.
    if (const auto borders = ServiceController::TryGet<GameplayBordersController>()) {
        _initialRadius = borders->PlayerWallColliderRadius();
    }
    SetInitialSizeLevel(initialSizeLevel);
    SetupHeadAgent();
    if (IsLocalPlayer()) {
        InitLocalPlayer();
    }
}

void Player::InitLocalPlayer() {
    InitializeSpeed();
    SetupSpeedboost();
    UpdateKillCount(0);
    _coinsCollected = 0;
    SetPlayerNameVisible(false);
    PlaceAtStart();
    // Follows `PlaceAtStart`, because the target is copied from the body's rotation. In the other
    // order, a turn made by the placing would leave the player steering back to its old heading.
    ResetSteering();
    HoldCameraOnPlayer();
    EventBus::GameFinishedAllModes.Subscribe(this, &Player::OnGameOver);
    ListenToPauses();
    if (const auto bots = ServiceController::TryGet<AbstractBotsController>()) {
        bots->ResetTrackMaxConcurrentBots();
    }
    RefreshTrail();
    _openTrail->SetupCollider();
    BeginSpawnAnimation(/*isRespawn=*/false);
    PlayerZone()->PlayIntroductionInflateAnimation();
}

// Serves for setting up and for tearing down: the old behaviour is disposed of first, and with the
// flag off nothing replaces it. `DisposeSpeedboost` relies on this.
void Player::SetupSpeedboost() {
    if (_speedboost) {
        _speedboost->Dispose();
    }
    _speedboost = _isEnemyTrainSpeedboostEnabled ? MakeRef<EnemyTrainSpeedboostBehavior>(*this) : nullptr;
}

void Player::DisposeSpeedboost() {
    _isEnemyTrainSpeedboostEnabled = false;
    SetupSpeedboost();
}

// Replaces an earlier agent, so a second `Init` doesn't leave two for one head. Without a
// collision world the player simply has none.
void Player::SetupHeadAgent() {
    DisposeHeadAgent();
    if (CustomCollisionController* world = CustomCollisionController::GetInstance()) {
        _headAgent = world->CreateAgent(*this, *_rigidBody, _wallCollider, _killCollider);
    }
}

void Player::DisposeHeadAgent() {
    // The member is emptied before `Dispose` runs, so a second call finds nothing to do, while the
    // local reference keeps the agent alive until it is done.
    if (const Ref<CustomHeadAgent> agent = std::exchange(_headAgent, nullptr)) {
        agent->Dispose();
    }
}

// The cast isn't checked, so `InitZone` and `UpdateZone` must be given a `Zone`. With no zone set
// the result is an empty handle, which `OnDispose` tests for.
Handle<Zone> Player::PlayerZone() const {
    return static_cast<Zone*>(OwnZone().Get());
}

Vector3 Player::GetStartPosition() const {
    return ToVector3(PlayerZone()->Offset, SpawnZ);
}

// The heading is a turn about z, the axis that points out of the arena, so the body stays flat in
// the plane of play.
Vector3 Player::GetStartRotation(bool isRespawn) {
    return {0.f, 0.f, isRespawn ? RespawnHeading : SpawnHeading};
}

// Lifts a body by half of what it has grown beyond scale 1, negative z being up: scale 1 gives 0,
// and scale 3 gives -1.
Player::SpawnPose Player::GetSpawnScaleAndZ() const {
    return {_currentScale, (_currentScale - 1.f) * -0.5f};
}

void Player::BeginSpawnAnimation(bool isRespawn) {
    StartSpawning();
    // Nothing awaits the animation, so the lifetime token is what ties it to this player.
    PlaySpawnAnimation(isRespawn, LifetimeToken()).Forget();
}

void Player::OnSpawnAnimationComplete(bool /*isRespawn*/) {
    SetPlayerStarted();
}

void Player::SetPlayerStarted() {
    FinishSpawning();
    RememberPosition();
    _crown->Refresh();
    _newVfxView->SetVfxEnabled(true, this);
    // The player may have died by the time the start completes, and a dead one gets no crown.
    if (!_isDead) {
        _crown->AllowAfterDelay();
    }
    Started.Raise(*this);
}

void Player::Respawn() {
    PlaceAtOrigin(*OwnZone());
    const auto debugger = ServiceController::TryGet<PlayerDebugger>();
    // A zone handed to the killer is the killer's ground now: standing up in it, the player would die there again.
    const bool hasSurrendered = !OwnZone()->Owner().ActiveSelf();
    const bool wantsNewZone = hasSurrendered || (debugger && debugger->ForceNewRespawn());
    const auto spot = wantsNewZone ? std::nullopt : OwnZone()->TryFindZoneCenter(OwnZone()->ZonePoints());
    if (!spot) {
        // The player is still dead on this path: no death is cleared and no animation begins.
        // Whoever answers has to see to a place and then to the revival.
        RespawnRequested.Raise();
        return;
    }
    if (IsLocalPlayer()) {
        _speedModel->ResetAngularMultipliers();
    }
    Owner().SetPosition2D(*spot);
    StartPosition = Position();
    StartRotation = GetStartRotation(/*isRespawn=*/true);
    // Tells the handler at once, as it could otherwise still name the zone of the death until the
    // next physics step tests the position.
    ZoneStatusHandler().UpdateZone(OwnZone());
    ComeBackToLife();
    BeginSpawnAnimation(/*isRespawn=*/true);
}

// Chooses no position and sets no zone, so both must be in order before the call.
void Player::FallbackSpawn() {
    ComeBackToLife();
    _lastMovement = {};
    if (_newVfxView->IsVfxEnabled()) {
        _newVfxView->ResetVfx();
    }
    BeginSpawnAnimation(/*isRespawn=*/true);
}

void Player::ComeBackToLife() {
    ClearDeath();
    ResetIceRailRide();
    Owner().SetActive(true);
    // The death effect has used up the old skin.
    if (_newVfxView->IsVfxEnabled()) {
        ApplySkin();
    }
}

void Player::OnGameOver(GameMode /*mode*/) {
    FinishGame();
    RedeemGameplayCurrencies();
    // Undoes the subscription of `InitLocalPlayer`, so a later end of game doesn't redeem the
    // currencies again.
    EventBus::GameFinishedAllModes.Unsubscribe(this, &Player::OnGameOver);
}

void Player::ListenToPauses() {
    EventBus::GamePausedResumedAllModes.Unsubscribe(this, &Player::OnGamePausedResumed);
    EventBus::GamePausedResumedAllModes.Subscribe(this, &Player::OnGamePausedResumed);
}

// Pausing silences the haptics in either case, but resuming skips a dead player, who would
// otherwise feel again what was running before its death.
void Player::OnGamePausedResumed(bool isPaused) {
    if (!IsLocalPlayer() || !_hapticController.TryGet()) {
        return;
    }
    if (isPaused) {
        _hapticController->PauseContinuous();
    } else if (!_isDead) {
        _hapticController->ResumeContinuous();
    }
}

bool Player::IsGamePaused() const {
    return _gameManager.TryGet() && _gameManager->IsPaused();
}

// Without a game manager the mode is `None`, which in `Init` also keeps the speed boost off.
GameMode Player::CurrentGameMode() const {
    return _gameManager.TryGet() ? _gameManager->CurrentGameMode() : GameMode::None;
}

Handle<IEnemyTrain> Player::Train() const {
    return _train;
}

Handle<Node> Player::InitialWagonTarget() const {
    return _train->InitialWagonTarget();
}

void Player::SetInitialWagonTarget(Handle<Node> target) {
    _train->SetInitialWagonTarget(std::move(target));
}

EnemyTrainData Player::CreateEnemyTrainData() const {
    return {GetSkinModel(), OutfitId(), Owner().LocalScale(), OwnZone() ? OwnZone()->GetColor() : GetZoneColor()};
}

void Player::OnDispose() {
    const Handle<Zone> zone = PlayerZone();
    // A zone that is bound to another player by now is left alone: it neither dies nor goes back
    // to the pool with this one.
    const Handle<Zone> ownZone = zone && zone->OwnerPlayer() == this ? zone : nullptr;
    // An idle shell still carries the id of its last bot, which may be another's by now.
    const bool isInMatch = IsLocalPlayer() || _isBotLeaseActive;
    // The zone and the lease state were read above because ending the lease may change them.
    EndBotLease(/*clearExternalDelegates=*/false);
    _botLeaseWatcher.Dispose();
    DisposeHeadAgent();
    DisposeSpeedboost();
    if (_crown) {
        _crown->Clear();
    }
    if (_train) {
        _train->DestroyTrain();
    }
    if (ownZone) {
        ownZone->Die();
    }
    if (isInMatch) {
        LeaveMatch();
    }
    GenericPlayer::OnDispose();
    if (ownZone) {
        // Comes last, once the base has dropped its zone subscriptions, so this player no longer
        // reacts to zone signals when the zone can be used again.
        ZoneManager::ReturnZoneOrDestroy(ownZone);
    }
}

// Also runs for the local player. The container is looked up by id, which is why an idle body must
// not get here: its old id could destroy the container of the bot that has it now.
void Player::LeaveMatch() {
    if (_zoneManager.TryGet()) {
        _zoneManager->FinalizeBotDespawn(*this, /*returnToPool=*/false);
    }
    if (const auto containers = ServiceController::TryGet<GameplayContainerController>()) {
        containers->DestroyContainer(ContainerEnum::Player, OwnerID());
    }
}

} // namespace Corvel
