// The team battle's seats: the host deals the humans and bots to teams and slots, and every member reads them back.
#include "online/party/PartyModeService.h"

#include "core/logging/VandorLogger.h"
#include "engine/math/Random.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/settings/PartyBotFiller.h"
#include "online/party/settings/TeamBattleSeatsData.h"

#include <algorithm>

namespace Corvel {

// Bot seats are known by position alone, so the index must follow the order of the deal. With no
// deal in place, or an index past the seats dealt, the caller's seat is reset, so it never keeps
// an earlier value.
bool PartyModeService::TryGetTeamBattleBotSeat(int botIndex, Simulation::TeamBattleSeat& seat) const {
    if (_hasTeamBattleSeats && botIndex >= 0 && botIndex < std::ssize(_teamBattleBotSeats)) {
        seat = _teamBattleBotSeats[botIndex];
        return true;
    }
    seat = {};
    return false;
}

void PartyModeService::ClearTeamBattleSeats() {
    _teamBattleHumanSeats.clear();
    _teamBattleBotSeats.clear();
    _hasTeamBattleSeats = false;
}

// RefreshTeamBattleSeats takes the shape from these stored counts and not from the config, so this
// has to run first. An override below 1 counts as unset: 0 teams gives 2, while 4 gives 4.
void PartyModeService::ResolveTeamBattleComposition(const Simulation::RuntimeConfig& runtimeConfig) {
    if (runtimeConfig.IsTeamBattle()) {
        _teamBattleTeamCount = DebugOverrideTeamBattleTeamCount >= 1 ? DebugOverrideTeamBattleTeamCount : 2;
        _teamBattlePlayersPerTeam =
            DebugOverrideTeamBattlePlayersPerTeam >= 1 ? DebugOverrideTeamBattlePlayersPerTeam : 3;
    } else {
        _teamBattleTeamCount = 2;
        _teamBattlePlayersPerTeam = 3;
    }
}

// Up to three humans share one team and four or more get two, capped by the team count: 3 humans
// give 1, 5 humans with 2 teams give 2, and 5 with a single team give 1.
int PartyModeService::ResolveTeamBattleHumanTeams(int teamCount, int humanCount) {
    return humanCount < 4 ? 1 : std::min(2, teamCount);
}

// The local player's pick comes from a static and needs no room; another player's is read from his
// room properties. The range is not checked here but in TeamPicksOf.
int PartyModeService::ResolveTeamPick(const std::string& userId) const {
    if (userId == LocalUserId()) {
        return MultiplayerRoomService::DebugTeamPick;
    }
    const auto player = _roomCoordinator->FindPlayer(userId);
    if (!player) {
        return Simulation::TeamBattleSeatUtils::NoPick;
    }
    const auto* pick = RoomValues::Find<std::int32_t>(player->Properties, PartyRoomKeys::TeamPick);
    return pick ? *pick : Simulation::TeamBattleSeatUtils::NoPick;
}

void PartyModeService::RefreshTeamBattleSeats(const Simulation::RuntimeConfig& runtimeConfig) {
    // Cleared before the mode is checked, so that leaving team battle drops both the seats and the
    // text of the last deal.
    ClearTeamBattleSeats();
    HostOwnedSettings.TeamBattleSeatsJson.clear();
    if (!runtimeConfig.IsTeamBattle()) {
        return;
    }
    // A copy, because SeatAtRandom shuffles it in place and the party's own order has to stay.
    std::vector<std::string> humans = _playersInParty;
    const Simulation::TeamBattleScenarioInfo shape{
        .TeamCount = _teamBattleTeamCount,
        .PlayersPerTeam = _teamBattlePlayersPerTeam,
        .HumanTeamCount = ResolveTeamBattleHumanTeams(_teamBattleTeamCount, static_cast<int>(humans.size())),
    };
    const std::vector<int> picks = TeamPicksOf(humans);
    const int botCount = static_cast<int>(_botFiller->Bots().size());
    RandomStream& random = Random::Stream();
    auto stream = Lockstep::RandomStream::Seeded(static_cast<std::int32_t>(random.NextBits()));
    // A single pick sends the whole deal through the pick builder, with the humans left in order
    // so that picks[i] still belongs to humans[i]. Without one, the names are shuffled by
    // reference, and KeepTeamBattleSeats pairs the seats with the shuffled order.
    const bool anyPick = std::ranges::any_of(picks, [](int pick) { return pick >= 0; });
    KeepTeamBattleSeats(
        humans, anyPick ? Simulation::TeamBattleSeatUtils::BuildSeatAssignmentsWithPicks(shape, picks, botCount, stream)
                        : SeatAtRandom(humans, shape, botCount, stream, random));
}

std::vector<int> PartyModeService::TeamPicksOf(const std::vector<std::string>& humans) const {
    std::vector<int> picks;
    for (const auto& id : humans) {
        const int pick = ResolveTeamPick(id);
        // With 2 teams the picks 0 and 1 stand, while 2 or -1 becomes NoPick; the entry is kept,
        // or later picks would move to the wrong human.
        picks.push_back(pick < 0 || pick >= _teamBattleTeamCount ? Simulation::TeamBattleSeatUtils::NoPick : pick);
    }
    return picks;
}

Simulation::TeamBattleSeating PartyModeService::SeatAtRandom(std::vector<std::string>& humans,
                                                             const Simulation::TeamBattleScenarioInfo& shape,
                                                             int botCount, Lockstep::RandomStream& stream,
                                                             RandomStream& random) const {
    for (auto i = static_cast<int>(humans.size()) - 1; i >= 1; --i) {
        std::swap(humans[i], humans[random.Range(0, i + 1)]);
    }
    Simulation::TeamBattleSeating seating =
        Simulation::TeamBattleSeatUtils::BuildSeatAssignments(shape, static_cast<int>(humans.size()), botCount, stream);
    // Half of the two-team deals trade sides. Humans and bots flip together, so who plays with
    // whom stays the same; 1 - TeamId turns 0 into 1 and back, which works for two teams only.
    if (_teamBattleTeamCount == 2 && random.NextDouble() < 0.5) {
        for (auto* seats : {&seating.Humans, &seating.Bots}) {
            for (auto& seat : *seats) {
                seat.TeamId = 1 - seat.TeamId;
            }
        }
    }
    return seating;
}

void PartyModeService::KeepTeamBattleSeats(const std::vector<std::string>& humans,
                                           Simulation::TeamBattleSeating seating) {
    TeamBattleSeatsData data;
    // Stops at the shorter list: with 5 humans and 4 seats, the fifth gets none.
    for (std::size_t i = 0; i < humans.size() && i < seating.Humans.size(); ++i) {
        _teamBattleHumanSeats[humans[i]] = seating.Humans[i];
    }
    for (const auto& [id, seat] : _teamBattleHumanSeats) {
        data.Humans.push_back({.UserId = id, .TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex});
    }
    _teamBattleBotSeats = std::move(seating.Bots);
    for (const auto& seat : _teamBattleBotSeats) {
        data.Bots.push_back({.TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex});
    }
    // The flag and the text are set before the event, so a listener already reads the new deal.
    _hasTeamBattleSeats = true;
    HostOwnedSettings.TeamBattleSeatsJson = data.ToJson();
    OnTeamBattleSeatsUpdated.Raise();
}

// The reverse of KeepTeamBattleSeats. The old seats go first, so text that fails to parse leaves
// no seats at all and raises no event.
void PartyModeService::ApplyTeamBattleSeatsJson(const std::string& json) {
    ClearTeamBattleSeats();
    std::optional<TeamBattleSeatsData> data;
    try {
        data = TeamBattleSeatsData::FromJson(json);
    } catch (const std::exception& failure) {
        VandorLogger::LogError(std::string("[PartyMode] Failed to parse team battle seats: ") + failure.what(),
                               LogCategory::Multiplayer);
        return;
    }
    if (!data) {
        return;
    }
    for (const auto& seat : data->Humans) {
        if (!seat.UserId.empty()) {
            _teamBattleHumanSeats[seat.UserId] = {.TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex};
        }
    }
    for (const auto& seat : data->Bots) {
        _teamBattleBotSeats.push_back({.TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex});
    }
    _hasTeamBattleSeats = true;
    OnTeamBattleSeatsUpdated.Raise();
}

void PartyModeService::ApplyTeamBattleSeats(Simulation::RuntimePlayer& runtimePlayer,
                                            Simulation::RuntimeConfig& runtimeConfig) const {
    if (const auto found = _teamBattleHumanSeats.find(LocalUserId()); found != _teamBattleHumanSeats.end()) {
        runtimePlayer.TeamId = found->second.TeamId;
        runtimePlayer.TeamSlotIndex = found->second.SlotIndex;
    }
    // Matched by index up to the shorter list: with 4 bots and 3 seats, the last bot keeps the
    // team and slot it had.
    const auto count = std::min(runtimeConfig.Bots.size(), _teamBattleBotSeats.size());
    for (std::size_t i = 0; i < count; ++i) {
        runtimeConfig.Bots[i].TeamId = _teamBattleBotSeats[i].TeamId;
        runtimeConfig.Bots[i].TeamSlotIndex = _teamBattleBotSeats[i].SlotIndex;
    }
}

} // namespace Corvel
