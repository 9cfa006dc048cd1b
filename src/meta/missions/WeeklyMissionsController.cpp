/*
 * Runs the weekly missions from loading to payout. The parsed configuration and the catalogue
 * asset must both be present before a week can be built, so LoadModel comes first, then
 * InitializeLoadedModel and TryGenerateStateModel, which restores the stored week or starts a new
 * one. The controller then listens to that week's event bus, where clicks, completions, claims and
 * replacements arrive, and most handlers end by saving and refreshing the navigation bar.
 * Whichever week is held in _stateModel must be the one subscribed to, so code that swaps it
 * unsubscribes the old week first. Screen openings drive retries of the load and the list shown at
 * level end.
 */
#include "meta/missions/WeeklyMissionsController.h"

#include "chests/ChestsController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/assets/Assets.h"
#include "engine/async/Waits.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/GameplayController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/missions/MissionSeasonCurrency.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/config/WeeklyMissionsConfig.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "meta/missions/weekly/MissionsLevelEndView.h"
#include "meta/missions/weekly/MissionsListItemView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "powers/core/CharacterPowersConfig.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

// Used for both adding and re-adding the debug section, so the title stays the same after a
// refresh.
constexpr const char* DebugTitle = "Weekly Missions";
constexpr float DayRewardFinishDelaySeconds = 0.3f;
constexpr Color NavBarGlow{0.5f, 0.8f, 1.f, 1.f};

// Null while there is no FeatureManager, which lets the static gates below answer false instead of
// reading a configuration that does not exist yet. Callers must test the result.
const WeeklyMissionsConfig* Config() {
    if (!FeatureManager::Exists()) {
        return nullptr;
    }
    return &FeatureManager::Configuration().WeeklyMissions.Config();
}

void LogError(const std::string& message) {
    VandorLogger::LogError(message, LogCategory::Missions);
}

// True only when the current mode is a GameplayController that is in game. The cast gives null for
// another kind of mode, so such a mode counts as no match and its completions are not queued for
// the level end.
bool IsMatchRunning() {
    const auto flow = ServiceController::TryGet<GameFlowController>();
    if (!flow || !flow->CurrentGameMode()) {
        return false;
    }
    const auto* gameplay = dynamic_cast<const GameplayController*>(&*flow->CurrentGameMode());
    return gameplay && gameplay->IsInGame();
}

} // namespace

// Gates

bool WeeklyMissionsController::IsEnabled() {
    // Looks at the configured switch alone, without the first appearance level, so the update loop
    // and the clearing of game progress can run before the screen is offered to the player.
    const auto* config = Config();
    return config && config->GetIsEnabledValue() && !MissionsV2Manager::Enabled();
}

bool WeeklyMissionsController::IsEnabledAndFtaReached() {
    return Config() && FeatureManager::Configuration().WeeklyMissions.IsEnabled() && !MissionsV2Manager::Enabled();
}

bool WeeklyMissionsController::CanTrackMissions() {
    // The comparison is strict: with a first appearance value of 5, level 5 does not track yet and
    // level 6 is the first that does. Save and the pause save both pass through this gate, so
    // below that level a week exists only in memory.
    const auto* config = Config();
    return config && config->GetIsEnabledValue() &&
           config->GetFirstTimeAppearanceValue() < FeatureManager::CurrentLevel();
}

bool WeeklyMissionsController::IsMissionsScreenUnlocked() {
    // A missing FirstWeekController counts as locked, so the screen and the preload wait until
    // that service exists and its LockedMissions change is no longer active.
    return ServiceController::TryGet<FirstWeekController>() &&
           !FirstWeekController::IsChangeActive(FtueChange::LockedMissions);
}

bool WeeklyMissionsController::IsMissionsScreenAvailable() {
    return IsEnabledAndFtaReached() && IsMissionsScreenUnlocked();
}

// Start-up and disposal

