/*
 * Opens the party leaderboards popup and keeps its list, podium and milestone bar supplied with
 * data. The list asks for a tab through GetData, which answers from a snapshot kept for each tab
 * or fetches a new one. A fetch also fills the podium, while a switch to a tab already loaded
 * fills it from the snapshot in RefreshPodiumsData. The snapshots last until the popup closes.
 * Milestone changes arrive through the service's event and redraw the bar, and a press on its
 * claim button brings up the reward overlay.
 */
#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "features/FeatureManager.h"
#include "meta/world/league/GenericLeaderboardView.h"
#include "meta/world/league/PodiumUI.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/model/SkinModel.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/popup/ClaimRewardOverlay.h"
#include "social/partyleaderboards/popup/TrophyMilestonesProgressBar.h"
#include "social/player/NakamaPlayerService.h"
#include "social/session/NakamaErrorReporting.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/NoThanksView.h"
#include "utils/countries/CountryNameUtils.h"

#include <stdexcept>

namespace Corvel {
namespace {

const std::string BoardId(PartyLeaderboardService::PartyConfigType);
constexpr int ToastSortingOrder = 100;

bool MilestonesEnabled() {
    return FeatureManager::Configuration().PartyLeaderboards.Config().AreMilestonesEnabled();
}

} // namespace

// Opens the popup first and checks the boards afterwards, so the player sees the skeletons while
// the check runs. Returns true when the boards are available. If no popup was opened it returns
// false without a toast; other failures are logged, shown as a network error, and close the popup
// again.
Task<bool> PartyLeaderboardsPopup::TryOpenAsync(CancellationToken token) {
    const auto ui = ServiceController::Get<UIController>();
    try {
        const auto popup = co_await ui->OpenPopup<PartyLeaderboardsPopup>(token, {.Origin = UINavigationOrigin::Home});
        if (!popup) {
            co_return false;
        }
        const auto leaderboards = ServiceController::Get<LeaderboardService>();
        if (co_await leaderboards->CheckLeaderboardsAvailable(BoardId, token)) {
            co_return true;
        }
        // Thrown so that unavailable boards take the same path as an error from the calls above:
        // log, toast, close.
        throw std::runtime_error("Failed to open leaderboards popup: Leaderboards are not available.");
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // A cancellation belongs to the caller and is passed on, with no toast.
        if (IsCancellation(thrown)) {
            throw;
        }
        VandorLogger::LogError("[PartyLeaderboardsPopup] TryOpenAsync failed: " + Log::Describe(thrown),
                               LogCategory::Multiplayer);
    }
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast(NetworkErrorTermKey, NetworkErrorFallback, 0.f, ToastSortingOrder);
    }
    // The failure may have come from the opening itself, in which case there is no popup to close.
    if (ui->TryGetOpenPopup<PartyLeaderboardsPopup>()) {
        ui->ClosePopup<PartyLeaderboardsPopup>();
    }
    co_return false;
}

void PartyLeaderboardsPopup::OnEnable() {
    _noThanksView->Click.Subscribe(this, &PartyLeaderboardsPopup::OnNoThanksClicked);
    _milestonesProgressBar->OnClaimPressed.Subscribe(this, &PartyLeaderboardsPopup::HandleMilestoneClaimPressed);
    _leaderboardView->TabTransitionStart.Subscribe(this, &PartyLeaderboardsPopup::HandleTabChange);
    if (const auto& milestones = _milestones.TryGet()) {
        milestones->OnSnapshotChanged.Subscribe(this, &PartyLeaderboardsPopup::OnMilestonesUpdated);
    }
}

void PartyLeaderboardsPopup::OnDisable() {
    _noThanksView->Click.Unsubscribe(this, &PartyLeaderboardsPopup::OnNoThanksClicked);
    _milestonesProgressBar->OnClaimPressed.Unsubscribe(this, &PartyLeaderboardsPopup::HandleMilestoneClaimPressed);
    _leaderboardView->TabTransitionStart.Unsubscribe(this, &PartyLeaderboardsPopup::HandleTabChange);
    if (ServiceController::IsRegistered<PartyLeaderboardMilestonesService>()) {
        _milestones->OnSnapshotChanged.Unsubscribe(this, &PartyLeaderboardsPopup::OnMilestonesUpdated);
    }
}

