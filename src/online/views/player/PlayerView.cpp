/*
 * Shows one player of a match: the body with its spawn and death animations, the name tag, the
 * minimap mark, the edge effects, and the area that the session predicts around the viewer.
 * Activation subscribes to the events and prepares the visuals; the updates then decide when the
 * player drops in, and the late updates tend the effects, the tag and the reset after a wrong
 * prediction. A death may be shown from the predicted frame before its verified event comes, and
 * the flags that the handlers share keep it from being shown twice.
 */
#include "online/views/player/PlayerView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/GameplaySoundsConfig.h"
#include "engine/async/Waits.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/PlayerDataModel.h"
#include "gameplay/vfx/player/PlayerParticlesManager.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/party/PartyModeService.h"
#include "online/simulation/Frame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/views/camera/SceneViewContext.h"
#include "online/views/camera/ViewStencilIdService.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/TeamViewOrientation.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/effects/PlayerEdgeSparksVfxController.h"
#include "online/views/effects/PlayerSlingshotVfxController.h"
#include "online/views/effects/PlayerVfxController.h"
#include "online/views/kit/EntityViewUpdater.h"
#include "online/views/player/SkinLoader.h"
#include "online/views/zones/ZoneView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/playerhud/PlayerHudLease.h"
#include "ui/playerhud/PlayerHudView.h"
#include "ui/playerhud/PlayerHudViewsPool.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float OnScreenHalfSize = 2.f;
constexpr float PredictionAreaFactor = 1.1f;
constexpr float RespawnCameraReturnSeconds = 1.f;
constexpr float SquashGrowSeconds = 0.2f;
constexpr float SquashVanishSeconds = 0.033f;
constexpr float SquashWidth = 1.3f;

} // namespace

PlayerView::PlayerView() = default;
PlayerView::~PlayerView() = default;

// Decides how a player comes into view. One already active is shown at once, and without a
// countdown the drop is played. During a countdown the drop waits until the time left falls to
// MinSpawnWindowSeconds, and is still played within the tolerance below that; later there is no
// time for it. If the window were 1 s and the tolerance 0.2 s, 1.5 s left would wait, 0.9 s would
// animate and 0.5 s would show at once.
SpawnVisualsMode PlayerView::ResolveSpawnVisuals(bool isActive, bool hasCountdown, float remainingSeconds) {
    if (isActive || !hasCountdown) {
        return isActive ? SpawnVisualsMode::Instant : SpawnVisualsMode::Animate;
    }
    if (remainingSeconds > MinSpawnWindowSeconds) {
        return SpawnVisualsMode::Wait;
    }
    return remainingSeconds >= MinSpawnWindowSeconds - SpawnLateToleranceSeconds ? SpawnVisualsMode::Animate
                                                                                 : SpawnVisualsMode::Instant;
}

void PlayerView::Wire(Handle<Node> playerVisuals, Handle<GameplayShadowView> shadow, Handle<SkinLoader> skinLoader,
                      float referenceOrthoSize) {
    _playerVisuals = std::move(playerVisuals);
    _shadow = std::move(shadow);
    _skinLoader = std::move(skinLoader);
    _referenceOrthoSize = referenceOrthoSize;
}

void PlayerView::SetEffects(Handle<PlayerVfxController> vfx, Handle<PlayerEdgeSparksVfxController> edgeSparks,
                            Handle<PlayerSlingshotVfxController> slingshot) {
    _vfxController = std::move(vfx);
    _edgeSparksController = std::move(edgeSparks);
    _slingshotVfxController = std::move(slingshot);
}