void WeeklyMissionsController::OnServiceInitialize() {
    // Services that are absent at this moment are skipped and not tried again here. Each
    // subscription made in this method needs its counterpart in OnDispose.
    PreferencesSaver::Register(Handle<IPreferencesPauseSaveListener>(this));
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->ScreenOpened.Subscribe(this, &WeeklyMissionsController::OnScreenOpened);
    }
    if (const auto levelEnd = ServiceController::TryGet<LevelEndController>()) {
        levelEnd->Close.Subscribe(this, &WeeklyMissionsController::OnLevelEndClose);
    }
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.Subscribe(this, &WeeklyMissionsController::OnFtueChangeCleared);
    }
    VandorDebugger::TryAdd(Handle<IDebuggable>(this), DebugTitle, 0);
    // May do nothing when the missions are still locked; OnScreenOpened and OnFtueChangeCleared
    // call it again later.
    TryPreloadModel();
    UpdateLoop(LifetimeToken()).Forget();
}

void WeeklyMissionsController::OnDispose() {
    PreferencesSaver::Unregister(Handle<IPreferencesPauseSaveListener>(this));
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->ScreenOpened.UnsubscribeAll(this);
    }
    if (const auto levelEnd = ServiceController::TryGet<LevelEndController>()) {
        levelEnd->Close.UnsubscribeAll(this);
    }
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.UnsubscribeAll(this);
    }
    VandorDebugger::TryRemove(Handle<IDebuggable>(this));
    // The week can be kept alive by others through a Ref, so its bus must drop the handlers of
    // this controller before the controller goes away.
    if (_stateModel) {
        Unsubscribe(*_stateModel);
    }
    _catalogue = nullptr;
    _missionAssetReferenceModelHandle.Release();
}

// Has no exit of its own and depends on the lifetime token to end it. The conditions are tested
// again on every frame because the feature, the model and the progress service can become
// available at different times.
Task<> WeeklyMissionsController::UpdateLoop(CancellationToken token) {
    while (true) {
        co_await Wait::NextFrame(token);
        if (IsEnabled() && IsModelLoaded() && _missionProgressController.TryGet()) {
            _missionProgressController->Update();
        }
    }
}

// Loading

void WeeklyMissionsController::TryPreloadModel() {
    // Called on each screen opening, so it must be cheap and must not start a second load. A valid
    // handle or the loading flag means that a load is under way; a failed load releases the
    // handle, which lets the next opening try again.
    if (!ShouldPreloadModel() || IsModelLoaded() || _missionAssetReferenceModelHandle.IsValid() || _loading) {
        return;
    }
    PreloadAsync().Forget();
}

Task<> WeeklyMissionsController::PreloadAsync() {
    co_await LoadModel(LifetimeToken());
}

bool WeeklyMissionsController::TryInitializeMissionConfigModel() {
    // Parsed once and then kept, so a later change of the JSON in the configuration is not picked
    // up by this instance. A failed parse leaves _configModel null, and the next load attempt
    // parses again.
    if (_configModel) {
        return true;
    }
    const auto* config = Config();
    if (!config || config->MissionsJson.empty()) {
        LogError("Weekly Missions config JSON is empty.");
        return false;
    }
    _configModel = MissionConfigModel::Parse(config->MissionsJson);
    if (!_configModel) {
        LogError("Weekly Missions config JSON is invalid.");
        return false;
    }
    return true;
}

bool WeeklyMissionsController::TryGetOrStartMissionAssetReferenceModelLoad() {
    if (!Assets::Contains(MissionAssetReferenceModel::AssetKey)) {
        LogError("Weekly Missions asset reference model is not configured.");
        return false;
    }
    // Shares one load between callers: OpenAsync can arrive while the preload is still running and
    // then waits on the same handle instead of starting another.
    if (!_missionAssetReferenceModelHandle.IsValid()) {
        _missionAssetReferenceModelHandle =
            Assets::LoadAsync<MissionAssetReferenceModel>(MissionAssetReferenceModel::AssetKey);
    }
    return true;
}

// Yields true once both the configuration and the catalogue are in place. The configuration is
// parsed before the asset is requested, so a bad JSON costs no asset load.
Task<bool> WeeklyMissionsController::LoadModel(CancellationToken token) {
    if (IsModelLoaded()) {
        co_return true;
    }
    if (!TryInitializeMissionConfigModel() || !TryGetOrStartMissionAssetReferenceModelLoad()) {
        LogError("Could not load WeeklyMissions model.");
        co_return false;
    }
    // A copy is held across the wait because another caller may release the member in the
    // meantime.
    const AssetHandle<MissionAssetReferenceModel> handle = _missionAssetReferenceModelHandle;
    _loading = true;
    try {
        co_await handle.WaitAsync(token);
    } catch (const AssetError&) {
        // Reported by the catalogue; the checks below reset the handle so that a later call loads again.
    }
    _loading = false;
    // Checked again after the wait: with two callers on the same handle, the first to resume
    // initialises the model, and the second must not run InitializeLoadedModel a second time.
    if (IsModelLoaded()) {
        co_return true;
    }
    if (!handle.IsValid() || handle.Status() != AssetStatus::Succeeded || !handle.Result()) {
        _missionAssetReferenceModelHandle.Release();
        co_return false;
    }
    InitializeLoadedModel(handle.Result());
    co_return true;
}

