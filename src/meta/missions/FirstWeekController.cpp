/*
 * Takes a new player through a one-way series of steps, kept in storage, that opens up features
 * and pays rewards. Launched games raise the count and the early steps. CheckAndShow, asked by the
 * home screen, moves the menu steps on and starts a reward coroutine once its goal is met.
 * AdvanceTo carries out each step change and announces the features whose expiry it crosses.
 * MissionsGoals and MissionsTaps share one reward index, while TapsSkins is indexed by how many
 * classic chests came before. A chest being opened leaves a marker in storage, which the next
 * start settles without paying again.
 */
#include "meta/missions/FirstWeekController.h"

#include "chests/ChestsController.h"
#include "cloudsave/DataSavingController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/data/JsonSerializer.h"
#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "meta/missions/FirstWeekEventBus.h"
#include "meta/missions/FtueMissionPanelController.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/RareSkinMission.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "meta/missions/config/FirstWeekConfig.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "skins/SkinController.h"
#include "skins/SkinNotificationController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/navbar/NavBarUnlocksController.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float LockOpenDelay = 0.6f;
// A coin reward keeps input blocked for 0.55 + 0.15 + 0.6 = 1.3 seconds in all: the lead-in, the
// opening lock and the hold after the coins are added.
constexpr float RewardLeadIn = 0.55f;
constexpr float LockOpenSeconds = 0.15f;
constexpr float CoinRewardHold = 0.6f;
constexpr float HighlightLeadIn = 0.7f;

Handle<FirstWeekController> Service() {
    return ServiceController::TryGet<FirstWeekController>();
}

// Steps are compared by their numeric value, so the enumerators must stay in the order in which a
// player reaches them. The number is also what gets stored, so renumbering would change the
// meaning of saved progress.
bool IsAtOrBefore(FtueStep step, FtueStep other) {
    return static_cast<uint8_t>(step) <= static_cast<uint8_t>(other);
}

bool IsBefore(FtueStep step, FtueStep other) {
    return static_cast<uint8_t>(step) < static_cast<uint8_t>(other);
}

template <class T>
const T* At(const std::vector<T>& items, int index) {
    // Null for an index outside the list, including the -1 that stands for no highlight. The
    // pointer refers into the vector, so it must not outlive the config list it came from.
    return index >= 0 && index < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(index)] : nullptr;
}

// Without a UI service the lease is empty, and the reward goes ahead with nothing blocked.
UILease AcquireRewardBlock() {
    const auto ui = ServiceController::TryGet<UIController>();
    return ui ? ui->AcquireRaycastLease(RaycastBlockSource::FirstWeekReward) : UILease{};
}

} // namespace

// What other features ask

const FirstWeekConfig& FirstWeekController::Config() {
    return FeatureManager::Configuration().FirstWeek.Config();
}

// Stays true after the last step. Ongoing is the question to ask when a finished first week should
// no longer count.
bool FirstWeekController::IsEnabled() {
    const auto service = Service();
    return service && service->_isEnabled;
}

int FirstWeekController::MissionsFtueOr(int otherwise) {
    const auto service = Service();
    return service && service->_isEnabled ? service->MissionsFtue() : otherwise;
}

// Games still to be launched before the change clears, never negative. With an expiry at
// SecondGame, which stands for 2 games, and 1 played, the answer is 1. Zero also covers a change
// that is not active and an expiry that cannot be told in games, so zero alone doesn't prove that
// the change has cleared.
int FirstWeekController::GamesUntilCleared(FtueChange change) {
    const auto service = Service();
    if (!service || !service->IsActive(change)) {
        return 0;
    }
    // IsActive has just found the change in the table, so at() cannot throw here.
    const std::optional<int> games = service->GamesAtStep(service->_changeExpiry.at(change));
    return games ? std::max(*games - service->_playedGames, 0) : 0;
}

bool FirstWeekController::Ongoing() {
    const auto service = Service();
    return service && service->_isEnabled && service->_currentStep != FtueStep::Finished;
}

bool FirstWeekController::IsChangeActive(FtueChange change) {
    const auto service = Service();
    return service && service->IsActive(change);
}

bool FirstWeekController::ShouldUseAltCube() {
    return IsEnabled() && Config().RuzuvReplacesCube;
}

// A change holds from the start until its expiry step is reached, and that step itself no longer
// counts: an expiry at SecondGame is active in SecondMenu and over in SecondGame. A change that
// the config doesn't list is never active.
bool FirstWeekController::IsActive(FtueChange change) const {
    if (!_isEnabled || _currentStep == FtueStep::Finished) {
        return false;
    }
    const auto entry = _changeExpiry.find(change);
    return entry != _changeExpiry.end() && IsBefore(_currentStep, entry->second);
}