void PlayerView::OnActivate(const Frame& frame) {
    _isLocalViewTarget = LocalPlayerViewUtils::IsLocalViewTarget(&frame, Entity());
    _applyAlternativeVisuals = frame.Has<DuplicatedSkin>(Entity());
    Subscribe<EventOnPlayerSpawn>([this](const EventOnPlayerSpawn& spawn) { OnPlayerSpawn(spawn.Player); });
    Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath& death) { OnPlayerDeath(death.Player); });
    Subscribe<EventOnTrailHitEvent>([this](const EventOnTrailHitEvent& hit) {
        OnTrailHit(hit.TrailPlayer, ToVector3(ViewUtils::ToView(hit.HitPosition)));
    });
    Subscribe<EventPredictedDeath>([this](const EventPredictedDeath& death) { DeathPredicted(death.Player); });
    Subscribe<EventOnDuplicatedSkinFound>(
        [this](const EventOnDuplicatedSkinFound& found) { OnDuplicatedSkinFound(found.Player, found.OtherPlayer); });
    // Set before the visuals are prepared, because SetupHud gives up when the view is not active.
    _isViewActive = true;
    InitializePlayerVisuals(/*animated=*/true);
}

// Prepares the body, the colours, the tag, the minimap mark and the stencil value for a new life.
// It does nothing while a life is already prepared, so whoever wants it done again must clear
// _visualsInitialized first, as TriggerDeathVisuals and OnDuplicatedSkinFound do. With animated
// set, the body stays hidden until UpdateSpawnDecision picks the moment.
void PlayerView::InitializePlayerVisuals(bool animated) {
    if (_visualsInitialized) {
        return;
    }
    _needResetVisualsAfterMisprediction = false;
    _visualsInitialized = true;
    _predictedDeath.Reset();
    // Ends a squash that is still running, whose callback would otherwise hide the body of the new
    // life.
    KillDeathSquash();
    _playerVisuals->SetActive(false);
    _miniMapColor = Colors::Magenta;

    const Frame* verified = VerifiedFrame();
    const auto* skin = verified ? verified->TryGet<Simulation::Skin>(Entity()) : nullptr;
    const auto* nameTag = verified ? verified->TryGet<NameTag>(Entity()) : nullptr;
    if (skin && nameTag && _skinController.TryGet()) {
        _skinModel = _skinController->GetSkinById(skin->SkinId.View());
        Color nameColor = _skinModel->TextColor();
        _miniMapColor = _skinModel->ZoneColor();
        // Among players with the same skin, the view target is told apart by a white name and
        // keeps its own zone colour; the others take the twin's colours.
        if (_applyAlternativeVisuals && _isLocalViewTarget) {
            nameColor = Colors::White;
        } else if (_applyAlternativeVisuals) {
            const SkinColorSet& twin = _skinModel->TwinColors(EntityHelpers::SkinVariantOf(*verified, Entity()));
            nameColor = twin.Text;
            _miniMapColor = twin.Zone;
        }
        std::string name(nameTag->Value.View());
        if (_isLocalViewTarget) {
            const auto players = ServiceController::TryGet<NakamaPlayerService>();
            if (players && players->GetPlayerData().DisplayName && !players->GetPlayerData().DisplayName->empty()) {
                name = *players->GetPlayerData().DisplayName;
            }
            name = PlayerDataModel::Instance().NameShownToThemselves(name);
        }
        // Comes after the skin's and the twin's colours, because a team's colours win over both.
        if (const TeamTheme* team = TeamColors::TryGetTheme(*verified, Entity())) {
            _miniMapColor = team->Base;
            nameColor = team->NameText;
        }
        // Stops a setup from an earlier call that may still be waiting for the pool, so that it
        // cannot put back an old name. The new source also ends with the component's lifetime.
        _hudSetup.Cancel();
        _hudSetup = CancellationSource::Linked({LifetimeToken()});
        SetupHud(std::move(name), nameColor, _hudSetup.Token()).Forget();
        if (const auto* id = verified->TryGet<PlayerId>(Entity()); id && _stencilIds.TryGet() && _vfxController) {
            const auto* team = verified->TryGet<PlayerTeam>(Entity());
            // Team mates share one stencil value, team 0 getting 1 and team 1 getting 2; without
            // team rules, the value is the slot of the player's own id.
            const bool hasTeam = team && TeamUtils::UsesTeamRules(*verified);
            _vfxController->SetStencilRef(hasTeam ? team->TeamId + 1 : _stencilIds->GetSlot(id->Value));
        }
    }
    RegisterOnMinimap();
    if (_edgeSparksController) {
        _edgeSparksController->Initialize();
    }
    if (animated) {
        _isSpawnAnimPending = true;
    } else {
        ShowVisualsInstantly();
    }
}