// The catalogue is stored first because IsModelLoaded, and with it TryGenerateStateModel and
// UpdateEventButton, stays false without it. The week must in turn exist before the debug games
// are registered.
void WeeklyMissionsController::InitializeLoadedModel(Ref<MissionAssetReferenceModel> catalogue) {
    if (!_catalogue) {
        _catalogue = std::move(catalogue);
    }
    TryGenerateStateModel();
    UpdateEventButton();
    const int pendingGames = VandorStorage::GetInt(DebugPendingGamesKey, 0);
    if (pendingGames > 0) {
        // Reset before the games are registered, so that the same count is not applied again at
        // the next load. A stored 3 registers three plays once and leaves 0 behind.
        VandorStorage::SetInt(DebugPendingGamesKey, 0);
        if (_missionProgressController.TryGet()) {
            _missionProgressController->RegisterProgress(MissionMetrics::Plays, pendingGames);
        }
    }
    // Drops progress that is scoped to a single game, so a match from before the load does not add
    // to the next one. OnLevelEndClose does the same between matches.
    if (_missionProgressController.TryGet()) {
        _missionProgressController->ClearScope(MissionScopes::Game);
    }
    RefreshDebugSection();
}

// The week

void WeeklyMissionsController::TryGenerateStateModel() {
    // Makes sure that the week in hand is the current calendar week. It is called after loading
    // and again on each opening of the screen, so a week that ran out while the game stayed open
    // is replaced before it is shown.
    if (!IsModelLoaded()) {
        return;
    }
    // Leaving here for a week that still matches also avoids subscribing a second time to the same
    // bus.
    if (_stateModel && _stateModel->IsMatchingCurrentDateWeek()) {
        return;
    }
    if (_stateModel) {
        Unsubscribe(*_stateModel);
    }
    // Load leaves _stateModel as it was when the text cannot be read. Null or an outdated week
    // then fails the check further down and a new week takes its place.
    if (VandorStorage::HasKey(WeeklyMissionsKey)) {
        Load();
    }
    // Runs before the second week check, which therefore judges the week after this adjustment and
    // not as it was stored.
    if (_stateModel) {
        _stateModel->KeepCurrentYear();
    }
    if (!_stateModel || !_stateModel->IsMatchingCurrentDateWeek()) {
        _stateModel = MakeRef<MissionsStateModel>();
        _stateModel->Initialize();
    }
    Subscribe(*_stateModel);
    Save();
}

void WeeklyMissionsController::Load() {
    const std::string text = VandorStorage::GetString(WeeklyMissionsKey);
    try {
        // Deserialising needs the catalogue and the configuration, which is why the stored week
        // cannot be read before IsModelLoaded is true.
        _stateModel = MissionsStateModel::Deserialize(text, *_catalogue, *_configModel);
    } catch (const std::exception& error) {
        LogError(std::string("Could not load WeeklyMissions state model: ") + error.what());
    }
}

// Reads into a local first, so the week in hand stays untouched until the merged one has proved
// readable and current.
void WeeklyMissionsController::ReadMergedWeek() {
    if (!IsModelLoaded() || !_stateModel) {
        // The week is read from the store when the model has loaded.
        return;
    }
    const std::string text = VandorStorage::GetString(WeeklyMissionsKey);
    Ref<MissionsStateModel> merged;
    if (!text.empty()) {
        try {
            merged = MissionsStateModel::Deserialize(text, *_catalogue, *_configModel);
        } catch (const std::exception& error) {
            VandorLogger::LogWarning(std::string("Could not read the merged WeeklyMissions state model: ") +
                                         error.what(),
                                     LogCategory::Missions);
        }
    }
    // Covers an empty text, an unreadable one and a week that is not the current one. Save marks
    // the state dirty itself, so the overwrite happens even when nothing has changed in memory
    // since the last write.
    if (!merged || !merged->IsMatchingCurrentDateWeek()) {
        Save();
        return;
    }
    Unsubscribe(*_stateModel);
    _stateModel = std::move(merged);
    // The text has just come from the store, so there is nothing to write. A flag left over from
    // the old week would otherwise cause a needless write at the next pause.
    _stateDirty = false;
    Subscribe(*_stateModel);
    _stateModel->UpdateDayStates();
    UpdateEventButton();
    if (const auto screen = CurrentWeeklyScreen()) {
        screen->ShowWeek(_stateModel);
    }
}

