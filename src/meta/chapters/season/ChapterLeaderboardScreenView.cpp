/*
 * Runs the season leaderboard screen: a podium of three above a ranked list, for the country and
 * the world. Opening counts down two loading steps, its own set-up and the first usable download,
 * and the one that finishes last starts the reveal. Downloads are copied into two snapshots, which
 * feed the podium directly and the list through GetData. An empty download triggers a retry with a
 * growing delay. Changing tab refills the podium from the snapshots without a new download.
 */
#include "meta/chapters/season/ChapterLeaderboardScreenView.h"

#include "core/storage/VandorStorage.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/data/Enum.h"
#include "engine/text/Label.h"
#include "meta/chapters/season/ChaptersLeaderboardExplanationPopupView.h"
#include "meta/home/HomeController.h"
#include "meta/world/league/GenericLeaderboardView.h"
#include "meta/world/league/PodiumUI.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr std::string_view PodiumCurrency = "PNT";

std::string LowerName(LeaderboardTab tab) {
    std::string name = Enum::Name(tab);
    // The unsigned char parameter matters, because std::tolower is undefined for negative values.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

} // namespace

// The row

void ChaptersLeaderboardEntry::Setup(const Backend::PlayerData& data, bool visible, bool isSelf) {
    // The shared row is set up first, then the score background is coloured on top of it.
    GenericLeaderboardEntry::Setup(data, visible, isSelf);
    SetScoreBackgroundColor(isSelf);
}

void ChaptersLeaderboardEntry::SetScoreBackgroundColor(bool isSelf) {
    _scoreBackground->SetColor(isSelf ? ScoreBkgSelf : ScoreBkgDefault);
}

// The screen

ChapterLeaderboardScreenView::ChapterLeaderboardScreenView() = default;

void ChapterLeaderboardScreenView::OnWake() {
    // The friends tab is reached through its label, whose parent toggle is the node to hide.
    if (const auto friends = _leaderboardView->TabLabel(LeaderboardTab::Friends).Owner().GetInParent<Toggle>()) {
        friends->Owner().SetActive(false);
    }
    _infosButton->Click.Subscribe(this, &ChapterLeaderboardScreenView::OpenInfosPressed);
    _closeButton->Click.Subscribe(this, &ChapterLeaderboardScreenView::HandleClosePressed);
    _leaderboardView->TabTransitionStart.Subscribe(this, &ChapterLeaderboardScreenView::HandleTabChange);
}

void ChapterLeaderboardScreenView::OnOpen() {
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSeconds);
    }
    // The season ranks countries and the world only.
    const int stored = VandorStorage::GetInt(TabPreferenceKey, DefaultTab);
    // Any stored value other than World, Friends included, opens the Country tab.
    const auto tab =
        stored == static_cast<int>(LeaderboardTab::World) ? LeaderboardTab::World : LeaderboardTab::Country;
    // The screen passes itself as the data provider, so the list's requests arrive at GetData.
    _leaderboardView->Initialize(Handle<LeaderboardDataProvider>(this), tab);
    for (const auto& podium : _podiumUIs) {
        podium->WarmUp();
    }
    _leaderboardView->SetupSkeletons(SkeletonRows);
    // If the data arrives during DownloadLeaderboard, the count goes from 2 to 1 there and to 0 in
    // the call below, and the skeletons are never revealed. Otherwise it stops at 1 until the data
    // comes. The counter and snapshots are therefore reset before subscribing.
    _loadingSteps = 2;
    _retryAttempts = 0;
    _snapshotWorld.reset();
    _snapshotCountry.reset();
    // Subscribed before the download is requested, so that an immediate answer is not missed.
    _chaptersController->OnLeaderboardsUpdated.Subscribe(this, &ChapterLeaderboardScreenView::HandleDataReady);
    _subscribedToLeaderboard = true;
    _chaptersController->DownloadLeaderboard(0.f);
    HandleLoadingStepComplete();
    if (_loadingSteps > 0) {
        _leaderboardView->RevealSkeletons();
    }
}

void ChapterLeaderboardScreenView::OnClose() {
    ClearMainTokenSource();
    // The exchange clears the flag as it reads it, so a second close does not unsubscribe again.
    if (std::exchange(_subscribedToLeaderboard, false)) {
        _chaptersController->OnLeaderboardsUpdated.Unsubscribe(this, &ChapterLeaderboardScreenView::HandleDataReady);
    }
    for (const auto& podium : _podiumUIs) {
        podium->Release();
    }
}

void ChapterLeaderboardScreenView::HandleLoadingStepComplete() {
    // Zero is passed once per opening; later updates take the count below it and do not start the
    // reveal again.
    if (--_loadingSteps == 0) {
        RevealRanking(/*triggerListFill=*/true, InitMainTokenSource(OpenToken())).Forget();
    }
}

const Backend::LeaderboardData* ChapterLeaderboardScreenView::SnapshotFor(LeaderboardTab tab) const {
    // Every tab but Country yields the world snapshot, which is why GetData rejects other tabs
    // first. The pointer refers into the member and holds only until the next download replaces
    // it.
    const auto& snapshot = tab == LeaderboardTab::Country ? _snapshotCountry : _snapshotWorld;
    return snapshot ? &*snapshot : nullptr;
}

