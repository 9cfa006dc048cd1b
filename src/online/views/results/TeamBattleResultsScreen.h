#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "online/party/GameResultEntry.h"
#include "ui/framework/UIScreenView.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace Corvel {
class AudioManager;
class Button;
class GameEndPodium;
class GameResultsCell;
class Image;
class Label;
class LightController;
class ParticleImage;
class NakamaPlayerService;
class PartyModeService;
class SkinController;
class Sprite;
} // namespace Corvel

namespace Corvel::Online {

/// What the party's end state opens the team battle's results with.
struct TeamBattleResultsScreenData : ScreenData {
    TeamBattleResultsScreenData() = default;
    TeamBattleResultsScreenData(std::vector<GameResultEntry> leaderboard, std::vector<float> teamPercents)
        : Leaderboard(std::move(leaderboard)), TeamPercents(std::move(teamPercents)) {}

    /// Team by team, the winners first.
    std::vector<GameResultEntry> Leaderboard;
    /// By team id.
    std::vector<float> TeamPercents;
};

/// One team's panel of the results: its name and outcome, its share of the arena, and a row for each player.
class TeamResultBlock final : public Component {
public:
    static constexpr int MaxRows = 3;

    static Ref<TeamResultBlock> Build(Node& parent);

    void Bind(int teamId, bool isWinner, const std::string& headerText, const std::string& percentText,
              const std::string& rewardText, const std::string& youText, std::span<const GameResultEntry> players,
              int expectedCount, const std::string& disconnectedLabel);
    void Hide();

    std::string HeaderText() const;
    std::string PercentText() const;
    int ShownRows() const;
    const std::array<Handle<GameResultsCell>, MaxRows>& Cells() const { return _cells; }

private:
    Handle<Node> _root;
    Handle<Node> _headerRoot;
    Handle<Label> _headerLabel;
    Handle<Label> _percentLabel;
    Handle<Image> _background;
    Handle<Image> _highlight;
    std::array<Handle<GameResultsCell>, MaxRows> _cells;
    Ref<Sprite> _rewardIcon;
};

/// The results of a team battle: a panel for each team with its players and the trophies they won, and the winners
/// on their podiums. Closing it takes the party back to its lobby.
class TeamBattleResultsScreen final : public UIScreenViewWith<TeamBattleResultsScreenData> {
public:
    static constexpr const char* TeamBlueTerm = "TeamBlue";
    static constexpr const char* TeamRedTerm = "TeamRed";
    static constexpr const char* WonTerm = "TeamBattleWon";
    static constexpr const char* LostTerm = "TeamBattleLost";
    static constexpr int BlockCount = 3;
    static constexpr int PodiumCount = 3;
    static constexpr float PodiumStepSeconds = 0.1f;

    static Ref<TeamBattleResultsScreen> Build(Node& parent);

    static std::string GetTeamHeader(int teamId, bool isWinner);
    /// Whole percent, halves to even.
    static std::string GetTeamPercentText(const std::vector<float>& teamPercents, int teamId);
    /// Which podium each of the winning team's entries stands on, by index in the leaderboard; -1 for none.
    static std::array<int, PodiumCount> ArrangePodiums(const std::vector<GameResultEntry>& leaderboard);

    void OnCloseClicked();

    const std::array<Handle<TeamResultBlock>, BlockCount>& Blocks() const { return _blocks; }
    const std::array<Handle<GameEndPodium>, PodiumCount>& Podiums() const { return _dioramaCharacters; }
    int WinnerTrophyReward() const { return _winnerTrophyReward; }
    int LoserTrophyReward() const { return _loserTrophyReward; }

private:
    void Initialize(const TeamBattleResultsScreenData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpen() override;
    void OnOpened() override;
    void BuildScreen();
    void PopulateDiorama(const std::string& youText);
    Task<> HidePodiumsAndResetGameMode();

    int _winnerTrophyReward = 9;
    int _loserTrophyReward = 1;
    std::array<Handle<TeamResultBlock>, BlockCount> _blocks;
    Handle<Button> _closeButton;
    std::array<Handle<GameEndPodium>, PodiumCount> _dioramaCharacters;
    Handle<ParticleImage> _confetti;
    bool _didPlayerTeamWin = false;

    CachedService<SkinController> _skins;
    CachedService<NakamaPlayerService> _players;
    CachedService<PartyModeService> _party;
    CachedService<AudioManager> _audio;
    CachedService<LightController> _lights;
};

} // namespace Corvel::Online
