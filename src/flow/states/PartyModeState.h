#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Object.h"
#include "flow/fsm/FSMState.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <memory>
#include <string>

namespace Corvel::Simulation {
class SimulationAssets;
} // namespace Corvel::Simulation

namespace Corvel {

class PartySceneHandler;
class RoomClient;

/// How a party match runs.
enum class SimulationPlayMode { Play = 0, Record = 1, Replay = 2, FromSnapshot = 3 };

/// What the party-mode state is given.
struct PartyModeProperties final : IStateProperties {
    Simulation::RuntimeConfig RuntimeConfig;
    Simulation::RuntimePlayer RuntimePlayer;
    /// The party's room, whose relay runs an online match; none for a local one.
    Ref<RoomClient> Client;
    SimulationPlayMode Mode = SimulationPlayMode::Play;
    std::string SnapshotName;
    std::string ReplayFile;
    std::string SnapshotFile;

    /// A match on this machine alone: the local player against the mode's bots, in the mode's arena.
    static std::shared_ptr<PartyModeProperties> LocalMatch(Simulation::MultiplayerGameMode mode, int seed,
                                                           int botCount);
};

/// A running party match: its scene, its lockstep session and its views, from the start until the match has ended.
class PartyModeState final : public FSMState<PartyModeProperties> {
public:
    bool PropertiesRequired() const override { return true; }

    Task<> OnEnter() override;
    Task<> OnExit() override;

    /// The assets of the match that runs, for whoever reads its configuration.
    const std::shared_ptr<Simulation::SimulationAssets>& Assets() const { return _assets; }

private:
    Task<> EnterAsync(CancellationToken token);
    void StartSession(const PartyModeProperties& properties);
    static bool PlaysOnline(const RoomClient& client);
    void OnMatchSceneLoaded();
    static void Leave();

    CachedService<PartySceneHandler> _sceneHandler;
    std::shared_ptr<Simulation::SimulationAssets> _assets;
};

} // namespace Corvel
