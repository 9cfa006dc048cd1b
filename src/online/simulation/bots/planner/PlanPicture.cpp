/*
 * Takes a snapshot of the match from one bot's point of view and turns it into the distances,
 * moods and points that a loop is planned from. The constructor gathers everything in a fixed
 * order, because later steps read what earlier ones wrote: threats set Gap, the leader feeds
 * aggression, aggression and Gap feed courage and reach, and the point lists come last. The const
 * methods then measure against those stored fields without changing them, so their answers hold
 * for the moment of construction.
 */
#include "online/simulation/bots/planner/PlanPicture.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/movement/SpeedUtils.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/zones/ZoneCommit.h"
#include "online/simulation/zones/ZoneContact.h"

#include <map>
#include <ranges>

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

// These caps bound the work for each plan. Entries past a cap are dropped in the order they were
// listed, so the source's order decides which ones count.
constexpr std::size_t MaxActiveThreats = 8;
constexpr std::size_t MaxDownedEnemies = 4;
constexpr std::size_t MaxTeammates = 4;
constexpr std::size_t MaxClaimedPoints = 8;
constexpr std::size_t MaxOtherZones = 8;
constexpr std::size_t MaxMateChunks = 4;

// A cosine: an enemy whose heading is more than about 70 degrees off the line to the bot does not
// count as closing in.
constexpr Fixed ClosingDeadband = 0.35_fx;
constexpr Fixed MaxArrivalTightening = 3;
constexpr Fixed WinPushMargin = 10;
// Urgency multiplies the team's lead, so the same lead moves aggression four times as much at the
// end of the match as at the start.
constexpr Fixed UrgencyEarly = 0.5_fx;
constexpr Fixed UrgencyLate = 2;
constexpr Fixed EatLeaderThreshold = 0.65_fx;
constexpr Fixed AggressionCourageSwing = 0.6_fx;
constexpr Fixed HandicapCourageCut = 0.35_fx;
constexpr Fixed HandicapShapeCut = 0.6667_fx;
constexpr Fixed PressReachMax = 8;
constexpr Fixed LobeInterceptMargin = 4;
constexpr Fixed NarrowWidthScale = 0.75_fx;
constexpr Fixed FatWidthScale = 0.7_fx;
constexpr Fixed MinLobeHalfWidth = 1;
constexpr Fixed FarEnemyReachStretch = 0.5_fx;
constexpr Fixed BankOvershoot = 2;
// A squared distance, so points closer than about 0.32 count as the same place.
constexpr Fixed CoincidentSq = 0.1_fx;

template <class T>
std::vector<T> FirstOf(std::vector<T> items, std::size_t count) {
    // The minimum keeps a short list as it is; a plain resize to count would pad it with default
    // items.
    items.resize(std::min(items.size(), count));
    return items;
}

// This is the middle of the bounding box, which can lie outside the outline of a bent zone.
FixedVector2 CenterOf(const Frame& frame, Entity zone) {
    return frame.Get<Zone>(zone).Bounds.Center();
}

Fixed AreaOf(const Frame& frame, Entity zone) {
    return frame.GetOrDefault<ZoneArea>(zone).Value;
}

bool IsZoneOwnedByLivingPlayer(const Frame& frame, Entity zone) {
    return !ZoneUtils::OwnersOf(frame, zone).empty();
}

/// None while the match clock does not run.
std::optional<Fixed> SecondsToRespawn(const Frame& frame, Entity player) {
    const auto* timer = frame.TryGetSingleton<MatchTimer>();
    if (!timer) {
        return std::nullopt;
    }
    // Goes negative once the finish tick has passed, so callers clamp it or test it. With finish
    // tick 600, 540 ticks elapsed and 30 ticks a second, the wait is 2 seconds.
    return (Fixed(frame.Get<RespawnState>(player).FinishTick) - timer->ElapsedTicks) / frame.UpdateRate();
}

// Empty for a bot without a team, so the callers' loops simply do nothing then.
std::vector<Entity> OtherTeamZones(const AIContextUser& bot) {
    const auto team = TeamUtils::TeamOf(bot.Match, bot.Self);
    auto zones = team ? TeamUtils::ZonesOf(bot.Match, *team) : std::vector<Entity>();
    std::erase(zones, bot.OwnZone());
    return zones;
}

} // namespace

