/*
 * Turns simulation events about one player into zone effects, paint, sounds, haptics and flying
 * texts. Zone entries and exits reach the effects by two paths: the events subscribed in
 * OnActivate, and OnUpdateView, which compares the tracked zones with the verified frame and makes
 * up for what was missed. The sound and haptic of an enemy zone hang on _currentEnemyZone, which
 * is set only for the local player. Paint for captured areas and stolen meshes waits in pending
 * fields for OnLateUpdateView. Wire has to run before activation.
 */
#include "online/views/effects/PlayerEffectsView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/logging/VandorLogger.h"
#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "gameplay/vfx/colors/SolidVfxColorProvider.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "online/simulation/Frame.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/zones/ZoneCommit.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/effects/PlayerVfxController.h"
#include "online/views/kit/EntityViewUpdater.h"
#include "online/views/zones/ZoneView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float BigCapturePauseSeconds = 1.f;
constexpr float StolenParticlesDelay = 0.4f;
const AnimatorId ZoneMed{"ZoneMed"};
const AnimatorId ZoneBig{"ZoneBig"};

float RoundToHundredths(float value) {
    // 3.14159 becomes 314.159, then 314, then 3.14.
    return std::round(value * 100.f) / 100.f;
}

} // namespace

// The paint, animator and shadow handles may be null and are tested before use. The event handlers
// use the vfx handle untested, so it must be set before OnActivate.
void PlayerEffectsView::Wire(Handle<PlayerVfxController> vfx, Handle<PaintParticlesManager> paint,
                             Handle<Animator> skinAnimator, Handle<GameplayShadowView> shadow) {
    _vfxController = std::move(vfx);
    _paintParticlesManager = std::move(paint);
    _skinAnimator = std::move(skinAnimator);
    _shadow = std::move(shadow);
}

int PlayerEffectsView::LoopSizeFor(float area, float minAmount, float maxAmount) {
    // Each bound belongs to the smaller size. With amounts of 5 and 20, an area of 5 is Small, 20
    // is Medium and 20.5 is Big; anything up to 1 is Tiny whatever the amounts are.
    if (area <= 1.f) {
        return PlayerVfxController::Tiny;
    }
    if (area <= minAmount) {
        return PlayerVfxController::Small;
    }
    return area > maxAmount ? PlayerVfxController::Big : PlayerVfxController::Medium;
}

