/*
 * Runs a tabbed board from the choice of a tab to its rows. A change of tab puts up placeholders
 * and starts a load, which ends in rows, in the empty message or in the failure message. The list
 * reads its cells from _rows through the callbacks at the end, so each change of _rows is followed
 * by a Reload. Initialize only sets the provider and the tab: the first load has to be asked for
 * with RefreshTabContent.
 */
#include "meta/world/league/GenericLeaderboardView.h"

#include "core/services/ServiceController.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/session/NakamaErrorReporting.h"
#include "ui/components/tabs/TabBarView.h"
#include "ui/leaderboard/GenericLeaderboardEntry.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr const char* LoadFailedTerm = "Leaderboards/LoadFailed";
constexpr const char* EmptyTerm = "Leaderboards/Empty";

} // namespace

void GenericLeaderboardView::Initialize(Handle<LeaderboardDataProvider> dataProvider, LeaderboardTab initialTab) {
    _provider = std::move(dataProvider);
    // Set before the tab bar is told, so that HandleTabActivated sees no change and starts no load
    // of its own.
    _currentTab = initialTab;
    SelectTab(initialTab);
}

void GenericLeaderboardView::OnStart() {
    _tabs->TabActivated.Subscribe(this, &GenericLeaderboardView::HandleTabActivated);
    // Brings the tab bar in line with _currentTab once more, now that its event is listened to;
    // this too counts as no change.
    SelectTab(_currentTab);
}

// Gives up the load in progress, so that it does not fill a board that is no longer shown.
void GenericLeaderboardView::OnDisable() {
    ClearMainTokenSource();
}

void GenericLeaderboardView::SelectTab(LeaderboardTab tab) const {
    if (_tabs->GetActiveTabIndex() != static_cast<int>(tab)) {
        _tabs->SetActiveTab(static_cast<int>(tab));
    }
}

void GenericLeaderboardView::HandleTabActivated(int index) {
    const auto tab = static_cast<LeaderboardTab>(index);
    if (tab == _currentTab) {
        return;
    }
    _currentTab = tab;
    TabTransitionStart.Raise(tab, TabTransitionSeconds);
    // Keeps the number of placeholders from the last setup, but at least one, so that the board
    // does not look empty if none was ever set up.
    SetupSkeletons(std::max(_skeletonCount, 1));
    RevealSkeletons();
    RefreshTabContent();
}

// Fills the list with blank rows that stay unseen until RevealSkeletons, so a screen can lay the
// board out first and show it later. The message and the player's own row are hidden, as they
// belong to the previous result.
void GenericLeaderboardView::SetupSkeletons(int skeletonCount) {
    _skeletonCount = skeletonCount;
    _skeletonsVisible = false;
    _rows.assign(static_cast<std::size_t>(skeletonCount), Backend::PlayerData{});
    _message->Owner().SetActive(false);
    _ownRowHolder->SetActive(false);
    _list->Reload();
}

void GenericLeaderboardView::RevealSkeletons() {
    _skeletonsVisible = true;
    _list->Refresh();
}

void GenericLeaderboardView::RefreshTabContent() {
    if (!_provider) {
        return;
    }
    LoadTabAsync(_currentTab).Forget();
}

Task<> GenericLeaderboardView::LoadTabAsync(LeaderboardTab tab) {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    Backend::LeaderboardData data;
    try {
        data = co_await _provider->GetData(tab, token);
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // A cancelled load is no failure: it leaves the board as it is, with no message and no
        // report, since another load may already own it.
        if (IsCancellation(thrown)) {
            throw;
        }
        ReportLoadFailure(thrown);
        ShowLoadFailed();
        co_return;
    }
    ShowRows(std::move(data));
}

void GenericLeaderboardView::ReportLoadFailure(const std::exception_ptr& thrown) {
    constexpr std::string_view Message = "[GenericLeaderboardView] Failed to load the leaderboard";
    const auto leaderboards = ServiceController::TryGet<LeaderboardService>();
    // Both conditions are needed: without the leaderboard service, even a network error takes the
    // ordinary report below.
    if (leaderboards && NakamaErrorReporting::IsTransientOrNetworkError(thrown)) {
        // Offline, which is ordinary play, the boards' service says so once, however often a board is opened.
        leaderboards->ReportOutOfReach(fmt::format("{}: {}", Message, Log::Describe(thrown)), LogCategory::Multiplayer);
        return;
    }
    NakamaErrorReporting::Report(Message, thrown, LogCategory::Multiplayer);
}

void GenericLeaderboardView::ShowLoadFailed() {
    _rows.clear();
    _ownRowHolder->SetActive(false);
    _list->Reload();
    ShowMessage(LoadFailedTerm);
}

void GenericLeaderboardView::ShowRows(Backend::LeaderboardData data) {
    const auto player = ServiceController::TryGet<NakamaPlayerService>();
    // Must be set before the rows are searched, as IsLocal compares with it. Without a player
    // service it is empty, and no row counts as the player's.
    _localId = player ? player->GetPlayerData().Id : std::string();
    _rows = std::move(data.TopPlayers);
    // Real rows share this flag with the placeholders, so they appear even if RevealSkeletons was
    // never called.
    _skeletonsVisible = true;
    _message->Owner().SetActive(false);
    const bool listed = std::ranges::any_of(_rows, [this](const Backend::PlayerData& row) { return IsLocal(row); });
    // The own row is pinned for a player with a name and a rank who is not in the list: someone in
    // place 57 of a board that lists 50 gets it, someone in place 12 is already in view, and a
    // position of 0 counts as unranked.
    const bool pinned = data.Player && data.Player->DisplayName && !listed && data.Player->PositionInRanking > 0;
    _ownRowHolder->SetActive(pinned);
    if (pinned) {
        _ownRow->Setup(*data.Player, true, true);
    }
    _list->Reload();
    if (_rows.empty()) {
        ShowMessage(EmptyTerm);
    }
}

void GenericLeaderboardView::ShowMessage(const std::string& term) const {
    _message->SetTerm(term);
    _message->Owner().SetActive(true);
}

bool GenericLeaderboardView::IsLocal(const Backend::PlayerData& player) const {
    return !_localId.empty() && player.Id == _localId;
}

void GenericLeaderboardView::SetTitleVisible(bool visible) const {
    _title->SetActive(visible);
}

Label& GenericLeaderboardView::TabLabel(LeaderboardTab tab) const {
    // The enum's value is the index, so the labels must have been added in the order of
    // LeaderboardTab.
    return *_tabLabels.at(static_cast<std::size_t>(tab));
}

int GenericLeaderboardView::GetNumberOfCells(RecyclingList& /*list*/) {
    return static_cast<int>(_rows.size());
}

float GenericLeaderboardView::GetCellViewSize(RecyclingList& /*list*/, int /*dataIndex*/) {
    return GenericLeaderboardEntry::Height;
}

Component& GenericLeaderboardView::GetCellView(RecyclingList& list, int dataIndex) {
    GenericLeaderboardEntry& row = list.TakeCell<GenericLeaderboardEntry>(_buildRow);
    // The index is checked: one left over from a longer list throws instead of reading past the
    // rows.
    const Backend::PlayerData& data = _rows.at(static_cast<std::size_t>(dataIndex));
    row.Setup(data, _skeletonsVisible, IsLocal(data));
    return row;
}

} // namespace Corvel