// Members are initialised in the order the header declares them: Outline must stay ahead of
// Border, and both speeds ahead of SpeedScale. Tuning and Self are references, so the picture must
// not outlive either. SpeedScale is held from 1 to 2, so a slowed bot is planned for as if at base
// speed.
PlanPicture::PlanPicture(const SetPathTargetsToExpandTeamZone& tuning, AIContextUser& bot)
    : Tuning(tuning),
      Self(bot),
      Position(bot.Position()),
      Outline(bot.ZonePoints()),
      Border(BotSenses::Sparse(Outline)),
      Center(bot.ZoneCenter()),
      Handicap(TeamUtils::BotHandicap(bot.Match, bot.Self)),
      MySpeed(SpeedUtils::SustainedSpeed(bot.Match, bot.Self)),
      BaseSpeed(SpeedUtils::BaselineSpeed(bot.Match)),
      SpeedScale(Clamp(MySpeed / BaseSpeed, 1, 2)),
      TrailLength(BotSenses::EstimateTrailLength(bot.TrailPoints())) {
    // The distance is negated so that MinBy finds the farthest outline point; the radius therefore
    // reaches the zone's furthest tip.
    ZoneRadius = Distance(
        Center, BotSenses::MinBy(Outline, [&](FixedVector2 point) { return -DistanceSquared(Center, point); }));
    if (const auto seconds = BotSenses::SecondsLeft(bot.Match)) {
        // Half the remaining way goes out and half comes back, with one unit spare: 10 seconds at
        // speed 6 give 29. Without a time limit the large default stays.
        ReachLeft = *seconds * MySpeed / 2 - 1;
    }
    GatherThreats();
    // Needs the final Gap, so it must follow GatherThreats. A nearby enemy blocks pressing unless
    // Gap is at least 12.
    IsPressing = BotSenses::HasDownedEnemy(bot) && (!bot.Board[BotKeys::EnemyNear] || Gap >= 2 * NarrowComfortDistance);
    ResolveLeader();
    ResolveAggression();
    // Reads Gap, Aggression and Handicap, so it has to wait for the steps above.
    Courage = CourageAt(Gap, /*mayEmbolden=*/false);
    ReachLimit = Tuning.MaxExpandDistance * SpeedScale;
    // A bot that is neither pressing nor aggressive enough stays within two zone radii of home;
    // others may use the full speed-scaled distance.
    if (Aggression < EatLeaderThreshold && !IsPressing) {
        ReachLimit = Min(ReachLimit, 2 * ZoneRadius);
    }
    GatherTeammates();
    ResolveReconnectZone();
    GatherZones();
    GatherPullPoints();
}

// Gap is a distance adjusted for danger, not a plain one. A fast enemy shortens it to as little as
// half, and a soft one lengthens it. The smallest result over all calls wins, and Binder remembers
// whose position gave it.
void PlanPicture::AddThreat(Entity enemy, FixedVector2 position, FixedVector2 heading, Fixed speed,
                            Fixed extraDistance) {
    const Fixed softness = TeamUtils::VictimSoftness(Self.Match, enemy);
    // Threats and ThreatSoftness share indices, so they must grow together; EstimateExposure looks
    // up one by an index into the other.
    Threats.push_back(position);
    ThreatSoftness.push_back(softness);

    Fixed gap =
        Clamp(BaseSpeed / speed, 0.5_fx, 1) * (Distance(position, Position) + extraDistance) * (1 + softness / 2);
    if (const Fixed closing = Dot(heading.Normalized(), DirectionTo(position, Position)); closing > ClosingDeadband) {
        // The more directly and quickly the enemy approaches, the larger the divisor, up to 3. An
        // enemy 20 away with no softness, at base speed and heading straight for a bot of equal
        // speed, divides by 2 and gives a gap of 10.
        gap /= Min(1 + (closing - ClosingDeadband) / (1 - ClosingDeadband) * speed / MySpeed, MaxArrivalTightening);
    }
    // The first threat replaces the default Gap even when it is farther than 100, so Gap and
    // Binder describe the same threat.
    if (!Binder || gap < Gap) {
        Gap = gap;
        Binder = position;
    }
}

