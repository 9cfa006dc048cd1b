/*
 * Fills the results screen of a team battle from a leaderboard that is grouped by team with the
 * winners first. Initialize reads the rewards; OnOpen then has BuildScreen bind one block to each
 * team's run of entries and put the winning team on the podiums. BuildScreen also stores whether
 * the local player's team won, which OnOpened reads to pick its sound. Closing disables the button
 * and starts an asynchronous exit.
 */
#include "online/views/results/TeamBattleResultsScreen.h"

#include "appservices/audio/AudioManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"
#include "gameplay/match/PlayerDataModel.h"
#include "meta/levelend/Celebration.h"
#include "online/lobby/results/GameEndPodium.h"
#include "online/lobby/results/GameResultsCell.h"
#include "online/lobby/results/PartyResultsExit.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/PartyModeService.h"
#include "online/views/common/TeamColors.h"
#include "skins/SkinController.h"
#include "social/player/NakamaPlayerService.h"
#include "utils/lighting/LightController.h"

#include <algorithm>

namespace Corvel::Online {
namespace {

/// The leaderboard comes team by team: one run of entries for each team.
std::vector<std::span<const GameResultEntry>> TeamRuns(const std::vector<GameResultEntry>& entries) {
    // The spans point into the given vector, so it must outlive them unchanged. Team ids 1, 1, 0
    // give a run of two and a run of one; only neighbours are joined, so a team split in two
    // places would give two runs.
    std::vector<std::span<const GameResultEntry>> runs;
    for (std::size_t start = 0; start < entries.size();) {
        std::size_t end = start + 1;
        while (end < entries.size() && entries[end].TeamId == entries[start].TeamId) {
            ++end;
        }
        runs.emplace_back(entries.data() + start, end - start);
        start = end;
    }
    return runs;
}

// The size of the fullest team, or 0 without runs. BuildScreen uses it as the row count of every
// block, so that a smaller team shows its missing players as empty rows.
int LongestRun(const std::vector<std::span<const GameResultEntry>>& runs) {
    int longest = 0;
    for (const auto& run : runs) {
        longest = std::max(longest, static_cast<int>(run.size()));
    }
    return longest;
}

} // namespace

// A team's panel.

void TeamResultBlock::Bind(int teamId, bool isWinner, const std::string& headerText, const std::string& percentText,
                           const std::string& rewardText, const std::string& youText,
                           std::span<const GameResultEntry> players, int expectedCount,
                           const std::string& disconnectedLabel) {
    _root->SetActive(true);
    _headerRoot->SetActive(true);
    _headerLabel->SetText(headerText);
    _percentLabel->SetText(percentText);
    Color color;
    // A team without a colour in one of these lookups leaves that element's colour as it was.
    if (TeamColors::TryGetHighlight(teamId, color)) {
        _percentLabel->SetColor(color);
    }
    if (TeamColors::TryGetResultsPanel(teamId, color)) {
        _background->SetColor(color);
    }
    if (TeamColors::TryGetResultsHighlight(teamId, color)) {
        _highlight->SetColor(color);
    }
    _highlight->Owner().SetActive(isWinner);
    // Sorts the rows into three kinds. With 3 expected and 2 players, the first two cells show
    // players, the third shows the disconnected label and the rest are hidden. Hidden cells are
    // switched on again when a later Bind needs them.
    for (std::size_t k = 0; k < _cells.size(); ++k) {
        GameResultsCell& cell = *_cells[k];
        if (static_cast<int>(k) >= expectedCount) {
            cell.Owner().SetActive(false);
            continue;
        }
        cell.Owner().SetActive(true);
        cell.SetRewardIcon(_rewardIcon);
        if (k >= players.size()) {
            cell.SetEmpty(disconnectedLabel);
            continue;
        }
        const GameResultEntry& player = players[k];
        const std::string& name = player.IsLocalPlayer ? youText : player.Name;
        // A listed player who disconnected keeps their skin and name, but no kills or reward are
        // passed on.
        if (player.IsDisconnected) {
            cell.SetDisconnected(player.SkinId, player.OutfitId, player.SkinVariant, name);
        } else {
            cell.SetData(player.SkinId, player.OutfitId, player.SkinVariant, name, player.KillCount, rewardText,
                         player.IsLocalPlayer, 0.f);
        }
    }
}

void TeamResultBlock::Hide() {
    _root->SetActive(false);
}

std::string TeamResultBlock::HeaderText() const {
    return _headerLabel->Text();
}

std::string TeamResultBlock::PercentText() const {
    return _percentLabel->Text();
}

// Counts the cells that Bind left active, so empty rows with the disconnected label are included.
int TeamResultBlock::ShownRows() const {
    return static_cast<int>(
        std::ranges::count_if(_cells, [](const Handle<GameResultsCell>& cell) { return cell->Owner().ActiveSelf(); }));
}

// The screen.

std::string TeamBattleResultsScreen::GetTeamHeader(int teamId, bool isWinner) {
    // An id other than 0 or 1 leaves the team's name empty in the translated header.
    std::string team;
    if (teamId == 0) {
        team = Localization::Translate(TeamBlueTerm);
    } else if (teamId == 1) {
        team = Localization::Translate(TeamRedTerm);
    }
    return Localization::Translate(isWinner ? WonTerm : LostTerm, {{"TEAM", team}});
}

std::string TeamBattleResultsScreen::GetTeamPercentText(const std::vector<float>& teamPercents, int teamId) {
    // An id outside the list reads as 0 percent instead of indexing past its end.
    const float percent = teamId < 0 || teamId >= static_cast<int>(teamPercents.size())
                              ? 0.f
                              : teamPercents[static_cast<std::size_t>(teamId)];
    return Locale::FormatPercent(Math::RoundToInt(static_cast<double>(percent)));
}

std::array<int, TeamBattleResultsScreen::PodiumCount>
TeamBattleResultsScreen::ArrangePodiums(const std::vector<GameResultEntry>& leaderboard) {
    // Each element is an index into the leaderboard, not a player's rank in the team, and -1 marks
    // a podium that stays empty.
    std::array<int, PodiumCount> podiums;
    podiums.fill(-1);
    if (leaderboard.empty()) {
        return podiums;
    }
    // The first entry decides the winning team, so the leaderboard must come with the winners
    // first.
    const int winner = leaderboard.front().TeamId;
    std::vector<int> team;
    for (int index = 0; index < static_cast<int>(leaderboard.size()); ++index) {
        if (leaderboard[static_cast<std::size_t>(index)].TeamId == winner) {
            team.push_back(index);
        }
    }
    // The local player stands in the middle when it won; else the team's best does.
    const auto local = std::ranges::find_if(
        team, [&](int index) { return leaderboard[static_cast<std::size_t>(index)].IsLocalPlayer; });
    const auto middle = local != team.end() ? local : team.begin();
    constexpr std::size_t Centre = PodiumCount / 2;
    // The team holds at least the leaderboard's first entry, so there is an element to read here
    // even without a local player.
    podiums[Centre] = *middle;
    // The others fill the remaining places from index 0 in leaderboard order. With three podiums
    // and winners 0, 1, 2, of whom 2 is local, the result is 2 in the middle, 0 before it and 1
    // after it.
    std::size_t free = 0;
    for (auto it = team.begin(); it != team.end(); ++it) {
        if (it == middle) {
            continue;
        }
        // Steps over the middle, which is taken already.
        if (free == Centre) {
            ++free;
        }
        // Team members beyond the number of podiums are left out.
        if (free >= podiums.size()) {
            break;
        }
        podiums[free++] = *it;
    }
    return podiums;
}

void TeamBattleResultsScreen::Initialize(const TeamBattleResultsScreenData& /*data*/) {
    // The rewards come from the mode's configuration, not from the screen's data. BuildScreen
    // prints them, so this has to run before OnOpen.
    const GameModeConfig& config = GameModeUtils::GetConfig(MultiplayerGameMode::TeamBattle);
    _winnerTrophyReward = config.TrophiesFirst;
    _loserTrophyReward = config.TrophiesLast;
}

void TeamBattleResultsScreen::OnEnable() {
    UIScreenViewWith<TeamBattleResultsScreenData>::OnEnable();
    _closeButton->Clicked.Subscribe(this, &TeamBattleResultsScreen::OnCloseClicked);
}

void TeamBattleResultsScreen::OnDisable() {
    // Undoes OnEnable in reverse order; without it, enabling the screen again would subscribe the
    // handler a second time.
    _closeButton->Clicked.Unsubscribe(this, &TeamBattleResultsScreen::OnCloseClicked);
    UIScreenViewWith<TeamBattleResultsScreenData>::OnDisable();
}

void TeamBattleResultsScreen::OnOpen() {
    // OnCloseClicked switches the button off, so a screen that opens again has to switch it back
    // on.
    _closeButton->SetInteractable(true);
    if (_lights.TryGet()) {
        _lights->SetLight(LightIds::Home, /*instantly=*/true);
    }
    // Comes before BuildScreen, which looks up the team colours.
    TeamColors::EnsureTheme(TeamBattleTheme::CreateDefault());
    BuildScreen();
}

void TeamBattleResultsScreen::OnOpened() {
    UIScreenViewWith<TeamBattleResultsScreenData>::OnOpened();
    // Relies on the flag that BuildScreen set during OnOpen.
    if (!_didPlayerTeamWin && _audio.TryGet()) {
        _audio->Play("MainMenu_Slide");
    }
}

void TeamBattleResultsScreen::BuildScreen() {
    const auto& entries = Data().Leaderboard;
    // Everything below reads the first entry, which an empty leaderboard does not have.
    if (entries.empty()) {
        for (const auto& block : _blocks) {
            block->Hide();
        }
        return;
    }
    const auto local = std::ranges::find_if(entries, &GameResultEntry::IsLocalPlayer);
    // With no local entry, -1 differs from team ids of 0 and up, so the local team does not count
    // as the winner.
    const int localTeam = local == entries.end() ? -1 : local->TeamId;
    const int winner = entries.front().TeamId;
    // The local player's name starts as the leaderboard's, gives way to the profile's display name
    // if there is one, and is last passed through the player's data model. That last step is
    // skipped when the player is not on the leaderboard.
    std::string youText = local == entries.end() ? std::string() : local->Name;
    if (_players.TryGet()) {
        youText = _players->GetPlayerData().DisplayName.value_or(youText);
    }
    if (local != entries.end()) {
        youText = PlayerDataModel::Instance().NameShownToThemselves(youText);
    }
    const std::string emptyLabel = "<" + Localization::Translate("Multiplayer/pa_disconnected") + ">";

    // One block for each team.
    const std::vector<std::span<const GameResultEntry>> runs = TeamRuns(entries);
    const int expected = LongestRun(runs);
    for (std::size_t b = 0; b < _blocks.size(); ++b) {
        if (b >= runs.size()) {
            _blocks[b]->Hide();
            continue;
        }
        const int team = runs[b].front().TeamId;
        // The first run belongs to the winners, so the block's position alone decides the header,
        // the highlight and the reward.
        const bool isWinner = b == 0;
        const std::string reward = NumberText::Signed(isWinner ? _winnerTrophyReward : _loserTrophyReward);
        // The row count is capped at what a block can show, however large the fullest team is.
        _blocks[b]->Bind(team, isWinner, GetTeamHeader(team, isWinner), GetTeamPercentText(Data().TeamPercents, team),
                         reward, youText, runs[b], std::min(expected, TeamResultBlock::MaxRows), emptyLabel);
    }
    _didPlayerTeamWin = winner == localTeam;
    // The sound is played directly only when there is no confetti to play.
    if (_confetti) {
        Celebration::Play(*_confetti, "Fireworks");
    } else if (_audio.TryGet()) {
        _audio->Play("Fireworks");
    }
    PopulateDiorama(youText);
}

void TeamBattleResultsScreen::PopulateDiorama(const std::string& youText) {
    // Clears every podium first, because the loop below skips those without a player and they
    // would otherwise keep an earlier character.
    for (const auto& podium : _dioramaCharacters) {
        podium->Clear();
    }
    const auto& entries = Data().Leaderboard;
    Color face;
    Color edge;
    // The steps are tinted only if both colours are found; otherwise face or edge might be unset,
    // so neither is used.
    const bool tinted = !entries.empty() && TeamColors::TryGet(entries.front().TeamId, face) &&
                        TeamColors::TryGetDeep(entries.front().TeamId, edge);
    const auto arrangement = ArrangePodiums(entries);
    for (std::size_t index = 0; index < arrangement.size(); ++index) {
        if (arrangement[index] < 0) {
            continue;
        }
        const GameResultEntry& entry = entries[static_cast<std::size_t>(arrangement[index])];
        if (tinted) {
            _dioramaCharacters[index]->SetStepColor(face, edge);
        }
        // Without the skin controller the podium still gets its name and outfit, with an empty
        // skin handle.
        const Handle<SkinModel> skin = _skins.TryGet() ? _skins->GetSkinById(entry.SkinId) : Handle<SkinModel>{};
        const int podium = static_cast<int>(index);
        _dioramaCharacters[index]->Initialize(skin, entry.OutfitId, entry.IsLocalPlayer ? youText : entry.Name, podium);
        // Staggers the entrances from the first podium on: index 0 starts at once, index 2 after
        // two steps.
        _dioramaCharacters[index]->PlayShowAnimation(PodiumStepSeconds * static_cast<float>(podium));
    }
}

void TeamBattleResultsScreen::OnCloseClicked() {
    // Disabled before the exit starts, so a second click cannot start another one while the
    // podiums are hiding.
    _closeButton->SetInteractable(false);
    PartyResultsExit::PlayClick();
    HidePodiumsAndResetGameMode().Forget();
}

Task<> TeamBattleResultsScreen::HidePodiumsAndResetGameMode() {
    // The click handler does not wait for this task; the lifetime token is handed on so that the
    // exit can be cancelled with the screen.
    co_await PartyResultsExit::HidePodiumsAndLeave({_dioramaCharacters.begin(), _dioramaCharacters.end()},
                                                   LifetimeToken());
}

} // namespace Corvel::Online
