/*
 * Takes the local player from a death to either another life or the end of the run. A death first
 * records the killer, then a revive request picks one of three ways: a quick respawn, a revive
 * popup or a refusal. Whatever comes next waits in the single tween _deathScene, and the popups
 * answer through OnReviveCallback, which revives the player or kills it for good. The offer
 * counters and _isWaitingForRevive are shared by these steps, so the order in which they change
 * matters.
 */
#include "gameplay/match/GameplayController.h"

#include "appservices/audio/AudioManager.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "features/ReviveArgs.h"
#include "gameplay/arena/tutorial/QuickRespawnController.h"
#include "gameplay/arena/tutorial/TutorialBotsConfig.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/bots/controllers/BotSpawnHelper.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/notifications/DeathNoticeView.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/home/config/ReviveRequirementsConfig.h"
#include "meta/home/revive/RevivePopupController.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "qa/autorun/AutoRunController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/achievements/AchievementManager.h"
#include "ui/framework/UIController.h"

#include <utility>

namespace Corvel {

namespace {

/// Long enough to see what happened.
constexpr float DeathSceneSeconds = 1.f;
/// A retracting trail has shown part of it already.
constexpr float RetractedDeathSceneSeconds = 0.75f;

// Gives 0.75 seconds for a death on a trail, whether the player's own or another's, while the
// retracting trail feature is enabled, and 1 second in every other case.
float ReviveOfferDelay(DeathReason reason) {
    const bool diedOnTrail = reason == DeathReason::hit_own_trail || reason == DeathReason::hit_trail;
    return diedOnTrail && FeatureManager::Configuration().RetractingTrail.IsEnabled() ? RetractedDeathSceneSeconds
                                                                                      : DeathSceneSeconds;
}

// A missing ad service counts as no video.
bool IsVideoAvailable() {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    return ads && ads->IsRvAvailable();
}

} // namespace

// Passes without looking at the percentage when the feature is disabled or either ignore flag is
// set. Otherwise the bound is inclusive: with a threshold of 20, a zone of 20 percent passes and
// 19.9 does not. In chapter mode the threshold comes from the chapter configuration instead.
bool GameplayController::IsReviveRequirementMet(float zonePercent) {
    const FeatureConfiguration& features = FeatureManager::Configuration();
    if (!features.ReviveRequirements.IsEnabled() || _ignoreReviveRequirement || _debugIgnoreReviveRequirement) {
        return true;
    }
    const bool isChapter = ChaptersController::CurrentMode() == ProgressionMode::Chapter;
    const int threshold = isChapter ? features.Chapters.Config().SeasonGameReviveReq
                                    : features.ReviveRequirements.Config().PaintPercentMin;
    return static_cast<float>(threshold) <= zonePercent;
}

// Must run before the revive request of the same death, since the tracking call and the death
// notice there read what is stored here. Without a killer the colour falls back to the default
// one, so that the last killer's does not linger.
void GameplayController::OnLocalPlayerDied(const Handle<Player>& player, const Handle<Player>& killer) {
    if (AutoRunIsActive()) {
        _autoRunController->TerminateAutoRunProcess(/*expectsCoreDebuggerSnapshot=*/true);
    }
    _killerTrackingInfos = KillerInfoStruct::Describe(*player, killer.Get());
    _killerColor = killer ? killer->GetZoneColor() : Color();
}

void GameplayController::OnLocalPlayerReviveRequested(Player& player, const Handle<WorldV3PlayerModel>& killer) {
    // Read first: a refusal may take the player out at once.
    const int pumpUsed = player.PumpUsed();
    const float percent = player.ZonePercent();

    bool isOffered = true;
    // A quick respawn takes precedence and skips the zone requirement and the price altogether.
    // Both kinds of offer are tracked as offered; only a refusal is not.
    if (UsesQuickRespawn()) {
        OfferQuickRespawn();
    } else if (CanOfferRevive(percent)) {
        OfferRevive(player, killer);
    } else {
        isOffered = false;
        RefuseRevive(player, killer);
    }
    GameplayTrackingHelper::TrackPlayerKilled(pumpUsed, isOffered, percent, _killerTrackingInfos.killerProfile);
    SetMinimapEnabled(false);
}

// The listeners are attached in the callback because the player to listen to is the one that the
// spawn hands over.
void GameplayController::OnLocalPlayerRespawnRequested() {
    _zoneManager->SpawnPlayer({.SpawnCallback = WhileAlive(this, [this](const Handle<Player>& player) {
                                   SubscribeLocalPlayerListeners(player);
                               })});
}

// False when there is no tutorial service. RevivePlayer asks again, to keep quick respawns out of
// the revive counts.
bool GameplayController::UsesQuickRespawn() const {
    const auto& tutorial = _tutorialBotsManager.TryGet();
    return tutorial && tutorial->IsActive() && tutorial->ShouldUseQuickRespawn();
}

bool GameplayController::CanOfferRevive(float zonePercent) const {
    const auto popup = ServiceController::TryGet<RevivePopupController>();
    if (!popup || !IsReviveRequirementMet(zonePercent)) {
        return false;
    }
    // The price asked for is that of the coming offer, so with no offers made yet it is number 1;
    // OfferRevive then raises the count and shows the popup with the same number. Only an offer
    // priced in RV depends on a video being available, and RvUxImprovements lifts even that
    // condition.
    return popup->GetCost(_reviveCount + 1, zonePercent).Currency != Currency::RV || IsVideoAvailable() ||
           FeatureManager::Configuration().RvUxImprovements.IsEnabled();
}

void GameplayController::OfferQuickRespawn() {
    const TutorialBotsConfig& tutorial = FeatureManager::Configuration().TutorialBots.Config();
    // Compared before the increment: with a grace period of 2 and a count starting at 0, the first
    // two offers go without the ad flow and the third one uses it.
    const bool useAdFlow = tutorial.EnableFSDuringTuto && _quickReviveCount >= tutorial.TutoFSGracePeriodRevives;
    ++_quickReviveCount;
    _isWaitingForRevive = true;
    AfterDeathScene(DeathSceneSeconds, [this, useAdFlow] {
        ServiceController::Get<QuickRespawnController>()->Show(ReviveAnswer(), GameMode::Default, nullptr, useAdFlow);
    });
}

// The waiting flag and the count change at once, not when the popup opens, so the offer already
// counts during the death scene. The zone percentage is captured now as well, because the popup
// may open up to a second later.
void GameplayController::OfferRevive(const Player& player, const Handle<WorldV3PlayerModel>& killer) {
    _isWaitingForRevive = true;
    ++_reviveCount;
    // The profile is kept, since the killer may be gone by the time that the popup opens.
    const Action show = [this, percent = player.ZonePercent(), profile = Ref<WorldV3PlayerModel>(killer)] {
        ServiceController::Get<RevivePopupController>()->Show(_reviveCount, ReviveAnswer(),
                                                              WhileAlive(this, [this] { DismissRewardedVideo(); }),
                                                              GameMode::Default, percent, profile);
    };
    // Reading the flag clears it, so one request skips the delay of one offer.
    if (std::exchange(_skipNextReviveDelay, false)) {
        show();
    } else {
        AfterDeathScene(ReviveOfferDelay(player.GetDeathReason()), show);
    }
}

void GameplayController::RefuseRevive(const Player& player, const Handle<WorldV3PlayerModel>& killer) {
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->RenderMinimapImmediate();
    }
    // The run ends here: the notice says why, and stays long enough to be read.
    if (ShowDeathNotice(player, killer)) {
        // Where no notice can be shown, the player still gets the death scene if no revive was
        // offered in this match. After an earlier offer the kill follows immediately, within this
        // call.
        AfterDeathScene(DeathNoticeView::ReadSeconds, [this] { KillMainPlayer(); });
    } else if (_reviveCount == 0) {
        AfterDeathScene(DeathSceneSeconds, [this] { KillMainPlayer(); });
    } else {
        KillMainPlayer();
    }
}