void PlayerView::OnUpdateView() {
    const Frame* verified = VerifiedFrame();
    if (!verified) {
        return;
    }
    if (_isSpawnAnimPending) {
        UpdateSpawnDecision(*verified);
    }
    TryApplyHudRoll();
    UpdateLocalViewTarget();
    UpdatePlayerZoneShadowPriority();
    // The verified frame still has the player active although a death was shown from the
    // prediction. The reset is only noted here and done in OnLateUpdateView.
    if (verified->Has<ActiveState>(Entity()) && _predictedDeath.IsMispredicted(verified->Number())) {
        _needResetVisualsAfterMisprediction = true;
    }
}

void PlayerView::UpdateSpawnDecision(const Frame& verified) {
    const auto* countdown = verified.TryGetSingleton<Countdown>();
    // Ticks to the start over ticks per second: 90 ticks at 60 a second leave 1.5 s.
    const float remaining = countdown ? static_cast<float>(countdown->MatchStartTick - verified.Number()) /
                                            static_cast<float>(verified.UpdateRate())
                                      : 0.f;
    const SpawnVisualsMode mode =
        ResolveSpawnVisuals(verified.Has<ActiveState>(Entity()), countdown != nullptr, remaining);
    if (mode == SpawnVisualsMode::Wait) {
        return;
    }
    _isSpawnAnimPending = false;
    if (mode == SpawnVisualsMode::Animate) {
        StartAnim();
    } else {
        ShowVisualsInstantly();
    }
}

void PlayerView::OnLateUpdateView() {
    SetPredictionArea();
    UpdateEdgeSparks();
    TickHudLease();
    // Exchanged, so that one misprediction gives one reset. The body returns without the drop,
    // since in the verified match the player did not die.
    if (std::exchange(_needResetVisualsAfterMisprediction, false)) {
        InitializePlayerVisuals(/*animated=*/false);
    }
    SceneViewContext* context = Context();
    const Handle<PlayerHudView> tag = _hudLease ? _hudLease->Instance() : nullptr;
    if (_referenceOrthoSize > 0.f && tag && context && context->GameplayCamera) {
        // Keeps the tag's size on the screen steady while the camera zooms: at twice the reference
        // size, the tag is twice as large in the world.
        tag->Owner().SetLocalScale(context->GameplayCamera->OrthographicSize() / _referenceOrthoSize);
    }
}

void PlayerView::ShowVisualsInstantly() {
    NotifyZoneSpawnStarted();
    if (_shadow) {
        _shadow->Show(true, /*animate=*/false);
    }
    _playerVisuals->SetActive(true);
    // A spawn sequence that was killed midway can leave the body in the air or out of scale.
    _playerVisuals->SetLocalPosition(Vector3(0.f));
    _playerVisuals->SetLocalScale(1.f);
}