// Expects a week that this controller is not yet subscribed to. A handler added here must also be
// removed in Unsubscribe, or a replaced week could still reach the controller.
void WeeklyMissionsController::Subscribe(MissionsStateModel& week) {
    const auto bus = week.EventBus();
    bus->DayClick.Subscribe(this, &WeeklyMissionsController::OnDayClick);
    bus->MissionCompleted.Subscribe(this, &WeeklyMissionsController::OnMissionCompleted);
    bus->MissionClaim.Subscribe(this, &WeeklyMissionsController::OnMissionClaim);
    bus->MissionReplace.Subscribe(this, &WeeklyMissionsController::OnMissionReplace);
}

void WeeklyMissionsController::Unsubscribe(MissionsStateModel& week) {
    const auto bus = week.EventBus();
    bus->DayClick.UnsubscribeAll(this);
    bus->MissionCompleted.UnsubscribeAll(this);
    bus->MissionClaim.UnsubscribeAll(this);
    bus->MissionReplace.UnsubscribeAll(this);
}

// Saving

void WeeklyMissionsController::Save() {
    if (!CanTrackMissions() || !_stateModel) {
        return;
    }
    // Forces the write: WriteStateToVandorStorage returns early on a clean state, and callers of
    // Save do not set the flag themselves.
    _stateDirty = true;
    WriteStateToVandorStorage();
    VandorStorage::Save();
}

void WeeklyMissionsController::WriteStateToVandorStorage() {
    if (!_stateDirty || !_stateModel) {
        return;
    }
    VandorStorage::SetString(WeeklyMissionsKey, _stateModel->Serialize());
    _stateDirty = false;
}

void WeeklyMissionsController::OnBeforeAppPausePrefsSave() {
    // Writes only changes flagged since the last write, such as those reported through
    // MarkStateDirty, and only over a week that is already stored. It does not call
    // VandorStorage::Save, unlike Save above.
    if (CanTrackMissions() && _stateModel && VandorStorage::HasKey(WeeklyMissionsKey)) {
        WriteStateToVandorStorage();
    }
}

// Opening the screen

Task<Handle<UIView>> WeeklyMissionsController::OpenAsync(UITransitionParamsPtr transitionParams) {
    // Loads the model if needed, renews the week, brings the day states up to date and only then
    // opens the screen, so that the screen receives a current week. Each step that fails ends in
    // null and leaves the navigation bar as it was.
    const CancellationToken token = LifetimeToken();
    if (!co_await LoadModel(token)) {
        co_return nullptr;
    }
    TryGenerateStateModel();
    if (!_stateModel) {
        co_return nullptr;
    }
    _stateModel->UpdateDayStates();
    const auto ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        co_return nullptr;
    }
    MissionsScreenData data;
    data.StateModel = _stateModel;
    // The screen does not pay for a day itself but calls back into ClaimDay, where the check for a
    // claimable day and the save are kept together.
    data.ClaimDay = [this](const Handle<MissionDayModel>& day, const Handle<RectTransform>& origin, Vector3 position) {
        ClaimDay(day, origin, position);
    };
    const Handle<UIView> view = co_await ui->OpenScreen<MissionsScreenView>(
        token, std::move(data),
        {.Origin = UINavigationOrigin::Neutral, .TransitionParams = std::move(transitionParams)});
    if (view) {
        if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
            navBar->SetGlowColor(NavBarGlow, false);
        }
    }
    co_return view;
}

Handle<MissionsScreenView> WeeklyMissionsController::CurrentWeeklyScreen() const {
    const auto ui = ServiceController::TryGet<UIController>();
    return ui ? ui->TryGetCurrentScreen<MissionsScreenView>() : nullptr;
}

// The week's signals

