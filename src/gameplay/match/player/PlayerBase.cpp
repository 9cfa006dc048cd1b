/*
 * Holds what a player needs regardless of how it plays: setup and release of its resources, the
 * spawn and finish flags, wall contact, and the two point lists that form its trail. Init prepares
 * the player's match state, while BeginBotLease and EndBotLease reset a shell between uses without
 * destroying it. The trail lists are parallel: whatever adds to _points adds to _returnPoints too,
 * and ClearTrailPoints empties both. ReleaseShellResources gives back what Init acquired and is
 * also part of OnDispose.
 */
#include "gameplay/match/player/PlayerBase.h"

#include "characters/CharacterController.h"
#include "core/assets/AssetLease.h"
#include "core/logging/VandorLogger.h"
#include "economy/CurrenciesController.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"
#include "ui/playerhud/PlayerHudLease.h"
#include "utils/geometry/FastInverseSqrUtils.h"

namespace Corvel {
namespace {

// A starting capacity that spares reallocations while driving, not a limit on the trail's length.
constexpr std::size_t TrailPointsCapacity = 512;
// The wall is recognised by its node's name, so renaming that node would stop edge contact from
// being noticed.
constexpr std::string_view ArenaWallName = "Playground View";
/// Nearer than this, the player stands on the rim and its trail may begin where it is.
constexpr float OnRimDistanceSqr = 0.05f;
constexpr float RimInset = 0.05f;

bool IsArenaWall(const Handle<Collider>& collider) {
    return collider && collider->Owner().Name() == ArenaWallName;
}

} // namespace

// The lease object exists from the start, though empty, so the skin methods can dereference
// _skinLease without a null test.
PlayerBase::PlayerBase() : _skinLease(std::make_unique<AssetLease<SkinViewConfig>>()) {
    _points.reserve(TrailPointsCapacity);
    _returnPoints.reserve(TrailPointsCapacity);
}

// Defined here because deleting the object behind a unique_ptr needs its complete type, which this
// file includes.
PlayerBase::~PlayerBase() = default;

void PlayerBase::OnWake() {
    _rigidBody->TriggerEntered.Subscribe(this, &PlayerBase::OnTriggerContact);
    _rigidBody->CollisionEntered.Subscribe(this, &PlayerBase::OnCollisionEnter);
    _rigidBody->CollisionExited.Subscribe(this, &PlayerBase::OnCollisionExit);
}

void PlayerBase::Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel,
                      AssetLease<SkinViewConfig> skinLease, std::string outfitId, int /*initialSizeLevel*/) {
    ResetMatchTallies();
    // The profile model must be in place before the steps below, as IsLocalPlayer reads it and
    // would answer false without it. The skin model must likewise precede the shadow, which takes
    // its size from it.
    _playerModel = std::move(profileModel);
    SetupSkinModel(std::move(skinModel), std::move(outfitId));
    SetupHud();
    SetupVfx();
    _shadow->Setup(_skinModel->IngameShadowSize());
    if (ShowShadowOnInit()) {
        _shadow->Show(true, /*animate=*/false);
    }
    AddMinimapIconsToRenderer();
    SetupInvincibilityMode();
    SetupSkinView(std::move(skinLease));
    if (_paintParticlesManager) {
        _paintParticlesManager->Owner().SetActive(IsPaintParticlesEnabled());
        InitPaintParticles();
    }
}

void PlayerBase::BeginBotLease() {
    // Lets Destruct work again on a shell that is being reused.
    _isDestructed = false;
    ResetMatchTallies();
    ResetLifeState();
    _skinContainer->SetActive(true);
    _mainCollider->SetEnabled(true);
    StopBody();
}

void PlayerBase::EndBotLease(bool clearExternalDelegates) {
    // The tallies are dropped, not paid out. Only Respawned and Hidden lose their subscribers, and
    // only if the caller asks for it.
    DiscardGameplayCurrencies();
    ResetLifeState();
    if (clearExternalDelegates) {
        Respawned.Clear();
        Hidden.Clear();
    }
}

void PlayerBase::ResetMatchTallies() {
    // Lifetime counts from this moment, so it starts again with each Init and each bot lease.
    _initTime = Time::Now();
    _xpGained = 0;
    _avgZoneGain = 0.f;
    _lastZoneOwned = 0.f;
    _pumpUsed = 0;
    _hudPresented = true;
}

// Runs at both ends of a bot lease, so neither trail points nor flags pass from one use to the
// next.
void PlayerBase::ResetLifeState() {
    ClearTrailPoints();
    ClearColliderCache();
    _trailColliderPoints.clear();
    AtEdgeSinceLastLoop = false;
    _isAtEdge = false;
    _isStarted = false;
    _isFinished = false;
    _isPumping = false;
    _isInvincible = false;
    _isInvincibleSilent = false;
    _suppressEnemyTrainReveal = false;
}