// Hiding the gameplay interface suppresses the notice too. The caller uses the result to choose
// its wait, so false must mean that nothing was shown.
bool GameplayController::ShowDeathNotice(const Player& player, const Handle<WorldV3PlayerModel>& killer) const {
    const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<GameScreenView>();
    if (!screen || !screen->DeathNotice() || _isUAHideGamePlayUI) {
        return false;
    }
    screen->DeathNotice()->Show(player.GetDeathReason(), killer.Get(), _killerColor);
    return true;
}

// Replaces whatever was still pending, so at most one follow-up to a death is scheduled at a time.
void GameplayController::AfterDeathScene(float seconds, Action then) {
    _deathScene.Kill();
    _deathScene = DelayCall(seconds, std::move(then));
}

std::function<void(const ReviveArgs&)> GameplayController::ReviveAnswer() {
    return WhileAlive(this, [this](const ReviveArgs& args) { OnReviveCallback(args); });
}

// The time scale is restored and the game resumed for either answer, before the player is touched.
void GameplayController::OnReviveCallback(const ReviveArgs& args) {
    const auto audio = ServiceController::Get<AudioManager>();
    Time::SetScale(1.f);
    ResumeGame();
    if (args.Success) {
        RevivePlayer(args);
    } else {
        audio->StopAllSounds();
        KillMainPlayer();
    }
    // Played last, since StopAllSounds on the refusal path would cut it off.
    audio->Play("Tap");
}