void PartyLeaderboardsPopup::OnOpen() {
    // The popup serves as the view's data provider, so this has to happen before OnOpened asks the
    // view to refresh its content.
    _leaderboardView->Initialize(Handle<LeaderboardDataProvider>(this), LeaderboardTab::Friends);
    _leaderboardView->SetupSkeletons(SkeletonRows);
    for (const auto& podium : _podiumUIs) {
        podium->WarmUp();
    }
}

void PartyLeaderboardsPopup::OnOpened() {
    // The overlay is part of the popup and may be left visible from its construction or an earlier
    // opening, so it is put away before anything is shown.
    _claimRewardOverlay->HideImmediately();
    UpdateMilestonesVisibility(/*animated=*/true);
    UIPopupView::OnOpened();
    _leaderboardView->RevealSkeletons();
    _tabCountryLabel->SetText(CountryNameUtils::TranslatedCountry(_player->CountryCode()));
    _leaderboardView->RefreshTabContent();
    FireOpenAnalytics().Forget();
}

// Switches the layout between two forms: with milestones the list leaves room at the top for the
// bar and the titles are hidden, without them the list takes that space and the titles return.
void PartyLeaderboardsPopup::UpdateMilestonesVisibility(bool animated) {
    const bool enabled = MilestonesEnabled();
    _leaderboardViewTransform->SetOffsetMax(
        {_leaderboardViewTransform->OffsetMax().x, enabled ? MilestonesListOffset : 0.f});
    _leaderboardView->SetTitleVisible(!enabled);
    _milestonesProgressBar->Owner().SetActive(enabled);
    _leaderboardsTitle->SetActive(!enabled);
    // The feature can be enabled while its service is not available; the bar is then visible but
    // gets no state.
    if (!enabled || !_milestones.TryGet()) {
        return;
    }
    // The plan is built before the commit below, so it is made against the last seen state as it
    // was until now. Committing first would replace the very state that marks what the player has
    // not yet seen.
    _milestonesProgressBar->SetState(_milestones->BuildAnimationPlan(MaxMilestoneAnimationFills), animated,
                                     MilestonesBarDelay);
    _milestones->CommitLastSeenState();
}

// Ignores the delivered snapshot, since the update reads from the service itself, and sets the bar
// without animation.
void PartyLeaderboardsPopup::OnMilestonesUpdated(const PartyLeaderboardMilestonesSnapshot& /*snapshot*/) {
    UpdateMilestonesVisibility(/*animated=*/false);
}

Task<Backend::LeaderboardData> PartyLeaderboardsPopup::GetData(LeaderboardTab tab, CancellationToken token) {
    // A cached answer leaves the podium untouched; for a tab change RefreshPodiumsData takes care
    // of it.
    if (const auto& cached = CacheOf(tab)) {
        co_return *cached;
    }
    co_return co_await LoadSnapshot(tab, token);
}

// Returns a reference to the slot itself, so the same function serves for reading a snapshot and
// for storing one. A value outside the three tabs throws.
std::optional<Backend::LeaderboardData>& PartyLeaderboardsPopup::CacheOf(LeaderboardTab tab) {
    switch (tab) {
    case LeaderboardTab::Friends:
        return _friendsSnapshot;
    case LeaderboardTab::Country:
        return _countrySnapshot;
    case LeaderboardTab::World:
        return _worldSnapshot;
    }
    throw std::out_of_range("tab");
}

Task<Backend::LeaderboardData> PartyLeaderboardsPopup::LoadSnapshot(LeaderboardTab tab, CancellationToken token) {
    if (const auto& cached = CacheOf(tab)) {
        co_return *cached;
    }
    Backend::LeaderboardData view = co_await _partyLeaderboards->FetchAsync(tab, token);
    // Stored before the cancellation check, so a result that arrives after the player has moved to
    // another tab still serves the next visit. The check then keeps it from being drawn on the
    // podium of the tab now shown.
    CacheOf(tab) = view;
    token.ThrowIfCancelled();
    PreparePodium(view);
    // Not awaited, so the rows need not wait for the podium's animation.
    RevealPodium(token).Forget();
    co_return view;
}