void PlayerBase::Destruct() {
    // Sets the flag and reads its old value in one step, so a repeated call only logs a warning
    // and the node is destroyed once.
    if (std::exchange(_isDestructed, true)) {
        VandorLogger::LogWarning(fmt::format("Trying to destroy Player '{}' multiple times.", ID()),
                                 LogCategory::Player, this);
        return;
    }
    Destroy(Owner());
}

void PlayerBase::OnDispose() {
    if (_characterController) {
        _characterController->Dispose();
    }
    if (_speedModel) {
        _speedModel->Dispose();
    }
    ReleaseShellResources();
    if (_paintParticlesManager) {
        _paintParticlesManager->Dispose();
    }
}

void PlayerBase::ReleaseShellResources() {
    // Must be read first: resetting _playerModel below makes IsLocalPlayer return false, and the
    // local player would then skip its unsubscribe and be removed from the minimap as an enemy.
    const bool wasLocal = IsLocalPlayer();
    Tween::KillAll(Owner());
    if (_hudLease) {
        _hudLease->Release();
    }
    _hudPresented = true;
    if (const auto profiles = ServiceController::TryGet<ProfileController>(); profiles && _playerModel) {
        profiles->ReleaseProfilePictureInUse(_playerModel->profilePicture);
        if (!_playerModel->isLocalPlayer) {
            profiles->ReleaseNameInUse(_playerModel->playerName);
        }
        // With the model gone, a second release skips this block and doesn't give back the picture
        // or name again.
        _playerModel.Reset();
    }
    if (const auto debugger = ServiceController::TryGet<PlayerDebugger>(); debugger && wasLocal) {
        debugger->OnPlayerInvincibilityChanged.Unsubscribe(this, &PlayerBase::OnInvincibilityChanged);
    }
    if (_minimapController.IsValid()) {
        if (wasLocal) {
            _minimapController->SetPlayerTransform(nullptr);
        } else {
            _minimapController->RemoveEnemy(Owner());
        }
    }
    RemoveSkin();
}

void PlayerBase::AddMinimapIconsToRenderer() {
    const Handle<MinimapController> minimap = _minimapController.TryGet();
    if (!minimap) {
        return;
    }
    if (IsLocalPlayer()) {
        minimap->SetPlayerTransform(Owner());
    } else {
        minimap->AddEnemy(Owner(), GetZoneColor());
    }
}

void PlayerBase::SetupInvincibilityMode() {
    const auto debugger = ServiceController::TryGet<PlayerDebugger>();
    if (!debugger || !IsLocalPlayer()) {
        return;
    }
    // The signal reports changes only, so the current state is copied right after subscribing.
    // ReleaseShellResources removes the subscription.
    debugger->OnPlayerInvincibilityChanged.Subscribe(this, &PlayerBase::OnInvincibilityChanged);
    _isInvincible = debugger->PlayerInvincible();
    _isInvincibleSilent = debugger->PlayerInvincibleSilent();
}

void PlayerBase::OnInvincibilityChanged(bool invincible, bool silent) {
    _isInvincible = invincible;
    _isInvincibleSilent = silent;
}

const std::string& PlayerBase::Name() const {
    return Owner().Name();
}

// Also false before Init and after ReleaseShellResources, when there is no model.
bool PlayerBase::IsLocalPlayer() const {
    return _playerModel && _playerModel->isLocalPlayer;
}

const std::string& PlayerBase::PlayerName() const {
    return _playerModel->playerName;
}

float PlayerBase::Lifetime() const {
    return Time::Now() - _initTime;
}

// The two flags describe three phases: both false while spawning, started while playing, finished
// after FinishGame. They are never both true.
void PlayerBase::StartSpawning() {
    _isStarted = false;
    _isFinished = false;
}

void PlayerBase::FinishSpawning() {
    _isStarted = true;
    _isFinished = false;
}

void PlayerBase::FinishGame() {
    _isStarted = false;
    _isFinished = true;
    // No further step will slow the body down.
    StopBody();
}

void PlayerBase::Die(const DeathOptions& /*death*/) {
    Hidden.Raise(true);
}

Vector3 PlayerBase::Position() const {
    return Owner().Position();
}

Vector2 PlayerBase::Position2D() const {
    return Owner().Position2D();
}

Vector2 PlayerBase::CurrentVelocity() const {
    return _rigidBody ? _rigidBody->Velocity : Vector2{};
}

void PlayerBase::StopBody() {
    if (_rigidBody) {
        _rigidBody->Velocity = {};
    }
}

Handle<PlayerSpeedModel> PlayerBase::SpeedModel() const {
    return _speedModel;
}

// The search includes inactive children and its result is kept until the cache is cleared, so a
// collider added in between is missing from it.
std::span<const Handle<Collider>> PlayerBase::GetAllColliders() {
    if (_cachedColliders.empty()) {
        _cachedColliders = Owner().GetAllInChildren<Collider>(Search::IncludeInactive);
    }
    return _cachedColliders;
}