// Starting

void FirstWeekController::OnServiceInitialize() {
    const bool isOffered = FeatureManager::Configuration().FirstWeek.IsEnabled() && Config().Version <= Version;
    // The install check runs only when the feature is offered, because it records its answer for
    // good. A player without the offer keeps the check for a later launch.
    _isEnabled = isOffered && IsEligibleInstall();
    if (!_isEnabled) {
        return;
    }
    _playedGames = VandorStorage::GetInt(PlayedGamesKey, 0);
    _currentStep = static_cast<FtueStep>(VandorStorage::GetInt(CurrentStepKey, 0));
    BuildChangeTable();
    // Needs the stored step and the change table loaded above, since settling a chest can advance
    // the step and announce changes.
    SettleHandedChest();
    FirstWeekEventBus::AppLaunched.Subscribe(this, &FirstWeekController::OnAppLaunched);
    FirstWeekEventBus::GameLaunched.Subscribe(this, &FirstWeekController::OnGameLaunched);
    if (const auto saving = ServiceController::TryGet<DataSavingController>()) {
        saving->OnAccountMerge.Subscribe(this, &FirstWeekController::OnAccountsMerged);
    }
    VandorDebugger::TryAdd(this, "First Week");
    // Fired after the subscriptions, so that this controller's own OnAppLaunched receives it and
    // can leave the Installation step.
    FirstWeekEventBus::FireAppLaunched();
}

void FirstWeekController::OnDispose() {
    FirstWeekEventBus::AppLaunched.UnsubscribeAll(this);
    FirstWeekEventBus::GameLaunched.UnsubscribeAll(this);
    if (const auto saving = ServiceController::TryGet<DataSavingController>()) {
        saving->OnAccountMerge.UnsubscribeAll(this);
    }
    _changeExpiry.clear();
    ChangeCleared.Clear();
}

bool FirstWeekController::IsEligibleInstall() const {
    if (VandorStorage::HasKey(EligibilityCheckedKey)) {
        return VandorStorage::GetInt(EligibleKey, 0) == 1;
    }
    // Decided once: a player who has played before the first week reached them never gets it.
    const bool isEligible = AnalyticsHelper::GetGameCount() < 1;
    // The answer is written before the key that marks it as decided. In the other order, a stop
    // between the two writes would leave a decided key with no answer, which reads as not
    // eligible.
    VandorStorage::SetInt(EligibleKey, isEligible ? 1 : 0);
    VandorStorage::SetInt(EligibilityCheckedKey, 1);
    return isEligible;
}

// The number of games that a step stands for. There is none for the two closing steps, which
// depend on skin missions, nor for a reward step whose goal is missing from the config list.
std::optional<int> FirstWeekController::GamesAtStep(FtueStep step) const {
    const auto& goals = Config().MissionsGoals;
    const auto goal = [&goals](int index) -> std::optional<int> {
        const int* found = At<int>(goals, index);
        return found ? std::optional<int>(*found) : std::nullopt;
    };
    switch (step) {
    case FtueStep::Installation:
    case FtueStep::FirstLaunch:
    case FtueStep::FirstMenu:
        return 0;
    case FtueStep::FirstGame:
    case FtueStep::SecondMenu:
        return 1;
    case FtueStep::SecondGame:
        return 2;
    case FtueStep::FirstReward:
        return goal(0);
    case FtueStep::SecondReward:
        return goal(1);
    case FtueStep::ThirdReward:
        return goal(2);
    case FtueStep::AllRewards:
        return goals.empty() ? std::nullopt : std::optional<int>(goals.back());
    case FtueStep::AllSkinMissions:
    case FtueStep::Finished:
        break;
    }
    return std::nullopt;
}

void FirstWeekController::BuildChangeTable() {
    _changeExpiry.clear();
    const std::string& changes = Config().Changes.Text;
    std::vector<FtueChangeEntry> entries;
    try {
        entries = JsonSerializer::Deserialize<std::vector<FtueChangeEntry>>(changes);
    } catch (const std::exception&) {
        VandorLogger::LogError("Invalid parsing of 1st week config");
        VandorLogger::LogError(changes);
        // An unreadable table turns the whole feature off for this run. Eligibility in storage is
        // left alone, so a readable config brings it back on a later launch.
        _isEnabled = false;
        return;
    }
    for (const FtueChangeEntry& entry : entries) {
        if (entry.Change != FtueChange::None) {
            // If the config lists a change twice, the later entry wins.
            _changeExpiry.insert_or_assign(entry.Change, entry.ExpiresAt);
        }
    }
}