void GameplayController::RevivePlayer(const ReviveArgs& args) {
    const Handle<Player> player = MainPlayer();
    if (!player) {
        VandorLogger::LogError("Trying to revive null player", LogCategory::General, this);
        return;
    }
    // Drops a follow-up that is still scheduled, which could otherwise open an offer for, or kill,
    // the player just revived.
    _deathScene.Kill();
    player->Respawn();
    if (!UsesQuickRespawn()) {
        CountRevive(args);
    }
    _isWaitingForRevive = false;
    OnGameResume.Raise();
    EventBus::FireGamePausedResumedAllModes(false);
}

// Reached for revives outside the quick respawn only. Achievements and missions are optional
// services; the funnel event and the match's own counts are updated without them.
void GameplayController::CountRevive(const ReviveArgs& args) {
    if (const auto achievements = ServiceController::TryGet<AchievementManager>()) {
        achievements->IncrementPersistentData(AchievementKeys::Revive, 1);
    }
    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        missions->RegisterProgress(MissionMetrics::Revives, 1);
    }
    TrackingHelper::TrackReviveCompletedFunnel();

    // A cost in GE counts as a gem revive and adds its quantity to the gems spent: two at 5 and 10
    // give ByGems 2 and GemsSpent 15. Everything else, a missing cost included, counts as a video
    // revive.
    if (args.Cost && args.Cost->GetCurrency() == Currency::GE) {
        ++_revives.ByGems;
        _revives.GemsSpent += static_cast<int>(args.Cost->Quantity());
    } else {
        ++_revives.ByVideo;
    }
}

// Handed to the revive popup as its second callback, next to the answer. The time scale is reset
// in any case, but the game stays paused if the bots are to be held after it.
void GameplayController::DismissRewardedVideo() {
    Time::SetScale(1.f);
    if (!BotSpawnHelper::PauseBotsAfterGame()) {
        ResumeGame();
    }
    KillMainPlayer();

    const auto audio = ServiceController::Get<AudioManager>();
    audio->Play("Tap");
    audio->Play("GameOver");
}

// Does nothing when there is no main player, so a delayed call may arrive after the player is
// gone.
void GameplayController::KillMainPlayer() const {
    if (const Handle<Player> player = MainPlayer()) {
        player->KillPlayer(/*fromVictory=*/false);
    }
}

// The mode makes no difference. Two of these flags are static and would outlive this controller,
// carrying a skip into a later match if they were not cleared; the debug override is left as it
// is.
void GameplayController::ResetAbandonmentOneShotFlags(GameMode) {
    _skipNextReviveDelay = false;
    _ignoreReviveRequirement = false;
    SkipPostGameInterstitial = false;
}

} // namespace Corvel
