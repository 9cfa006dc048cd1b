/*
 * Measures the player's share of the arena and acts on each change with statistics, minimap,
 * texts, XP and loop effects, and at 100 percent with the victory. SetPercent is the centre: it
 * compares the new share with the old and passes the difference on. A local player who reaches the
 * victory threshold with no opponents left is raised straight to 100. _hasWon marks that the arena
 * fill was started and _victory that the win was played, so each happens once per life. For a
 * player that is not AI, the win then runs over a delay and perhaps an instant-win screen before
 * WinFinish.
 */
#include "gameplay/match/player/Player.h"

#include "core/signals/EventBus.h"
#include "engine/animation/Animator.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/config/VictoryConfig.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/XPEconomyHelper.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "meta/world/InstantWinController.h"
#include "sdk/analytics/AdjustCumulativeProgressionTracker.h"
#include "sdk/analytics/GameCompletionTracker.h"
#include "skins/model/SkinModel.h"

namespace Corvel {
namespace {

constexpr float FullPercent = 100.f;
constexpr float VictoryDelay = 1.f;
constexpr float BigLoopEffectSeconds = 1.f;
constexpr float MinLoopEffectArea = 1.f;

// Starts at -1, so the tiers handed to PlayLoopVFX count 0, 1 and 2 from the small loop up.
enum LoopTier { TinyLoop = -1, SmallLoop, MediumLoop, BigLoop };

// Each limit belongs to the tier below it. If the config held 10 and 50, an area of 1 would be
// tiny, 10 small, 50 medium and 51 big.
LoopTier TierOf(float area, const GameplayVfxConfig& config) {
    if (area <= MinLoopEffectArea) {
        return TinyLoop;
    }
    if (area <= config.PlayerVFXMinAmount) {
        return SmallLoop;
    }
    return area > config.PlayerVFXMaxAmount ? BigLoop : MediumLoop;
}

float ToHundredths(float percent) {
    return Math::Round(percent * 100.f) / 100.f;
}

bool DoesBonusGameFollow() {
    const auto milestones = ServiceController::TryGet<GameplayMilestonesController>();
    // Once milestones are enabled and reached they decide alone; the general bonus switch counts
    // only otherwise.
    if (milestones && milestones->IsEnabledAndReachFTA()) {
        return milestones->HasBonusGameToReward();
    }
    return BonusGameController::IsEnabled();
}

bool EarnsXpForPaint() {
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    const bool isWorldMode = !chapters || chapters->GetProgressionMode() == ProgressionMode::World;
    return isWorldMode && !FeatureManager::Configuration().XPForLoops.IsEnabled();
}

} // namespace

// Whole hundredths of a percent, rounded down, so 12.341 and 12.349 both sort as 1234 and tie.
float Player::ZonePercentSortable() const {
    return std::floor(_zonePercent * 100.f);
}

float Player::GetCapturedPercent01(float area) const {
    return _playgroundView->GetPercent(area) / FullPercent;
}

void Player::SetPercent(bool afterDeathUpdate) {
    if (_isDead && !afterDeathUpdate) {
        return;
    }
    const Handle<Zone> zone = PlayerZone();
    const float previous = _zonePercent;
    // A living player without a zone keeps the last share; only a death update takes it to 0.
    if (zone) {
        _zonePercent = _playgroundView->GetPercent(zone->MeshArea());
    } else if (afterDeathUpdate) {
        _zonePercent = 0.f;
    }
    // May lift _zonePercent to 100, so the difference is taken after it: from 70, a loop to 80
    // that triggers the fill counts as a gain of 30.
    CheckIfInstantFill();
    const float delta = _zonePercent - previous;
    RecordPercentChange(delta);
    if (IsLocalPlayer()) {
        ReportLocalPercentChange(delta);
    }
    RedrawMinimap();
    _zoneManager->OnZoneChanged();
    if (_zonePercent >= FullPercent) {
        PlayVictory();
    }
    if (IsLocalPlayer() && delta > 0.f && !_firstZoneUpdate && !IsPumping()) {
        PlayLoopEffects(_playgroundView->GetArea(delta));
    }
}

void Player::RedrawMinimap() const {
    if (!_minimapController.TryGet()) {
        return;
    }
    if (OwnZone()) {
        _minimapController->RenderMinimapForZone(OwnZone()->ZoneBounds());
    } else {
        _minimapController->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

void Player::RecordPercentChange(float delta) {
    if (delta < 0.f) {
        _percentLost -= delta;
    } else if (delta > 0.f) {
        ++_numberOfZoneSizeChanges;
        // Running mean without a stored sum: gains of 4 and then 2 give 4, then 4 + (2 - 4) / 2 =
        // 3. Losses do not enter it.
        _avgZoneGain += (delta - _avgZoneGain) / static_cast<float>(_numberOfZoneSizeChanges);
        _lastCapturePercent01 = Math::Clamp01(delta / FullPercent);
    }
    _lastZoneOwned = _zonePercent;
}

void Player::ReportLocalPercentChange(float delta) {
    // A pump tower's pulses are summed, and announced once.
    if (IsPumping()) {
        _pumpSequenceGain += std::max(delta, 0.f);
    }
    const float gain = IsPumping() ? _pumpSequenceGain : delta;
    // A false flag silences one call and is raised again here. While pumping, the sum is kept
    // through silenced calls: pulses of 1, 1.5 and 2 with the first two silenced are announced as
    // 4.5.
    if (std::exchange(_cachedShowFlyingText, true)) {
        _pumpSequenceGain = 0.f;
        if (ToHundredths(gain) > 0.f && !_firstZoneUpdate) {
            AnnounceGain(gain);
        }
    }
    const float rounded = ToHundredths(delta);
    PercentUpdated.Raise(*this, delta, rounded, _firstZoneUpdate);
    EventBus::FirePaintGained(delta, CarriedCharacter());
    if (rounded > 0.f && !_firstZoneUpdate && EarnsXpForPaint()) {
        // Rounded gains pile up here until the helper takes them; when it returns a value, that
        // becomes the new balance, otherwise the whole sum is kept.
        _xpPaintCollected += rounded;
        _xpPaintCollected = XPEconomyHelper::TryAddPaintCollectedXP(_xpPaintCollected).value_or(_xpPaintCollected);
    }
    if (const auto match = _gameManager->CurrentGameModeController().As<GameplayController>()) {
        GameCompletionTracker::CheckCompletionReached(GameMode::Default, _zonePercent, match->MatchDurationInSeconds());
    }
}

void Player::AnnounceGain(float gain) {
    AdjustCumulativeProgressionTracker::AddZonesCreated(1);
    AdjustCumulativeProgressionTracker::AddScore(gain);
    // The trackers above count the gain of an arena fill as well, but no text is shown for it.
    if (_hasWon) {
        return;
    }
    float area = 0.f;
    if (FeatureManager::Configuration().ZoneToastAbsoluteSurface.IsEnabled()) {
        area = _playgroundView->GetArea(gain);
        _loopAreas = {std::max(_loopAreas.Max, area), _loopAreas.Total + area, _loopAreas.Count + 1};
    }
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ShowText({.Type = GameplayFlyingTextType::PercentageGain,
                         .Value = ToHundredths(gain),
                         .Color = GetHudColor(),
                         .SurfaceArea = area});
    }
}

void Player::PlayLoopEffects(float area) {
    const GameplayVfxConfig& config = FeatureManager::Configuration().GameplayVfx.Config();
    if (!config.IsPlayerVFXEnabled) {
        return;
    }
    const LoopTier tier = TierOf(area, config);
    if (tier == BigLoop) {
        _newVfxView->OnZoneExit(*OwnZone());
        ReplayOwnZoneEffects(LifetimeToken()).Forget();
    }
    if (tier == MediumLoop && ShouldPlayZoneHop()) {
        _skinAnimator->SetTrigger("ZoneMed");
        _train->PlayZoneClosingMedium();
        _shadow->PlayMidJumpAnimation();
    } else if (tier == BigLoop && ShouldPlayZoneHop()) {
        _skinAnimator->SetTrigger("ZoneBig");
        _train->PlayZoneClosingBig();
        _shadow->PlayBigJumpAnimation();
    }
    _newVfxView->PlayLoopVFX(tier);
}

Task<> Player::ReplayOwnZoneEffects(CancellationToken token) {
    co_await Delay(BigLoopEffectSeconds, token);
    // The player may have left the zone or lost it during the wait, so both are checked again.
    if (IsInOwnZone() && PlayerZone()) {
        ShowZoneEffects(*PlayerZone(), /*isFriendly=*/true);
    }
}

void Player::CheckIfInstantFill() {
    const float needed = FeatureManager::Configuration().Victory.Config().VictoryPercentage;
    if (IsLocalPlayer() && _zonePercent >= needed && !_zoneManager->AnyRemainingOpponents()) {
        FillArena();
    }
}

void Player::DebugFillLevelCompletely() {
    if (IsLocalPlayer()) {
        FillArena();
    }
}

void Player::FillArena() {
    // The flag goes up before InstantFill, so that a percent update during the fill cannot start
    // another.
    if (!std::exchange(_hasWon, true)) {
        _zonePercent = FullPercent;
        InstantFill(_playgroundView->Points());
    }
}

void Player::PlayVictory() {
    if (std::exchange(_victory, true)) {
        return;
    }
    EventBus::FireInstantWinMechanicsClear();
    Winning.Raise(*this);
    _skinAnimator->SetTrigger("Win");
    // The rest is the end of the match, which a bot that has painted everything does not bring about.
    if (IsAI()) {
        return;
    }
    if (const auto items = ServiceController::TryGet<SpawnManager>(); items && SpawnManager::IsEnabled()) {
        items->OnGameEnd();
    }
    FinishVictory(LifetimeToken()).Forget();
    XPEconomyHelper::AddGameplayXP(FeatureManager::Configuration().XPRoad.Config().InstantWinTap, 1);
}

Task<> Player::FinishVictory(CancellationToken token) {
    co_await Delay(VictoryDelay, token);
    const auto instantWin = ServiceController::TryGet<InstantWinController>();
    // With a bonus game to follow, or no instant-win service, the win finishes at once; otherwise
    // it waits for the screen's callback.
    if (DoesBonusGameFollow() || !instantWin) {
        WinFinish();
    } else {
        instantWin->ShowCountryInstantWin(WhileAlive(this, [this] { WinFinish(); }), token);
    }
}

void Player::WinFinish() {
    Won.Raise(*this);
    // When a bonus game follows, the trail is kept and the match is not finished here; only the
    // zone status is updated.
    if (!DoesBonusGameFollow()) {
        DiscardTrail();
        if (const auto instantWin = ServiceController::TryGet<InstantWinController>()) {
            instantWin->HideCountryInstantWin();
        }
        FinishGame();
    }
    ZoneStatusHandler().UpdateZone(OwnZone());
}

} // namespace Corvel
