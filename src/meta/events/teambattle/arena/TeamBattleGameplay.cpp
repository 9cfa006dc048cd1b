/*
 * Runs one team battle match, from opening its screen to handing the result back to the event.
 * Changes in area arrive at UpdatePercentage, which raises the events for the view and ends the
 * match when a side reaches 1. The local player's death arrives at OnPlayerDie, where a revive
 * resumes the match and a refusal leads to OnLoose. IsEnded makes the first ending the one that
 * counts. Both endings lead to LoadMainScene, which _isLeaving lets through once.
 */
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/MusicManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/camera/MainCameraController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "engine/canvas/Canvas.h"
#include "engine/data/Enum.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "features/ReviveArgs.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/GameManager.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/views/TeamBattleGameplayViewV2.h"
#include "meta/home/revive/RevivePopupController.h"
#include "meta/missions/MissionProgressController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/GameCompletionTracker.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"

namespace Corvel {
namespace {

constexpr float MusicFadeSeconds = 1.f;
constexpr Vector3 MinimapCameraPosition{0.f, 0.f, -300.f};
// The background's scale for each unit of orthographic size, 0.225: a size of 30 gives a scale of
// 6.75.
constexpr float BackgroundScalePerCameraSize = 4.5f / 20.f;
// Passed where the revive price and the popup take a paint percentage. OffersRevive and
// OnPlayerDie must pass the same value, so that the offer is judged on the terms the popup
// receives.
constexpr float UnknownPaintPercent = -1.f;

// A build or moment without the ads service counts as having no video.
bool IsVideoAvailable() {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    return ads && ads->IsRvAvailable();
}

void SwitchMusic(MusicType type) {
    if (const auto music = ServiceController::TryGet<MusicManager>()) {
        music->SwitchMusic(MusicFadeSeconds, type);
    }
}

} // namespace

void TeamBattleGameplay::OnServiceInitialize() {
    // The match clock stands still until IsPaused is cleared.
    IsPaused = true;
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        // Any team other than red counts as blue here, as it does in
        // TeamBattleTeamModel::OurTeamName.
        const bool isOurTeamBlue = TeamBattleController::Team() != TeamBattleController::RedTeam;
        // Opening the screen is not awaited, so the setup below must not rely on the view being
        // there.
        ui->OpenScreen<TeamBattleGameplayViewV2>(LifetimeToken(), TeamBattleGameplayVewData{isOurTeamBlue},
                                                 {.Origin = UINavigationOrigin::Neutral})
            .Forget();
    }
    SwitchMusic(MusicType::Music);
    TrackingHelper::TrackStartCustomMatch(MatchType);
    if (_missionProgressController.TryGet()) {
        _missionProgressController->RegisterProgress(MissionMetrics::Plays, 1);
    }
    MatchDurationInSeconds = 0.f;
    // In percent, not as a share of 1. The first gain is measured from 2: an area of 0.05 gives 5
    // percent and a gain of 3, while 0.015 gives no gain at all.
    _previousTeamPercent = 2.f;
    SetUpCameras();
    VandorDebugger::TryAdd(this, "Team Battle");
}

void TeamBattleGameplay::OnDispose() {
    // The debugger menu was given a pointer to this match, so the entry has to go before the match
    // does.
    VandorDebugger::TryRemove(this);
}

void TeamBattleGameplay::SetUpCameras() const {
    // The minimap is set up ahead of the early return below, so it works even without a main
    // camera.
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->SetPosition(MinimapCameraPosition, MinimapOrthographicSize);
        minimap->Enable();
    }
    const auto camera = ServiceController::TryGet<MainCameraController>();
    if (!camera) {
        return;
    }
    camera->Enable();
    camera->GetCamera()->SetOrthographicSize(_cameraMaxSize);
    camera->GetFollowTarget()->SetEnabled(true);
    if (camera->Background()) {
        camera->Background()->SetLocalScale(_cameraMinSize * BackgroundScalePerCameraSize);
    }
}

void TeamBattleGameplay::OnUpdate() {
    if (!IsPaused) {
        MatchDurationInSeconds += Time::Delta();
    }
}

// Score