void PlayerView::StartAnim() {
    // Read once and cleared. OnPlayerDeath sets it, so the first spawn of the view plays the spawn
    // effect, and one after a death the respawn effect.
    const bool isRespawn = std::exchange(_respawn, false);
    NotifyZoneSpawnStarted();
    if (_shadow) {
        _shadow->Owner().SetActive(false);
    }
    _playerVisuals->SetActive(true);
    _playerVisuals->SetLocalScale(1.f);
    _playerVisuals->SetLocalPosition({0.f, 0.f, SpawnDropHeight});
    if (_vfxController) {
        isRespawn ? _vfxController->PlayRespawn() : _vfxController->PlaySpawn();
    }
    const auto audio = ServiceController::TryGet<AudioManager>();
    if (_isLocalViewTarget && audio && FeatureManager::Configuration().GameplaySounds.IsEnabled()) {
        audio->Play("PlayerSpawn");
    }
    Node& visuals = *_playerVisuals;
    _spawnSequence.Kill();
    // The body falls from SpawnDropHeight to 0, faster as it goes, swells to 1.2, narrows to 0.8
    // while it stretches to 2 in z, and settles at 1. Only then may the shadow appear.
    _spawnSequence = Tween::Sequence()
                         .Append(Tween::MoveZ(visuals, 0.f, SpawnDropSeconds).Ease(Ease::InQuad))
                         .Append(Tween::Scale(visuals, Vector3(1.2f), SpawnPunchSeconds))
                         .Append(Tween::Scale(visuals, {0.8f, 0.8f, 2.f}, SpawnPunchSeconds))
                         .Append(Tween::Scale(visuals, Vector3(1.f), SpawnPunchSeconds))
                         .AppendCallback(this,
                                         [this] {
                                             if (_shadow && !(_skinLoader && _skinLoader->HasProjectedShadow())) {
                                                 _shadow->Owner().SetActive(true);
                                                 _shadow->Show(true, /*animate=*/true);
                                             }
                                         })
                         .Target(visuals);
}

// Shows the death, whether predicted or verified. Clearing _visualsInitialized lets the next
// spawn, or the reset after a misprediction, prepare the visuals again, and IsDeathVisualsSet
// keeps the second of the two death events from running this twice.
void PlayerView::TriggerDeathVisuals() {
    // A player who dies before the drop was decided must not drop in afterwards.
    _isSpawnAnimPending = false;
    _spawnSequence.Kill();
    if (_vfxController) {
        _vfxController->ResetVfx();
    }
    StopEdgeEffects();
    _predictedDeath.IsDeathVisualsSet = true;
    _visualsInitialized = false;
    const Frame* verified = VerifiedFrame();
    if (verified && _skinModel) {
        PlayDeathSquash();
        Color color = _skinModel->SkinColor();
        Color additive = _skinModel->VfxAdditiveSkinColor();
        if (Color team; TeamColors::TryGetForEntity(*verified, Entity(), team)) {
            color = team;
            additive = team;
        }
        if (_particlesManager.TryGet() && IsOnScreen(Position())) {
            _particlesManager->PlayDeathParticles(Position(), color, additive);
        }
    } else {
        _playerVisuals->SetActive(false);
    }
    DeregisterFromMinimap();
    _hudSuppressed = true;
    TickHudLease();
}

// Widens the body to 1.3 times its scale and then shrinks it to nothing, in 0.2 + 0.033 s, leaving
// z as it is. The scale that it began with is put back once the body is hidden, so that the next
// show does not start from zero.
void PlayerView::PlayDeathSquash() {
    if (_deathSquashSequence.IsActive()) {
        return;
    }
    Node& visuals = *_playerVisuals;
    const Vector3 base = visuals.LocalScale();
    _deathSquashSequence =
        Tween::Sequence()
            .Append(Tween::Scale(visuals, {SquashWidth * base.x, SquashWidth * base.y, base.z}, SquashGrowSeconds)
                        .Ease(Ease::InOutSine))
            .Append(Tween::Scale(visuals, {0.f, 0.f, base.z}, SquashVanishSeconds).Ease(Ease::InOutSine))
            .AppendCallback(this,
                            [this, base] {
                                _playerVisuals->SetActive(false);
                                _playerVisuals->SetLocalScale(base);
                            })
            .Target(visuals);
}

// Hides the body and resets its scale itself, without counting on the callback of the sequence
// that it stops.
void PlayerView::KillDeathSquash() {
    _deathSquashSequence.Kill();
    if (_playerVisuals) {
        _playerVisuals->SetActive(false);
        _playerVisuals->SetLocalScale(1.f);
    }
}