void PlayerEffectsView::OnActivate(const Frame& frame) {
    _currentEnemyZone = {};
    _staleZoneCandidate = {};
    _lastSynthZone = {};
    _synthZoneCandidate = {};
    _pendingCaptureParticlesZone = {};
    _pendingCaptureParticlesFrame = -1;
    _isLocal = LocalPlayerViewUtils::IsLocalViewTarget(&frame, Entity());
    const auto* skin = frame.TryGet<Simulation::Skin>(Entity());
    const auto skins = ServiceController::TryGet<SkinController>();
    // Leaving here also skips the subscriptions below, so the view does not react to events.
    if (!skin || !skins) {
        VandorLogger::LogError(fmt::format("[PlayerEffectsView] InZoneFX: no SkinId for player {}", Entity().Index));
        return;
    }
    _skinModel = skins->GetSkinById(skin->SkinId.View());
    _vfxController->InitializeVfx(*_skinModel, _isLocal, _isLocal ? 0 : EntityHelpers::SkinVariantOf(frame, Entity()));
    // The team colour overrides the skin's colours, so this has to follow InitializeVfx. Paint is
    // set up for the local player alone, the one player whose captures play it.
    if (Color team; TeamColors::TryGetForEntity(frame, Entity(), team)) {
        _vfxController->OverrideTeamColors(team);
        if (_isLocal && _paintParticlesManager) {
            _paintParticlesManager->Init(team);
        }
    } else if (_isLocal && _paintParticlesManager) {
        _paintParticlesManager->Init(_skinModel->ZoneColor());
    }
    Subscribe<EventOnPlayerEnterZone>([this](const EventOnPlayerEnterZone& enter) {
        if (enter.PlayerEntity == Entity()) {
            OnPlayerEnterZone(enter.ZoneEntity);
        }
    });
    Subscribe<EventOnPlayerExitZone>([this](const EventOnPlayerExitZone& exit) {
        if (exit.PlayerEntity == Entity()) {
            OnPlayerExitZone(exit.ZoneEntity);
        }
    });
    // Not filtered by entity here, since OnPlayerDeath also needs the deaths in which this player
    // is the killer.
    Subscribe<EventOnPlayerDeath>(
        [this](const EventOnPlayerDeath& death) { OnPlayerDeath(death.Player, death.Killer); });
    Subscribe<EventOnZoneAreaChanged>([this](const EventOnZoneAreaChanged& change) {
        const Frame* verified = VerifiedFrame();
        // Only growth of a zone this local player owns counts. A player with a team is left out
        // under team rules; the next handler goes by who captured, not by who owns the zone.
        if (!verified || !_isLocal || change.PercentageDiff <= 0 ||
            EntityHelpers::OwnerOf(*verified, change.ZoneEntity) != Entity() ||
            (TeamUtils::UsesTeamRules(*verified) && verified->Has<PlayerTeam>(Entity()))) {
            return;
        }
        PlayLoopClosingAnimations(change.PercentageDiff);
        PlayPaint(change.ZoneEntity, 0.f);
        ShowGain(change.PercentageDiff.AsFloat(), _skinModel->TextColor()).Forget();
        if (_coreGameplaySfx.TryGet()) {
            _coreGameplaySfx->PlayTuned("ZoneCaptured");
        }
    });
    Subscribe<EventOnPlayerCapturedArea>([this](const EventOnPlayerCapturedArea& capture) {
        const Frame* verified = VerifiedFrame();
        if (!verified || capture.Player != Entity() || !_isLocal || capture.Percentage <= 0) {
            return;
        }
        PlayLoopClosingAnimations(capture.Percentage);
        // Kept for the OnLateUpdateView of a later frame instead of painting now, since PlayPaint
        // drops a request for a zone that has no mesh yet. A second capture before then replaces
        // this one.
        _pendingCaptureParticlesZone = capture.ZoneEntity;
        _pendingCaptureParticlesFrame = Time::FrameCount();
        Color color;
        if (!TeamColors::TryGetForEntity(*verified, Entity(), color)) {
            color = _skinModel->TextColor();
        }
        ShowGain(capture.Percentage.AsFloat(), color).Forget();
        if (_coreGameplaySfx.TryGet()) {
            _coreGameplaySfx->PlayTuned("ZoneCaptured");
        }
    });
    Subscribe<EventOnZoneStolen>([this](const EventOnZoneStolen& stolen) {
        const Frame* verified = VerifiedFrame();
        if (verified && _isLocal && EntityHelpers::OwnerOf(*verified, stolen.ZoneEntity) == Entity()) {
            // Only noted, because the stolen mesh may not exist yet; OnLateUpdateView looks for it
            // each time until it does.
            _needToPlayParticlesForStolenMesh = true;
        }
    });
    Subscribe<EventOnMatchFinished>([this](const EventOnMatchFinished&) {
        if (_isLocal) {
            StopEnemyZoneFeedback();
        }
    });
    Subscribe<EventOnDuplicatedSkinFound>([this](const EventOnDuplicatedSkinFound& found) {
        const Frame* verified = VerifiedFrame();
        if (found.Player == Entity() && !_isLocal && verified) {
            // Variant 0 is the one the local player is drawn with, so a duplicate that reports 0
            // is moved to 1.
            _vfxController->RefreshColors(std::max(1, EntityHelpers::SkinVariantOf(*verified, Entity())));
        }
    });
}

// Zone tests