void TeamBattleGameplay::UpdatePercentage(bool fromLocalPlayer) {
    // Nothing is raised after the end, so the view keeps the values from the deciding moment.
    if (IsEnded || !_zoneManager.TryGet()) {
        return;
    }
    // An area of 1 stands for half the arena, so 0.25 is reported as 25 percent although it is an
    // eighth of the whole.
    const float team = _zoneManager->PlayerArea();
    const float enemy = _zoneManager->EnemyArea();
    PercentageChanged.Raise(team, true);
    PercentageChanged.Raise(enemy, false);
    const float percent = team * 100.f;
    GameCompletionTracker::CheckCompletionReached(GameMode::TeamBattle, percent, MatchDurationInSeconds);
    const float gain = percent - _previousTeamPercent;
    if (fromLocalPlayer && FeatureManager::Configuration().ClosedLoopsMessages.IsEnabled() && gain > 0.f) {
        if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
            const Handle<TeamBattlePlayer>& local = _zoneManager->GetPlayer();
            texts->ShowText({.Type = GameplayFlyingTextType::PercentageGain,
                             .Value = gain,
                             .Color = local ? local->GetColor() : Colors::White});
        }
    }
    // Updated on every call, whoever painted, so that the flying text credits the local player
    // with the latest step alone. If a teammate moves the team from 12 to 14 and the local player
    // then to 15, the text shows 1, not 3.
    _previousTeamPercent = percent;
    // The win is checked first. Should both sides stand at 1 in the same call, OnWin sets IsEnded
    // and OnLoose then returns at once.
    if (team >= 1.f) {
        OnWin("Win by area");
    }
    if (enemy >= 1.f) {
        OnLoose("Loss by area", /*showStats=*/true);
    }
}

void TeamBattleGameplay::UpdatePlayerCount(bool animate) {
    if (!IsEnded && _zoneManager.TryGet()) {
        PlayerCountChanged.Raise(static_cast<int>(_zoneManager->Players().size()), true, animate);
    }
}

void TeamBattleGameplay::UpdateEnemyCount(bool animate) {
    if (!IsEnded && _zoneManager.TryGet()) {
        PlayerCountChanged.Raise(static_cast<int>(_zoneManager->Enemies().size()), false, animate);
    }
}

// The end

void TeamBattleGameplay::OnWin(const std::string& reason) {
    if (IsEnded) {
        return;
    }
    MatchFinished.Raise(true);
    IsEnded = true;
    IsWin = true;
    TeamBattleController::SetLocalPlayerScore(TeamBattleController::LocalPlayerScore() + 1);
    TeamBattleController::WonLastMatch = true;
    if (_zoneManager.TryGet()) {
        if (const Handle<TeamBattlePlayer>& local = _zoneManager->GetPlayer()) {
            local->PlayWin();
        }
    }
    // The team can win while the local player is dead and still looking at the revive offer, so
    // the popup has to be closed here.
    if (const auto revive = ServiceController::TryGet<RevivePopupController>()) {
        revive->Hide();
    }
    EndMatchAnalytics(reason, "win");
    LeaveAfterDelay();
}

void TeamBattleGameplay::OnLoose(const std::string& reason, bool showStats) {
    if (IsWin || IsEnded) {
        return;
    }
    IsEnded = true;
    if (const auto revive = ServiceController::TryGet<RevivePopupController>()) {
        revive->Hide();
    }
    // With stats, the result is announced and the scene stays for LeaveDelaySeconds. Without them,
    // MatchFinished is not raised and the match is left immediately.
    if (showStats) {
        MatchFinished.Raise(false);
        LeaveAfterDelay();
    } else {
        LoadMainScene();
    }
    EndMatchAnalytics(reason, "loose");
}

void TeamBattleGameplay::EndMatchAnalytics(const std::string& reason, const char* result) const {
    TrackingHelper::TrackEndCustomMatch(GameMode::TeamBattle, MatchType, reason, result);
}

void TeamBattleGameplay::LeaveAfterDelay() {
    DelayCall(LeaveDelaySeconds, [this] { LoadMainScene(); });
}

// Death and revive

bool TeamBattleGameplay::OffersRevive() const {
    if (!ServiceController::TryGet<RevivePopupController>()) {
        return false;
    }
    // The price depends on the ordinal of the revive: after one video and one gem revive it is
    // asked for the third.
    const CurrencyAmount price = RevivePopupController::GetCost(TotalReviveCount(), UnknownPaintPercent);
    // A price in another currency can be offered at any time. A price in video needs a video
    // ready, unless RvUxImprovements is enabled, which lets the offer appear without one.
    return price.Currency != Currency::RV || IsVideoAvailable() ||
           FeatureManager::Configuration().RvUxImprovements.IsEnabled();
}

void TeamBattleGameplay::TrackPlayerKilled(const TeamBattlePlayer& player, DeathReason reason) const {
    // Without a zone manager the report still goes out, with zero for the area and the enemy
    // count.
    const auto zones = _zoneManager.TryGet();
    GameplayTrackingHelper::TrackTeamBattlePlayerKilled({
        .Reason = std::string(Enum::Name(reason)),
        .ReviveOffered = OffersRevive(),
        .ReviveCount = RvReviveCount,
        .MatchSeconds = MatchDurationInSeconds,
        .TeamArea = zones ? zones->PlayerArea() : 0.f,
        .Kills = player.KillCount,
        .PumpsUsed = player.PumpUsed(),
        .EnemyCount = zones ? static_cast<int>(zones->Enemies().size()) : 0,
    });
}