void PlayerView::DeathPredicted(Simulation::Entity player) {
    const Frame* predicted = PredictedFrame();
    if (player != Entity() || _predictedDeath.IsDeathVisualsSet || !predicted) {
        return;
    }
    // The frame number is kept so that later verified frames can show whether the prediction held.
    _predictedDeath.PredictedDeathFrame = predicted->Number();
    TriggerDeathVisuals();
}

void PlayerView::OnPlayerDeath(Simulation::Entity player) {
    if (player != Entity()) {
        return;
    }
    _predictedDeath.IsDeathVerified = true;
    // Set by a verified death only, so that a mispredicted one does not bring on the respawn
    // effect or the camera's return.
    _respawn = true;
    if (_isLocalViewTarget && Context() && Context()->CameraController) {
        // Kept for OnPlayerSpawn, which may start the camera's return from here.
        _camPositionOnDie = Context()->CameraController->Owner().Position();
        if (const auto party = ServiceController::TryGet<PartyModeService>()) {
            party->NotifyViewTargetDied();
        }
    }
    if (!_predictedDeath.IsDeathVisualsSet) {
        TriggerDeathVisuals();
    }
}

void PlayerView::OnPlayerSpawn(Simulation::Entity player) {
    if (player != Entity()) {
        return;
    }
    _hudSuppressed = false;
    const Frame* verified = VerifiedFrame();
    SceneViewContext* context = Context();
    if (_respawn && _isLocalViewTarget) {
        if (const auto party = ServiceController::TryGet<PartyModeService>()) {
            party->NotifyViewTargetRespawned();
        }
    }
    if (_respawn && _isLocalViewTarget && verified && context && context->CameraController &&
        !SpectatorViewOptions::OverviewEnabled) {
        FollowTarget& rig = *context->CameraController;
        // A player on a team keeps the camera where it is at the respawn. Otherwise the camera is
        // first put back to the spot saved at the death; in both cases it then glides to the
        // player over one second.
        if (!TeamUtils::UsesTeamRules(*verified) || !verified->Has<PlayerTeam>(Entity())) {
            rig.SetInstantly(_camPositionOnDie - rig.offset, {});
        }
        rig.AnimateTo(RespawnCameraReturnSeconds, 0.f, Ease::InOutCubic);
    }
    InitializePlayerVisuals(/*animated=*/true);
}

void PlayerView::OnTrailHit(Simulation::Entity trailPlayer, Vector3 position) {
    const Frame* verified = VerifiedFrame();
    // The view of the trail's player answers, not that of whoever hit it, as the particles take
    // the trail's colours.
    if (trailPlayer != Entity() || !_skinModel || !verified || !_particlesManager.TryGet()) {
        return;
    }
    Color color = _skinModel->TrailColor();
    Color additive = _skinModel->VfxAdditiveTrailColor();
    if (Color team; TeamColors::TryGetForEntity(*verified, Entity(), team)) {
        color = team;
        additive = team;
    }
    if (IsOnScreen(position)) {
        _particlesManager->PlayCutTrailParticles(position, color, additive);
    }
}

void PlayerView::OnDuplicatedSkinFound(Simulation::Entity player, Simulation::Entity otherPlayer) {
    const Frame* verified = VerifiedFrame();
    if (!verified) {
        return;
    }
    const bool isLocal = EntityHelpers::IsLocalPlayer(*verified, Entity());
    // Gives the other look to the view of either player of the pair, unless it is the local
    // player's own. The flag is cleared first, or InitializePlayerVisuals would return at once;
    // the body comes back without the drop, as the player may already be in play.
    if ((player == Entity() || otherPlayer == Entity()) && !isLocal) {
        _visualsInitialized = false;
        _applyAlternativeVisuals = true;
        InitializePlayerVisuals(/*animated=*/false);
    }
}

// Without a frustum the point counts as on screen, so that an effect is played rather than lost;
// IsHudInFrustum answers the other way. The box tested around the point is 4 units wide, 2 to each
// side.
bool PlayerView::IsOnScreen(Vector3 worldPosition) const {
    SceneViewContext* context = Context();
    const Frustum* frustum = context ? context->GameplayFrustumPlanes() : nullptr;
    if (!frustum) {
        return true;
    }
    return frustum->Intersects(Bounds::FromCenter(worldPosition, Vector3(2.f * OnScreenHalfSize)));
}