std::optional<int> PlayerEffectsView::TryGetZoneTeam(const Frame& frame, Simulation::Entity zone) {
    // The zone's own team comes first; the owner's team is asked only when the zone carries none.
    if (const auto* team = frame.TryGet<ZoneTeam>(zone)) {
        return team->TeamId;
    }
    const auto* link = frame.TryGet<PlayerEntityLink>(zone);
    const auto* team = link ? frame.TryGet<PlayerTeam>(link->PlayerEntity) : nullptr;
    return team ? std::optional(team->TeamId) : std::nullopt;
}

bool PlayerEffectsView::IsFriendlyZone(const Frame& frame, Simulation::Entity zone) const {
    const auto* team = frame.TryGet<PlayerTeam>(Entity());
    if (const auto* link = frame.TryGet<PlayerEntityLink>(zone)) {
        if (link->PlayerEntity == Entity()) {
            return true;
        }
        // A zone without a team gives an empty optional, which never equals a team id.
        return team && TryGetZoneTeam(frame, zone) == team->TeamId;
    }
    // A zone already gone from the frame has no owner to check. Under team rules a player with a
    // team counts it as friendly; otherwise it counts as not friendly.
    if (!frame.Exists(zone)) {
        return TeamUtils::UsesTeamRules(frame) && team;
    }
    return team && TryGetZoneTeam(frame, zone) == team->TeamId;
}

bool PlayerEffectsView::IsEnemyZone(const Frame& frame, Simulation::Entity zone) const {
    // Stricter than the negation of IsFriendlyZone: a destroyed, missing or ownerless zone is not
    // an enemy zone either.
    return frame.Exists(zone) && !frame.Has<Destroyed>(zone) && frame.Has<PlayerEntityLink>(zone) &&
           !IsFriendlyZone(frame, zone);
}

bool PlayerEffectsView::IsPlayerInsideZone(const Frame& frame, Simulation::Entity zone) const {
    const auto* transform = frame.TryGet<Transform2D>(Entity());
    return transform && frame.ZonesGrid().ContainsPath(zone) &&
           ZoneUtils::ContainsPoint(frame.ZonesGrid().GetPoints(zone), transform->Position);
}

// Entering and leaving

void PlayerEffectsView::OnPlayerEnterZone(Simulation::Entity zone) {
    const Frame* verified = VerifiedFrame();
    if (!verified) {
        return;
    }
    if (IsFriendlyZone(*verified, zone)) {
        OnEnterOwnZone(zone);
    } else {
        OnEnterEnemyZone(zone);
    }
}

void PlayerEffectsView::OnPlayerExitZone(Simulation::Entity zone) {
    const Frame* verified = VerifiedFrame();
    // The zone may have changed hands since it was entered. Comparing with _currentEnemyZone makes
    // sure that the feedback started for it is stopped even if the zone is friendly now.
    if (zone == _currentEnemyZone || (verified && !IsFriendlyZone(*verified, zone))) {
        OnExitEnemyZone(zone);
    } else {
        _vfxController->OnZoneExit(zone);
    }
}

void PlayerEffectsView::OnEnterEnemyZone(Simulation::Entity zone) {
    OnZoneEnterVfx(zone, /*isMyZone=*/false);
    if (!_isLocal) {
        return;
    }
    // Feedback starts only when no enemy zone was current. Going from zone A into B before leaving
    // A just makes B current: the later exit from A leaves the feedback running, and the exit from
    // B stops it.
    if (!std::exchange(_currentEnemyZone, zone)) {
        if (_hapticController.TryGet()) {
            _hapticController->Play(HapticGroups::MoveThroughZone, LegacyHapticGroups::ZoneEnter);
        }
        if (_audioManager.TryGet()) {
            _audioManager->Play("PlayerEating");
        }
    }
}

void PlayerEffectsView::OnEnterOwnZone(Simulation::Entity zone) {
    OnZoneEnterVfx(zone, /*isMyZone=*/true);
    if (!_isLocal) {
        return;
    }
    // Ends the feedback even if the exit event for the enemy zone has not come.
    StopEnemyZoneFeedback();
    if (_hapticController.TryGet()) {
        _hapticController->Play(HapticGroups::Paint, LegacyHapticGroups::Light);
    }
}