void ChapterLeaderboardScreenView::HandleDataReady(int /*score*/, int /*newRank*/) {
    // Copies the data, so the screen does not depend on what the controller later does with its
    // own. A null result empties the snapshot.
    const auto copy = [](const Backend::LeaderboardData* data) { return data ? std::optional(*data) : std::nullopt; };
    _snapshotCountry = copy(_chaptersController->GetLeaderboardData(LeaderboardTab::Country));
    _snapshotWorld = copy(_chaptersController->GetLeaderboardData(LeaderboardTab::World));
    const LeaderboardTab tab = _leaderboardView->CurrentTab();
    const Backend::LeaderboardData* data = SnapshotFor(tab);
    // Only the tab on show is tested. The loading step is not counted here, so the reveal keeps
    // waiting for a usable download.
    if (!data) {
        // The download came back empty-handed: the board says so, as the other boards do, while it tries again.
        _leaderboardView->ShowLoadFailed();
        _chaptersController->DownloadLeaderboard(NextRetryDelay());
        return;
    }
    FillPodium(*data);
    HandleLoadingStepComplete();
    _trackingParameters = {{"source", Enum::Name(_chaptersController->LeaderboardOrigin())},
                           {"score", _chaptersController->StadiumPoints()},
                           {"rank", _chaptersController->WorldRank()},
                           {"tab", LowerName(tab)}};
    TrackingHelper::TrackShow("season_leaderboard_opened", _trackingParameters);
}

void ChapterLeaderboardScreenView::FillPodium(const Backend::LeaderboardData& data) {
    const std::string& localId = _nakamaPlayerService->GetPlayerData().Id;
    for (std::size_t place = 0; place < _podiumUIs.size(); ++place) {
        std::optional<Backend::PlayerData> player;
        // With two ranked players the third place receives an empty optional, which clears whoever
        // stood there before.
        if (place < data.TopPlayers.size()) {
            player = data.TopPlayers[place];
        }
        const bool isLocal = player && player->Id == localId;
        _podiumUIs[place]->Setup(player, isLocal, std::string(PodiumCurrency), /*scaleCurrency=*/false);
    }
}

float ChapterLeaderboardScreenView::NextRetryDelay() {
    // The delays are 1, 2, 4 and so on times the base. The exponent stops growing at
    // MaxRetryExponent, so the delay levels off, and it starts from 0 again at the next opening.
    const float delay = RetryBaseDelay * std::pow(2.f, static_cast<float>(_retryAttempts));
    if (_retryAttempts < MaxRetryExponent) {
        ++_retryAttempts;
    }
    return delay;
}

Task<Backend::LeaderboardData> ChapterLeaderboardScreenView::GetData(LeaderboardTab tab, CancellationToken token) {
    if (tab != LeaderboardTab::Country && tab != LeaderboardTab::World) {
        throw std::out_of_range("tab");
    }
    // Waits for both snapshots whichever tab is asked for, then returns a copy that later
    // downloads cannot change.
    co_await WaitUntil([this] { return _snapshotCountry && _snapshotWorld; }, token);
    co_return *SnapshotFor(tab);
}

void ChapterLeaderboardScreenView::HandleTabChange(LeaderboardTab tab, float /*duration*/) {
    // The refresh gets a fresh main token, as the first reveal does, so both share one token
    // source, which OnClose clears.
    RefreshPodiumsData(tab, InitMainTokenSource(OpenToken())).Forget();
    VandorStorage::SetInt(TabPreferenceKey, static_cast<int>(tab));
}

Task<> ChapterLeaderboardScreenView::RefreshPodiumsData(LeaderboardTab tab, CancellationToken token) {
    for (const auto& podium : _podiumUIs) {
        podium->WarmUp();
    }
    const Backend::LeaderboardData data = co_await GetData(tab, token);
    FillPodium(data);
    // False, because here only the podium is redone; the list is not filled again.
    RevealRanking(/*triggerListFill=*/false, token).Forget();
}

Task<> ChapterLeaderboardScreenView::RevealRanking(bool triggerListFill, CancellationToken token) {
    if (triggerListFill) {
        _leaderboardView->FillBoard();
    }
    std::array<Handle<SkinModel>, 3> models;
    // All three loads are created before the first is awaited, and no place is revealed until
    // every model is in, so the delays below count from one common moment.
    std::array<Task<Handle<SkinModel>>, 3> loads{_podiumUIs[0]->LoadModel(token), _podiumUIs[1]->LoadModel(token),
                                                 _podiumUIs[2]->LoadModel(token)};
    for (std::size_t i = 0; i < loads.size(); ++i) {
        models[i] = co_await loads[i];
    }
    // Places appear from third to first. With a full podium they start at 0, one and two times
    // PodiumRevealDelay; with two players second starts at 0 and first one delay later; a lone
    // winner starts at 0. First place is revealed without checking for a player.
    float delay = 0.f;
    if (_podiumUIs[2]->HasPlayer()) {
        _podiumUIs[2]->Reveal(models[2], delay, token);
        delay = PodiumRevealDelay;
    }
    if (_podiumUIs[1]->HasPlayer()) {
        _podiumUIs[1]->Reveal(models[1], delay, token);
        delay += PodiumRevealDelay;
    }
    _podiumUIs[0]->Reveal(models[0], delay, token);
}

void ChapterLeaderboardScreenView::HandleClosePressed() {
    // Goes back to where the board was opened from: the season view if that was the map, the home
    // screen otherwise.
    if (_chaptersController->LeaderboardOrigin() == Origin::Map) {
        _chaptersController->OpenSeasonView();
        return;
    }
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LeaderboardScreen);
}

void ChapterLeaderboardScreenView::OpenInfosPressed() {
    // The popup takes the view's lifetime token, not the token of the current opening.
    ServiceController::Get<UIController>()
        ->OpenPopup<ChaptersLeaderboardExplanationPopupView>(LifetimeToken(),
                                                             {.Origin = ExplanationPopupOrigin::Leaderboard})
        .Forget();
}

} // namespace Corvel
