/*
 * Closes the books on a finished party match and then shows its results. The order matters: the
 * friends' counts and the presence come first, the interstitial is waited for next, and the
 * trophies are credited while their failure toasts are held back. The screen is opened with data
 * from the state's properties, and the loading view is hidden only after that. Services that are
 * not there are passed over, and a match whose server went away also disbands the party and ends
 * with a toast.
 */
#include "flow/states/PartyModeEndState.h"

#include "gameplay/match/GameManager.h"
#include "online/lobby/pedestals/Silhouettes.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/party/FriendPlayHistory.h"
#include "online/party/PartyModeService.h"
#include "online/views/results/TeamBattleResultsScreen.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"
#include "social/player/PlayerActivityService.h"
#include "social/player/PlayerActivityStatus.h"
#include "social/session/NakamaService.h"
#include "social/session/ServerAway.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"
#include "utils/loading/LoadingView.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Corvel {

namespace {

constexpr const char* PartyPresenceMode = "VovedAdezid";
/// Over the results, as the party's own toasts stand.
constexpr int ServerGoneToastOrder = 100;

} // namespace

PartyModeEndState::TrophyPlace PartyModeEndState::ResolveTrophyPlace(const std::vector<GameResultEntry>& leaderboard) {
    std::set<int> teams;
    for (const GameResultEntry& row : leaderboard) {
        teams.insert(row.TeamId);
    }
    const int groups = static_cast<int>(teams.size());
    TrophyPlace result;
    // A single team stands for a match without teams, where the rows themselves compete: four rows
    // of one team give a total of 4, four rows of two teams a total of 2.
    result.Total = groups == 1 ? static_cast<int>(leaderboard.size()) : groups;
    if (groups <= 1) {
        const auto local = std::ranges::find_if(leaderboard, &GameResultEntry::IsLocalPlayer);
        // The rank is the row: index 2 becomes place 3. With no local row the place falls to the
        // last, and an empty board gives 0 of 0.
        result.Place = local == leaderboard.end() ? result.Total : static_cast<int>(local - leaderboard.begin()) + 1;
        return result;
    }
    // The rows of a team stand together, so each change of team is one place further down.
    std::optional<int> previousTeam;
    // For teams 7, 7, 4, 4 with the local player in the third row, the place goes 1, 1, 2 and
    // stops at 2 of 2. Without a local row it would run on to the last team.
    for (const GameResultEntry& row : leaderboard) {
        if (row.TeamId != previousTeam) {
            previousTeam = row.TeamId;
            ++result.Place;
        }
        if (row.IsLocalPlayer) {
            break;
        }
    }
    return result;
}

namespace {

/// Holds the board's failure toasts until the results are up, however the way there ends.
class HeldSubmitToasts {
public:
    explicit HeldSubmitToasts(Handle<PartyLeaderboardService> board) : _board(std::move(board)) {
        if (_board) {
            _board->HoldSubmitToasts();
        }
    }
    // A copy would release the same hold a second time.
    HeldSubmitToasts(const HeldSubmitToasts&) = delete;
    HeldSubmitToasts& operator=(const HeldSubmitToasts&) = delete;
    ~HeldSubmitToasts() {
        if (_board) {
            _board->ReleaseSubmitToasts();
        }
    }

private:
    Handle<PartyLeaderboardService> _board;
};

} // namespace

Task<> PartyModeEndState::OnEnter() {
    const CancellationToken token = Token();
    TrackPartyGamesWithFriends();
    const bool serverGone = Properties()->ServerGone;
    if (serverGone) {
        // Nobody meets again in the host's next room: the player is back home, online, once the results close.
        if (_party.TryGet()) {
            // Not awaited: the results need not wait for the party to break up.
            _party->DisbandParty().Forget();
        }
    } else {
        SendBetweenGamesLastSeen();
    }
    if (_gameManager.TryGet()) {
        co_await _gameManager->ShowInterstitialAsync(/*ignoreConditions=*/false, InterstitialType)
            .WithCancellation(token);
    }
    // A failed credit is told over the results, not under the screen change that would take its toast away.
    const HeldSubmitToasts held(_leaderboard.TryGet());
    CreditTrophies();
    const PartyModeEndStateProperties& properties = *Properties();
    if (_ui.TryGet()) {
        if (properties.GameMode == MultiplayerGameMode::TeamBattle) {
            co_await _ui->OpenScreen<Online::TeamBattleResultsScreen>(
                token, Online::TeamBattleResultsScreenData(properties.Leaderboard, properties.TeamPercents));
        } else {
            PartyGameEndScreenData data;
            data.Leaderboard = properties.Leaderboard;
            co_await _ui->OpenScreen<PartyGameEndScreen>(token, std::move(data));
        }
    }
    PrewarmSilhouettes();
    if (_loadingView.TryGet()) {
        co_await _loadingView->HideAsync().WithCancellation(token);
    }
    if (serverGone) {
        if (const auto toasts = ServiceController::TryGet<ToastController>()) {
            toasts->ShowLocalizedToast(ServerAway::ToastTerm(), ServerAway::Toast(), 0.f, ServerGoneToastOrder);
        }
    }
}

void PartyModeEndState::TrackPartyGamesWithFriends() {
    if (!_party.TryGet()) {
        return;
    }
    const std::string me = _nakama.TryGet() ? _nakama->UserId() : std::string();
    auto counts = FriendPlayHistory::Load();
    for (const std::string& id : _party->PlayersInParty()) {
        // The party's list may hold the local player too, who is not counted as a friend played
        // with.
        if (id != me) {
            ++counts[id];
        }
    }
    FriendPlayHistory::Save(counts);
}

void PartyModeEndState::SendBetweenGamesLastSeen() {
    if (_activity.TryGet() && _party.TryGet()) {
        _activity->SetStatus(PlayerActivityStatus::CreateBetweenGames(_party->PartyRoom(), PartyPresenceMode));
    }
}

void PartyModeEndState::CreditTrophies() {
    const PartyModeEndStateProperties& properties = *Properties();
    if (!properties.CreditsTrophies) {
        return;
    }
    const auto [place, total] = ResolveTrophyPlace(properties.Leaderboard);
    int bonus = 0;
    // The last argument comes back filled: the bonus is kept apart from the trophies that are
    // submitted.
    const int trophies = PartyTrophiesFormula::ComputeForMatchWithBonus(place, total, properties.IsOnlineGame,
                                                                        properties.GameMode, bonus);
    if (!_leaderboard.TryGet()) {
        return;
    }
    // The bonus is added to what is still pending, so 2 pending and 3 new leave 5, and it is
    // stored before the score is sent.
    if (bonus >= 1) {
        _leaderboard->SetPendingBonusTrophies(_leaderboard->PendingBonusTrophies() + bonus);
    }
    _leaderboard->SubmitScore(trophies);
}

void PartyModeEndState::PrewarmSilhouettes() {
    const auto& rows = Properties()->Leaderboard;
    // Only another real player's row calls for the camera; a board of the local player and bots
    // skips it.
    if (std::ranges::any_of(rows, [](const GameResultEntry& row) { return row.IsRealPlayer && !row.IsLocalPlayer; })) {
        SilhouetteCamera::Prewarm();
    }
}

} // namespace Corvel