// The name tag

Task<> PlayerView::SetupHud(std::string name, Color color, CancellationToken token) {
    _hudName = std::move(name);
    _hudColor = color;
    // The pool may come later than the player, so this looks again each frame; cancelling the
    // token ends the wait.
    while (!ServiceController::TryGet<PlayerHudViewsPool>()) {
        co_await Wait::NextFrame(token);
    }
    if (!_isViewActive) {
        co_return;
    }
    if (!_hudLease) {
        _hudLease = std::make_unique<PlayerHudLease>(
            Owner(), [this](PlayerHudView& tag) { OnHudRented(tag); },
            [this](PlayerHudView&) { _hudRollResolved = false; });
    }
    _hudLease->Ensure(ServiceController::TryGet<PlayerHudViewsPool>());
    if (const Handle<PlayerHudView> tag = _hudLease->Instance()) {
        OnHudRented(*tag);
    }
    TickHudLease();
    _hudRollResolved = false;
    TryApplyHudRoll();
}

Handle<PlayerHudView> PlayerView::Hud() const {
    return _hudLease ? _hudLease->Instance() : Handle<PlayerHudView>();
}

void PlayerView::OnHudRented(PlayerHudView& tag) {
    tag.SetPresented(true);
    tag.SetNameVisible(true);
    // The pool's tags also serve the offline matches, whose tags carry the players' pictures: an online tag is a name.
    tag.SetProfilePictureEnabled(false);
    tag.SetName(_hudName);
    tag.SetColor(_hudColor);
    _hudRollResolved = false;
    TryApplyHudRoll();
}

void PlayerView::CleanHud() {
    _hudSuppressed = true;
    TickHudLease();
}

// Tells the lease whether the tag is wanted: not while a death or CleanHud suppresses it,
// otherwise for the view target wherever it is, and for the others while they are in the camera's
// view. Once the view is deactivated, the lease is left alone.
void PlayerView::TickHudLease() {
    if (!_hudLease || !_isViewActive) {
        return;
    }
    if (_hudSuppressed) {
        _hudLease->Tick(false);
    } else {
        _hudLease->Tick(_isLocalViewTarget || IsHudInFrustum());
    }
}

bool PlayerView::IsHudInFrustum() const {
    SceneViewContext* context = Context();
    const Frustum* frustum = context ? context->GameplayFrustumPlanes() : nullptr;
    if (!frustum) {
        return false;
    }
    return frustum->Intersects(Bounds::FromCenter(Position(), PlayerHudLease::FrustumBoundsSize));
}

// Turns the tag to suit the way up of the viewer's screen, once for each rented tag. That
// direction may not be known yet, so each update tries again until it is.
void PlayerView::TryApplyHudRoll() {
    const Handle<PlayerHudView> tag = _hudLease ? _hudLease->Instance() : nullptr;
    if (_hudRollResolved || !tag) {
        return;
    }
    const auto up = TeamViewOrientation::TryResolveScreenUp(VerifiedFrame());
    if (!up) {
        return;
    }
    _hudRollResolved = true;
    tag->SetViewRoll(TeamViewOrientation::HasRoll(*up)
                         ? AngleAxis(TeamViewOrientation::GetRollDegrees(*up), Axis::Forward)
                         : Quaternion{});
}

void PlayerView::ReleaseHud() {
    // Cancelled first, since a setup that still waits for the pool could resume after the view has
    // been bound to another entity.
    _hudSetup.Cancel();
    if (_hudLease) {
        _hudLease->Release();
    }
    _hudLease.reset();
}

// The minimap