void FirstWeekController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("FtueStep", [this] { return "FtueStep: " + Enum::Name(_currentStep); });
}

// The steps

void FirstWeekController::AdvanceTo(FtueStep step) {
    if (!_isEnabled || IsAtOrBefore(step, _currentStep)) {
        return;
    }
    const FtueStep old = _currentStep;
    _currentStep = step;
    // The new step is in place and stored before anyone is told, so a subscriber that asks
    // IsChangeActive from the event already gets false for the cleared change.
    VandorStorage::SetInt(CurrentStepKey, static_cast<int>(step));
    // The table may change under a subscriber; walk a copy.
    const std::vector<std::pair<FtueChange, FtueStep>> changes(_changeExpiry.begin(), _changeExpiry.end());
    for (const auto& [change, expiry] : changes) {
        if (IsBefore(old, expiry) && IsAtOrBefore(expiry, step)) {
            BroadcastFtueChange(change);
        }
    }
    switch (step) {
    case FtueStep::SecondMenu:
        if (_panel) {
            _panel->Appear();
        }
        break;
    case FtueStep::AllSkinMissions:
        // AllSkinMissions is passed through at once. The nested call starts from it, so it
        // announces only the changes that expire at Finished and repeats none of those above.
        AdvanceTo(FtueStep::Finished);
        break;
    case FtueStep::Finished:
        if (_panel) {
            _panel->Disappear();
        }
        break;
    default:
        break;
    }
}

void FirstWeekController::BroadcastFtueChange(FtueChange change) {
    ChangeCleared.Raise(change);
    switch (change) {
    case FtueChange::LockedMissions:
        // The dot is set at once, while the lock on the bar opens after LockOpenDelay. Changes
        // that clear together each start their own delayed update.
        TurnOnTabDot(/*missions=*/true);
        DelayedLockOpen(LifetimeToken()).Forget();
        break;
    case FtueChange::LockedSkinList:
        TurnOnTabDot(/*missions=*/false);
        DelayedLockOpen(LifetimeToken()).Forget();
        break;
    case FtueChange::LockedShop:
        DelayedLockOpen(LifetimeToken()).Forget();
        break;
    default:
        break;
    }
}

void FirstWeekController::TurnOnTabDot(bool missions) const {
    const auto navBar = ServiceController::TryGet<NavBarController>();
    if (!navBar) {
        return;
    }
    if (!missions) {
        // The missions tab is addressed by its screen type, and which of the two types applies
        // depends on whether the V2 missions are enabled.
        navBar->SetNotificationActive<CharacterSelectionScreenView>(true);
    } else if (MissionsV2Manager::Enabled()) {
        navBar->SetNotificationActive<MissionsV2ScreenView>(true);
    } else {
        navBar->SetNotificationActive<MissionsScreenView>(true);
    }
}

Task<> FirstWeekController::DelayedLockOpen(CancellationToken token) {
    co_await Wait::UnscaledSeconds(LockOpenDelay, token);
    // Looked up after the wait and not before, since the service may have gone in the meantime.
    if (const auto unlocks = ServiceController::TryGet<NavBarUnlocksController>()) {
        unlocks->UpdateNavBar(/*animated=*/true);
    }
}

void FirstWeekController::OnAppLaunched() {
    if (_currentStep == FtueStep::Installation) {
        AdvanceTo(FtueStep::FirstLaunch);
    }
}

// A game moves the player on by one call to AdvanceTo at most. The first game leads to FirstGame,
// and a second one to SecondGame even if the home screen was never reached in between to set
// SecondMenu. Between SecondGame and ThirdReward only the count grows, and the rewards move the
// step from the home screen.
void FirstWeekController::OnGameLaunched() {
    ++_playedGames;
    VandorStorage::SetInt(PlayedGamesKey, _playedGames);
    if (IsBefore(FtueStep::ThirdReward, _currentStep)) {
        const int timeout = Config().MissionsTimeout;
        // Once the play-count rewards are done, the skin missions run out by number of games. With
        // a timeout of 30, the 30th game finishes the first week. A timeout below 1 means no
        // limit.
        if (_currentStep != FtueStep::Finished && timeout >= 1 && _playedGames >= timeout) {
            AdvanceTo(FtueStep::Finished);
            TurnOnTabDot(/*missions=*/false);
        }
        return;
    }
    if (IsBefore(_currentStep, FtueStep::FirstGame)) {
        AdvanceTo(FtueStep::FirstGame);
    } else if (IsBefore(_currentStep, FtueStep::SecondGame)) {
        AdvanceTo(FtueStep::SecondGame);
    }
}

