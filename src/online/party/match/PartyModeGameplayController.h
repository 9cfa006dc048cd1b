#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "engine/physics/Physics.h"
#include "gameplay/match/IGameModeController.h"
#include "online/lockstep/session/EventDispatcher.h"
#include "online/party/GameResultEntry.h"
#include "online/party/MultiplayerGameMode.h"
#include "online/simulation/model/Types.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Simulation {
class Frame;
struct LeaderboardEntry;
struct TeamScores;
} // namespace Corvel::Simulation

namespace Corvel::Online {
class EntityViewUpdater;
class LockstepMatchRunner;
} // namespace Corvel::Online

namespace Corvel {

class DummyLocalPlayer;
class FlightModeController;
struct PartyModeEndStateProperties;
class GameFlowController;
class LightController;
class LoadingView;
class MusicManager;
class PartyModeService;
class PartyModeSelector;
class UIController;

/// The client's side of a running party match: it readies the game for it, counts its time, remembers each
/// player's team, fast-forwards a match played on this machine after the application was away, and at the end turns
/// the last verified frame into the result rows and hands them to the party's end state.
class PartyModeGameplayController final : public AsyncBehaviour, public IService, public IGameModeController {
public:
    static constexpr float AwayDisconnectThreshold = 50.f;
    static constexpr float CatchUpChunkSeconds = 1.f;
    static constexpr float TeamBattleBannerSeconds = 4.f;
    static constexpr float TeamIdentityPollSeconds = 1.f;
    static constexpr float EndResultsDelaySeconds = 2.f;

    void OnServiceInitialize() override {}

    /// The match's scene and session are there. `rejoined` when the match was under way already and this client took
    /// its seat back after a drop: the match was counted when it first started.
    void OnGameModeLoaded(bool rejoined = false);

    Handle<IPlayer> LocalPlayer() const override;
    bool IsInGame() const override { return _isInGame; }
    bool IsStarted() const override { return true; }
    bool IsPaused() const override { return _isPaused; }
    float MatchDurationInSeconds() const override { return _matchDurationInSeconds; }

    /// The parent of the online trains' cars, made on first use.
    Node& TrainCarsContainer();
    /// The teams remembered so far, by `GetPlayerIdentityKey`.
    const std::map<std::string, int>& TeamIdByPlayerIdentity() const { return _teamIdByPlayerIdentity; }
    /// After a rejoin, goes on from what the match's previous scene knew: the teams of those who have left since are
    /// no longer in the frame, and the time played goes on.
    void ResumeFrom(const std::map<std::string, int>& teamIdByPlayerIdentity, float matchDurationInSeconds);

    void OnPopupUpdated(bool isOpen);

    /// What the end of a match hands on: its rows for the results, and what its statistics say.
    struct MatchEnd {
        MultiplayerGameMode Mode = MultiplayerGameMode::PaintBrawl;
        std::vector<GameResultEntry> Results;
        std::vector<float> TeamPercents;
        /// The local player's place from 1 (its team's in a team battle), or 0 without one.
        int Place = 0;
        int Entries = 0;
        int MatchTimeSeconds = 0;
        /// A replay or a resumed snapshot, whose trophies were credited when it was first played.
        bool PlayedBack = false;
        /// The party's mode as the match ended, which the statistics name.
        MultiplayerGameMode CurrentMode = MultiplayerGameMode::PaintBrawl;
        std::optional<MultiplayerPerformanceTracker> Tracker;

        /// What the party's end state is given; none for a mode without results.
        std::shared_ptr<PartyModeEndStateProperties> EndStateProperties() const;
    };
    /// The match as its last verified frame stands, for a match that can go no further: none before there is a
    /// frame, and none once it has ended by itself.
    std::optional<MatchEnd> MatchAsItStands() const;
    /// The statistics of a match's end.
    static void TrackMatchEnd(const MatchEnd& end);

    // The result rows, from a verified frame.
    /// Team by team, the best team first; `localTeamPlace` is the local team's place from 1.
    static std::vector<GameResultEntry> BuildTeamBattleResults(const Simulation::Frame& frame,
                                                               const std::map<std::string, int>& teamIdByPlayerIdentity,
                                                               int& localTeamPlace);
    /// One row a leaderboard entry, in its order; `localPlace` is the local player's place from 1, or 0 without one.
    static std::vector<GameResultEntry> BuildFreeForAllResults(const Simulation::Frame& frame, int& localPlace);
    /// Each team's share of the arena, in percent.
    static std::vector<float> BuildTeamPercents(const Simulation::Frame& frame);
    /// -1 when the local player is in no team.
    static int GetLocalTeamId(const Simulation::Frame& frame);
    static Simulation::Fixed GetTeamArea(const Simulation::TeamScores* scores, int teamId);
    static float GetTeamPercentage(const Simulation::Frame& frame, Simulation::Fixed area);
    /// More than one of the rows is a person.
    static bool IsOnlineGame(const std::vector<GameResultEntry>& results);
    static std::string GetPlayerIdentityKey(const Simulation::LeaderboardEntry& entry);
    /// Whole percent, halves to even.
    static int ZonePercentOf(float score);

private:
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDispose() override;

    void OnMatchFinished();
    void CacheTeamIdentities();
    bool IsLocalSession() const;
    Task<> CatchUpAsync(float elapsed);
    bool BeginCatchUp();
    void EndCatchUp(bool viewsWereEnabled);
    Task<> HandleAwayTooLong();
    /// A replay or a match resumed from a snapshot, whose trophies were credited when it was first played.
    bool PlaysBackAnEarlierMatch() const;
    MatchEnd EndOf(const Simulation::Frame& frame) const;
    Task<> ShowTeamBattleEndResults(std::shared_ptr<PartyModeEndStateProperties> properties);
    Task<> WaitAndShowEndResults(std::shared_ptr<PartyModeEndStateProperties> properties);

    Handle<DummyLocalPlayer> _localPlayer;
    bool _isInGame = false;
    bool _isPaused = false;
    float _matchDurationInSeconds = 0.f;
    std::optional<DateTime> _pausedAtUtc;
    std::optional<SimulationMode> _physicsSimulationModeBeforeMatch;
    bool _isCatchingUp = false;
    std::map<std::string, int> _teamIdByPlayerIdentity;
    float _teamIdentityPollTimer = 0.f;
    Handle<Node> _trainCarsContainer;
    std::optional<MultiplayerPerformanceTracker> _performanceTracker;
    Lockstep::EventSubscription _matchFinishedSubscription;

    CachedService<GameFlowController> _gameFlow;
    CachedService<PartyModeService> _party;
    CachedService<PartyModeSelector> _modes;
    CachedService<FlightModeController> _flightMode;
    CachedService<LightController> _lights;
    CachedService<LoadingView> _loadingView;
    CachedService<UIController> _ui;
    CachedService<MusicManager> _music;
    CachedService<Online::LockstepMatchRunner> _runner;
    CachedService<Online::EntityViewUpdater> _viewUpdater;
};

} // namespace Corvel