void PlayerView::RegisterOnMinimap() {
    const auto& minimap = _minimapController.TryGet();
    if (!minimap || _isRegisteredOnMinimap) {
        return;
    }
    _isRegisteredOnMinimap = true;
    // Kept apart from _isLocalViewTarget, which can change in the meantime: the mark must be
    // removed the way it was added.
    _registeredAsLocal = _isLocalViewTarget;
    if (_registeredAsLocal) {
        minimap->SetPlayerTransform(Owner());
    } else {
        minimap->AddEnemy(Owner(), _miniMapColor);
    }
}

void PlayerView::DeregisterFromMinimap() {
    const auto& minimap = _minimapController.TryGet();
    if (!minimap || !_isRegisteredOnMinimap) {
        return;
    }
    _isRegisteredOnMinimap = false;
    if (_registeredAsLocal) {
        minimap->SetPlayerTransform(nullptr);
    } else {
        minimap->RemoveEnemy(Owner());
    }
}

void PlayerView::UpdateLocalViewTarget() {
    const bool isTarget = LocalPlayerViewUtils::IsLocalViewTarget(VerifiedFrame(), Entity());
    if (isTarget == _isLocalViewTarget) {
        return;
    }
    const bool wasRegistered = _isRegisteredOnMinimap;
    // The old mark is removed before the flag changes and added again after it, so that the player
    // moves between the viewer's own mark and those of the others.
    DeregisterFromMinimap();
    _isLocalViewTarget = isTarget;
    if (wasRegistered) {
        RegisterOnMinimap();
    }
}

// The local player's zone and the prediction

void PlayerView::UpdatePlayerZoneShadowPriority() {
    const Frame* verified = VerifiedFrame();
    if (!verified || !EntityHelpers::IsLocalPlayer(*verified, Entity())) {
        return;
    }
    const Simulation::Entity zone = EntityHelpers::ZoneOf(*verified, Entity());
    if (zone == _zoneWithShadowPriority) {
        return;
    }
    // The new zone is marked first. If it has no view yet, nothing changes and the next update
    // tries again; only after that does the old zone let go.
    if (zone && !SetZoneShadowPriority(zone, true)) {
        return;
    }
    SetZoneShadowPriority(_zoneWithShadowPriority, false);
    _zoneWithShadowPriority = zone;
}

bool PlayerView::SetZoneShadowPriority(Simulation::Entity zoneEntity, bool hasPriority) {
    const Handle<ZoneView> zone = zoneEntity ? Updater()->FindViewComponent<ZoneView>(zoneEntity) : nullptr;
    if (!zone) {
        return false;
    }
    if (hasPriority) {
        zone->TryApplyPlayerZoneShadowZTest();
    } else {
        zone->ReleasePlayerZoneShadowMaterial();
    }
    return true;
}

void PlayerView::NotifyZoneSpawnStarted() {
    const Frame* verified = VerifiedFrame();
    const Simulation::Entity zone = verified ? EntityHelpers::ZoneOf(*verified, Entity()) : Simulation::Entity();
    if (const Handle<ZoneView> view = zone ? Updater()->FindViewComponent<ZoneView>(zone) : nullptr) {
        view->NotifySpawnAnimationStarted();
    }
}

void PlayerView::SetPredictionArea() {
    Lockstep::SessionRunner* game = Game();
    SceneViewContext* context = Context();
    const Frame* verified = VerifiedFrame();
    if (!_isLocalViewTarget || !game || !context || !context->GameplayCamera || !verified) {
        return;
    }
    const Camera& camera = *context->GameplayCamera;
    const float size = camera.OrthographicSize();
    // The distance from the centre of the visible rectangle to its corner, so that the circle
    // covers the whole screen. A size of 10 and an aspect of 0.5 give sqrt(100 + 25), about 11.2,
    // which PredictionAreaFactor widens to 12.3.
    const float radius = std::sqrt(size * size + (size * camera.Aspect()) * (size * camera.Aspect()));
    // A player who waits for a revive or a team respawn may not be where the camera looks, so the
    // area then follows the camera instead.
    const bool watchesCamera = verified->Has<AwaitingTeamRevive>(Entity()) ||
                               (TeamUtils::UsesTeamRules(*verified) && verified->Has<PlayerTeam>(Entity()) &&
                                verified->Has<RespawnState>(Entity()));
    const Vector3 center =
        watchesCamera && context->CameraController ? context->CameraController->Owner().Position() : Position();
    game->SetPredictionArea({Fixed::FromFloat(center.x), Fixed::FromFloat(center.y)},
                            Fixed::FromFloat(radius * PredictionAreaFactor));
}