void PlayerEffectsView::OnExitEnemyZone(Simulation::Entity zone) {
    _vfxController->OnZoneExit(zone);
    if (_isLocal && zone == _currentEnemyZone) {
        StopEnemyZoneFeedback();
    }
}

void PlayerEffectsView::StopEnemyZoneFeedback() {
    // Clearing and testing the zone in one step avoids repeated stops and lets callers skip the
    // check.
    if (!std::exchange(_currentEnemyZone, {})) {
        return;
    }
    if (_hapticController.TryGet()) {
        _hapticController->Stop(HapticGroups::MoveThroughZone);
    }
    if (_audioManager.TryGet()) {
        _audioManager->Stop("PlayerEating");
    }
}

void PlayerEffectsView::OnZoneEnterVfx(Simulation::Entity zone, bool isMyZone) {
    const Frame* verified = VerifiedFrame();
    const auto* link = verified ? verified->TryGet<PlayerEntityLink>(zone) : nullptr;
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!link || !skins) {
        return;
    }
    const Simulation::Entity owner = link->PlayerEntity;
    const auto* skin = verified->TryGet<Simulation::Skin>(owner);
    if (!skin) {
        VandorLogger::LogError(fmt::format("[PlayerEffectsView] OnZoneEnterVfx: no SkinId for zone {}", zone.Index));
    }
    // A missing skin is logged but does not drop the effect: the cube skin stands in.
    const Handle<SkinModel> model =
        skins->GetSkinById(skin ? std::string(skin->SkinId.View()) : SkinController::CubeSkin());
    const int variant =
        LocalPlayerViewUtils::IsLocalViewTarget(verified, owner) ? 0 : EntityHelpers::SkinVariantOf(*verified, owner);
    Ref<IVfxColorProvider> colors;
    if (Color team; TeamColors::TryGetForZone(*verified, zone, team)) {
        colors = MakeRef<SolidVfxColorProvider>(team);
    } else {
        colors = model->GetVfxColorProvider(/*multiplayer=*/true, variant);
    }
    _vfxController->OnZoneEnter(zone, isMyZone, std::move(colors));
}

// Checking against the verified frame

void PlayerEffectsView::OnUpdateView() {
    const Frame* verified = VerifiedFrame();
    if (!verified || !_skinModel) {
        return;
    }
    ValidateZoneVfx(*verified);
    if (IsInEnemyZone() && _isLocal) {
        CheckEnemyZone(*verified);
    }
}

// Repairs the tracked zones where they disagree with the verified frame. A difference has to show
// in two successive passes before it is acted on, so an event that is merely late gets a chance to
// arrive: a zone found stale in one pass becomes the candidate, and exits in the next if it is
// still the first stale one.
void PlayerEffectsView::ValidateZoneVfx(const Frame& frame) {
    const auto* info = frame.TryGet<PlayerZoneInfo>(Entity());
    // Without an active player nothing can be compared, and an old candidate must not count later
    // as the first of two sightings.
    if (!frame.Has<ActiveState>(Entity()) || !info) {
        _staleZoneCandidate = {};
        _synthZoneCandidate = {};
        return;
    }
    bool insideIsTracked = false;
    Simulation::Entity stale;
    // One stale zone is picked per pass, and its exit waits until the loop is over, as it could
    // change the collection being walked.
    for (const ZoneTransition& tracked : _vfxController->TrackedZones()) {
        if (tracked.ZoneEntity == info->InsideZone) {
            insideIsTracked = true;
        } else if (!stale && (!frame.Exists(tracked.ZoneEntity) || frame.Has<Destroyed>(tracked.ZoneEntity) ||
                              !IsPlayerInsideZone(frame, tracked.ZoneEntity))) {
            stale = tracked.ZoneEntity;
        }
    }
    if (stale && stale == _staleZoneCandidate) {
        _vfxController->OnZoneExit(stale);
        _staleZoneCandidate = {};
    } else {
        _staleZoneCandidate = stale;
    }
    const Simulation::Entity inside = info->InsideZone;
    // Forgetting _lastSynthZone here allows another made-up entry if the player comes back to the
    // same zone later.
    if (insideIsTracked || !inside) {
        _lastSynthZone = {};
        _synthZoneCandidate = {};
        return;
    }
    if (inside != _lastSynthZone && frame.Exists(inside) && !frame.Has<Destroyed>(inside) &&
        IsPlayerInsideZone(frame, inside)) {
        if (inside == _synthZoneCandidate) {
            // Set even though OnZoneEnterVfx may give up, for lack of an owner link for example;
            // otherwise the entry would be tried again and again while the player stays.
            _lastSynthZone = inside;
            _synthZoneCandidate = {};
            OnZoneEnterVfx(inside, IsFriendlyZone(frame, inside));
        } else {
            _synthZoneCandidate = inside;
        }
        return;
    }
    _synthZoneCandidate = {};
}