void WeeklyMissionsController::OnMissionCompleted(const Handle<MissionInstanceModel>& mission) {
    // Lets one completion through per mission. A repeated signal only saves, so the skin, the
    // notification and the tracking event are not repeated.
    if (!mission->TryMarkCompletionHandled()) {
        Save();
        return;
    }
    const auto skin = mission->PrizeSkin();
    const bool classicChallenges = !FeatureManager::Configuration().CharacterPowers.Config().DisableClassicChallenges;
    // A skin is unlocked at once, with no notification and no entry in the level end list. With
    // classic challenges disabled, a mission with a skin takes the second branch like the others.
    if (IsEnabled() && classicChallenges && skin) {
        if (const auto skins = ServiceController::TryGet<SkinController>()) {
            skins->UnlockSkin(skin, mission->Mission().Id);
        }
    } else if (IsEnabledAndFtaReached()) {
        OnMissionComplete.Raise(mission);
        if (const auto notifications = ServiceController::TryGet<WeeklyMissionsNotificationController>()) {
            notifications->Show(mission->Icon());
        }
        if (IsMatchRunning()) {
            // Held as a Ref, so the mission survives until the level end shows it, even if the
            // week that owned it has been replaced by then.
            _pendingCompletedMissions.push_back(Ref<MissionInstanceModel>(mission));
        }
    }
    UpdateEventButton();
    Save();
    const int day = _stateModel ? _stateModel->GetCurrentDayIndex() : 0;
    TrackingHelper::TrackMissionCompleted(day, mission->Mission().Id, mission->TargetActual());
}

void WeeklyMissionsController::OnMissionClaim(const Handle<MissionInstanceModel>& mission) {
    // Claims are taken only on the weekly missions screen, where the prize can fly from its row.
    const auto screen = CurrentWeeklyScreen();
    // A claim during sorting is ignored, not queued; the mission stays unclaimed and can be
    // claimed again afterwards.
    if (mission->IsClaimed() || !screen || screen->IsSorting()) {
        return;
    }
    // Marked before the animation starts, so a second tap during the flight stops at the check
    // above and does not pay twice.
    mission->SetClaimed(true);
    const Handle<MissionInstanceModel> claimed = mission;
    // The currency is added from this callback and not directly, because the callback delivers the
    // node from which the particles burst. Without a node, the default HUD options apply.
    screen->PlayMissionClaim(mission, [claimed](const Handle<Node>& origin) {
        if (!claimed) {
            return;
        }
        if (const auto& prize = claimed->PrizeCurrency()) {
            if (prize->Currency == Currency::PNT_CHPT_1) {
                // The screen hears of the gain and flies the drops into the chapter's level panel.
                MissionSeasonCurrency::Track(*prize);
                CurrenciesController::AddCurrency(*prize, Placement::mission_claimed);
                return;
            }
            CurrenciesController::AddCurrency(
                *prize, Placement::mission_claimed,
                {.HudOptions = origin ? CurrencyHudOptions::BurstParticles(*origin) : CurrencyHudOptions{}});
        }
    });
    UpdateEventButton();
    Save();
    const int day = _stateModel ? _stateModel->GetCurrentDayIndex() : 0;
    TrackingHelper::TrackMissionClaimed(day, mission->Mission().Id, mission->TargetActual());
}

// Pays the reward of a finished day once: the day is marked as claimed before anything is granted,
// so a second call fails the IsClaimable check. Both kinds of reward end in
// OnClaimDayChestClaimFinished, which moves the screen on.
void WeeklyMissionsController::ClaimDay(const Handle<MissionDayModel>& day, const Handle<RectTransform>& rewardOrigin,
                                        Vector3 currencyBurstPosition) {
    if (!day || !day->IsClaimable()) {
        return;
    }
    day->SetClaimed();
    const CurrencyAmount reward = day->Reward();
    const Handle<MissionDayModel> claimed = day;
    if (reward.IsChest()) {
        if (const auto chests = ServiceController::TryGet<ChestsController>()) {
            chests->Open(
                reward, "mission_chest_claimed", [this, claimed] { OnClaimDayChestClaimFinished(claimed); }, nullptr,
                rewardOrigin);
        } else {
            OnClaimDayChestClaimFinished(claimed);
        }
    } else {
        CurrenciesController::AddCurrency(reward, Placement::mission_day_claimed,
                                          {.HudOptions = CurrencyHudOptions::BurstParticles(currencyBurstPosition)});
        // A chest reports when it has finished, but a plain currency reward does not, so a fixed
        // delay of 0.3 seconds gives the burst time before the screen changes.
        Tween::DelayedCall(this, DayRewardFinishDelaySeconds,
                           [this, claimed] { OnClaimDayChestClaimFinished(claimed); });
    }
    Save();
    TrackingHelper::TrackMissionDayClaimed(day->Index());
}

