/*
 * Shows the crown ranking as a podium and a list that load separately from one source. OnOpen
 * hands this object to the list as its data provider and starts RefreshPodiumsData, which asks the
 * same GetData for the same tab. A tab change runs the podium part again for the new tab. Podium
 * work gets its token from the main token source, which OnClose clears before it releases the
 * podiums.
 */
#include "meta/world/league/WorldLeagueLeaderboardScreenView.h"

#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextFit.h"
#include "meta/home/HomeController.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/league/GenericLeaderboardView.h"
#include "meta/world/league/PodiumUI.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Theme.h"
#include "utils/countries/CountryNameUtils.h"

#include <stdexcept>

namespace Corvel {
namespace {

constexpr float HeaderSeconds = 0.2f;

/// The player's country as its tab can show it: its name, or the language's short form of the name ("АҚШ" for
/// "Америка Құрама Штаттары") where the name would shrink past what reads.
std::string CountryForTab(const Label& tab, std::string_view isoCode) {
    std::string name = CountryNameUtils::TranslatedCountry(isoCode);
    TextStyle readable = tab.Style();
    // The fit is tested at the smallest size text may have, not at the tab's own size, so a long
    // name stays as long as shrinking can still make room for it.
    readable.size = Kit::Theme::LeastText;
    const Rect& room = tab.GetRect();
    if (TextFit::FitsWhole(name, readable, {room.width, room.height})) {
        return name;
    }
    std::string shorter = CountryNameUtils::ShortTranslatedCountry(isoCode);
    // A country without a short form keeps its full name, even though that name did not fit.
    return shorter.empty() ? name : shorter;
}

// Answers a pointer into `views`, good for as long as they live, or null when that board was not
// delivered.
const Backend::LeaderboardData* ViewOf(const Backend::CorvelLeaderboards& views, LeaderboardTab tab) {
    switch (tab) {
    case LeaderboardTab::Friends:
        return views.Friends ? &*views.Friends : nullptr;
    case LeaderboardTab::Country:
        return views.Country ? &*views.Country : nullptr;
    case LeaderboardTab::World:
        return views.Global ? &*views.Global : nullptr;
    }
    // A value outside the three tabs throws here, so it can't pass for a missing board, which is
    // null.
    throw std::out_of_range("tab");
}

} // namespace

void WorldLeagueLeaderboardScreenView::OnEnable() {
    _closeButton->Click.Subscribe(this, &WorldLeagueLeaderboardScreenView::HandleClosePressed);
    _leaderboardView->TabTransitionStart.Subscribe(this, &WorldLeagueLeaderboardScreenView::HandleTabChange);
}

// Mirrors OnEnable pair by pair, so that enabling the view again does not leave a handler
// subscribed twice.
void WorldLeagueLeaderboardScreenView::OnDisable() {
    _closeButton->Click.Unsubscribe(this, &WorldLeagueLeaderboardScreenView::HandleClosePressed);
    _leaderboardView->TabTransitionStart.Unsubscribe(this, &WorldLeagueLeaderboardScreenView::HandleTabChange);
}

void WorldLeagueLeaderboardScreenView::OnOpen() {
    if (const auto& header = _header.TryGet()) {
        header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSeconds);
    }
    // The list starts on the same tab as the RefreshPodiumsData call below; change one and the
    // other has to follow.
    _leaderboardView->Initialize(Handle<LeaderboardDataProvider>(this), LeaderboardTab::World);
    for (const auto& podium : _podiumUIs) {
        podium->WarmUp();
    }
    // Placeholder rows go up before FillBoard asks for data, so the list is not blank during the
    // wait.
    _leaderboardView->SetupSkeletons(SkeletonRows);
    _leaderboardView->RevealSkeletons();
    ShowStanding();
    Label& countryTab = _leaderboardView->TabLabel(LeaderboardTab::Country);
    countryTab.SetText(CountryForTab(countryTab, _player->CountryCode()));
    _leaderboardView->FillBoard();
    RefreshPodiumsData(LeaderboardTab::World, InitMainTokenSource(OpenToken())).Forget();
}

void WorldLeagueLeaderboardScreenView::OnClose() {
    ClearMainTokenSource();
    for (const auto& podium : _podiumUIs) {
        podium->Release();
    }
}

void WorldLeagueLeaderboardScreenView::ShowStanding() const {
    _crowns->SetText(std::to_string(_league->CrownCount()));
    const int rank = _league->WorldRank();
    // Unranked is a marker and not a place, so it gets its own text instead of being printed as a
    // number.
    _rank->SetText(rank == WorldLeagueController::Unranked
                       ? Localization::Translate("WorldLeague/Unranked")
                       : Localization::Translate("WorldLeague/Rank", {{"RANK", std::to_string(rank)}}));
}

// Serves both the list and the podium. A missing board, a board without views and a missing tab
// all end in the same exception, so callers have one failure to handle.
Task<Backend::LeaderboardData> WorldLeagueLeaderboardScreenView::GetData(LeaderboardTab tab, CancellationToken token) {
    const LeaderboardInstanceData* board =
        co_await _leaderboards->GetLeaderboardData(std::string(WorldLeagueController::LeaderboardConfigId), token);
    const Backend::LeaderboardData* view = board && board->Leaderboards ? ViewOf(*board->Leaderboards, tab) : nullptr;
    if (!view) {
        throw std::runtime_error("Failed to fetch leaderboards: Leaderboards are not available.");
    }
    // The rank and crowns from opening may have changed during the wait, so they are written
    // again.
    ShowStanding();
    co_return *view;
}

void WorldLeagueLeaderboardScreenView::HandleTabChange(LeaderboardTab tab, float /*duration*/) {
    RefreshPodiumsData(tab, InitMainTokenSource(OpenToken())).Forget();
}

Task<> WorldLeagueLeaderboardScreenView::RefreshPodiumsData(LeaderboardTab tab, CancellationToken token) {
    for (const auto& podium : _podiumUIs) {
        podium->WarmUp();
    }
    // Declared outside the try, which covers just the fetch; an exception from the setup or the
    // reveal is not swallowed here.
    Backend::LeaderboardData view;
    try {
        view = co_await GetData(tab, token);
    } catch (const std::exception&) {
        // The list says that it could not load; the podium stays empty.
        co_return;
    }
    PodiumUI::SetupAll(_podiumUIs, view, _player->GetPlayerData().Id, CrownSprite, /*scaleCurrency=*/false);
    co_await PodiumUI::RevealAll(_podiumUIs, PodiumRevealDelay, token);
}

void WorldLeagueLeaderboardScreenView::HandleClosePressed() {
    UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LeaderboardScreen);
}

} // namespace Corvel
