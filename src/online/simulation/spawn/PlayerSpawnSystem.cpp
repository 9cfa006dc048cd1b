/*
 * Turns profiles into players in the arena and later lets them into play. OnInit has to run first,
 * since it builds the resolver and the shuffled order that InitialPosition reads. Bots, new humans
 * and respawning players go through Spawn, which leaves a SpawnState holding the tick when the
 * wait ends. PlayerActivateSystem then swaps that state for ActiveState and IsMoving, either when
 * the match timer reaches the tick or when the countdown finishes.
 */
#include "online/simulation/spawn/PlayerSpawnSystem.h"

#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/movement/SpeedUtils.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/zones/ZoneCommit.h"

#include <algorithm>

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

constexpr Fixed LateJoinWaitSeconds = 1;

// Links run both ways: the trail and the zone each get a link to the player, and
// PlayerOwnedEntities on the player names them. A respawn comes through here too, and points that
// component at the new pair.
void GiveTrailAndZone(Frame& frame, Entity player, FixedVector2 position) {
    const Entity trail = frame.Prototypes().Trail(frame);
    frame.Set(trail, LinkTo(frame, player));
    frame.Set<VisitedZones>(trail);

    const MatchSettings& settings = frame.Settings();
    const PointList outline =
        ZoneUtils::GetPointsOnCircle(settings.InitialZoneRadius, settings.InitialZonePoints, position);
    const Entity zone =
        ZoneUtils::CreateZone(frame, LinkTo(frame, player), TeamUtils::TeamUnderRules(frame, player), outline);
    frame.Set(player, PlayerOwnedEntities{trail, zone});
    frame.Set(player, PlayerZoneInfo{.InsideZone = zone});
    ZoneUtils::SetZonePointsAndArea(frame, zone, {.Outline = LockstepClipper::FixedVector2ToPoints64(outline)});
}

void Spawn(Frame& frame, Entity player, FixedVector2 position, int finishTick) {
    frame.Set(player, SpawnState{finishTick});
    if (frame.Has<Bot>(player)) {
        frame.Set<OwnNavOverlay>(player);
        frame.Set<NavigationAgent>(player);
    }
    frame.Set(player, Transform2D{position, (frame.Arena().Center() - position).Angle(), frame.Number()});
    GiveTrailAndZone(frame, player, position);

    const RuntimeConfig& config = frame.Config();
    // A speed set in the config replaces the player's own, but a player without the component is
    // not given one.
    if (SpeedUtils::IsSet(config.PlayerMoveSpeed) && frame.Has<Speed>(player)) {
        frame.Set(player, Speed{config.PlayerMoveSpeed});
    }
    if (SpeedUtils::IsSet(config.SpeedIncreaseOnKill) && frame.Has<SpeedIncreaseOnKill>(player)) {
        frame.Set(player, SpeedIncreaseOnKill{config.SpeedIncreaseOnKill});
    }
    frame.Emit(EventOnPlayerSpawn{{player}});
}

/// The profile is a BotInfo or a RuntimePlayer.
template <class Profile>
void Introduce(Frame& frame, Entity player, int id, const Profile& profile) {
    frame.Set(player, PlayerId{id});
    frame.Set(player, Skin{FixedString32(profile.SkinId), FixedString32(profile.OutfitId)});
    frame.Set(player, NameTag{FixedString64(profile.PlayerNickname)});
    if (const auto seat = TeamUtils::TryResolveSeat(frame, player); seat && !frame.Has<PlayerTeam>(player)) {
        frame.Set(player, PlayerTeam{seat->TeamId});
    }
}

// An empty result makes OnPlayerAdded go on as it does without a snapshot.
Entity FindSnapshotEntity(const Frame& frame) {
    const auto humans = frame.Filter<PlayerLink, PlayerOwnedEntities>(Without<Bot>{});
    const auto isFree = [&](Entity human) { return !frame.Get<PlayerLink>(human).PlayerRef; };
    for (const Entity human : humans) {
        // std::cmp_equal compares by value whatever the signedness, so a negative number never
        // equals a large unsigned one.
        if (isFree(human) && std::cmp_equal(human.Index, frame.Config().SnapshotLocalPlayerEntityIndex)) {
            return human;
        }
    }
    for (const Entity human : humans) {
        if (isFree(human) || (frame.Exists(TrailOf(frame, human)) && frame.Exists(ZoneOf(frame, human)))) {
            return human;
        }
    }
    return {};
}

/// This client's own player keeps the skin's look; each other twin takes the next look that none of them wears.
void MarkTwin(Frame& frame, Entity player) {
    // A player keeps the look it got first, so finding a further twin does not change it.
    if (frame.Has<DuplicatedSkin>(player)) {
        return;
    }
    int variant = 0;
    if (!IsLocalPlayer(frame, player)) {
        const auto& skinId = frame.Get<Skin>(player).SkinId;
        for (const Entity twin : frame.Filter<DuplicatedSkin, Skin>()) {
            if (frame.Get<Skin>(twin).SkinId == skinId) {
                variant = std::max(variant, frame.Get<DuplicatedSkin>(twin).Variant);
            }
        }
        // One above the highest look in use: with twins at 0 and 1 this gives 2. With none marked
        // yet it gives 1, which leaves 0 to the local player.
        ++variant;
    }
    frame.Set(player, DuplicatedSkin{.Variant = variant});
}