void WeeklyMissionsController::OnClaimDayChestClaimFinished(const Handle<MissionDayModel>& day) {
    // The day states are updated before the screen is asked to move, since the choice between
    // SetDayCompleted and GoNextDay depends on which days are available now. The week is updated
    // even when the screen has been closed in the meantime.
    if (_stateModel) {
        _stateModel->UpdateDayStates();
    }
    if (const auto screen = CurrentWeeklyScreen(); screen && day) {
        screen->PrizePanelView()->SetClaimed();
        if (_stateModel && _stateModel->IsDayLastAvailableDay(*day)) {
            screen->SetDayCompleted(day);
        } else {
            screen->GoNextDay();
        }
    }
    UpdateEventButton();
}

void WeeklyMissionsController::OnMissionReplace(const Handle<MissionsListItemView>& listItem) {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    // Without the ad service no callback would ever come, so the row is told to cancel at once
    // instead of being left in its waiting state.
    if (!listItem || !ads) {
        if (listItem) {
            listItem->CancelReplace();
        }
        return;
    }
    // Remembered before the ad starts, because the row may show another mission by the time the ad
    // ends. An ad that does not succeed leads to a null replacement, which ShowReplacement turns
    // into a cancel.
    const Handle<MissionInstanceModel> mission = listItem->Mission();
    ads->ShowRv(WhileAlive(this,
                           [this, listItem, mission](bool success) {
                               const Ref<MissionInstanceModel> replacement =
                                   success ? ReplaceCurrentDayMission(mission) : nullptr;
                               ShowReplacement(listItem, mission, replacement);
                           }),
                Placement::mission_replaced, listItem->Owner());
}

/// Another mission in its place on today's list, saved; none when there is no other to offer.
Ref<MissionInstanceModel>
WeeklyMissionsController::ReplaceCurrentDayMission(const Handle<MissionInstanceModel>& mission) {
    if (!_stateModel || !mission) {
        return nullptr;
    }
    const auto day = _stateModel->GetCurrentDay();
    // The day held the only reference to the mission that it gives up: it is kept for the report of the swap.
    const Ref<MissionInstanceModel> replaced = mission;
    Ref<MissionInstanceModel> replacement = _stateModel->ReplaceMission(replaced, day);
    if (replacement) {
        Save();
        TrackingHelper::TrackMissionReplaced(day ? day->Index() : 0, replaced->Mission().Id, replaced->TargetActual());
    }
    return replacement;
}

void WeeklyMissionsController::ShowReplacement(const Handle<MissionsListItemView>& listItem,
                                               const Handle<MissionInstanceModel>& replaced,
                                               const Ref<MissionInstanceModel>& replacement) {
    if (!listItem) {
        return;
    }
    if (!replacement) {
        listItem->CancelReplace();
        return;
    }
    // The callback holds a Handle and not a Ref, so a pending animation does not keep the new
    // mission alive; the week owns it.
    const Handle<MissionInstanceModel> shown = replacement;
    listItem->ShowReplacedMission([this, listItem, replaced, shown] {
        // Rows that sorted while it turned over already show the new mission in its own row.
        if (listItem && listItem->Mission() == replaced) {
            listItem->SetData(shown, _stateModel, listItem->SlotIndex());
        }
    });
}

// Picks the toast that explains the clicked day. For an available day the sentence names the
// current day instead, as that is the one to finish first: the key is then
// "WeeklyMissions/toast_complete_day_first", filled in by the current day. If there is no current
// day, the clicked one is used.
void WeeklyMissionsController::OnDayClick(const Handle<MissionDayModel>& day) {
    if (!day || !_stateModel) {
        return;
    }
    std::string term;
    Handle<MissionDayModel> named = day;
    switch (day->State()) {
    case DayStates::Claimed:
        term = "toast_missions_already_completed";
        break;
    case DayStates::Current:
        term = "toast_complete_missions_first";
        break;
    case DayStates::Available:
        term = "toast_complete_day_first";
        named = _stateModel->GetCurrentDay();
        break;
    case DayStates::Locked:
        term = "toast_missions_not_available";
        break;
    case DayStates::Unset:
        return;
    }
    const std::string text = (named ? named : day)->Sentence("WeeklyMissions/" + term);
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->Show(text, 0.f, ToastController::DefaultOrderInLayer);
    }
}