void PlanPicture::GatherThreats() {
    const Frame& frame = Self.Match;
    for (const Entity enemy : FirstOf(BotSenses::Enemies(Self), MaxActiveThreats)) {
        AddThreat(enemy, PositionOf(frame, enemy), frame.GetOrDefault<Direction>(enemy).Value,
                  SpeedUtils::SustainedSpeed(frame, enemy), 0);
    }
    for (const Entity enemy : FirstOf(BotSenses::DownedEnemies(Self), MaxDownedEnemies)) {
        const auto wait = SecondsToRespawn(frame, enemy);
        if (wait && frame.Has<Zone>(ZoneOf(frame, enemy))) {
            // A downed enemy is placed at its zone, with the wait turned into extra distance: 3
            // seconds at base speed 6 add 18. An overdue respawn adds nothing rather than bringing
            // it closer.
            AddThreat(enemy, CenterOf(frame, ZoneOf(frame, enemy)), {}, BaseSpeed, Max(*wait, 0) * BaseSpeed);
        }
    }
}

void PlanPicture::ResolveLeader() {
    const Frame& frame = Self.Match;
    const auto team = TeamUtils::TeamOf(frame, Self.Self);
    for (const Entity zone : frame.Filter<ZoneTeam, Zone, ZoneArea>(Without<Destroyed>{})) {
        const int zoneTeam = frame.Get<ZoneTeam>(zone).TeamId;
        // The strict comparison keeps the first of equally large zones. A bot without a team gets
        // no leader.
        if (team && zoneTeam != team && (!Leader || AreaOf(frame, zone) > AreaOf(frame, Leader->Zone))) {
            Leader = {zone, CenterOf(frame, zone)};
            LeaderSoftness = TeamUtils::TeamSoftness(frame, zoneTeam);
        }
    }
}

// Must follow ResolveLeader, whose LeaderSoftness it reads. Without a team, Aggression keeps its
// neutral half.
void PlanPicture::ResolveAggression() {
    const Frame& frame = Self.Match;
    const auto team = TeamUtils::TeamOf(frame, Self.Self);
    if (!team) {
        return;
    }
    std::map<int, Fixed> areas;
    for (const Entity zone : frame.Filter<ZoneTeam, ZoneArea>(Without<Destroyed>{})) {
        areas[frame.Get<ZoneTeam>(zone).TeamId] += AreaOf(frame, zone);
    }
    // Takes the bot's own area out but leaves a zero entry behind, so the maximum below has a
    // value to find even when no rival holds land.
    const Fixed own = std::exchange(areas[*team], 0);
    const Fixed lead = (own - std::ranges::max(areas | std::views::values)) / frame.Arena().Area();
    const auto timer = frame.GetOrDefault<MatchTimer>(frame.Filter<MatchTimer>().First());
    const Fixed urgency = Lerp(UrgencyEarly, UrgencyLate, Fixed(timer.ElapsedTicks) / timer.TotalTicks);
    const bool isCloseToWinning =
        ZoneUtils::GetZonePercentage(frame, own) >= frame.Config().TeamBattleWinTerritoryPercent - WinPushMargin;
    // Being ahead makes the team careful and being behind makes it bold. A lead of a fifth of the
    // arena gives 0.4 at the start and 0.1 at the end; trailing by as much at the end gives 0.9.
    // Within ten points of the winning percentage the lead no longer matters.
    Aggression = (isCloseToWinning ? Fixed(1) : Clamp01(0.5_fx - urgency * lead)) * (1 + LeaderSoftness / 4);
}

void PlanPicture::GatherTeammates() {
    const Frame& frame = Self.Match;
    for (const Entity player : frame.Filter<PlayerTeam, Transform2D, ActiveState>()) {
        if (TeamUtils::AreSameTeam(frame, Self.Self, player) && TeammatePoints.size() < MaxTeammates) {
            TeammatePoints.push_back(PositionOf(frame, player));
        }
    }
    for (const Entity mate : BotSenses::MateBots(Self)) {
        const auto* agent = frame.TryGet<NavigationAgent>(mate);
        if (agent && !agent->Targets.empty()) {
            // The first and last targets stand for a mate's whole route; a single target is added
            // just once.
            ClaimedPoints.push_back(agent->Targets.front());
        }
        if (agent && agent->Targets.size() >= 2) {
            ClaimedPoints.push_back(agent->Targets.back());
        }
    }
    ClaimedPoints = FirstOf(std::move(ClaimedPoints), MaxClaimedPoints);
    // TeammatePoints ends up holding both where mates are and where they are going. MaxTeammates
    // limits the positions only, so the goals are added after that loop.
    TeammatePoints.insert(TeammatePoints.end(), ClaimedPoints.begin(), ClaimedPoints.end());
}