void FirstWeekController::OnAccountsMerged(Backend::AccountConflictChoice choice) {
    if (choice == Backend::AccountConflictChoice::SwitchToIncomingAccount) {
        InvalidateUser();
    }
}

void FirstWeekController::InvalidateUser() {
    _isEnabled = false;
    // A negative answer is stored as decided, so the next launch doesn't work eligibility out
    // afresh from the game count.
    VandorStorage::SetInt(EligibleKey, 0);
    VandorStorage::SetInt(EligibilityCheckedKey, 1);
}

// The home screen

bool FirstWeekController::CheckAndShow() {
    if (_isRewardInProgress) {
        return true;
    }
    if (!_isEnabled) {
        return false;
    }
    RefreshPanelProgress();
    switch (_currentStep) {
    case FtueStep::Installation:
    case FtueStep::FirstLaunch:
        // Menu steps show nothing that the home screen must wait for, so they advance and return
        // false. Reaching SecondMenu makes the panel appear from within AdvanceTo.
        AdvanceTo(FtueStep::FirstMenu);
        return false;
    case FtueStep::FirstGame:
        AdvanceTo(FtueStep::SecondMenu);
        return false;
    case FtueStep::SecondGame:
        return TryEarnReward(0, false);
    case FtueStep::FirstReward:
        return TryEarnReward(1, false);
    case FtueStep::SecondReward:
        return TryEarnReward(2, false);
    case FtueStep::ThirdReward:
        // Rewards after the third share one step, so the stored extra index tells them apart. The
        // first of them has the index MinimalMissionCount, and the next one is one higher.
        return TryEarnReward(ExtraRewardIndex() + MinimalMissionCount, true);
    case FtueStep::AllRewards:
        if (const auto mission = CurrentHighlight(); mission && mission->IsComplete()) {
            _isRewardInProgress = true;
            EarnHighlightedMission(*mission, LifetimeToken()).Forget();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool FirstWeekController::TryEarnReward(int rewardIndex, bool extraReward) {
    const int* goal = At<int>(Config().MissionsGoals, rewardIndex);
    if (!goal) {
        VandorLogger::LogError(FormatText("Broken mission idx, no goal set for {0}th", rewardIndex));
        return false;
    }
    // Goals are total games and not games since the last reward. With goals of 2, 5 and 9, the
    // reward at index 1 is due once 5 games have been launched.
    if (_playedGames < *goal) {
        return false;
    }
    // Set before the coroutine starts, so a further CheckAndShow reports the running reward
    // instead of starting it twice.
    _isRewardInProgress = true;
    EarnReward(rewardIndex, extraReward, LifetimeToken()).Forget();
    return true;
}

void FirstWeekController::RefreshPanelProgress() const {
    // A mission swap sets the progress itself when it is done, through the callback given to
    // SetupMission, so it is left undisturbed.
    if (!_panel || _panel->OngoingMissionSwap()) {
        return;
    }
    if (IsAtOrBefore(_currentStep, FtueStep::ThirdReward)) {
        _panel->UpdateProgress(_playedGames, NextRewardGoal(), /*animated=*/true);
    } else if (const auto mission = CurrentHighlight()) {
        _panel->UpdateProgress(mission->Progress, mission->Goal, /*animated=*/false);
    }
}

// Blocks input, opens the panel's lock, pays the reward, and only then advances the step through
// OnRewardEarned. Whatever way the body ends, the block is released and the flag cleared below, or
// the home screen would stay held.
Task<> FirstWeekController::EarnReward(int rewardIndex, bool extraReward, CancellationToken token) {
    UILease block = AcquireRewardBlock();
    try {
        co_await Wait::UnscaledSeconds(RewardLeadIn, token);
        if (_panel) {
            _panel->OpenLock();
        }
        co_await Wait::UnscaledSeconds(LockOpenSeconds, token);
        const std::string* tap = At<std::string>(Config().MissionsTaps, rewardIndex);
        const CurrencyAmount reward = tap ? _economy->GetTap(*tap) : CurrencyAmount{};
        if (extraReward) {
            // Must move before OnRewardEarned, which reads it to show the next mission. The reward
            // being paid isn't affected, as rewardIndex was passed in by value. It is also stored
            // before a chest is handed over, because SettleHandedChest doesn't move it.
            SetExtraRewardIndex(ExtraRewardIndex() + 1);
        }
        const Handle<RectTransform> origin = _panel ? _panel->CurrencyOrigin() : Handle<RectTransform>{};
        if (reward.IsChest()) {
            const auto chests = ServiceController::TryGet<ChestsController>();
            if (!chests) {
                throw std::runtime_error("Cancel reward delivery, Service unavailable");
            }
            const Ref<ChestPrize> forcedPrize = PredefinedPrize(*chests, reward, rewardIndex);
            // Released before the chest is awaited, so that the block doesn't last for the whole
            // opening. The release after the try covers the ways out that never get here.
            block.Dispose();
            co_await OpenRewardChest(chests, reward, forcedPrize, rewardIndex, token);
        } else {
            const Vector3 from = origin ? origin->Owner().Position() : Vector3{};
            CurrenciesController::AddCurrency(reward, Placement::first_week_reward,
                                              {.HudOptions = CurrencyHudOptions::BurstParticles(from)});
        }
        OnRewardEarned(rewardIndex);
        if (!reward.IsChest()) {
            // The step has already advanced, so a cancel during this hold loses nothing.
            co_await Wait::UnscaledSeconds(CoinRewardHold, token);
        }
    } catch (const OperationCancelled&) {
        // The service is going; so is the block.
    } catch (const std::exception& error) {
        VandorLogger::LogException(error);
    }
    block.Dispose();
    // Each flow holds the home screen only while it runs, so later rewards and popups can follow in the same run.
    _isRewardInProgress = false;
    // Comes after the flag is cleared, since a CheckAndShow made while it is set returns true at
    // once and the next reward would not start.
    ResumeHomePass();
}

// The skin that the config promises for this chest, or null to leave the prize open: for another
// chest type, when no skin is listed, or when the player already has it.
Ref<ChestPrize> FirstWeekController::PredefinedPrize(ChestsController& chests, const CurrencyAmount& reward,
                                                     int rewardIndex) const {
    const std::string skin = SkinOfClassicChest(rewardIndex);
    if (reward.GetChestType() != ChestType::Classic || skin.empty()) {
        return nullptr;
    }
    if (_skins->IsSkinUnlocked(skin)) {
        VandorLogger::LogWarning("Pre-defined reward already in possession - reward set to random");
        return nullptr;
    }
    return chests.GeneratePrize(ChestType::Classic, skin);
}

// Takes the mission by value, because the coroutine goes on after CheckAndShow's local copy is
// gone.
Task<> FirstWeekController::EarnHighlightedMission(FtueHighlightedMission mission, CancellationToken token) {
    UILease block = AcquireRewardBlock();
    try {
        co_await Wait::UnscaledSeconds(HighlightLeadIn, token);
        block.Dispose();
        const std::string skin = mission.RewardSkinId;
        const auto notifications = ServiceController::TryGet<SkinNotificationController>();
        if (const Handle<SkinModel> model = _skins->TryGetSkinById(skin); model && notifications) {
            // The chest presents this skin, so a notice queued for its gain is withdrawn first.
            notifications->DequeueSkinGain(model);
        }
        const auto chests = ServiceController::TryGet<ChestsController>();
        if (!chests) {
            throw std::runtime_error("Cancel reward delivery, Service unavailable");
        }
        const Ref<ChestPrize> prize = chests->GeneratePrize(ChestType::Classic, skin);
        co_await OpenRewardChest(chests, CurrencyAmount::Chest(ChestType::Classic), prize, HandedHighlightReward,
                                 token);
        OnHighlightRewardEarned();
    } catch (const OperationCancelled&) {
        // The service is going; so is the block.
    } catch (const std::exception& error) {
        VandorLogger::LogException(error);
    }
    block.Dispose();
    _isRewardInProgress = false;
    ResumeHomePass();
}

void FirstWeekController::ResumeHomePass() {
    // The home's pass stopped at this reward, also when its chest closed before the reward was done: what comes after
    // it (a popup, the XP that the match brought) is shown now.
    if (const auto authority = ServiceController::TryGet<HomeScreenAuthorityController>()) {
        authority->ForceAuthorityRun();
    }
}

Task<> FirstWeekController::OpenRewardChest(Handle<ChestsController> chests, CurrencyAmount chest,
                                            Ref<ChestPrize> forcedPrize, int handedReward, CancellationToken token) {
    const Handle<RectTransform> origin = _panel ? _panel->CurrencyOrigin() : Handle<RectTransform>{};
    // Handing the chest over pays it: its skin is the player's at once, and a chest left closed comes back with the
    // next run. From here on the reward must not be paid again, whether or not this run sees the chest opened.
    const Task<> opened = chests->OpenAsync(chest, RewardSource, token, std::move(forcedPrize), origin);
    // Marks the chest between the hand-over and the wait for it. If the wait ends in a cancel or
    // the app closes, the marker stays, and SettleHandedChest completes the step at the next
    // start.
    VandorStorage::SetInt(HandedChestKey, handedReward);
    co_await opened;
    VandorStorage::DeleteKey(HandedChestKey);
}

// Does only the bookkeeping for a chest that was handed over in an earlier run. A stored 1 calls
// OnRewardEarned(1), as if that run had seen the chest opened. HandedHighlightReward marks a skin
// mission's chest and not an index into the goals.
void FirstWeekController::SettleHandedChest() {
    if (!VandorStorage::HasKey(HandedChestKey)) {
        return;
    }
    const int handed = VandorStorage::GetInt(HandedChestKey, HandedHighlightReward);
    VandorStorage::DeleteKey(HandedChestKey);
    if (handed == HandedHighlightReward) {
        OnHighlightRewardEarned();
    } else {
        OnRewardEarned(handed);
    }
}

void FirstWeekController::OnRewardEarned(int rewardIndex) {
    const int last = static_cast<int>(Config().MissionsGoals.size()) - 1;
    // The last goal is tested first, so a short list still ends properly: with two goals, index 1
    // leads to AllRewards and not to SecondReward. With five goals, indexes 0 to 2 give the three
    // reward steps, 3 stays in ThirdReward and only refreshes the panel, and 4 gives AllRewards.
    if (rewardIndex == last) {
        const int highlight = NextHighlightedMissionIdx(/*initial=*/true);
        SetSkinHighlightIndex(highlight);
        if (highlight == -1) {
            AdvanceTo(FtueStep::AllSkinMissions);
            return;
        }
        AdvanceTo(FtueStep::AllRewards);
        // The display is chosen by the current step, so it is updated after the advance.
        UpdateDisplayedMission(/*animated=*/true);
    } else if (rewardIndex == 2) {
        AdvanceTo(FtueStep::ThirdReward);
        UpdateDisplayedMission(/*animated=*/true);
    } else if (rewardIndex == 1) {
        AdvanceTo(FtueStep::SecondReward);
        UpdateDisplayedMission(/*animated=*/true);
    } else if (rewardIndex == 0) {
        AdvanceTo(FtueStep::FirstReward);
        UpdateDisplayedMission(/*animated=*/false);
    } else {
        UpdateDisplayedMission(/*animated=*/true);
    }
}

void FirstWeekController::OnHighlightRewardEarned() {
    // Starts behind the current highlight, so the mission just paid isn't picked again. When none
    // is left, the advance runs through to Finished and the display call below returns without
    // doing anything.
    const int next = NextHighlightedMissionIdx(/*initial=*/false);
    if (next == -1) {
        AdvanceTo(FtueStep::AllSkinMissions);
    } else {
        SetSkinHighlightIndex(next);
    }
    UpdateDisplayedMission(/*animated=*/true);
}

// Rewards and highlights

int FirstWeekController::NextRewardIndex() const {
    if (IsBefore(_currentStep, FtueStep::FirstReward)) {
        return 0;
    }
    if (_currentStep == FtueStep::FirstReward) {
        return 1;
    }
    if (_currentStep == FtueStep::SecondReward) {
        return 2;
    }
    return ExtraRewardIndex() + MinimalMissionCount;
}

int FirstWeekController::ExtraRewardIndex() const {
    return VandorStorage::GetInt(ExtraRewardKey, 0);
}

void FirstWeekController::SetExtraRewardIndex(int index) const {
    VandorStorage::SetInt(ExtraRewardKey, index);
}

int FirstWeekController::SkinHighlightIndex() const {
    return VandorStorage::GetInt(HighlightKey, 0);
}

void FirstWeekController::SetSkinHighlightIndex(int index) const {
    VandorStorage::SetInt(HighlightKey, index);
}

int FirstWeekController::NextRewardGoal() const {
    const int* goal = At<int>(Config().MissionsGoals, NextRewardIndex());
    return goal ? *goal : 0;
}

CurrencyAmount FirstWeekController::NextReward() const {
    const std::string* tap = At<std::string>(Config().MissionsTaps, NextRewardIndex());
    return tap ? _economy->GetTap(*tap) : CurrencyAmount{};
}

// Finds the skin by counting the classic chests before the reward. With taps of coins, classic,
// coins, classic, index 3 has one classic chest before it and gets TapsSkins[1]. It doesn't check
// that the reward is itself a classic chest, since index 2 would give the same skin, so callers
// test the type.
std::string FirstWeekController::SkinOfClassicChest(int rewardIndex) const {
    const auto& taps = Config().MissionsTaps;
    // The clamp keeps the iterator inside the list for an index that is negative or past the end.
    const auto end = taps.begin() + std::clamp(rewardIndex, 0, static_cast<int>(taps.size()));
    const auto ordinal = static_cast<int>(std::count(taps.begin(), end, ClassicChestTap));
    const std::string* skin = At<std::string>(Config().TapsSkins, ordinal);
    return skin ? *skin : std::string();
}

// Only the first classic chest still to come decides. If its skin is missing or already unlocked
// the result is empty, and later chests are not tried.
Handle<SkinModel> FirstWeekController::NextClassicChestReward() const {
    const auto& taps = Config().MissionsTaps;
    for (int i = NextRewardIndex(); i < static_cast<int>(taps.size()); ++i) {
        const CurrencyAmount amount = _economy->GetTap(taps[static_cast<std::size_t>(i)]);
        if (!amount.IsChest() || amount.GetChestType() != ChestType::Classic) {
            continue;
        }
        const std::string skin = SkinOfClassicChest(i);
        if (skin.empty()) {
            return {};
        }
        if (_skins->IsSkinUnlocked(skin)) {
            VandorLogger::LogWarning("Pre-defined reward already in possession - reward set to random");
            return {};
        }
        return _skins->TryGetSkinById(skin);
    }
    return {};
}

// The index of the first highlight whose skin can still be won, or -1. An initial search includes
// the stored index, a later one starts after it. Missions that can't be found, have no skin or
// whose skin is unlocked are passed over: if only the first of three is unlocked, an initial
// search from 0 gives 1.
int FirstWeekController::NextHighlightedMissionIdx(bool initial) const {
    const auto& highlights = Config().MissionsHighlights;
    for (int i = initial ? SkinHighlightIndex() : SkinHighlightIndex() + 1; i < static_cast<int>(highlights.size());
         ++i) {
        const auto mission = ResolveHighlight(highlights[static_cast<std::size_t>(i)]);
        if (mission && !mission->RewardSkinId.empty() && !mission->IsSkinUnlocked) {
            return i;
        }
    }
    return -1;
}

std::optional<FtueHighlightedMission> FirstWeekController::ResolveHighlight(std::string_view id) const {
    const auto rareSkins = ServiceController::TryGet<RareSkinsUnlockManager>();
    const Handle<RareSkinMission> mission = rareSkins ? rareSkins->GetMissionById(id) : Handle<RareSkinMission>{};
    if (!mission) {
        return std::nullopt;
    }
    const Handle<SkinModel>& skin = mission->Skin();
    // A snapshot, whose progress doesn't follow the mission afterwards. A mission without a skin
    // has an empty skin id and counts as not unlocked, so callers that need a skin must test the
    // id too.
    return FtueHighlightedMission{.Id = mission->Id(),
                                  .RewardSkinId = skin ? skin->Id() : std::string(),
                                  .Description = mission->Description(),
                                  .Progress = mission->Progress(),
                                  .Goal = mission->Goal(),
                                  .IsSkinUnlocked = skin && !skin->IsLocked()};
}

std::optional<FtueHighlightedMission> FirstWeekController::CurrentHighlight() const {
    const int timeout = Config().MissionsTimeout;
    // The same limit as in OnGameLaunched. From that game on there is no highlight, and so no
    // progress on the panel and no reward for it.
    if (timeout > 0 && _playedGames >= timeout) {
        return {};
    }
    const std::string* id = At<std::string>(Config().MissionsHighlights, SkinHighlightIndex());
    if (!id) {
        return {};
    }
    auto mission = ResolveHighlight(*id);
    if (!mission) {
        VandorLogger::LogError("Found no mission with ID " + *id);
    }
    return mission;
}

Handle<SkinModel> FirstWeekController::NextHighlightedReward() const {
    const auto mission = CurrentHighlight();
    return mission ? _skins->TryGetSkinById(mission->RewardSkinId) : Handle<SkinModel>{};
}

// The number of games after which missions open. With goals of 2, 5 and 9, an expiry at SecondGame
// gives 2, one at SecondReward gives 5, and one at ThirdReward gives 9. Any later expiry, or none
// in the table, gives the last goal.
int FirstWeekController::MissionsFtue() const {
    const auto& goals = Config().MissionsGoals;
    if (!_isEnabled) {
        return FeatureManager::Configuration().WeeklyMissions.Record().GetFirstTimeAppearanceValue();
    }
    const auto entry = _changeExpiry.find(FtueChange::LockedMissions);
    if (entry == _changeExpiry.end() || goals.empty()) {
        return goals.empty() ? 0 : goals.back();
    }
    const FtueStep expiry = entry->second;
    const auto goal = [&goals](int index) {
        // Capping the index at the last goal makes a short list usable, and the list is known not
        // to be empty here, so the pointer is never null.
        return *At<int>(goals, std::min(index, static_cast<int>(goals.size()) - 1));
    };
    if (IsBefore(expiry, FtueStep::SecondReward)) {
        return goal(0);
    }
    if (expiry == FtueStep::SecondReward) {
        return goal(1);
    }
    if (expiry == FtueStep::ThirdReward) {
        return goal(2);
    }
    return goals.back();
}

// The reverse of SkinOfClassicChest: from a skin to the goal of the chest that holds it. The
// second skin belongs to the second classic tap, so with taps of coins, classic, coins, classic it
// gets the goal at index 3. With checkObtained the text stays empty until that many games have
// been played.
std::string FirstWeekController::MissionDescriptionForSkin(std::string_view skinId, bool checkObtained) const {
    const auto& skins = Config().TapsSkins;
    const auto found = std::ranges::find(skins, skinId);
    if (found == skins.end()) {
        return {};
    }
    const auto ordinal = static_cast<int>(found - skins.begin());
    const auto& taps = Config().MissionsTaps;
    int seen = -1;
    for (int r = 0; r < static_cast<int>(taps.size()); ++r) {
        // The count goes up only for classic taps, because the right side isn't evaluated for any
        // other.
        if (taps[static_cast<std::size_t>(r)] != ClassicChestTap || ++seen != ordinal) {
            continue;
        }
        const int* goal = At<int>(Config().MissionsGoals, r);
        if (!goal || (checkObtained && _playedGames < *goal)) {
            return {};
        }
        return SkinMissionPlayGames::GetDescription(*goal);
    }
    return {};
}

// The panel

void FirstWeekController::SetPanelView(const Handle<FtueMissionPanelController>& panel) {
    _panel = panel;
    UpdateDisplayedMission(/*animated=*/false);
    // SecondMenu may have been reached while no panel was set, and AdvanceTo then had nothing to
    // show. A panel that arrives during that step is made to appear here.
    if (_changeExpiry.contains(FtueChange::AutoPlayFromHome) && _currentStep == FtueStep::SecondMenu && _panel) {
        _panel->Appear();
    }
}

void FirstWeekController::UpdateDisplayedMission(bool animated) const {
    if (!_panel || !_isEnabled || _currentStep == FtueStep::Finished) {
        return;
    }
    // Up to ThirdReward the panel shows a number of games to play, and after it the highlighted
    // skin mission.
    if (IsBefore(FtueStep::ThirdReward, _currentStep)) {
        const auto mission = CurrentHighlight();
        if (!mission) {
            return;
        }
        const Handle<FtueMissionPanelController> panel = _panel;
        // The mission is worded again from its id whenever the language changes.
        const auto describe = [id = mission->Id, shown = mission->Description] {
            // The service is looked up on each call instead of capturing this, so the text can
            // still be asked for after the controller has gone. It then falls back to the wording
            // captured here.
            const auto week = ServiceController::TryGet<FirstWeekController>();
            const auto now = week ? week->ResolveHighlight(id) : std::nullopt;
            return now ? now->Description : shown;
        };
        _panel->SetupMission(describe, CurrencyAmount::Chest(ChestType::Classic), animated,
                             [panel, progress = mission->Progress, goal = mission->Goal] {
                                 if (panel) {
                                     panel->UpdateProgress(progress, goal, false);
                                 }
                             });
        return;
    }
    const int goal = NextRewardGoal();
    const auto describe = [goal] {
        return Localization::TranslateCount(PlayGamesTranslationKey, goal,
                                            {{"PLAY_GAMES_PARAMETER", std::to_string(goal)}});
    };
    const Handle<FtueMissionPanelController> panel = _panel;
    const int played = _playedGames;
    // Progress is captured as it stands now, and the callback tests the handle because the panel
    // may be gone by the time it runs.
    _panel->SetupMission(describe, NextReward(), animated, [panel, played, goal] {
        if (panel) {
            panel->UpdateProgress(played, goal, false);
        }
    });
}

} // namespace Corvel