void PlayerView::UpdateEdgeSparks() {
    const Frame* predicted = PredictedFrame();
    if (!_edgeSparksController || !predicted || !_visualsInitialized || !predicted->Exists(Entity()) ||
        !predicted->Has<IsMoving>(Entity()) || !predicted->Config().EdgeSlideEnabled) {
        StopEdgeEffects();
        return;
    }
    const bool isAtEdge = predicted->Has<IsAtEdge>(Entity());
    if (isAtEdge) {
        // The last normal is kept when the player leaves the edge, so that the controller still
        // gets a direction in the ticks that follow.
        _lastInwardEdgeNormal = GetInwardEdgeNormal(*predicted);
    }
    const auto* speed = predicted->TryGet<Speed>(Entity());
    const float linearSpeed = (speed ? speed->Value : predicted->Config().PlayerMoveSpeed).AsFloat();
    const auto* slingshot = predicted->TryGet<EdgeSlingshot>(Entity());
    const int tier = slingshot ? slingshot->Tier : 1;
    const bool isRiding = slingshot && slingshot->Engaged && !slingshot->Braking;
    _edgeSparksController->Tick(Owner().Position2D(), _lastInwardEdgeNormal, isAtEdge, _playerVisuals->LocalScale().x,
                                _isLocalViewTarget, linearSpeed, tier, Time::Delta());
    if (_slingshotVfxController) {
        int trailTier = 0;
        if (isRiding || _edgeSparksController->IsEmitting()) {
            const auto* info = predicted->TryGet<PlayerZoneInfo>(Entity());
            const bool isHome =
                info && info->InsideZone && info->InsideZone == EntityHelpers::ZoneOf(*predicted, Entity());
            // Tier 0 stands for no trail, as in StopEdgeEffects: inside the player's own zone
            // there is none, even while riding. Without an EdgeSlingshot the tier is 1.
            trailTier = isHome ? 0 : tier;
        }
        _slingshotVfxController->SetTrailTier(trailTier);
    }
}

void PlayerView::StopEdgeEffects() {
    if (_edgeSparksController) {
        _edgeSparksController->Stop();
    }
    if (_slingshotVfxController) {
        _slingshotVfxController->SetTrailTier(0);
    }
}

Vector2 PlayerView::GetInwardEdgeNormal(const Frame& frame) const {
    const auto* transform = frame.TryGet<Transform2D>(Entity());
    if (!transform) {
        return {0.f, 1.f};
    }
    const FixedVector2 normal = frame.Arena().SmoothInwardNormal(transform->Position);
    return ViewUtils::ToView(normal);
}

void PlayerView::OnDeactivate() {
    StopEdgeEffects();
    _isSpawnAnimPending = false;
    _spawnSequence.Kill();
    KillDeathSquash();
    _respawn = false;
    _hudSuppressed = false;
    _isViewActive = false;
    _visualsInitialized = false;
    ReleaseHud();
    DeregisterFromMinimap();
    // Needs the stored zone, so it comes before the field is cleared. If the zone's view has
    // already gone, it does nothing.
    SetZoneShadowPriority(_zoneWithShadowPriority, false);
    _zoneWithShadowPriority = {};
    _predictedDeath.Reset();
    _skinModel = nullptr;
}

// The view may be destroyed while it is still bound, without OnDeactivate having run. The tag and
// the minimap mark belong to others, so they are handed back here too.
void PlayerView::OnDestroy() {
    _isViewActive = false;
    ReleaseHud();
    DeregisterFromMinimap();
}

} // namespace Corvel::Online