void PlanPicture::ResolveReconnectZone() {
    const Frame& frame = Self.Match;
    for (const Entity zone : OtherTeamZones(Self)) {
        // The first candidate must beat the bot's own zone, and each later one the best so far, so
        // Reconnect stays empty when the bot already has the largest.
        if (AreaOf(frame, zone) > AreaOf(frame, Reconnect ? Reconnect->Zone : Self.OwnZone()) &&
            IsZoneOwnedByLivingPlayer(frame, zone)) {
            Reconnect = {zone, ZoneUtils::NearestPoint(frame.ZonesGrid().GetPoints(zone), Position)};
        }
    }
}

// Runs after ResolveLeader and ResolveReconnectZone, since it leaves their zones out of
// OtherZoneCenters.
void PlanPicture::GatherZones() {
    const Frame& frame = Self.Match;
    const auto team = TeamUtils::TeamOf(frame, Self.Self);
    for (const Entity zone : FirstOf(OtherTeamZones(Self), MaxMateChunks)) {
        MateChunks.push_back(frame.ZonesGrid().GetPoints(zone));
    }
    for (const Entity zone : frame.Filter<Zone>(Without<Destroyed>{})) {
        const bool isWanted =
            zone == Self.OwnZone() || (Leader && zone == Leader->Zone) || (Reconnect && zone == Reconnect->Zone);
        // An island is team land with no living owner. It is kept out of OtherZoneCenters, and it
        // draws only the bot that is its closest defender.
        const bool isIsland = TeamUtils::TryGetZoneTeam(frame, zone) == team && !IsZoneOwnedByLivingPlayer(frame, zone);
        if (!isWanted && !isIsland && OtherZoneCenters.size() < MaxOtherZones) {
            OtherZoneCenters.push_back(CenterOf(frame, zone));
        }
        if (isIsland && BotSenses::IsClosestDefender(Self, CenterOf(frame, zone)) &&
            PullPoints.size() < MaxMateChunks) {
            PullPoints.push_back(CenterOf(frame, zone));
        }
    }
    if (const Entity largest =
            team && BotSenses::IsTeamGoalkeeper(Self) ? TeamUtils::LargestZoneOf(frame, *team) : Entity{}) {
        Home = CenterOf(frame, largest);
    }
}

void PlanPicture::GatherPullPoints() {
    const Frame& frame = Self.Match;
    for (const Entity enemy : FirstOf(BotSenses::DownedEnemies(Self), MaxDownedEnemies)) {
        // There must be time to get there before it is back, with a second to spare.
        const auto wait = SecondsToRespawn(frame, enemy);
        // The reach is the way covered in the wait less a second: 1.5 seconds at speed 6 give 3.
        // Without a running clock the full 8 applies.
        const Fixed reach = wait ? Clamp((*wait - 1) * MySpeed, MinBiteReach, PressReachMax) : PressReachMax;
        const Fixed softReach = Min(reach * (1 + TeamUtils::VictimSoftness(frame, enemy)), PressReachMax);
        // The wait is tested again because the clamp would lift a hopeless reach to MinBiteReach.
        if ((!wait || *wait > 1) && Distance(Position, PositionOf(frame, enemy)) <= softReach) {
            PullPoints.push_back(PositionOf(frame, enemy));
        }
    }
    for (const auto& place : {Leader, Reconnect}) {
        if (place) {
            PullPoints.push_back(place->Point);
        }
    }
    if (Home) {
        PullPoints.push_back(*Home);
    }
}

FixedVector2 PlanPicture::Clamped(FixedVector2 point) const {
    return Self.Arena().ClampInside(point, Tuning.ArenaMargin);
}

FixedVector2 PlanPicture::NudgeInside(FixedVector2 point) const {
    // Clamping comes last, so that the nudge cannot leave the point inside the arena margin.
    return Clamped(point + DirectionTo(point, Center) * ReachRadius);
}

FixedVector2 PlanPicture::WayHome(FixedVector2 from) const {
    const FixedVector2 door = BotSenses::SafestZoneDoor(Border, from, Threats, 2 * StandoffRadius);
    // When the bot is already at the door there is no useful direction to it, so the goal moves
    // towards the centre instead. Otherwise the goal lies 2 past the door, to carry the bot across
    // the border.
    return DistanceSquared(from, door) < CoincidentSq ? NudgeInside(door)
                                                      : Clamped(BotSenses::Beyond(from, door, BankOvershoot));
}

Fixed PlanPicture::Room(FixedVector2 point) const {
    // Negative for a point inside the margin.
    return Self.Arena().DistanceToBoundary(point) - Tuning.ArenaMargin;
}

Fixed PlanPicture::ThreatDistance(FixedVector2 point) const {
    return ZoneUtils::NearestPointDistance(Threats, point);
}