void PlayerEffectsView::CheckEnemyZone(const Frame& frame) {
    // Covers enemy zones that end without an exit event, such as one destroyed or captured while
    // the player stands in it.
    if (IsEnemyZone(frame, _currentEnemyZone) && IsPlayerInsideZone(frame, _currentEnemyZone)) {
        return;
    }
    _vfxController->OnZoneExit(_currentEnemyZone);
    const auto* info = frame.TryGet<PlayerZoneInfo>(Entity());
    const Simulation::Entity replacement = info ? info->InsideZone : Simulation::Entity();
    if (replacement && replacement != _currentEnemyZone && IsEnemyZone(frame, replacement) &&
        IsPlayerInsideZone(frame, replacement)) {
        // The player is still in an enemy zone, so sound and haptic run on without a restart; only
        // the zone they belong to changes.
        _currentEnemyZone = replacement;
        return;
    }
    StopEnemyZoneFeedback();
}

// Captures

void PlayerEffectsView::PlayLoopClosingAnimations(Fixed percentageDiff) {
    const Frame* verified = VerifiedFrame();
    if (!verified) {
        return;
    }
    const float area = ZoneUtils::GetZoneArea(*verified, percentageDiff).AsFloat();
    const GameplayVfxConfig& config = FeatureManager::Configuration().GameplayVfx.Config();
    const int size = LoopSizeFor(area, config.PlayerVFXMinAmount, config.PlayerVFXMaxAmount);
    if (size == PlayerVfxController::Big) {
        // Tiny and Small captures get no jump, only the loop effect at the end; a Big one also
        // pauses the effects for a second.
        _vfxController->SetPaused(true);
        DelayCall(BigCapturePauseSeconds, [this] { _vfxController->SetPaused(false); });
        if (_skinAnimator) {
            _skinAnimator->SetTrigger(ZoneBig);
        }
        if (_shadow) {
            _shadow->PlayBigJumpAnimation();
        }
    } else if (size == PlayerVfxController::Medium) {
        if (_skinAnimator) {
            _skinAnimator->SetTrigger(ZoneMed);
        }
        if (_shadow) {
            _shadow->PlayMidJumpAnimation();
        }
    }
    _vfxController->PlayLoopVFX(size);
}

void PlayerEffectsView::PlayPaint(Simulation::Entity zone, float delay) {
    const Handle<ZoneView> view = Updater()->FindViewComponent<ZoneView>(zone);
    // A request made before the zone's view has a mesh is dropped, not repeated.
    if (!view || !_paintParticlesManager || !view->CreatedMeshRenderer()) {
        return;
    }
    _paintParticlesManager->PlayZoneParticles({view->CreatedMeshRenderer(), delay, -1, -1.f}, LifetimeToken()).Forget();
}

