/*
 * Runs the collect-to-win event from the first pick-up to the last prize. Pick-ups arrive over the
 * event bus and raise the count in _dataModel, which holds the progress and is saved as it
 * changes. CurrentStateModel() joins that progress with the week's collectible and theme into a
 * snapshot, and the home button, match counter, spawner and screen are fed from it. Coming home is
 * the point where claimable milestones open the screen, and ShowAsync then claims them in turn.
 * Load() must have filled the milestones before a snapshot's claims or prizes mean anything.
 */
#include "meta/events/collecttowin/CollectToWinController.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "chests/PowersChestController.h"
#include "chests/cards/ChestsAdapter.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "core/time/ITimeController.h"
#include "economy/EconomyController.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/GameScreenView.h"
#include "meta/events/collecttowin/CollectToWinConfig.h"
#include "meta/events/collecttowin/CollectToWinContent.h"
#include "meta/events/collecttowin/CollectToWinHudView.h"
#include "meta/events/collecttowin/match/CollectToWinSpawnController.h"
#include "meta/events/collecttowin/view/CollectToWinScreenView.h"
#include "meta/home/HomeController.h"
#include "meta/home/events/EventButtonView.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <ranges>

namespace Corvel {

namespace {

// Matches the last entry that CollectToWinContent::Weeks() creates; a higher week number would
// find no content.
constexpr int LastWeek = 52;

/// The character-card rules say whether a chest may be given as such.
bool KeepsChest(ChestType type, int requirement, const CollectToWinDataModel& data) {
    // This chest type is kept without asking for the characters service, so it's given even when
    // that service is absent.
    if (type == ChestType::CommonFtue) {
        return true;
    }
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // The last condition compares with the count stored when the powers were discovered. With 30
    // stored, the milestones of 10 and 30 lose their chest, since 30 < 30 is false, while 60 and
    // 100 may keep theirs.
    return characters && characters->CanShowPowers() && CharactersUtils::IsCharacterChestAvailable(type) &&
           data.CollectibleCountWhenCharacterPowersDiscovered() < requirement;
}

// A winter week gives "winter_event"; without a theme the name is just "_event".
std::string FunnelOf(const CollectToWinThemeModel* theme) {
    return (theme ? theme->Id() : std::string()) + "_event";
}

} // namespace

const CollectToWinConfig& CollectToWinController::Config() {
    return FeatureManager::Configuration().CollectToWin.Config();
}

int CollectToWinController::WeekNumberOf(DateTime date) {
    // The integer division yields 0 for early January days that belong to the previous year's last
    // week, and 53 for late December days that may belong to week 1. The branches below settle
    // both.
    const auto isoWeek = [](int dayOfYear, int weekday) { return (dayOfYear - weekday + 10) / 7; };
    // Turns 0 into 7 and leaves 1 to 6 alone, so a Sunday numbered 0 becomes the last day of a
    // week that starts on Monday, as the ISO formula needs.
    const auto weekdayOf = [](DateTime day) { return (static_cast<int>(day.GetDayOfWeek()) + 6) % 7 + 1; };
    const DateTime day = date.Date();
    int week = isoWeek(day.DayOfYear(), weekdayOf(day));
    // Friday 1 January 2027 gives (1 - 5 + 10) / 7 = 0, so the week is taken from 31 December
    // 2026, a Thursday: (365 - 4 + 10) / 7 = 53, which the clamp lowers to 52.
    if (week < 1) {
        const DateTime lastOfPreviousYear = DateTime(day.Year(), 1, 1).AddDays(-1);
        week = isoWeek(lastOfPreviousYear.DayOfYear(), weekdayOf(lastOfPreviousYear));
    } else if (week == 53) {
        const DateTime lastOfYear = DateTime(day.Year(), 12, 31);
        // A year that ends before a Thursday gives its last days to the next year's week 1. Monday
        // 30 December 2024 first yields 53, but 31 December is a Tuesday, so the result is 1.
        if (weekdayOf(lastOfYear) < 4) {
            week = 1;
        }
    }
    return std::clamp(week, 1, LastWeek);
}

CollectToWinController::CollectToWinController()
    : _collectToWinModel(CollectToWinContent::Model()),
      _weeks(CollectToWinContent::Weeks()),
      _themeModels(CollectToWinContent::ThemeModels()),
      _collectToWinIconHelper(CollectToWinContent::IconHelper()),
      _spawnee(CollectToWinContent::SpawneeTemplate()) {}

void CollectToWinController::Initialize() {
    // OnServiceInitialize and OnMainMenuOpened both come here, so the guard keeps the handlers
    // from being subscribed twice, which could count one pick-up as two.
    if (_isInitialized) {
        return;
    }
    EventBus::CollectToWinCollect.Subscribe(this, &CollectToWinController::OnCollectibleCollected);
    EventBus::GameStartedAllModes.Subscribe(this, &CollectToWinController::OnGameStarted);
    EventBus::CharacterPowersDiscovered.Subscribe(this, &CollectToWinController::OnCharacterPowersDiscovered);
    // Runs before the flag is set; until then BindHomeButton leaves a new button disabled, because
    // the milestones may not be loaded yet.
    UpdateAfterStart();
    _isInitialized = true;
}

void CollectToWinController::OnDispose() {
    // Mirrors the subscriptions in Initialize(): a handler added there needs its counterpart here,
    // or the bus could call a disposed controller.
    EventBus::CollectToWinCollect.Unsubscribe(this, &CollectToWinController::OnCollectibleCollected);
    EventBus::GameStartedAllModes.Unsubscribe(this, &CollectToWinController::OnGameStarted);
    EventBus::CharacterPowersDiscovered.Unsubscribe(this, &CollectToWinController::OnCharacterPowersDiscovered);
    _homeButton->Dispose();
    _gameScreenWatcher.ClearTokenSource();
    _mainWatcher.ClearTokenSource();
}

int CollectToWinController::CurrentWeekNumber() const {
    const auto time = ServiceController::Get<ITimeController>();
    // Uses local time, so the week, and with it the collectible and theme, turns at the player's
    // own midnight between Sunday and Monday.
    return WeekNumberOf(time->LocalNow());
}

// The pointer leads into _weeks, so it holds only as long as that vector isn't resized or
// replaced.
const CollectToWinWeekModel* CollectToWinController::GetCurrentWeek() const {
    const int week = CurrentWeekNumber();
    const auto found = std::ranges::find(_weeks, week, &CollectToWinWeekModel::weekNumber);
    return found == _weeks.end() ? nullptr : &*found;
}

const CollectToWinThemeModel* CollectToWinController::GetCurrentWeekTheme() const {
    if (_themeModels.empty()) {
        return nullptr;
    }
    const int week = CurrentWeekNumber();
    std::vector<const CollectToWinThemeWeekModel*> ordered;
    for (const CollectToWinThemeWeekModel& theme : _collectToWinModel.Themes) {
        ordered.push_back(&theme);
    }
    // Sorting lets the themes be authored in any order. Of two with the same start week the
    // later-authored one wins, because the sort is stable and the loop keeps the last match.
    std::ranges::stable_sort(ordered, {}, &CollectToWinThemeWeekModel::StartWeekNumber);
    const CollectToWinThemeWeekModel* current = nullptr;
    for (const CollectToWinThemeWeekModel* theme : ordered) {
        // Keeps the latest theme that has begun: week 44 passes the start at 42 but not the one at
        // 46, so it's spooky.
        if (theme->StartWeekNumber <= week) {
            current = theme;
        }
    }
    std::string themeId = current ? current->ThemeId : std::string();
    // Covers a week before the earliest start by taking the first authored theme.
    if (themeId.empty() && !_collectToWinModel.Themes.empty()) {
        themeId = _collectToWinModel.Themes.front().ThemeId;
    }
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const auto found =
        std::ranges::find_if(_themeModels, [&](const auto& model) { return lower(model.id) == lower(themeId); });
    // An id without a model falls back to the first theme, so the result is null only when there
    // are no theme models at all.
    return found == _themeModels.end() ? &_themeModels.front() : &*found;
}

// The counts are copied, but the milestones, collectible, theme and data model are pointers into
// this controller. A snapshot therefore sees later claims while its counts stay as they were, and
// it must not outlive the controller.
std::optional<CollectToWinStateModel> CollectToWinController::CurrentStateModel() {
    if (!_dataModel.IsEventActive() || _dataModel.IsCompleted()) {
        return std::nullopt;
    }
    const CollectToWinWeekModel* week = GetCurrentWeek();
    const CollectToWinThemeModel* theme = GetCurrentWeekTheme();
    if (!week || !theme) {
        // Every week has its entry; a missing one is an authoring error, which shows no event rather than a broken one.
        VandorLogger::LogError("No collect-to-win content for the week " + std::to_string(CurrentWeekNumber()),
                               LogCategory::Events);
        return std::nullopt;
    }
    // The pictures are written into the stored week itself, since the snapshot points to it. The
    // const comes from GetCurrentWeek(); _weeks itself isn't const, so the entry may be changed.
    auto& collectible = const_cast<CollectToWinWeekModel*>(week)->collectible;
    collectible.IconReference = _collectToWinIconHelper.GetCollectToWinIcon(collectible.iconType);
    collectible.GameplayIconReference = collectible.IconReference;
    collectible.SdfReference = _collectToWinIconHelper.GetCollectToWinSdf(collectible.iconType);
    return CollectToWinStateModel{.milestones = &_collectToWinModel.Milestones,
                                  .endDate = EventsController::GetLastEventEndDate(EventId::CollectToWinSummer),
                                  .collectibleCount = _dataModel.CurrentCollectibleCount(),
                                  .lastSeenCollectibleCount = _dataModel.LastSeenCollectibleCount(),
                                  .collectibleModel = &collectible,
                                  .themeModel = theme,
                                  .spawneeModel = _spawnee,
                                  ._dataModel = &_dataModel};
}

const FixedArray<std::string>* CollectToWinController::TapsOfTier(int tier) const {
    const CollectToWinConfig& config = Config();
    // Tiers count up while the configured names count down: tier 0, with 10 collectibles, pays
    // FourthTap and tier 3, with 100, pays FirstTap. Any further tier gets null and so has no
    // prizes.
    switch (tier) {
    case 0:
        return &config.FourthTap;
    case 1:
        return &config.ThirdTap;
    case 2:
        return &config.SecondTap;
    case 3:
        return &config.FirstTap;
    default:
        return nullptr;
    }
}

// Can be repeated at will: each pass rebuilds tier, claimed flag and prizes from the configuration
// and saved progress. It has to run again after a change to what the prizes depend on, as
// OnCharacterPowersDiscovered does.
void CollectToWinController::Load() {
    for (std::size_t tier = 0; tier < _collectToWinModel.Milestones.size(); ++tier) {
        LoadMilestone(_collectToWinModel.Milestones[tier], static_cast<int>(tier));
    }
}

void CollectToWinController::LoadMilestone(CollectToWinMilestoneModel& milestone, int tier) {
    milestone.Tier = tier;
    // One saved number stands for all claims, so a value of 30 marks both 10 and 30 as claimed.
    // This relies on milestones being claimed in ascending order; 0 means none is claimed.
    milestone.IsClaimed = _dataModel.LastClaimedMilestoneCollectibleCount() >= milestone.Requirement;
    milestone.Prizes.clear();
    const FixedArray<std::string>* configured = TapsOfTier(tier);
    if (!configured || configured->empty()) {
        // A milestone without prizes is still reached and claimed; it only pays nothing.
        return;
    }
    // Sanitizing edits the list in place, so it works on a copy and leaves the configuration as it
    // was.
    std::vector<std::string> taps(configured->begin(), configured->end());
    ChestsAdapter::SanitizeChestRewards(taps);
    const std::vector<CurrencyAmount> amounts = ServiceController::Get<EconomyController>()->GetTaps(taps);
    if (amounts.empty()) {
        return;
    }
    // The first amount decides the kind of milestone. If it's a chest, the milestone gets exactly
    // one prize, the chest or its fallback currency, and later amounts are ignored.
    if (amounts.front().IsChest()) {
        const ChestType type = amounts.front().GetChestType();
        if (KeepsChest(type, milestone.Requirement, _dataModel)) {
            milestone.Prizes.push_back({.IsChest = true, .ChestType = type});
        } else {
            const CurrencyAmount fallback =
                ServiceController::Get<PowersChestController>()->GetChestFallbackCurrency(type);
            milestone.Prizes.push_back({.Currency = fallback});
        }
        return;
    }
    for (const CurrencyAmount& amount : amounts) {
        // Other currencies are dropped, so a list without these two leaves the milestone with no
        // prizes.
        if (amount.Currency == Currency::CO || amount.Currency == Currency::GE) {
            milestone.Prizes.push_back({.Currency = amount});
        }
    }
}

void CollectToWinController::OnCollectibleCollected() {
    if (!_dataModel.IsEventActive()) {
        return;
    }
    // The match tally and the event's total rise together, but only the total is saved. Saving
    // comes before the counter's animation, so the pick-up counts even when no match screen or
    // counter is there.
    ++_collectiblesCollectedInLastMatch;
    _dataModel.SetCurrentCollectibleCount(_dataModel.CurrentCollectibleCount() + 1);
    _dataModel.Save();
    if (const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<GameScreenView>()) {
        if (const Handle<CollectToWinHudView> counter = screen->CollectToWinHud()) {
            counter->PlayShowHideAnimation(_dataModel.CurrentCollectibleCount());
        }
    }
}

void CollectToWinController::OnGameStarted(GameMode mode) {
    if (mode != GameMode::Default) {
        return;
    }
    WatchGameScreen(_gameScreenWatcher.InitTokenSource(LifetimeToken())).Forget();
}

Task<> CollectToWinController::WatchGameScreen(CancellationToken token) {
    const auto ui = ServiceController::Get<UIController>();
    co_await WaitUntil([ui] { return ui && ui->TryGetCurrentScreen<GameScreenView>(); }, token);
    // The wait reports only that a screen was there, so it's fetched again and may be null by now.
    const auto screen = ui->TryGetCurrentScreen<GameScreenView>();
    const Handle<CollectToWinHudView> counter = screen ? screen->CollectToWinHud() : nullptr;
    if (!counter) {
        co_return;
    }
    const auto snapshot = CurrentStateModel();
    if (!snapshot || !snapshot->collectibleModel) {
        counter->SetEnabled(false);
        co_return;
    }
    // The counter gets the week's collectible before it's enabled, so it doesn't first appear with
    // an earlier one.
    counter->SetEventType(*snapshot->collectibleModel);
    counter->SetEnabled(true);
    counter->SetValue(_dataModel.CurrentCollectibleCount());
}

bool CollectToWinController::OnMainMenuOpened() {
    Initialize();
    // The last match's tally ends here, so whoever needs it must read it before this call.
    _collectiblesCollectedInLastMatch = 0;
    const auto snapshot = CurrentStateModel();
    const auto spawner = ServiceController::TryGet<CollectToWinSpawnController>();
    if (!snapshot || !snapshot->collectibleModel) {
        // Without a running event the spawner has to be switched off and its registrations
        // refreshed, or collectibles could still be placed in the next match.
        if (spawner) {
            spawner->IsSpawningEnabled = false;
            spawner->TryUpdateSpawnManagerRegistrations();
        }
        return false;
    }
    const bool hasClaimable = snapshot->HasClaimableMilestones();
    SetMainMenuButton(*snapshot);
    // Reported once per event instance, at the first visit home with at least one collectible;
    // OnEventExpired clears the flag for the next instance.
    if (_dataModel.CurrentCollectibleCount() > 0 && !_dataModel.HasIntroBeenDone()) {
        TrackFunnelStep(snapshot->themeModel, "intro_completed");
        _dataModel.SetHasIntroBeenDone(true);
    }
    if (hasClaimable) {
        Show(false);
    }
    _dataModel.Save();
    if (spawner) {
        // The spawner gets its count, snapshot and flag before its registrations are updated, so
        // that the update works with the new values.
        spawner->CollectibleCount = Config().CollectiblesPerGame;
        spawner->StateModel = snapshot;
        spawner->IsSpawningEnabled = true;
        spawner->TryUpdateSpawnManagerRegistrations();
    }
    return hasClaimable;
}

void CollectToWinController::TrackFunnelStep(const CollectToWinThemeModel* theme, const std::string& step) {
    Sdk::QuorvinTallix::TrackFunnel(FunnelOf(theme), step);
}

void CollectToWinController::SetMainMenuButton(const CollectToWinStateModel& snapshot) {
    const Handle<EventButtonView>& button = _homeButton->View();
    // No button may be bound yet; BindHomeButton then calls this again when one arrives.
    if (!button) {
        return;
    }
    button->Initialize(snapshot.endDate, /*hasDate=*/true);
    button->SetFill(snapshot.ClaimProgress());
    // The badge counts what was collected: before the first pick-up it would read as a notice with nothing in it.
    button->SetBadgeText(std::to_string(snapshot.collectibleCount), /*activeBadge=*/snapshot.collectibleCount > 0);
    button->SetBackgroundColor(snapshot.themeModel->PrimaryColor);
    button->LoadIcon(snapshot.collectibleModel->IconReference, /*isCharacter=*/false);
}

void CollectToWinController::DisableHomeButton() const {
    if (const Handle<EventButtonView>& button = _homeButton->View()) {
        button->Disable();
    }
}

void CollectToWinController::BindHomeButton(const Handle<EventButtonView>& button) {
    if (!_homeButton->Bind(button, [this] { Show(true); })) {
        return;
    }
    const auto snapshot = _isInitialized ? CurrentStateModel() : std::nullopt;
    if (snapshot && snapshot->collectibleModel) {
        SetMainMenuButton(*snapshot);
    } else {
        DisableHomeButton();
    }
}

void CollectToWinController::UnbindHomeButton(const Handle<EventButtonView>& button) {
    _homeButton->Unbind(button);
}

void CollectToWinController::Show(bool isFromMainMenu) {
    // The flag is set in ShowAsync and cleared by HandleScreenClosed or a failed opening, so a
    // second tap while the screen is open does nothing.
    if (_screenOpened) {
        return;
    }
    ShowAsync(isFromMainMenu).Forget();
}

Task<> CollectToWinController::ShowAsync(bool isFromMainMenu) {
    const CancellationToken token = _mainWatcher.InitTokenSource(LifetimeToken());
    const auto snapshot = CurrentStateModel();
    if (!snapshot) {
        co_return;
    }
    // These pointers lead into _collectToWinModel.Milestones and are used across several awaits.
    // Load() may rewrite the entries meanwhile, but the vector must not be resized.
    const std::vector<CollectToWinMilestoneModel*> claimable = snapshot->ClaimableMilestones();
    snapshot->SaveLastSeenCollectibleCount();
    // Set before the first await, so that another Show() during the opening is turned away. The
    // exits below for a cancelled or missing screen must clear it, or the screen could not be
    // opened again.
    _screenOpened = true;
    Handle<CollectToWinScreenView> screen;
    try {
        screen = co_await ServiceController::Get<UIController>()->OpenScreen<CollectToWinScreenView>(
            token,
            CollectToWinScreenData{
                .IsFromMainMenu = isFromMainMenu, .Model = *snapshot, .OnClosed = [this] { HandleScreenClosed(); }},
            {.Origin = UINavigationOrigin::Home});
    } catch (const OperationCancelled&) {
        _screenOpened = false;
        co_return;
    }
    if (!screen) {
        _screenOpened = false;
        co_return;
    }
    try {
        co_await screen->Play();
        for (CollectToWinMilestoneModel* milestone : claimable) {
            // Checked anew for each milestone, because the event can expire during an animation.
            // The claim is then not stored, as it would mark milestones claimed in data already
            // reset for the next instance.
            const bool wasActive = _dataModel.IsEventActive();
            // Tiers start at 0 but the reported steps at 1, so the milestone of 10 is sent as
            // "tier1_claimed".
            TrackFunnelStep(snapshot->themeModel, "tier" + std::to_string(milestone->Tier + 1) + "_claimed");
            if (wasActive) {
                _dataModel.SetLastClaimedMilestoneCollectibleCount(milestone->Requirement);
            }
            milestone->IsClaimed = true;
            co_await screen->PlayRewardMilestoneAnimation(milestone, Placement::collect_to_win_prize);
        }
        TrySetEventCompleted();
        // The handle is tested again because the view may have gone during the last animation.
        if (screen) {
            screen->ShowContinueButton();
        }
        _dataModel.Save();
    } catch (const OperationCancelled&) {
        _screenOpened = false;
    }
}

// An ended or already completed event has no snapshot, so completion happens at most once per
// instance, and only when all milestones are claimed.
void CollectToWinController::TrySetEventCompleted() {
    const auto snapshot = CurrentStateModel();
    if (!snapshot) {
        return;
    }
    const auto& milestones = _collectToWinModel.Milestones;
    if (!std::ranges::all_of(milestones, &CollectToWinMilestoneModel::IsClaimed)) {
        return;
    }
    // From here CurrentStateModel() returns none, so the next OnMainMenuOpened also refreshes the
    // spawner's registrations and reports nothing to claim.
    _dataModel.SetIsCompleted(true);
    _dataModel.Save();
    DisableHomeButton();
    if (const auto spawner = ServiceController::TryGet<CollectToWinSpawnController>()) {
        spawner->IsSpawningEnabled = false;
    }
}

void CollectToWinController::Hide() {
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::EventScreen);
}