bool PlanPicture::IsClaimed(FixedVector2 point) const {
    return ZoneUtils::NearestPointDistanceSquared(ClaimedPoints, point) < Square(HardClaimRadius);
}

bool PlanPicture::InsideTeamLand(FixedVector2 point) const {
    const auto contains = [&](PointSpan outline) { return ZoneUtils::ContainsPoint(outline, point); };
    // MateChunks is capped, so land in a mate's zone beyond the cap does not count.
    return contains(Outline) || std::ranges::any_of(MateChunks, contains);
}

// Comfort rises from 0 at gap 6 to 1 at gap 16. Low aggression bites less as comfort grows: at gap
// 11 with aggression 0, courage is 0.5 - 0.5 * 0.3 = 0.35. With aggression 1 and mayEmbolden it is
// 0.8. A full handicap then takes off 35 percent.
Fixed PlanPicture::CourageAt(Fixed gap, bool mayEmbolden) const {
    const Fixed comfort = Clamp01((gap - NarrowComfortDistance) / (FatComfortDistance - NarrowComfortDistance));
    const Fixed swing = AggressionCourageSwing * (Aggression - 0.5_fx);
    const Fixed bonus = mayEmbolden ? Max(swing, 0) : Fixed();
    return Clamp01(comfort + (1 - comfort) * Min(swing, 0) + bonus) * (1 - HandicapCourageCut * Handicap);
}

Fixed PlanPicture::AffordableTrail(Fixed gap) const {
    const Fixed margin = IsPressing ? Fixed() : LobeInterceptMargin * (1 - Handicap);
    // The trail already laid is charged against the budget: gap 12, margin 4, speed scale 1 and a
    // trail of 3 leave 5. Pressing drops the margin.
    return Max(Max(gap - margin, 0) * SpeedScale - TrailLength, 0);
}

// Picks a shape first and fits it to the budget afterwards. Pressing takes the full reach and
// width, a gap under 6 allows a short thin bite, and anything between blends the two by courage.
PlanPicture::LobeSize PlanPicture::SizeLobe(Fixed courage, Fixed gap) const {
    const Fixed cautious = Tuning.CautiousExpandScale * gap;
    const Fixed fat = Max(Min(FatWidthScale * ZoneRadius, Tuning.MaxExpandDistance), MinLobeHalfWidth);
    LobeSize size{ReachLimit, fat};
    if (!IsPressing && gap < NarrowComfortDistance) {
        size = {Clamp(cautious, MinBiteReach, Tuning.MinExpandDistance), MinLobeHalfWidth};
    } else if (!IsPressing) {
        const Fixed least = Clamp(cautious, Tuning.MinExpandDistance, Tuning.MaxExpandDistance);
        const Fixed reach = Min(ReachLimit, Lerp(least, Tuning.MaxExpandDistance * SpeedScale, courage));
        const Fixed narrow = Max((1 - HandicapShapeCut * Handicap) * NarrowWidthScale * reach, MinLobeHalfWidth);
        size = {reach, Lerp(narrow, fat, courage)};
    }
    // Shrunk to what the bot can afford, or stretched a little when it can afford more.
    const Fixed scale =
        Min(AffordableTrail(gap) / (size.HalfWidth + 2 * size.Reach), 1 + FarEnemyReachStretch * courage);
    // The minimums apply after scaling, so even a budget of zero yields a small bite.
    return {Max(size.Reach * scale, MinBiteReach), Max(size.HalfWidth * scale, MinLobeHalfWidth)};
}

Fixed PlanPicture::EstimateExposure(Fixed length, FixedVector2 from, FixedVector2 to) const {
    const Fixed seconds = length / MySpeed;
    // Leaves early because there is no nearest threat to look up.
    if (Threats.empty()) {
        return seconds;
    }
    const FixedVector2 riskier = ThreatDistance(to) < ThreatDistance(from) ? to : from;
    const Fixed softness = ThreatSoftness[ZoneUtils::NearestPointIndex(Threats, riskier)];
    // The riskier end sets the weight for the whole way. A threat 5 away with no softness gives
    // risk 2 and triples the seconds; one 20 away gives 0.5. The floor of 1 avoids dividing by
    // zero on top of a threat.
    const Fixed risk = Min(EnemyAvoidRange / Max(ThreatDistance(riskier), 1), 2) * (1 - softness / 2);
    return (1 + risk) * seconds;
}

} // namespace Corvel::Simulation