// The gain rises from the character, through the middle where a kill is announced: one won while a kill is shown
// waits for the announcement to go, unless the match ends meanwhile. A caught player's banner stands there too, and
// tells all there is to tell until the player is back: what was won meanwhile or just before goes unsaid.
Task<> PlayerEffectsView::ShowGain(float percentage, Color color) {
    const auto announcing = [] {
        const auto effects = ServiceController::TryGet<GamePlayTextEffectController>();
        return effects && effects->IsShowing();
    };
    const auto caught = [this] {
        const Frame* verified = VerifiedFrame();
        return !verified || verified->IsMatchFinished() || verified->Has<RespawnState>(Entity());
    };
    if (caught()) {
        co_return;
    }
    if (announcing()) {
        co_await Wait::While(announcing, LifetimeToken());
        // The match may have ended or the player been caught during the wait, so the check is
        // repeated.
        if (caught()) {
            co_return;
        }
    }
    if (_flyingTextController.TryGet()) {
        _flyingTextController->ShowText(
            {.Type = GameplayFlyingTextType::PercentageGain, .Value = RoundToHundredths(percentage), .Color = color});
    }
}

void PlayerEffectsView::OnLateUpdateView() {
    // A capture recorded in frame 100 is skipped by the late update of frame 100 and painted in
    // frame 101; -1 means none is pending.
    if (_pendingCaptureParticlesFrame >= 0 && _pendingCaptureParticlesFrame < Time::FrameCount()) {
        PlayPaint(_pendingCaptureParticlesZone, 0.f);
        _pendingCaptureParticlesFrame = -1;
        _pendingCaptureParticlesZone = {};
    }
    if (_needToPlayParticlesForStolenMesh) {
        const Frame* verified = VerifiedFrame();
        // Takes the zone the player has now, as the event's zone was not kept.
        const Simulation::Entity zone = verified ? EntityHelpers::ZoneOf(*verified, Entity()) : Simulation::Entity();
        const Handle<ZoneView> view = zone ? Updater()->FindViewComponent<ZoneView>(zone) : nullptr;
        if (view && view->StolenMesh() && _paintParticlesManager) {
            _paintParticlesManager
                ->PlayZoneParticles({view->StolenMesh(), StolenParticlesDelay, -1, -1.f}, LifetimeToken())
                .Forget();
            _needToPlayParticlesForStolenMesh = false;
        }
    }
}

// Kills and deaths

void PlayerEffectsView::OnPlayerDeath(Simulation::Entity player, Simulation::Entity killer) {
    // A player who causes their own death gets no kill feedback, only the death part below.
    if (_isLocal && killer == Entity() && player != Entity()) {
        if (_coreGameplaySfx.TryGet()) {
            _coreGameplaySfx->PlayKill();
        }
        if (_hapticController.TryGet()) {
            _hapticController->Play(HapticGroups::Kill, LegacyHapticGroups::Failure);
        }
        if (_flyingTextController.TryGet()) {
            _flyingTextController->ShowText(
                {.Type = GameplayFlyingTextType::Kill, .Value = 1.f, .Color = Colors::White});
        }
    }
    if (player != Entity()) {
        return;
    }
    // Done for remote players too; the sound and haptic that follow are for the local player.
    _vfxController->ResetVfx();
    if (_isLocal) {
        StopEnemyZoneFeedback();
        if (_coreGameplaySfx.TryGet()) {
            _coreGameplaySfx->PlayPlayerDie();
        }
        if (_hapticController.TryGet()) {
            _hapticController->Play(HapticGroups::Die, LegacyHapticGroups::PlayerDie);
        }
    }
}

void PlayerEffectsView::OnDeactivate() {
    if (_isLocal) {
        StopEnemyZoneFeedback();
    }
    if (_vfxController) {
        _vfxController->ResetVfx();
    }
    // OnUpdateView stays idle while the skin model is null, which lasts until the next activation.
    _skinModel = nullptr;
    _needToPlayParticlesForStolenMesh = false;
}

} // namespace Corvel::Online