void PlayerBase::OnCollisionEnter(const Handle<Collider>& other) {
    if (IsLocalPlayer() && IsArenaWall(other)) {
        // This flag follows the contact and ends with it, while AtEdgeSinceLastLoop stays set
        // after the player leaves the wall, until a loop or takeover resets it.
        _isAtEdge = true;
        AtEdgeSinceLastLoop = true;
    }
}

void PlayerBase::OnCollisionExit(const Handle<Collider>& other) {
    if (IsLocalPlayer() && IsArenaWall(other)) {
        _isAtEdge = false;
    }
}

float PlayerBase::TrailThickness() const {
    // Half the node's width scale, so the trail widens as the player grows: a scale of 2 gives 1.
    return Owner().LocalScale().x * 0.5f;
}

void PlayerBase::AddCurrentPositionToTrail() {
    if (_isFinished || _isDead) {
        return;
    }
    const Vector2 head = Position2D();
    // The first point takes its right edge from the return tracker, as there is no previous point
    // to give a direction. Later edges lie one trail thickness to the side of the latest step,
    // however long that step was.
    const Vector2 rightEdge = _points.empty()
                                  ? _returnTracker->Position2D()
                                  : head - Normalized(Perpendicular(head - _points.back())) * TrailThickness();
    _points.push_back(head);
    _returnPoints.push_back(rightEdge);
    CheckLastTrailPointsEdgeProximity();
}

void PlayerBase::CheckLastTrailPointsEdgeProximity() {
    // Only the newest point is tested, so this has to run after each point that should count. Once
    // the flag is set, the border test is skipped.
    if (!AtEdgeSinceLastLoop && !_points.empty()) {
        AtEdgeSinceLastLoop = PointNearPlaygroundBorder(_points.back(), TrailThickness());
    }
}

// Gives a trail a beginning on the outline when the player is outside without having crossed it.
// Nothing is added if the position is inside, if no boundary point is found, or if the rim is
// within about 0.22 units, the root of OnRimDistanceSqr.
void PlayerBase::StartTrailOnRim(const ZoneBase& zone, Vector2 position) {
    if (zone.IsPointInside(position)) {
        return;
    }
    const auto rim = ZoneUtils::TryGetNearestBoundaryPoint(zone.ZonePoints(), position);
    if (!rim || rim->DistanceSq <= OnRimDistanceSqr) {
        return;
    }
    // Just inside, as a trail that leaves the zone begins, so that its first step crosses the outline.
    const Vector2 start = rim->Point + FastInverseSqrUtils::FastNormalized(rim->Point - position) * RimInset;
    // With the player at (5, 0) and the nearest rim point at (3, 0), the start is about (2.95, 0).
    // The player's own position is not added here.
    _points.push_back(start);
    _returnPoints.push_back(start + ToVector2(Owner().Right()) * TrailThickness());
}

void PlayerBase::ClearTrailPoints() {
    // Clearing keeps the reserved capacity for the next trail.
    _points.clear();
    _returnPoints.clear();
}

Handle<SkinModel> PlayerBase::GetSkinModel() const {
    return _skinModel;
}

Ref<SkinViewConfig> PlayerBase::GetSkinViewConfig() const {
    return _skinLease->Asset();
}

AssetLease<SkinViewConfig> PlayerBase::ShareSkinLease() const {
    return _skinLease->Share();
}

void PlayerBase::SetupSkinModel(Ref<SkinModel> skinModel, std::string outfitId) {
    _skinModel = std::move(skinModel);
    _outfitId = std::move(outfitId);
}

void PlayerBase::SetupSkinView(AssetLease<SkinViewConfig> skinLease) {
    // An existing skin is reported as an error but still replaced.
    if (_skinLease->IsValid()) {
        VandorLogger::LogError(
            "Replacing already existing skin. You should probably use the UpdateSkin method in such case.",
            LogCategory::Player);
    }
    *_skinLease = std::move(skinLease);
}

void PlayerBase::RemoveSkin() {
    *_skinLease = {};
    // The member is nulled before its node is disposed, so it never points to a view that is gone.
    DisposeNodeOf(std::exchange(_skinView, nullptr));
}

void PlayerBase::AddXpGained(int amount) {
    _xpGained += std::max(amount, 0);
}

void PlayerBase::RedeemGameplayCurrencies() {
    if (_xpGained > 0 && XPRoadHelper::IsXPRoadEnabled()) {
        // The gain is zeroed as it is paid, so a second call adds nothing. While the XP road is
        // disabled, it stays until ResetMatchTallies.
        CurrenciesController::AddCurrency(Currency::XP, std::exchange(_xpGained, 0), Placement::gameplay);
    }
}

} // namespace Corvel