void CollectToWinController::Close() {
    Hide();
    // Repeats the home check after the claims, so the button and spawner get a fresh snapshot.
    OnMainMenuOpened();
}

void CollectToWinController::OnEventStarted(int eventInstanceId) {
    // The flag must be set before UpdateAfterStart(), which finds no snapshot while the event is
    // inactive and would leave the button unset. Progress isn't cleared here; OnEventExpired does
    // that.
    _dataModel.SetIsEventActive(true);
    _dataModel.SetCurrentEventId(eventInstanceId);
    _dataModel.Save();
    UpdateAfterStart();
}

void CollectToWinController::UpdateAfterStart() {
    // Loading comes first because the button's fill is drawn from the milestones, whose claimed
    // flags may still be those of the previous instance.
    Load();
    const auto snapshot = CurrentStateModel();
    if (!snapshot || !snapshot->collectibleModel) {
        return;
    }
    SetMainMenuButton(*snapshot);
    VandorDebugger::TryAdd(this, "Event: Collect To Win");
}

void CollectToWinController::OnEventExpired(int) {
    const CollectToWinThemeModel* theme = GetCurrentWeekTheme();
    // Sent before the reset below, which would turn the reported count into 0.
    TrackingHelper::TrackFinishEvent((theme ? theme->Id() : std::string()) + "_ended",
                                     {{"collectible_count", _dataModel.CurrentCollectibleCount()}});
    _dataModel.SetIsEventActive(false);
    _dataModel.SetCurrentCollectibleCount(0);
    // The index moves on by one while the progress around it is cleared. The milestones in memory
    // keep their old claims until the next start loads them again.
    _dataModel.SetCollectibleIndex(_dataModel.CollectibleIndex() + 1);
    _dataModel.SetSkinPrizeId("");
    _dataModel.SetHasIntroBeenDone(false);
    _dataModel.SetLastClaimedMilestoneCollectibleCount(0);
    _dataModel.SetLastSeenCollectibleCount(0);
    _dataModel.SetIsCompleted(false);
    _dataModel.SetCollectibleCountWhenCharacterPowersDiscovered(0);
    _dataModel.Save();
    DisableHomeButton();
    VandorDebugger::TryRemove(this);
}

void CollectToWinController::OnCharacterPowersDiscovered() {
    // The count is stored before Load(), since KeepsChest compares each requirement with it.
    // Discovery at 35 turns chests still held by 10 and 30 into their fallback currency, except
    // CommonFtue.
    _dataModel.SetCollectibleCountWhenCharacterPowersDiscovered(_dataModel.CurrentCollectibleCount());
    _dataModel.Save();
    Load();
}

void CollectToWinController::DrawDebuggerMenu(FieldGroup& group) {
    // Both buttons use the normal pick-up path, so they do nothing without an active event, and
    // they also raise the last match's tally.
    group.ButtonField("Add 1 Collectible", [this] { OnCollectibleCollected(); });
    group.ButtonField("Add 10 Collectibles", [this] {
        for (int count = 0; count < 10; ++count) {
            OnCollectibleCollected();
        }
    });
}

bool CollectToWinChecker::CheckAndShow() {
    const auto controller = ServiceController::TryGet<CollectToWinController>();
    // OnMainMenuOpened also refreshes the button and spawner, so this check has effects even when
    // it returns false. Without the controller it returns false.
    return controller && controller->OnMainMenuOpened();
}

} // namespace Corvel