void PartyLeaderboardsPopup::HandleTabChange(LeaderboardTab tab, float /*duration*/) {
    // Uses the main token source, tied to the popup being open, which OnClosed clears.
    RefreshPodiumsData(tab, InitMainTokenSource(OpenToken())).Forget();
}

Task<> PartyLeaderboardsPopup::RefreshPodiumsData(LeaderboardTab tab, CancellationToken token) {
    for (const auto& podium : _podiumUIs) {
        podium->WarmUp();
    }
    try {
        if (const auto& cached = CacheOf(tab)) {
            PreparePodium(*cached);
            RevealPodium(token).Forget();
            co_return;
        }
        // The result is dropped because LoadSnapshot has already filled the podium on the way.
        co_await GetData(tab, token);
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // Network trouble ends here with a warning and leaves the podiums warmed up but unfilled.
        // Cancellations and unexpected errors go on to the caller.
        if (IsCancellation(thrown) || !NakamaErrorReporting::IsTransientOrNetworkError(thrown)) {
            throw;
        }
        VandorLogger::LogWarning("[PartyLeaderboardsPopup] RefreshPodiumsData error: " + Log::Describe(thrown),
                                 LogCategory::Multiplayer);
    }
}

void PartyLeaderboardsPopup::PreparePodium(const Backend::LeaderboardData& view) {
    PodiumUI::SetupAll(_podiumUIs, view, _player->GetPlayerData().Id, TrophyLabelSprite, /*scaleCurrency=*/true);
}

Task<> PartyLeaderboardsPopup::RevealPodium(CancellationToken token) {
    return PodiumUI::RevealAll(_podiumUIs, PodiumRevealDelay, std::move(token));
}

void PartyLeaderboardsPopup::HandleMilestoneClaimPressed() {
    // The cards come from the service's snapshot at the moment of the press and must exist before
    // the overlay is shown.
    _claimRewardOverlay->SetupRewards(_milestones->GetSnapshot());
    _claimRewardOverlay->Show();
    _milestones->NotifyClaimUiShown();
}

void PartyLeaderboardsPopup::OnNoThanksClicked() {
    GetUIController()->ClosePopup(Handle<UIPopupView>(this), /*notifyPopupClosed=*/true, /*useTransition=*/true);
}

void PartyLeaderboardsPopup::OnClosed() {
    // Comes first, so that work running on the main token is told to stop before the snapshots and
    // podiums it uses are let go.
    ClearMainTokenSource();
    if (MilestonesEnabled() && _milestones.TryGet()) {
        // The bar is brought to rest before the state is committed, in case the popup closes in
        // the middle of its animation.
        _milestonesProgressBar->Snap();
        _milestones->CommitLastSeenState();
    }
    UIPopupView::OnClosed();
    // With the snapshots gone, the next opening fetches each tab anew and does not show old
    // standings.
    _friendsSnapshot.reset();
    _countrySnapshot.reset();
    _worldSnapshot.reset();
    for (const auto& podium : _podiumUIs) {
        podium->Release();
    }
}

Task<> PartyLeaderboardsPopup::FireOpenAnalytics() {
    try {
        const LeaderboardInstanceData* board = co_await _partyLeaderboards->GetLeaderboardData({});
        // Each level of the result can be empty. A missing player entry is raised as an error, so
        // no event is sent without a world position.
        if (!board || !board->Leaderboards || !board->Leaderboards->Global || !board->Leaderboards->Global->Player) {
            throw std::runtime_error("The world view has no entry of the player.");
        }
        const auto& friends = _friends.TryGet();
        TrackingHelper::TrackCustom("mp_party_lb_open",
                                    {{"trophies", _partyLeaderboards->CurrentScore()},
                                     {"world_position", board->Leaderboards->Global->Player->PositionInRanking},
                                     {"friends_count", friends ? friends->TotalFriendsCount() : 0}});
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // Other errors end in the log, as failed tracking must not disturb the open popup.
        if (IsCancellation(thrown)) {
            throw;
        }
        VandorLogger::LogError("[PartyLeaderboardsPopup] FireOpenAnalytics failed: " + Log::Describe(thrown),
                               LogCategory::Multiplayer);
    }
}

} // namespace Corvel