void WeeklyMissionsController::OnScreenOpened(const Handle<UIScreenView>& view) {
    // Stands before the gate below, because that gate needs a loaded model and would otherwise
    // keep a failed load from being retried.
    TryPreloadModel();
    if (!IsEnabledAndFtaReached() || !IsModelLoaded() || !_stateModel) {
        return;
    }
    UpdateEventButton();
    if (!view) {
        return;
    }
    const UIViewId type(view->TypeName());
    if (type == UIViewId::Of<HomeScreenView>()) {
        Save();
    } else if (type == UIViewId::Of<LevelEndScreenView>()) {
        ShowLevelEndMissions(*view);
        // Cleared only after the level end has taken the list, so the next match starts empty and
        // a mission is not shown at two level ends.
        _pendingCompletedMissions.clear();
    }
}

void WeeklyMissionsController::ShowLevelEndMissions(const UIScreenView& levelEnd) const {
    // Inactive children are searched too, since the view may be switched off when the level end
    // opens.
    const auto missions = levelEnd.Owner().GetInChildren<MissionsLevelEndView>(Search::IncludeInactive);
    if (!missions) {
        return;
    }
    if (_pendingCompletedMissions.empty()) {
        missions->Hide();
        return;
    }
    missions->Show(_pendingCompletedMissions);
}

void WeeklyMissionsController::OnLevelEndClose(const LevelEndModel&) {
    if (IsEnabled() && IsModelLoaded() && _missionProgressController.TryGet()) {
        _missionProgressController->ClearScope(MissionScopes::Game);
    }
}

void WeeklyMissionsController::OnFtueChangeCleared(FtueChange change) {
    if (change == FtueChange::LockedMissions) {
        TryPreloadModel();
    }
}

void WeeklyMissionsController::UpdateEventButton() {
    // Needs the week as well as the gate, so calls made during loading do nothing;
    // InitializeLoadedModel calls it again once the week exists. Without a current day the mark on
    // the navigation bar is cleared.
    if (!IsEnabledAndFtaReached() || !IsModelLoaded() || !_stateModel) {
        return;
    }
    const auto day = _stateModel->GetCurrentDay();
    if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
        navBar->SetClaimableState<MissionsScreenView>(day && day->IsAnythingClaimable());
    }
}

// The debug menu

void WeeklyMissionsController::RefreshDebugSection() {
    // Taken out and added again after loading, because the section drawn before that holds nothing
    // but the "Loading" label.
    VandorDebugger::TryRemove(Handle<IDebuggable>(this));
    VandorDebugger::TryAdd(Handle<IDebuggable>(this), DebugTitle, 0);
}

void WeeklyMissionsController::DrawDebuggerMenu(FieldGroup& group) {
    if (!IsModelLoaded() || !_stateModel) {
        group.LabelField("Model", [] { return std::string("Loading"); });
        return;
    }
    // With all false it completes the first mission that is still open and stops; missions already
    // completed are passed over. The week and day are looked up at each press, since either may
    // have changed after the menu was drawn.
    const auto completeCurrentDay = [this](bool all, bool claim) {
        if (!_stateModel) {
            return;
        }
        const auto day = _stateModel->GetCurrentDay();
        if (!day) {
            return;
        }
        for (const auto& mission : day->Missions) {
            if (mission->IsCompleted()) {
                continue;
            }
            mission->SetCompleted();
            if (!all) {
                break;
            }
        }
        if (claim) {
            day->SetClaimed();
        }
        Save();
    };
    group.ButtonField("Complete next mission", [completeCurrentDay] { completeCurrentDay(false, false); });
    group.ButtonField("Complete current day's missions", [completeCurrentDay] { completeCurrentDay(true, false); });
    group.ButtonField("Complete + claim current day", [completeCurrentDay] { completeCurrentDay(true, true); });
}

} // namespace Corvel