void CheckDuplicatedSkin(Frame& frame, Entity player) {
    for (const Entity other : frame.Filter<Skin, PlayerLink>()) {
        const bool isTwin = other != player && frame.Get<Skin>(other).SkinId == frame.Get<Skin>(player).SkinId;
        // Two players who share a skin that the local player does not wear stay unmarked.
        if (isTwin && (IsLocalPlayer(frame, player) || IsLocalPlayer(frame, other))) {
            MarkTwin(frame, other);
            MarkTwin(frame, player);
            frame.Emit(EventOnDuplicatedSkinFound{{player}, other});
        }
    }
}

void Activate(Frame& frame, Entity player) {
    frame.Remove<SpawnState>(player);
    frame.Set<ActiveState>(player);
    frame.Set<IsMoving>(player);
    frame.Emit(EventOnPlayerEnterZone{{player, ZoneOf(frame, player)}});
}

} // namespace

void PlayerSpawnSystem::OnInit(Frame& frame) {
    const RuntimeConfig& config = frame.Config();
    _resolver.emplace(SpawnScenario::For(config, frame.Arena(), frame.Settings().InitialZoneRadius), config.GameMode);
    // SpawnBots reads this order through InitialPosition, so the shuffle has to come before it.
    _spawnOrder = frame.Rng().ShuffledIndices(config.MaxPlayers);
    if (!config.IsFromSnapshot) {
        SpawnBots(frame);
    }
}

// With MaxPlayers 8 and three bots, the bots get ids 8, 9 and 10 and order indices 7, 6 and 5,
// while the human in slot 0 gets id 1 and order index 0.
void PlayerSpawnSystem::SpawnBots(Frame& frame) const {
    const RuntimeConfig& config = frame.Config();
    for (int index = 0; const BotInfo& info : config.Bots) {
        const Entity bot = frame.Prototypes().For(/*isBot=*/true, config.GameMode)(frame);
        frame.Raise(&System::OnBotAdded, bot);
        Introduce(frame, bot, config.MaxPlayers + index, info);
        // A finish tick of 0 leaves no wait: the bot is due as soon as a verified frame has a
        // MatchTimer.
        Spawn(frame, bot, InitialPosition(frame, bot, config.MaxPlayers - 1 - index), 0);
        ++index;
    }
}

FixedVector2 PlayerSpawnSystem::InitialPosition(const Frame& frame, Entity player, int orderIndex) const {
    // The modulo wraps an index past the end: with 8 entries, index 9 reads entry 1.
    const int shuffled = _spawnOrder[static_cast<std::size_t>(orderIndex) % _spawnOrder.size()];
    if (!frame.Config().IsTeamBattle()) {
        return _resolver->GetPoint(0, shuffled);
    }
    if (const auto seat = TeamUtils::TryResolveSeat(frame, player)) {
        return _resolver->GetPoint(seat->TeamId, seat->SlotIndex);
    }
    SimulationLog::Error("[TeamBattleSpawnRules] No seat resolvable for {}; deriving one from the spawn order.",
                         player);
    // Deals the shuffled numbers out to the teams in turn: with 2 teams, 4 becomes team 0 slot 2
    // and 5 becomes team 1 slot 2.
    const int groupCount = _resolver->Scenario().GroupCount;
    return _resolver->GetPoint(shuffled % groupCount, shuffled / groupCount);
}

void PlayerSpawnSystem::OnPlayerAdded(Frame& frame, PlayerSlot slot) {
    // A human taken over from a snapshot skips Spawn, so position, trail and zone stay as they
    // were saved.
    if (const Entity saved = frame.Config().IsFromSnapshot ? FindSnapshotEntity(frame) : Entity{}) {
        AssignSlot(frame, saved, slot);
        frame.Emit(EventOnPlayerSpawn{{saved}});
        return;
    }
    // A human who left during a pause was never taken out, and finds its character where it was.
    if (TryGetEntities(frame, slot)) {
        return;
    }
    const Entity player = frame.Prototypes().Player(frame);
    frame.Set(player, PlayerLink{slot});
    Introduce(frame, player, slot.Index + 1, *frame.PlayerData(slot));
    // The wait is an upper limit for someone who joins before the start, because
    // OnCountdownFinished activates without looking at the tick.
    Spawn(frame, player, InitialPosition(frame, player, slot.Index), MatchTickAfter(frame, LateJoinWaitSeconds));
    CheckDuplicatedSkin(frame, player);
}

void PlayerSpawnSystem::OnPlayerRespawn(Frame& frame, Entity player, FixedVector2 position) {
    // A predicted frame could be rolled back, so the new trail and zone are made on a verified
    // one.
    if (frame.IsVerified() && frame.Has<PlayerLink>(player)) {
        Spawn(frame, player, position, MatchTickAfter(frame, frame.Settings().InvulnerabilityTime));
    }
}

void PlayerActivateSystem::Update(Frame& frame) {
    const auto* timer = frame.TryGetSingleton<MatchTimer>();
    if (frame.IsPredicted() || !timer) {
        return;
    }
    for (const Entity player : frame.Filter<SpawnState>()) {
        // The tick itself counts as reached: a FinishTick of 120 activates at 120 elapsed ticks,
        // not at 121.
        if (frame.Get<SpawnState>(player).FinishTick <= timer->ElapsedTicks) {
            Activate(frame, player);
        }
    }
}

void PlayerActivateSystem::OnCountdownFinished(Frame& frame) {
    for (const Entity player : frame.Filter<PlayerLink, SpawnState>()) {
        Activate(frame, player);
    }
}

} // namespace Corvel::Simulation
