#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/assets/AssetHandle.h"
#include "engine/object/Event.h"
#include "gameplay/match/IGameModeController.h"
#include "meta/events/EventsController.h"
#include "meta/home/events/HomeEventButtonBinding.h"

#include <optional>
#include <string>

namespace Corvel {

class TeamBattleTeamModel;
struct TeamBattleConfig;

/// The simulated race of the two teams, as the event's screen shows it.
struct TeamBattleData {
    int RedLivePlayers = 0;
    int BlueLivePlayers = 0;
    int TheirScore = 0;
    int OurScore = 0;

    std::string ToString() const;
};

/// The weekly battle of red against blue: the player joins a team, every team match won adds a point, the event's
/// screen shows a seeded race of the two teams, and a battle in which the player won a match pays its prize once it
/// is over.
class TeamBattleController final : public AsyncBehaviour,
                                   public IService,
                                   public IEventController,
                                   public IHomeEventButtonOwner,
                                   public IGameModeController {
public:
    static constexpr int NoTeam = 0;
    static constexpr int RedTeam = 1;
    static constexpr int BlueTeam = 2;
    static constexpr int LivePlayers = 10000;
    static constexpr int FinalWinningScore = 1000;
    static constexpr int FinalWinningScoreVariance = 200;
    static constexpr float ScoresMaxVariance = 0.2f;
    static constexpr float ScoresMinVariance = 0.03f;
    static constexpr Color RedTeamColor{1.f, 76.f / 255.f, 0.f, 1.f};
    static constexpr Color BlueTeamColor{1.f / 255.f, 169.f / 255.f, 253.f / 255.f, 1.f};

    // Kept for this run only.
    static inline bool JustPlayed = false;
    static inline bool WonLastMatch = false;
    static inline bool Redeem = false;
    /// The player left the choice of a team: the home screen that this opens does not put it back at once, and the
    /// next one asks again.
    static inline bool ChoiceLeft = false;

    static const TeamBattleConfig& Config();
    static int Team();
    static void SetTeam(int team);
    static int Seed();
    static void SetSeed(int seed);
    static int MatchesPlayed();
    static void SetMatchesPlayed(int count);
    static int LocalPlayerScore();
    static void SetLocalPlayerScore(int score);
    static int LastEventToRedeem();
    static void SetLastEventToRedeem(int instanceId);

    Event<> OnTeamBattleStarted;
    Event<bool, int> OnTeamBattleFinished;

    // Curves over the window, from 0 at its start to 1 at its end.
    AnimationCurve _winningScoreCurve;
    AnimationCurve _losingScoreCurve;
    AnimationCurve _redLivePlayersCurve;
    AnimationCurve _blueLivePlayersCurve;

    TeamBattleController();

    void OnServiceInitialize() override {}

    EventId GetEventId() const override { return EventId::TeamBattle; }
    bool TryStartEvent() override;
    void OnEventStarted(int eventInstanceId) override;
    void OnEventExpired(int eventInstanceId) override;
    void BindHomeButton(const Handle<EventButtonView>& button) override;
    void UnbindHomeButton(const Handle<EventButtonView>& button) override;

    Handle<IPlayer> LocalPlayer() const override;
    bool IsInGame() const override { return true; }
    bool IsStarted() const override { return true; }
    bool IsPaused() const override { return false; }
    float MatchDurationInSeconds() const override;

    DateTime EndDate() const;
    TimeSpan MissingTime() const;
    static bool IsBattleInProgress();
    static bool BattlePrizeToRedeem();
    bool TryShowWinScreen();
    bool CheckAndShow();
    void UpdateEventButton();
    TeamBattleData GenerateTeamBattleData(DateTime eventEndDate);
    void ShowMainPanel();
    Task<> OpenScreen();
    void Close();
    void OnGameModeLoaded();
    void OnTeamBattleFinish(bool playerWon, float playerArea);
    /// Hands out the prize; `cards` are where each prize's currency bursts from.
    void RedeemPrize(const std::vector<Vector3>& cards);
    /// Replaces the two score curves by random rising ones.
    void GenerateCurves();
    const Ref<TeamBattleTeamModel>& TeamModel() const { return _teamModel; }
    Task<bool> LoadModel(CancellationToken token);

private:
    void OnDispose() override;
    void ResetState(bool keepSeed);
    void RefreshHomeButton();
    void ReleaseModel();

    Ref<HomeEventButtonBinding> _homeButton = MakeRef<HomeEventButtonBinding>();
    bool _showHomeButton = false;
    std::optional<TeamBattleData> _data;
    Ref<TeamBattleTeamModel> _teamModel;
    AssetHandle<TeamBattleTeamModel> _teamModelHandle;
};

} // namespace Corvel
