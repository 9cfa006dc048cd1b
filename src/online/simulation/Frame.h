#pragma once

#include "online/lockstep/frame/EntityStore.h"
#include "online/simulation/MatchContext.h"
#include "online/simulation/model/BotComponents.h"
#include "online/simulation/model/Events.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/simulation/model/TeamComponents.h"
#include "online/simulation/model/TerritoryComponents.h"

namespace Corvel::Simulation {

using Lockstep::Without;

using MatchEntities = Lockstep::EntityStore<
    // Players.
    Transform2D, PlayerLink, PlayerId, PlayerInput, Direction, RotationSpeed, Speed, SpeedIncreaseOnKill, IsMoving,
    IsAtEdge, EdgeSlingshot, SpawnState, ActiveState, RespawnState, KillCount, DeathCount, Skin, NameTag,
    PlayerOwnedEntities, PlayerZoneInfo, LastVerifiedTrailPoint, EdgeSelfCollisionTolerance, DuplicatedSkin, GodMode,
    IsCheatFrozen, DisablePredictedCollisions,
    // Territory.
    PlayerEntityLink, Trail, ActiveTrail, MergingTrail, MergingTeamTrail, VisitedZones, Zone, ZoneArea, ZoneUpdated,
    SolidifyTrailRequest, StealZoneRequest, PredictedTrailHit, PredictedZoneClose, Destroyed,
    // Teams.
    PlayerTeam, ZoneTeam, TeamScores, TeamTrailConnectRequest, TrailAnchorCut, TeamReviveRequest, AwaitingTeamRevive,
    TeamReviveCollectible,
    // The match.
    Countdown, MatchTimer, MatchRealDuration, MatchPaused, Leaderboard, SimulationCheats, CheatControlledByPlayer,
    // Bots.
    Bot, BotHumanizer, BehaviourAgent, BehaviourBlackboard, NavigationAgent, OwnNavOverlay, NavOverlayUpdateQueue>;

/// The whole state of an online match at one tick.
class Frame final : public Lockstep::FrameBase, public MatchEntities {
public:
    explicit Frame(MatchContext& match);
    ~Frame() override;

    const RuntimeConfig& Config() const { return _match->Config; }
    const MatchSettings& Settings() const { return _match->Settings; }
    const SimulationPrototypes& Prototypes() const { return _match->Prototypes; }
    const ArenaConfig& Arena() const { return *_match->Settings.Arena; }

    PathsGrid& TrailsGrid() { return _trailsGrid; }
    const PathsGrid& TrailsGrid() const { return _trailsGrid; }
    /// The zones of the newest verified frame, whichever frame is asked.
    const PathsGrid& ZonesGrid() const { return _match->ZonesGrid; }
    /// Throws on a predicted frame.
    PathsGrid& EditZonesGrid();

    /// None for a slot whose human has not joined.
    const RuntimePlayer* PlayerData(PlayerSlot slot) const;
    void SetPlayerData(PlayerSlot slot, std::optional<RuntimePlayer> data);

    bool IsMatchFinished() const { return ExistsAny<MatchRealDuration>() && !ExistsAny<MatchTimer>(); }

    /// Sends a signal to the enabled systems. They may change anything, so look components and points up again after.
    template <class... Parameters, class... Args>
    void Raise(void (System::*signal)(Frame&, Parameters...), const Args&... args) {
        _match->Systems.Raise(*this, signal, args...);
    }

    template <class SystemOrGroup>
    void SetSystemEnabled(bool isEnabled) {
        _match->Systems.SetEnabled<SystemOrGroup>(*this, isEnabled);
    }

    void CopyFrom(const FrameBase& other) override;
    void Write(Lockstep::ByteWriter& writer) const override;
    void Read(Lockstep::ByteReader& reader) override;

private:
    Frame& operator=(const Frame&);

    MatchContext* _match;
    std::array<std::optional<RuntimePlayer>, Input::MaxCount> _playerData;
    PathsGrid _trailsGrid{/*arePathsClosed=*/false};
};

} // namespace Corvel::Simulation