void TeamBattleGameplay::OnPlayerDie() {
    // With no revive to offer, the death ends the match in the same way as dismissing the popup.
    if (!OffersRevive()) {
        DismissReviveButton();
        return;
    }
    // Get is enough here, because OffersRevive has just returned true, which it does only when
    // this service exists.
    const auto revive = ServiceController::Get<RevivePopupController>();
    // The popup is a separate service and may hold these callbacks longer than the match lives;
    // WhileAlive ties them to it.
    revive->Show(TotalReviveCount(), WhileAlive(this, [this](const ReviveArgs& args) { OnRevive(args); }),
                 WhileAlive(this, [this] { DismissReviveButton(); }), GameMode::TeamBattle, UnknownPaintPercent,
                 nullptr);
}

void TeamBattleGameplay::DismissReviveButton() {
    if (!_zoneManager.TryGet()) {
        return;
    }
    AudioManager::TryPlay("GameOver");
    // With teammates still alive the player leaves at once. Only when the team has nobody left is
    // the loss shown as the result of the match.
    OnLoose("Player died", /*showStats=*/_zoneManager->Players().empty());
}

void TeamBattleGameplay::OnRevive(const ReviveArgs& args) {
    if (!_zoneManager.TryGet()) {
        return;
    }
    if (!args.Success) {
        OnLoose("Player died", /*showStats=*/_zoneManager->Players().empty());
        return;
    }
    // Any revive not paid in GE, including one without a cost, counts as a video revive. Both
    // counters feed TotalReviveCount, so each success raises the ordinal by one.
    if (args.Cost && args.Cost->GetCurrency() == Currency::GE) {
        ++GemReviveCount;
        TotalGemsSpentForRevives += static_cast<int>(args.Cost->Quantity());
    } else {
        ++RvReviveCount;
    }
    _zoneManager->RevivePlayer();
    IsPaused = false;
    if (_missionProgressController.TryGet()) {
        _missionProgressController->RegisterProgress(MissionMetrics::Revives, 1);
    }
}

// Leaving

void TeamBattleGameplay::LoadMainScene() {
    // The exchange returns the old value and sets the flag in one step: the first call sees false
    // and goes on, later ones see true and return. Without it a second call would start another
    // interstitial and transition.
    if (std::exchange(_isLeaving, true)) {
        return;
    }
    _joystick->SetEnabled(false);
    TeamBattleController::JustPlayed = true;
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->Stop();
    }
    SwitchMusic(MusicType::Ambient);
    // The area is read now, because the interstitial is awaited before the result is delivered.
    const float playerArea = _zoneManager.TryGet() ? _zoneManager->PlayerArea() : 0.f;
    LeaveAsync(playerArea, LifetimeToken()).Forget();
}

Task<> TeamBattleGameplay::LeaveAsync(float playerArea, CancellationToken token) {
    const auto games = ServiceController::Get<GameManager>();
    // If the match is destroyed during the wait, the token cancels it and the mode switch below is
    // not started from here.
    co_await games->ShowInterstitialAsync(/*ignoreConditions=*/false, InterstitialPlacement).WithCancellation(token);
    const bool won = TeamBattleController::WonLastMatch;
    // The callback captures two plain values and not this, since the match may be gone when the
    // transition runs it. The controller is looked up at that point for the same reason.
    games->SetGameModeWithTransition(GameMode::Default, [won, playerArea] {
        if (const auto controller = ServiceController::TryGet<TeamBattleController>()) {
            controller->OnTeamBattleFinish(won, playerArea);
        }
    });
}

// The rest

void TeamBattleGameplay::IncrementKillCount() {
    if (_missionProgressController.TryGet()) {
        _missionProgressController->RegisterProgress(MissionMetrics::Kills, 1);
    }
}

void TeamBattleGameplay::VisualFeedback(Color color, const std::string& text) {
    if (IsEnded) {
        return;
    }
    const auto ui = ServiceController::TryGet<UIController>();
    // Feedback is dropped when another screen is the current one.
    if (const auto view = ui ? ui->TryGetCurrentScreen<TeamBattleGameplayViewV2>() : nullptr) {
        view->ShowFeedback(color, text);
    }
}

void TeamBattleGameplay::DrawDebuggerMenu(FieldGroup& group) {
    // Wraps a kill method for a menu button. The zone manager is looked up at each press, and an
    // exception is logged instead of reaching the menu. The inner lambda copies the method
    // pointer, because it outlives this call.
    const auto guarded = [this](void (TeamBattleZoneManager::*kill)() const) {
        return [this, kill] {
            try {
                if (_zoneManager.TryGet()) {
                    ((*_zoneManager.TryGet()).*kill)();
                }
            } catch (const std::exception& error) {
                VandorLogger::LogException(error, LogCategory::General);
            }
        };
    };
    group.ButtonField("Kill My Team", guarded(&TeamBattleZoneManager::KillMyTeam));
    group.ButtonField("Kill Enemy Team", guarded(&TeamBattleZoneManager::KillEnemyTeam));
    group.ButtonField("Kill Closest Enemy", guarded(&TeamBattleZoneManager::KillClosestEnemy));
}

} // namespace Corvel
