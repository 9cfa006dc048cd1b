#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Object.h"
#include "flow/fsm/FSMState.h"
#include "online/lockstep/session/EventDispatcher.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Corvel::Simulation {
class SimulationAssets;
} // namespace Corvel::Simulation

namespace Corvel {

class LoadingView;
class MultiplayerRoomService;
class PartySceneHandler;
class RoomClient;
struct VandorReplayFile;
struct VandorSnapshotFile;

namespace Lockstep {
struct SessionArguments;
}

/// How a party match runs.
enum class SimulationPlayMode { Play = 0, Record = 1, Replay = 2, FromSnapshot = 3 };

/// What the party-mode state is given.
struct PartyModeProperties final : IStateProperties {
    Simulation::RuntimeConfig RuntimeConfig;
    Simulation::RuntimePlayer RuntimePlayer;
    /// The party's room, whose relay runs an online match; none for a local one.
    Ref<RoomClient> Client;
    SimulationPlayMode Mode = SimulationPlayMode::Play;
    /// The snapshot to go on from, by name; empty for the clipboard's.
    std::string SnapshotName;
    /// A replay or snapshot already read; the state reads one itself when none is given.
    std::shared_ptr<const VandorReplayFile> ReplayFile;
    std::shared_ptr<const VandorSnapshotFile> SnapshotFile;

    /// A match on this machine alone: the local player against the mode's bots, in the mode's arena.
    static std::shared_ptr<PartyModeProperties> LocalMatch(Simulation::MultiplayerGameMode mode, int seed,
                                                           int botCount);
};

/// A running party match: its scene, its lockstep session and its views, from the start until the match has ended.
/// When the relay drops this client mid-match, the state takes its seat in the room back and starts the session
/// again on the new connection, where the relay's history puts it.
class PartyModeState final : public FSMState<PartyModeProperties> {
public:
    /// How long a rejoin may take, in real time, before the party closes.
    static constexpr float RejoinSeconds = 15.f;
    /// How often a rejoin looks again for the internet while there is none.
    static constexpr float RejoinInternetPollSeconds = 1.f;

    bool PropertiesRequired() const override { return true; }

    Task<> OnEnter() override;
    Task<> OnExit() override;

    /// The assets of the match that runs, for whoever reads its configuration.
    const std::shared_ptr<Simulation::SimulationAssets>& Assets() const { return _assets; }
    /// From a drop of the relay's connection until the match goes on again or the party closes.
    bool IsRejoining() const { return _isRejoining; }

private:
    Task<> EnterAsync(CancellationToken token);
    /// Plays alone locally, unless online play is forced, in which case it makes sure of a room.
    static Task<Ref<RoomClient>> SettleRoomAsync(Ref<RoomClient> client, CancellationToken token);
    /// Loads the match's scene and starts its session over `client`, or locally without one; closes party mode when
    /// that fails.
    Task<> Connect(Ref<RoomClient> client, CancellationToken token);
    Task<> LoadSimulationScene(CancellationToken token);
    /// False, with the reason logged, when the match cannot start.
    bool StartSession(PartyModeProperties& session);
    /// Turns the session into a recording, a replay or a match that goes on from a snapshot.
    static bool OnCreatedSessionArguments(PartyModeProperties& session, Lockstep::SessionArguments& arguments);
    static bool ApplyReplay(PartyModeProperties& session, Lockstep::SessionArguments& arguments);
    static bool ApplySnapshot(PartyModeProperties& session, Lockstep::SessionArguments& arguments);
    void AbortConnectAndClosePartyMode();
    void OnMatchEnded();
    void OnRelayDropped(const std::string& reason);
    /// Behind the reconnection overlay: tears the session and scene down, takes the seat back and connects again.
    Task<> TryReconnect();
    /// Covers the screen and ends the old session, keeping what the new one must know of it.
    Task<> SetSessionAsideAsync(Handle<LoadingView> loading, Handle<MultiplayerRoomService> rooms,
                                CancellationToken token);
    /// Once the internet is back, takes the seat back and starts the session again.
    Task<> RejoinRoomAsync(Handle<MultiplayerRoomService> rooms, std::string room, CancellationToken token);
    Task<> ResumeRejoinedMatchAsync(Handle<LoadingView> loading, CancellationToken token);
    Task<> HandleReconnectFailure();
    /// A match whose server has gone ends as it stood when the relay dropped this client: its results show, its
    /// trophies are credited, and the party is over.
    void EndAsItStood();
    /// Saves the replay when recording, shuts the session down and unloads the scene. Fails only by cancellation.
    Task<> Disconnect();
    void TrySaveReplay() const;
    void OnMatchSceneLoaded();
    static void Leave();

    CachedService<PartySceneHandler> _sceneHandler;
    std::shared_ptr<Simulation::SimulationAssets> _assets;
    /// What this entry plays: the properties, with the room client of the session that runs.
    PartyModeProperties _session;
    /// The room of the online match, whose seat a rejoin takes back.
    std::string _matchRoom;
    /// The match has started once in this entry: a later start is a rejoin.
    bool _hasStartedMatch = false;
    /// What the match's scene knew before a rejoin took it down, for the scene that goes on.
    std::map<std::string, int> _rejoinTeams;
    float _rejoinMatchSeconds = 0.f;
    /// The match as it stood when the relay dropped this client, for a rejoin that finds its server gone.
    std::optional<PartyModeGameplayController::MatchEnd> _stoodMatch;
    bool _isRejoining = false;
    /// Why the relay last let this client go, for a rejoin that ends as soon as it began.
    std::string _dropReason;
    bool _isLeaving = false;
    /// Party mode was asked to close from this entry; once is enough.
    bool _isClosingParty = false;
    /// Linked to the state's token, and cancelled after the rejoin's time.
    std::optional<CancellationSource> _rejoinSource;
    /// The relay dropped this client or fell silent.
    Lockstep::EventSubscription _pluginDisconnectSubscription;
    Lockstep::EventSubscription _matchFinishedSubscription;
    /// A session that fails (a frame it cannot read, a broken rule) ends the party match.
    Lockstep::EventSubscription _sessionFailedSubscription;
};

} // namespace Corvel
